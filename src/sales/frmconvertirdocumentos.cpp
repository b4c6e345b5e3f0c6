/*
 * Collects the codes of source documents in a list and turns them into one destination document
 * through Conversion::Convertir. Mostrar stores the four table names that choose the conversion,
 * and both Agregar and Convertir resolve them through tipos before they touch any data. Agregar
 * looks up the typed code and keeps the header it finds in cabecera_, which Convertir needs as
 * well as the list. The order is therefore Mostrar, an add whose look-up succeeds, then the
 * conversion, which drops the header again when it succeeds.
 */
#include "sales/frmconvertirdocumentos.h"
#include "platform/os/reloj.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

using Documentos::TipoDocumento;

FrmConvertirDocumentos::FrmConvertirDocumentos(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmConvertirDocumentos"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Label3 = ui::heading(QStringLiteral("CONVERTIR DOCUMENTOS"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    TxtCodigo = new QLineEdit(Frame1);
    TxtCodigo->setObjectName(QStringLiteral("TxtCodigo"));
    LstConv = new QListWidget(Frame1);
    LstConv->setObjectName(QStringLiteral("LstConv"));
    Label1->setBuddy(TxtCodigo);
    Label2->setBuddy(LstConv);

    // Picture buttons without tooltips: their accessible names say what they do.
    const struct {
        const char *icono;
        const char *accion;
    } Botones[] = {{"cerrar", "Cerrar"}, {"grabar", "Convertir"}, {"agregar", "Agregar a la lista"}};
    // The index i is the suffix of the object name, the place in CmdCliente and the number the
    // click passes on, so the order of Botones must match the switch in CmdCliente_Click: i = 1
    // makes CmdCliente_1, which converts.
    for (int i = 0; i < 3; ++i) {
        QToolButton *boton =
            ui::pictureButton(QStringLiteral("CmdCliente_%1").arg(i), QString::fromLatin1(Botones[i].icono), QString(), Frame1);
        boton->setAccessibleName(QString::fromLatin1(Botones[i].accion));
        connect(boton, &QToolButton::clicked, this, [this, i] { CmdCliente_Click(i); });
        CmdCliente << boton;
    }
    Command1 = ui::pictureButton(QStringLiteral("Command1"), QStringLiteral("borrar"), QString(), Frame1);
    Command1->setAccessibleName(QStringLiteral("Quitar de la lista"));
    connect(Command1, &QToolButton::clicked, this, &FrmConvertirDocumentos::Command1_Click);

    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(Label1);
    izquierda->addWidget(TxtCodigo);
    izquierda->addWidget(CmdCliente[2], 0, Qt::AlignLeft);
    izquierda->addStretch(1);
    auto *derecha = new QGridLayout;
    derecha->addWidget(Label2, 0, 0);
    derecha->addWidget(LstConv, 1, 0);
    // Placed in the same grid cell as the list, so the button lies over its bottom right corner;
    // being created after the list keeps it on top.
    derecha->addWidget(Command1, 1, 0, Qt::AlignRight | Qt::AlignBottom);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdCliente[1]);
    botones->addWidget(CmdCliente[0]);
    derecha->addLayout(botones, 2, 0);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda);
    cuerpo->addLayout(derecha, 1);
    auto *marco = new QVBoxLayout(Frame1);
    marco->addWidget(Label3);
    marco->addLayout(cuerpo);

    ui::centreFrame(this, Frame1);
    setFocusProxy(TxtCodigo);
}

void FrmConvertirDocumentos::Mostrar(FrmPadre &padre, Documentos::Clase origen, Documentos::Clase destino,
                                     const QString &caption)
{
    FrmConvertirDocumentos *ventana = padre.hija<FrmConvertirDocumentos>();
    if (!ventana)
        ventana = new FrmConvertirDocumentos(padre);
    const TipoDocumento &o = Documentos::Tipo_Documento(origen);
    const TipoDocumento &d = Documentos::Tipo_Documento(destino);
    // Set on new and reused windows alike, since the actions look the kinds up again from these
    // strings at each click.
    ventana->T_Origen = o.T_Principal;
    ventana->T_OrigenArt = o.T_Articulos;
    ventana->T_Destino = d.T_Principal;
    ventana->T_DestinoArt = d.T_Articulos;
    ventana->setWindowTitle(caption);
    padre.mostrarHija(ventana, true, false);
}

void FrmConvertirDocumentos::Ajustar_Rotulos()
{
    // Any other source table leaves both labels as they are.
    if (T_Origen == QLatin1String("T_PRESUPUESTOS")) {
        Label1->setText(QStringLiteral(" Cod.Presupuesto"));
        Label2->setText(QStringLiteral(" Lista de Presupuestos"));
    } else if (T_Origen == QLatin1String("T_ALBARANES")) {
        Label1->setText(QStringLiteral(" Cod. Albarán"));
        Label2->setText(QStringLiteral(" Lista de Albaranes"));
    }
}

void FrmConvertirDocumentos::CmdCliente_Click(int Index)
{
    switch (Index) {
    case 0: close(); break;
    case 1: Convertir(); break;
    case 2: Agregar(); break;
    default: break;
    }
}

void FrmConvertirDocumentos::Command1_Click()
{
    // An item can be current without being selected, so both are checked. takeItem only detaches
    // the item from the list, and the caller then owns it and has to delete it.
    if (QListWidgetItem *item = LstConv->currentItem(); item && item->isSelected())
        delete LstConv->takeItem(LstConv->row(item));
}

bool FrmConvertirDocumentos::tipos(const TipoDocumento **origen, const TipoDocumento **destino)
{
    *origen = Documentos::Tipo_Documento(T_Origen);
    *destino = Documentos::Tipo_Documento(T_Destino);
    // The null checks must come first because the later terms dereference the pointers. A known
    // header table is not enough: its line table has to match too, and the source needs a word in
    // Conversion::Palabra. Either pointer may be set even when the result is false, so callers
    // must go by the result.
    if (*origen && *destino && (*origen)->T_Articulos == T_OrigenArt && (*destino)->T_Articulos == T_DestinoArt &&
        !Conversion::Palabra(**origen).isEmpty())
        return true;
    ui::msgBox(QStringLiteral("No se puede convertir de ") + T_Origen + QStringLiteral(" a ") + T_Destino,
               ui::Buttons::Ok, ui::Icon::Critical, windowTitle());
    return false;
}

void FrmConvertirDocumentos::Agregar()
{
    Ajustar_Rotulos();
    const TipoDocumento *origen = nullptr;
    const TipoDocumento *destino = nullptr;
    if (!tipos(&origen, &destino))
        return;
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    // Filled from the connection first, so that a failed opening reaches the last branch below
    // with its own text.
    QString error = conexion.lastError();
    // Dropped before the look-up, so a failure cannot leave the header of an earlier code in
    // place.
    cabecera_.reset();
    if (conexion.isOpen())
        cabecera_ = Conversion::Buscar_Origen(conexion, *origen, TxtCodigo->text(), &error);
    // Three outcomes: a header adds the code to the list, no header with an empty error means the
    // document was not found, and no header with a text is a database failure.
    if (cabecera_) {
        LstConv->addItem(TxtCodigo->text());
    } else if (error.isEmpty()) {
        ui::msgBox(Conversion::No_Existe(*origen), ui::Buttons::Ok, ui::Icon::Information,
                   Conversion::Titulo_No_Existe());
    } else {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, windowTitle());
    }
}

void FrmConvertirDocumentos::Convertir()
{
    Ajustar_Rotulos();
    if (LstConv->count() == 0)
        return;
    const TipoDocumento *origen = nullptr;
    const TipoDocumento *destino = nullptr;
    if (!tipos(&origen, &destino))
        return;
    // The header belongs to the latest look-up, not to the list. If 12 is added and 99 is then not
    // found, the list still holds 12 but there is no header, and the conversion stops here.
    if (!cabecera_) {
        ui::msgBox(Conversion::No_Existe(*origen), ui::Buttons::Ok, ui::Icon::Information,
                   Conversion::Titulo_No_Existe());
        return;
    }
    QStringList entradas;
    // The codes go in the order of the list, top to bottom.
    for (int i = 0; i < LstConv->count(); ++i)
        entradas << LstConv->item(i)->text();
    QString error;
    // On failure the list and the header are both kept, so the same conversion can be tried again.
    if (!Conversion::Convertir(padre_.sesion, *origen, *destino, *cabecera_, entradas, os::hoy(), &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, windowTitle());
        return;
    }
    // The entries stay in the list; without the header, a second press of the button stops at the
    // check above until another code has been looked up.
    cabecera_.reset();
    LstConv->setCurrentRow(0);
    ui::msgBox(QStringLiteral("Proceso Concluido Correctamente"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Conversion Finalizada"));
}
