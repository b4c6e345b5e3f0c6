/*
 * Builds and runs the card on which one workshop entry is typed in, changed and printed. Nuevo and
 * Abrir create the card, fill its boxes through Poner_Texto and load the state history by the
 * number in the C_COD_ENT box, so that box must be filled before Refrescar_Estados runs. Saving
 * goes the other way: cajas() gathers the texts, Entradas::Leer_Cajas turns them into an entry,
 * and Entradas::Guardar stores it. State changes are written to the database at once, apart from
 * that save, and anotados_ remembers those of a new card. Saving and cancelling both end in
 * closeEvent, which uses nueva_, guardada_ and anotados_ to decide whether those history rows must
 * be deleted, and then enables the list again.
 */
#include "receipts_workshop/frmentradastaller.h"

#include "platform/os/reloj.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/widgets.h"
#include "receipts_workshop/frmprincipalentradastaller.h"
#include "receipts_workshop/impresionentradas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ErrorTitulo = QStringLiteral("Se ha producido un error:");

// The most characters each box takes as typed (0: no limit); a text stored
// longer is shown whole, and the save refuses only what its column cannot hold.
const int Limites[16] = {0, 10, 50, 10, 25, 30, 25, 255, 255, 255, 0, 25, 10, 10, 100, 50};

// The test relies on the fault, observations and repairs columns having consecutive numbers. The
// constructor picks the widget class by it, and every static_cast to QLineEdit in the constructor
// relies on that choice.
bool variasLineas(int i) { return i >= Entradas::C_AVERIA_ENT && i <= Entradas::C_REPAR_ENT; }

QFont arial(double puntos)
{
    QFont f(QStringLiteral("Arial"));
    // The size is a real number because the total box asks for 15.75 points.
    f.setPointSizeF(puntos);
    f.setBold(true);
    return f;
}

// Sets the font as well as the colours, so it has to run after the constructor's loop has given
// every box its 9 points.
void destacada(QLineEdit *caja)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 128));
    p.setColor(QPalette::Text, Qt::red);
    caja->setPalette(p);
    caja->setFont(arial(12));
}

// A several-line box keeps at most its "limite" characters as stored, each
// line end counting its CR and LF; a text stored longer widens that to its
// own length (see Poner_Texto), so it is shown whole and typing can shorten
// it but not lengthen it.
void limitarLineas(QPlainTextEdit *caja, int limite)
{
    // The limit is kept as a property of the box, not captured by the handler, so that Poner_Texto
    // can change it after the connection is made.
    caja->setProperty("limite", limite);
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja] {
        const int limite = caja->property("limite").toInt();
        const QString texto = caja->toPlainText();
        // The editor holds each line end as one character while the stored text has two, so the
        // line ends are counted twice: "ab", a line end and "cd" are 5 characters here and 6 as
        // stored.
        if (texto.size() + texto.count(u'\n') <= limite)
            return;
        QString corto;
        int largo = 0;
        // Keeps the longest beginning that fits. With a limit of 4, "ab", a line end and "cd"
        // count 1, 2, 4 and then 5 at the "c", so "ab" and the line end stay. A line end that
        // would pass the limit is dropped whole, never leaving half of its CR LF. The cut falls at
        // the end of the text, wherever the typing took place.
        for (const QChar c : texto) {
            largo += c == u'\n' ? 2 : 1;
            if (largo > limite)
                break;
            corto += c;
        }
        // Replacing the text would emit textChanged and enter this handler again from within
        // itself.
        const QSignalBlocker bloqueo(caja);
        caja->setPlainText(corto);
        // setPlainText leaves the cursor at the start, so it is moved to where the kept text ends.
        caja->moveCursor(QTextCursor::End);
    });
}

QToolButton *boton(const QString &nombre, const QString &icono, const QString &ayuda, QWidget *padre)
{
    return ui::pictureButton(nombre, icono, ayuda, padre);
}

}  // namespace

// Builds every widget in code, with the sixteen boxes first because the groups, the tab order and
// the later methods reach them through TxtCampo. It reads nothing from the database: Nuevo and
// Abrir fill the card afterwards.
FrmEntradasTaller::FrmEntradasTaller(FrmPadre &padre, FrmPrincipalEntradasTaller &lista, bool nueva)
    : padre_(padre), lista_(&lista), nueva_(nueva)
{
    setObjectName(QStringLiteral("FrmEntradasTaller"));
    setWindowTitle(QStringLiteral("Ficha Servico Tecnico"));
    // Closing the card also destroys it, so a pointer kept to it elsewhere has to be able to
    // notice that it is gone.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto *g = new QGridLayout(marco);
    g->setVerticalSpacing(4);

    // The boxes are appended in column order, so that TxtCampo[i] is the box of column i. Texto,
    // Poner_Texto and mostrar depend on this match.
    for (int i = 0; i < 16; ++i) {
        QWidget *caja;
        if (variasLineas(i)) {
            auto *t = new QPlainTextEdit(marco);
            t->setTabChangesFocus(true);
            limitarLineas(t, Limites[i]);
            t->setMinimumHeight(56);
            t->setMaximumHeight(72);
            caja = t;
        } else {
            auto *l = new QLineEdit(marco);
            // A limit of 0 means none in Limites, but setMaxLength(0) would let nothing be typed,
            // so the call is skipped.
            if (Limites[i] > 0)
                l->setMaxLength(Limites[i]);
            ui::selectAllOnFocus(l);
            caja = l;
        }
        caja->setObjectName(QStringLiteral("TxtCampo_%1").arg(i));
        caja->setFont(arial(9));
        TxtCampo << caja;
    }
    auto *numero = static_cast<QLineEdit *>(TxtCampo[Entradas::C_COD_ENT]);
    destacada(numero);
    numero->setAlignment(Qt::AlignRight);
    // The number is the key by which the history is read and written and the record is saved, so
    // it is set by code and cannot be typed over.
    numero->setReadOnly(true);
    auto *estado = static_cast<QLineEdit *>(TxtCampo[Entradas::C_ESTADO_ENT]);
    destacada(estado);
    estado->setAlignment(Qt::AlignCenter);
    // The state changes through the CmdEstado buttons, which record it in the history as well;
    // typing it here would leave no history row.
    estado->setReadOnly(true);
    auto *total = static_cast<QLineEdit *>(TxtCampo[Entradas::C_TOTAL_ENT]);
    total->setFont(arial(15.75));
    total->setAlignment(Qt::AlignRight);

    CmbTipo = new QComboBox(marco);
    CmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    CmbTipo->addItems({"Movil", "Tablet", "Portatil", "Sobremesa", "Consola", "Otros"});
    CmbGarantia = new QComboBox(marco);
    CmbGarantia->setObjectName(QStringLiteral("CmbGarantia"));
    CmbGarantia->addItems({"No", "Si"});
    for (QComboBox *c : {CmbTipo, CmbGarantia}) {
        c->setFont(arial(9));
        // Index -1 means nothing chosen: currentText() is then empty, and a new card hands over an
        // empty type and guarantee until the user picks them.
        c->setCurrentIndex(-1);
    }

    // Each call names the row of the caption, and the box goes under it, which is why the rows in
    // the groups below advance by two.
    const auto poner = [this](QGridLayout *rejilla, int fila, int columna, int caja, int ancho = 1) {
        ui::captionAbove(rejilla, fila, columna, Entradas::Rotulo(caja), TxtCampo[caja], ancho);
    };
    const auto grupo = [marco](const QString &titulo, const QString &nombre) {
        auto *gb = new QGroupBox(titulo, marco);
        gb->setObjectName(nombre);
        return gb;
    };

    QFont fuenteTitulo(QStringLiteral("Arial"));
    fuenteTitulo.setPointSize(16);
    fuenteTitulo.setBold(true);
    auto *titulo = new QLabel(QStringLiteral("FICHA SERVICIO TECNICO"), marco);
    titulo->setFont(fuenteTitulo);
    auto *cabeza = new QGridLayout;
    cabeza->addWidget(titulo, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    cabeza->setColumnStretch(0, 1);
    poner(cabeza, 0, 1, Entradas::C_COD_ENT);
    poner(cabeza, 0, 2, Entradas::C_FECHA_ENT);
    g->addLayout(cabeza, 0, 0, 1, 2);

    QGroupBox *cliente = grupo(QStringLiteral("DATOS DEL CLIENTE"), QStringLiteral("FraCliente"));
    auto *gc = new QGridLayout(cliente);
    poner(gc, 0, 0, Entradas::C_NOMBRE_ENT, 2);
    poner(gc, 2, 0, Entradas::C_TEL_ENT);
    poner(gc, 2, 1, Entradas::C_DNI_ENT);
    poner(gc, 4, 0, Entradas::C_CORREO_ENT, 2);
    g->addWidget(cliente, 1, 0);

    QGroupBox *articulo = grupo(QStringLiteral("INFORMACION Y DATOS DEL ARTICULO"), QStringLiteral("FraArticulo"));
    auto *ga = new QGridLayout(articulo);
    ui::captionAbove(ga, 0, 0, QStringLiteral("Tipo de Articulo"), CmbTipo);
    poner(ga, 0, 1, Entradas::C_TIPO_ENT);
    poner(ga, 0, 2, Entradas::C_MOD_ENT);
    poner(ga, 2, 0, Entradas::C_NS_ENT, 2);
    ui::captionAbove(ga, 2, 2, QStringLiteral("En Garantia"), CmbGarantia);
    poner(ga, 4, 0, Entradas::C_ACCESORIOS_ENT, 3);
    g->addWidget(articulo, 2, 0);

    QGroupBox *seguimiento = grupo(QStringLiteral("SEGUIMIENTO DE REPARACION"), QStringLiteral("FraSeguimiento"));
    auto *gs = new QGridLayout(seguimiento);
    poner(gs, 0, 0, Entradas::C_ESTADO_ENT, 3);
    // Three buttons to a row, starting at row 2: button 4 goes to row 2 + 4 / 3 = 3, column 4 % 3
    // = 1. Six buttons fill rows 2 and 3, and the history table takes row 4, so a seventh state
    // would need the table moved down.
    for (int k = 0; k < Entradas::Estados().size(); ++k) {
        auto *b = new QPushButton(Entradas::Estados()[k], seguimiento);
        b->setObjectName(QStringLiteral("CmdEstado_%1").arg(k));
        // The index is captured by value, since k changes on each turn and is gone by the time a
        // button is pressed.
        connect(b, &QPushButton::clicked, this, [this, k] { CmdEstado_Click(k); });
        gs->addWidget(b, 2 + k / 3, k % 3);
        CmdEstado << b;
    }
    // The three columns must stay in the order in which Refrescar_Estados appends its items;
    // CmdBorrar_Click reads the row's identifier from the first.
    estados_ = new QStandardItemModel(0, 3, this);
    estados_->setHorizontalHeaderLabels({"COD_ESTADO_ENT", "FECHA", "DESCRIPCION"});
    DTA_Estados = new QTableView(seguimiento);
    DTA_Estados->setObjectName(QStringLiteral("DTA_Estados"));
    DTA_Estados->setModel(estados_);
    DTA_Estados->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_Estados->setSelectionMode(QAbstractItemView::SingleSelection);
    DTA_Estados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DTA_Estados->horizontalHeader()->setStretchLastSection(true);
    DTA_Estados->verticalHeader()->hide();
    DTA_Estados->setAccessibleName(QStringLiteral("Historial de estados"));
    DTA_Estados->setMaximumHeight(120);
    gs->addWidget(DTA_Estados, 4, 0, 1, 3);
    CmdBorrar = boton(QStringLiteral("CmdBorrar"), QStringLiteral("borrar"), QStringLiteral("Borrar el articulo seleccionado"),
                      seguimiento);
    gs->addWidget(CmdBorrar, 5, 2, Qt::AlignRight);
    // Spans two rows, so the follow-up stands beside both the customer and the device groups.
    g->addWidget(seguimiento, 1, 1, 2, 1);

    QGroupBox *detalle = grupo(QStringLiteral("DETALLE DE LA REPARACION"), QStringLiteral("FraDetalle"));
    auto *gd = new QGridLayout(detalle);
    poner(gd, 0, 0, Entradas::C_AVERIA_ENT);
    poner(gd, 0, 1, Entradas::C_OBSER_ENT);
    poner(gd, 0, 2, Entradas::C_REPAR_ENT);
    poner(gd, 2, 0, Entradas::C_FECHAREP_ENT);
    poner(gd, 2, 2, Entradas::C_TOTAL_ENT);
    g->addWidget(detalle, 3, 0, 1, 2);

    CmdAceptar = boton(QStringLiteral("CmdAceptar"), QStringLiteral("grabar"),
                       QStringLiteral("Grabar datos, cuando estamos introduciendo un cliente"), marco);
    CmdCancelar = boton(QStringLiteral("CmdCancelar"), QStringLiteral("cancelar"),
                        QStringLiteral("Cancelar al introducir o modificar un cliente"), marco);
    CmdImprimir = boton(QStringLiteral("CmdImprimir"), QStringLiteral("imprimir"), QString(), marco);
    CmdImprimir->setAccessibleName(QStringLiteral("Imprimir la ficha"));
    // Columns 1 and 2 of the heading hold the number and the date, so the buttons start at 3; each
    // spans the caption row and the box row.
    int columnaBoton = 3;
    for (QToolButton *b : {CmdAceptar, CmdCancelar, CmdImprimir})
        cabeza->addWidget(b, 0, columnaBoton++, 2, 1, Qt::AlignBottom);
    g->setColumnMinimumWidth(0, 420);
    g->setColumnMinimumWidth(1, 400);

    ui::centreFrame(this, marco);

    // The Tab key goes through the card as it reads: the customer, the
    // device, the repair's follow-up, its detail and the buttons.
    using namespace Entradas;
    // The number and the state are left out because they are read-only. CmdEstado is indexed from
    // 0 to 5, so Entradas::Estados() must hold at least six states.
    const QList<QWidget *> orden{TxtCampo[C_FECHA_ENT], TxtCampo[C_NOMBRE_ENT], TxtCampo[C_TEL_ENT],
                                 TxtCampo[C_DNI_ENT], TxtCampo[C_CORREO_ENT], CmbTipo, TxtCampo[C_TIPO_ENT],
                                 TxtCampo[C_MOD_ENT], TxtCampo[C_NS_ENT], CmbGarantia, TxtCampo[C_ACCESORIOS_ENT],
                                 CmdEstado[0], CmdEstado[1], CmdEstado[2], CmdEstado[3], CmdEstado[4], CmdEstado[5],
                                 DTA_Estados, CmdBorrar, TxtCampo[C_AVERIA_ENT], TxtCampo[C_OBSER_ENT],
                                 TxtCampo[C_REPAR_ENT], TxtCampo[C_FECHAREP_ENT], TxtCampo[C_TOTAL_ENT], CmdAceptar,
                                 CmdCancelar, CmdImprimir};
    for (int i = 0; i + 1 < orden.size(); ++i)
        setTabOrder(orden[i], orden[i + 1]);

    // The panel for choosing a document is a child of the card itself and joins none of the
    // layouts made here, so it can lie over the other widgets. resizeEvent gives it its place, and
    // it stays hidden until CmdImprimir_Click.
    FraImprimir = new QFrame(this);
    FraImprimir->setObjectName(QStringLiteral("FraImprimir"));
    FraImprimir->setFrameShape(QFrame::Box);
    FraImprimir->setAutoFillBackground(true);
    auto *fi = new QVBoxLayout(FraImprimir);
    auto *rotuloImpresion = new QLabel(QStringLiteral("SELECCIONE EL DOCUMENTO A IMPRIMIR"), FraImprimir);
    rotuloImpresion->setFont(arial(9));
    fi->addWidget(rotuloImpresion);
    CmbTituloDocumento = new QComboBox(FraImprimir);
    CmbTituloDocumento->setObjectName(QStringLiteral("CmbTituloDocumento"));
    CmbTituloDocumento->addItems({"Informe de Reparacion", "Entrada", "Prespuesto de Reparacion"});
    rotuloImpresion->setBuddy(CmbTituloDocumento);
    CmbTituloDocumento->setAccessibleName(rotuloImpresion->text());
    fi->addWidget(CmbTituloDocumento);
    CmdImprimirPaso2 = boton(QStringLiteral("CmdImprimirPaso2"), QStringLiteral("imprimir"), QString(), FraImprimir);
    CmdImprimirPaso2->setAccessibleName(QStringLiteral("Imprimir el documento"));
    CmdCancelarImpresion = boton(QStringLiteral("CmdCancelarImpresion"), QStringLiteral("cancelar"),
                                 QStringLiteral("Cancelar al introducir o modificar un cliente"), FraImprimir);
    auto *fb = new QHBoxLayout;
    fb->addStretch(1);
    fb->addWidget(CmdImprimirPaso2);
    fb->addWidget(CmdCancelarImpresion);
    fi->addLayout(fb);
    FraImprimir->adjustSize();
    FraImprimir->hide();

    connect(CmdAceptar, &QToolButton::clicked, this, &FrmEntradasTaller::CmdAceptar_Click);
    connect(CmdCancelar, &QToolButton::clicked, this, &FrmEntradasTaller::CmdCancelar_Click);
    connect(CmdBorrar, &QToolButton::clicked, this, &FrmEntradasTaller::CmdBorrar_Click);
    connect(CmdImprimir, &QToolButton::clicked, this, &FrmEntradasTaller::CmdImprimir_Click);
    connect(CmdImprimirPaso2, &QToolButton::clicked, this, &FrmEntradasTaller::CmdImprimirPaso2_Click);
    connect(CmdCancelarImpresion, &QToolButton::clicked, this, &FrmEntradasTaller::CmdCancelarImpresion_Click);
    Form_Load();
}

void FrmEntradasTaller::Form_Load()
{
    Num_TxtCampo = 10;
    Consulta = Entradas::Consulta_Entrada();
}

// The card is shown first and filled afterwards. The number was worked out by the caller and is
// not reserved by opening the card, so the save can still find it taken.
FrmEntradasTaller *FrmEntradasTaller::Nuevo(FrmPadre &padre, FrmPrincipalEntradasTaller &lista, qint32 numero)
{
    auto *ficha = new FrmEntradasTaller(padre, lista, true);
    padre.mostrarHija(ficha);
    ficha->Poner_Texto(Entradas::C_COD_ENT, QString::number(numero));
    ficha->Poner_Texto(Entradas::C_FECHA_ENT, text::formatDate(os::hoy()));
    // Must follow the setting of the number, since the history is looked up by the text of that
    // box.
    ficha->Refrescar_Estados();
    ficha->TxtCampo[Entradas::C_NOMBRE_ENT]->setFocus();
    return ficha;
}

// Fills the boxes before the card is shown. Passing false for nueva makes the save treat the
// record as an existing one and makes closeEvent leave the history rows alone.
FrmEntradasTaller *FrmEntradasTaller::Abrir(FrmPadre &padre, FrmPrincipalEntradasTaller &lista,
                                            const Entradas::Entrada &entrada)
{
    auto *ficha = new FrmEntradasTaller(padre, lista, false);
    ficha->mostrar(entrada);
    padre.mostrarHija(ficha);
    ficha->Refrescar_Estados();
    ficha->TxtCampo[Entradas::C_NOMBRE_ENT]->setFocus();
    return ficha;
}

void FrmEntradasTaller::mostrar(const Entradas::Entrada &entrada)
{
    for (int i = 0; i < 16; ++i) {
        const QVariant &v = entrada.c[i];
        QString t;
        // A null column gives an empty box, not a zero amount or some default date.
        if (v.isNull())
            t.clear();
        else if (i == Entradas::C_FECHA_ENT || i == Entradas::C_FECHAREP_ENT)
            t = text::formatDate(v.toDate());
        else if (i == Entradas::C_TOTAL_ENT)
            t = text::formatNumber(v.toDouble(), QStringLiteral("###,###,##0.00"));
        else
            t = v.toString();
        Poner_Texto(i, t);
    }
    // Handles the two lists alike, each paired with its column, because their values go into combo
    // boxes and not into TxtCampo.
    for (auto [lista, columna] : {std::pair{CmbTipo, Entradas::C_TIPOART_ENT}, {CmbGarantia, Entradas::C_ENGARANTIA_ENT}}) {
        const QString valor = entrada.c[columna].toString();
        // The item has to be added before it is selected, or findText would give -1 and the save
        // would then lose the value. The search is exact and case-sensitive, so a stored "movil"
        // does not match "Movil" and joins the list as an item of its own.
        if (!valor.isEmpty() && lista->findText(valor) < 0)
            lista->addItem(valor);  // a value stored by another path is kept
        lista->setCurrentIndex(valor.isEmpty() ? -1 : lista->findText(valor));
    }
}

// Undoes the line-end change made by Poner_Texto, so a text that is loaded and not edited comes
// back with the CR LF pairs it had.
QString FrmEntradasTaller::Texto(int i) const
{
    if (auto *t = qobject_cast<QPlainTextEdit *>(TxtCampo[i]))
        return t->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    return static_cast<QLineEdit *>(TxtCampo[i])->text();
}

// The one way by which this class puts text into a box, so that a stored text longer than the
// typing limit is not cut on its way to the screen.
void FrmEntradasTaller::Poner_Texto(int i, const QString &texto)
{
    if (auto *t = qobject_cast<QPlainTextEdit *>(TxtCampo[i])) {
        QString lineas = texto;
        lineas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The property must be set before the text, because setPlainText triggers the handler that
        // cuts to the limit. A stored text of 300 characters with 10 CR LF pairs has 290 here,
        // plus 10 gives 300, so a limit of 255 is raised to 300. A later call with a short text
        // brings it back to 255.
        t->setProperty("limite", qMax(Limites[i], int(lineas.size() + lineas.count(u'\n'))));
        t->setPlainText(lineas);
        return;
    }
    // The typing limit goes along with the text because a stored text may exceed it.
    ui::setStoredText(static_cast<QLineEdit *>(TxtCampo[i]), texto, Limites[i]);
}

// Takes a snapshot of the card as plain text, without checking anything; Entradas::Leer_Cajas does
// the checking. The two loops together cover boxes 1 to 15, so Num_TxtCampo has to stay between 1
// and 16.
Entradas::Cajas FrmEntradasTaller::cajas() const
{
    Entradas::Cajas c;
    c.txt[0] = Texto(0);
    // The boxes of the positional columns, then those after them.
    for (int i = 1; i < Num_TxtCampo; ++i)
        c.txt[i] = Texto(i);
    for (int i = Num_TxtCampo; i < 16; ++i)
        c.txt[i] = Texto(i);
    c.tipo = CmbTipo->currentText();
    c.garantia = CmbGarantia->currentText();
    return c;
}

void FrmEntradasTaller::Refrescar_Estados()
{
    // The rows are removed before the query, so after a failed read the table is empty and shows
    // no rows from an earlier one.
    estados_->removeRows(0, estados_->rowCount());
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    QString error;
    const auto filas = Entradas::Historial(conexion, Texto(Entradas::C_COD_ENT), &error);
    if (!filas) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return;
    }
    for (const Entradas::Estado &e : *filas) {
        auto *cod = new QStandardItem(e.COD_ESTADO_ENT);
        // The row's identifier travels hidden in the first cell, where CmdBorrar_Click picks it
        // up.
        cod->setData(e.ID_ESTADO, Qt::UserRole);
        estados_->appendRow({cod, new QStandardItem(text::formatDate(e.FECHA_ESTADO)), new QStandardItem(e.DESC_ESTADO)});
    }
    // Making the first row current gives the delete button a definite row to act on.
    if (estados_->rowCount() > 0)
        DTA_Estados->setCurrentIndex(estados_->index(0, 0));
    DTA_Estados->resizeColumnsToContents();
}

// Records the state in the history at once, without waiting for the card to be saved. The state
// box changes after the insertion has succeeded, so a failure leaves the card as it was. The state
// in the entry's own record is not written until CmdAceptar_Click.
void FrmEntradasTaller::CmdEstado_Click(int Index)
{
    const QString estado = Entradas::Estados().value(Index);
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    QString error;
    const auto id = Entradas::Anotar_Estado(conexion, Texto(Entradas::C_COD_ENT), os::hoy(), estado, &error);
    if (!id) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return;
    }
    // Only a new card keeps these identifiers, because closeEvent removes its rows if it is left
    // unsaved. On a stored card the row remains even if the card is cancelled.
    if (nueva_)
        anotados_ << *id;
    // The fifth state alone offers to fill in the repair date. The index is tested first, so the
    // question is not asked for the others, and answering no leaves the date as it stands.
    if (Index == 4 && ui::msgBox(QStringLiteral("¿Desea agregar la fecha de reparacion automaticamente?"),
                                 ui::Buttons::YesNo) == ui::Answer::Yes)
        Poner_Texto(Entradas::C_FECHAREP_ENT, text::formatDate(os::hoy()));
    Poner_Texto(Entradas::C_ESTADO_ENT, estado);
    Refrescar_Estados();
}

// Each failure, whether in reading the boxes or in storing, shows its message and returns, so the
// card stays open with what was typed.
void FrmEntradasTaller::CmdAceptar_Click()
{
    const Entradas::Lectura l = Entradas::Leer_Cajas(cajas());
    if (!l.entrada) {
        ui::msgBox(l.error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error en entrada de datos"));
        return;
    }
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    QString error;
    // nueva_ tells Guardar whether to add a record or change one. A number already in use and a
    // record that has vanished are reported apart from database errors because another workstation
    // can cause them while the card is open.
    switch (Entradas::Guardar(conexion, *l.entrada, nueva_, os::hoy(), &error)) {
    case Entradas::Resultado::Guardado:
        break;
    case Entradas::Resultado::NumeroRepetido:
        ui::msgBox(QStringLiteral("Ya existe una entrada con el numero %1: la ha grabado otro puesto")
                       .arg(l.entrada->numero()),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error en entrada de datos"));
        return;
    case Entradas::Resultado::NoExiste:
        ui::msgBox(QStringLiteral("La entrada %1 ya no existe: la han borrado desde otro puesto").arg(l.entrada->numero()),
                   ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return;
    case Entradas::Resultado::Error:
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return;
    }
    // Must be set before close(): closeEvent would otherwise take a new card as abandoned and
    // delete the history of the entry just saved.
    guardada_ = true;
    // The list is held by a QPointer, which turns null if that window has been destroyed. Besides
    // the immediate reload, its timer is started to repeat the reload a few times.
    if (FrmPrincipalEntradasTaller *lista = lista_.data()) {
        lista->Recargar_Listado();
        lista->TimerRefresh->start();
    }
    close();
}

// closeEvent does the clean-up, so cancelling and closing the window by its own button have the
// same effect.
void FrmEntradasTaller::CmdCancelar_Click() { close(); }

void FrmEntradasTaller::CmdBorrar_Click()
{
    if (estados_->rowCount() == 0)
        return;
    // With no current row, the first one is deleted. The check above guarantees that row 0 exists.
    const int fila = DTA_Estados->currentIndex().isValid() ? DTA_Estados->currentIndex().row() : 0;
    const qint32 id = estados_->item(fila, 0)->data(Qt::UserRole).toInt();
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    QString error;
    if (!Entradas::Borrar_Estados(conexion, {id}, &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return;
    }
    // The row is already gone from the database, so closeEvent must not ask for its deletion
    // again. On a stored card the list is empty and this does nothing.
    anotados_.removeAll(id);
    Refrescar_Estados();
}

void FrmEntradasTaller::CmdImprimir_Click()
{
    FraImprimir->show();
    // Brings the panel above the other children of the card, which would otherwise cover it.
    FraImprimir->raise();
    CmbTituloDocumento->setFocus();
}

void FrmEntradasTaller::CmdCancelarImpresion_Click() { FraImprimir->hide(); }

// Prints the texts now in the boxes, so changes not yet saved appear on paper. The panel stays
// open if printing reports failure, and the user can try again or cancel.
void FrmEntradasTaller::CmdImprimirPaso2_Click()
{
    ImpresionEntradas::Hoja hoja;
    for (int i = 0; i < 16; ++i)
        hoja.cajas[i] = Texto(i);
    hoja.titulo = CmbTituloDocumento->currentText();
    if (ImpresionEntradas::Imprimir_Hoja(padre_.sesion, hoja))
        FraImprimir->hide();
}

// Centres the print panel across the card and sets it 1000 twips above the middle. At 96 dots per
// inch that is 1000 * 96 / 1440 = 66 pixels, so in a card 700 high a panel of 120 goes to 350 - 60
// - 66 = 224. In a low window the result could be negative, and qMax keeps the top edge in view.
void FrmEntradasTaller::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int twips1000 = 1000 * logicalDpiY() / 1440;
    // The panel takes its proper size first, since the position is worked out from it.
    FraImprimir->adjustSize();
    FraImprimir->move((width() - FraImprimir->width()) / 2,
                      qMax(0, height() / 2 - FraImprimir->height() / 2 - twips1000));
}

// Every way of closing passes here. If the history rows cannot be deleted, the error is shown and
// the card closes all the same.
void FrmEntradasTaller::closeEvent(QCloseEvent *event)
{
    // A new card that is not saved takes the history it recorded with it:
    // the next new card gets the same number.
    if (nueva_ && !guardada_ && !anotados_.isEmpty()) {
        db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
        QString error;
        if (Entradas::Borrar_Estados(conexion, anotados_, &error))
            anotados_.clear();
        else
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
    }
    // The list disables itself when it opens a stored entry, so without this it would stay
    // unusable. After a new entry it was not disabled and the call changes nothing.
    if (FrmPrincipalEntradasTaller *lista = lista_.data())
        lista->setEnabled(true);
    QWidget::closeEvent(event);
}
