/*
 * Edits, stores and prints one shipping label whose fifteen values travel as a plain list, so a
 * field is known only by its index. The constructor makes one box per entry of Campos and
 * Form_Load fills them from the data file. The customer search may then overwrite the addressee
 * through Destinatario_Etiquetas. Printing reads the boxes as they stand and leaves the window
 * open, while CmdCancelar_Click writes them back to the file before closing.
 */
#include "printing/frmetiquetas.h"
#include "platform/os/reloj.h"

#include "platform/os/programfolder.h"
#include "platform/print/paintersurface.h"
#include "platform/print/printers.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "printing/etiquetas.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Impresion Etiquetas Envios");
const QString Datos = QStringLiteral("etiquetas.dat");
const QString Lugares = QStringLiteral("Posiciones.txt");

struct Campo {
    const char *rotulo;  // empty: on the line of the field before it
    int largo;           // 0: no limit
};
// The order is a contract: the index is also the place in TxtDatos, in the stored data and in the
// list given to Dibujar_Envio. Destinatario_Etiquetas writes 4 to 8 and Form_Load writes 13 by
// number, so moving an entry means changing those too.
const Campo Campos[Etiquetas::NumCampos] = {
    {"Remite", 0},       {"Direccion", 0}, {"CP y Ciudad", 0}, {"Telefono", 0}, {"Destinatario", 0},
    {"Direccion", 0},    {"CP y Ciudad", 5}, {"", 0},          {"Provincia", 0}, {"Telefono", 0},
    {"Bultos", 3},       {"Envio por", 0}, {"Peso Kg", 3},     {"Fecha", 10},   {"Ref.", 0},
};

}  // namespace

// formulario_ is loaded before the body runs because the preview is scaled from it; the full-size
// image is kept for printing.
FrmEtiquetas::FrmEtiquetas(FrmPadre &padre) : padre_(padre), formulario_(Etiquetas::Formulario_Envio())
{
    setObjectName(QStringLiteral("FrmEtiquetas"));
    setWindowTitle(Caption);

    auto *rejilla = new QGridLayout;
    int fila = 0;
    for (int i = 0; i < Etiquetas::NumCampos; ++i) {
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("TxtDatos_%1").arg(i));
        if (Campos[i].largo > 0) {
            caja->setMaxLength(Campos[i].largo);
            // Room for the permitted characters and four more: the postcode, limited to 5, gets
            // the width of nine zeros.
            caja->setMaximumWidth(caja->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (Campos[i].largo + 4));
        }
        TxtDatos << caja;
        if (*Campos[i].rotulo == '\0') {
            // The town shares the postcode's line.
            caja->setAccessibleName(QStringLiteral("Ciudad"));
            // fila has already moved past the line of field 6, hence the step back: at i = 7 fila
            // is 7 and the box goes to row 6, column 2. An entry without a label therefore needs a
            // labelled one before it.
            rejilla->addWidget(caja, fila - 1, 2);
            continue;
        }
        auto *rotulo = new QLabel(QString::fromLatin1(Campos[i].rotulo), this);
        rotulo->setBuddy(caja);
        rejilla->addWidget(rotulo, fila, 0);
        // Field 6 spans one column to leave column 2 free for the box of field 7; the others span
        // both. Boxes with a limit keep to the left of their cell.
        rejilla->addWidget(caja, fila, 1, 1, i == 6 ? 1 : 2, Campos[i].largo > 0 ? Qt::AlignLeft : Qt::Alignment());
        ++fila;
    }
    rejilla->setColumnStretch(2, 1);

    Check1 = new QCheckBox(QStringLiteral("Imprimir Formato"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap::fromImage(formulario_.scaledToWidth(330, Qt::SmoothTransformation)));
    Picture1->setAccessibleName(QStringLiteral("Formulario de la etiqueta"));

    CmdBuscarCliente = ui::pictureButton(QStringLiteral("CmdBuscarCliente"), QStringLiteral("clientes"), QString(), this);
    CmdBuscarCliente->setAccessibleName(QStringLiteral("Buscar destinatario entre los clientes"));
    CmdPrincipal = ui::pictureButton(QStringLiteral("CmdPrincipal"), QStringLiteral("imprimir"), QString(), this);
    CmdPrincipal->setAccessibleName(QStringLiteral("Imprimir la etiqueta"));
    CmdCancelar = ui::pictureButton(QStringLiteral("CmdCancelar"), QStringLiteral("cerrar"),
                                    QStringLiteral("Cerrar esta ventana"), this);
    connect(CmdBuscarCliente, &QToolButton::clicked, this, &FrmEtiquetas::CmdBuscarCliente_Click);
    connect(CmdPrincipal, &QToolButton::clicked, this, &FrmEtiquetas::CmdPrincipal_Click);
    connect(CmdCancelar, &QToolButton::clicked, this, &FrmEtiquetas::CmdCancelar_Click);

    auto *derecha = new QVBoxLayout;
    derecha->addWidget(Picture1);
    derecha->addWidget(Check1);
    derecha->addStretch(1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(CmdBuscarCliente);
    botones->addStretch(1);
    botones->addWidget(CmdPrincipal);
    botones->addWidget(CmdCancelar);
    derecha->addLayout(botones);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(rejilla, 1);
    cuerpo->addLayout(derecha);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(ui::heading(QStringLiteral("IMPRESION DE ETIQUETAS"), this));
    todo->addLayout(cuerpo);
    setFocusProxy(TxtDatos[0]);
    // Needs every box in TxtDatos, so it runs after the loop that makes them.
    Form_Load();
}

FrmEtiquetas *FrmEtiquetas::Mostrar(FrmPadre &padre)
{
    auto *ventana = padre.hija<FrmEtiquetas>();
    if (!ventana)
        ventana = new FrmEtiquetas(padre);
    padre.mostrarHija(ventana, true, false);
    return ventana;
}

void FrmEtiquetas::Form_Load()
{
    // When there is nothing to read the boxes stay blank, the date included, and no message is
    // shown.
    const auto datos = Etiquetas::Leer_Datos(os::pathOf(Datos));
    if (!datos)
        return;
    // Goes by the number of values read, which must not exceed the boxes in TxtDatos.
    for (int i = 0; i < datos->campos.size(); ++i)
        TxtDatos[i]->setText(datos->campos[i]);
    // Today's date replaces the stored one only when the data came complete; otherwise box 13
    // keeps what was read.
    if (datos->completo)
        TxtDatos[13]->setText(text::formatDate(os::hoy()));
}

void FrmEtiquetas::CmdBuscarCliente_Click()
{
    // The search window is a shared instance, so the table, the tag and the receiver are set anew
    // before it is shown. The chosen customer comes back through Destinatario_Etiquetas.
    FrmBuscarCliente &buscador = FrmBuscarCliente::Instancia(padre_);
    buscador.Tabla = QStringLiteral("T_CLIENTES");
    buscador.Llamado = QStringLiteral("Etiquetas");
    buscador.setReceptor(this);
    padre_.mostrarHija(&buscador, true, false);
}

void FrmEtiquetas::Destinatario_Etiquetas(const Destinatario &destinatario)
{
    // Only the addressee's name and address change; the telephone in box 9 stays as it was. Box 6
    // keeps at most five characters of the postcode.
    TxtDatos[4]->setText(destinatario.nombre);
    TxtDatos[5]->setText(destinatario.domicilio);
    TxtDatos[6]->setText(destinatario.cp);
    TxtDatos[7]->setText(destinatario.poblacion);
    TxtDatos[8]->setText(destinatario.provincia);
}

void FrmEtiquetas::CmdPrincipal_Click()
{
    const auto eleccion = ui::choosePrinter(Caption);
    if (!eleccion)
        return;
    QString fallo;
    // Read at each printing, so a changed positions file counts without reopening the window, and
    // before the output is opened, so a bad file starts no job.
    const auto lugares = Etiquetas::Leer_Lugares(os::pathOf(Lugares), &fallo);
    if (!lugares) {
        ui::msgBox(fallo, ui::Buttons::Ok);
        return;
    }
    QStringList campos;
    for (const QLineEdit *caja : TxtDatos)
        campos << caja->text();
    std::unique_ptr<print::Surface> hoja;
    // An output file in the choice means a PDF; without one the label goes to the named printer.
    // Both end up as a Surface, so the drawing below is the same for either.
    if (eleccion->outputFile.isEmpty()) {
        hoja = print::openPrinter(eleccion->printerName, &fallo);
    } else {
        auto pdf = print::PainterSurface::forPdf(eleccion->outputFile);
        hoja = std::move(pdf);
    }
    if (!hoja) {
        ui::msgBox(fallo, ui::Buttons::Ok);
        return;
    }
    hoja->setCopies(eleccion->copies);
    // The null image stands for printing the fields alone, as when the label stock already carries
    // the form.
    Etiquetas::Dibujar_Envio(*hoja, campos, *lugares, Check1->isChecked() ? formulario_ : QImage());
    if (!hoja->endDoc())
        ui::msgBox(QStringLiteral("No se ha podido completar la impresion de la etiqueta."), ui::Buttons::Ok);
}

void FrmEtiquetas::CmdCancelar_Click()
{
    QStringList campos;
    for (const QLineEdit *caja : TxtDatos)
        campos << caja->text();
    QString fallo;
    // Form_Load reads this file the next time the window is made. This button is the one place
    // that saves.
    if (!Etiquetas::Guardar_Datos(os::pathOf(Datos), campos, &fallo)) {
        ui::msgBox(QStringLiteral("No se han podido guardar los datos en %1: %2").arg(Datos, fallo), ui::Buttons::Ok,
                   ui::Icon::Critical, Caption);
        return;
    }
    close();
}
