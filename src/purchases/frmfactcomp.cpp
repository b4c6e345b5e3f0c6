/*
 * Editor window for one purchase invoice: header, supplier, tax lines and totals, over its own
 * database connection. Nuevo and Abrir build and fill the window; the signals wired in the
 * constructor then drive it. edicion_ says whether a line is idle, being inserted or being
 * modified, and fijarEdicion turns it into locked boxes and enabled buttons. escribirLinea stores
 * the line in the boxes, and grabarCabecera stores header changes once guardada_ holds a stored
 * header. After a line is written or deleted, leerLineas and leerTotales read the database again
 * instead of patching the screen. closeEvent writes what is pending and then releases the held
 * invoice number.
 */
#include "purchases/frmfactcomp.h"
#include "platform/os/reloj.h"

#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/widgets.h"
#include "purchases/compras.h"
#include "purchases/frmlistadofc.h"
#include "sales/documentos.h"
#include "sales/numeracion.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Boxes and totals carry the currency sign, while the grid uses FormatoGrid without it, so a
// cell's text and the box for the same value differ.
const QString FormatoImporte = QStringLiteral("#,###,###,##0.00 €");
const QString FormatoPorcentaje = QStringLiteral("0.00");
const QString FormatoGrid = QStringLiteral("###,##0.00");
const QString ErrorTitulo = QStringLiteral("Se ha producido un error:");

// The line boxes in the order of the line's stored values (BASE, IVA, C_IVA,
// RET, C_RET, REFC, C_REFC), and whether each is an amount.
const int CajasLinea[7] = {3, 5, 10, 4, 9, 11, 6};
const bool EsImporte[7] = {true, false, true, false, true, false, true};
// The boxes locked while browsing (the surcharge pair never is).
const int CajasBloqueadas[5] = {3, 5, 10, 4, 9};
// The totals: box, caption, in the order of Documentos::Totales.
const struct {
    // An index into TxtFinal, not a column. The caption is converted with fromLatin1, so it has to
    // stay within plain ASCII or Latin-1 bytes to show correctly.
    int caja;
    const char *caption;
} CajasTotales[5] = {{14, "Tot. Base Imp."}, {13, "Tot. IVA"}, {12, "Tot. Ret."}, {15, "Tot. R.EQ."}, {7, "Total Factura"}};

QLineEdit *caja(const QString &nombre, QWidget *padre)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nombre);
    return c;
}

// Works on a copy of the widget's own palette, so the other colour roles stay as they were.
// TxtFinal[7] gets two calls in a row, one for its text and one for its background.
void colorear(QWidget *w, QPalette::ColorRole rol, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(rol, color);
    w->setPalette(p);
}

// Text of a stored value for a line box. A null value, or an amount that Money cannot read, gives
// an empty box and not a zero; a percentage goes through formatNumber with two decimals.
QString textoValor(const QVariant &valor, bool importe)
{
    if (valor.isNull())
        return QString();
    if (importe) {
        const auto m = db::Money::fromVariant(valor);
        return m ? m->format(FormatoImporte) : QString();
    }
    return text::formatNumber(valor.toDouble(), FormatoPorcentaje);
}

}  // namespace

FrmFactComp::FrmFactComp(FrmPadre &padre, FrmListadoFC &lista) : padre_(padre), lista_(&lista)
{
    setObjectName(QStringLiteral("FrmFactComp"));
    resize(1000, 680);
    // The connection lives as long as the editor, and the editor's own reads and writes of lines,
    // totals and header go through it.
    conexion_ = std::make_unique<db::Connection>(Configuracion::Conexion_Empresa(padre_.sesion));

    // Position in TxtFinal equals the number in the object name. Slot 8 holds a null pointer to
    // keep that match, so a loop over the whole list must test for null before using a box.
    for (int i = 0; i < 16; ++i)
        TxtFinal << (i == 8 ? nullptr : caja(QStringLiteral("TxtFinal_%1").arg(i), this));
    TxtDet << caja(QStringLiteral("TxtDet_0"), this);
    auto *titulo = ui::heading(QStringLiteral("DETALLADO DE FACTURAS DE COMPRAS"), this);
    titulo->setObjectName(QStringLiteral("Label1"));

    // "Datos Factura".
    auto *datos = new QGroupBox(QStringLiteral("Datos Factura"), this);
    datos->setObjectName(QStringLiteral("Frame1"));
    auto *d = new QGridLayout(datos);
    TxtFinal[0]->setParent(datos);
    TxtFinal[0]->setReadOnly(true);
    TxtFinal[0]->setAlignment(Qt::AlignRight);
    colorear(TxtFinal[0], QPalette::Base, QColor(255, 255, 192));
    // The same bold font is used again further down for the invoice total, TxtFinal[7].
    QFont negrita = TxtFinal[0]->font();
    negrita.setBold(true);
    TxtFinal[0]->setFont(negrita);
    ui::captionAbove(d, 0, 0, QStringLiteral("FACTURA Nr."), TxtFinal[0]);
    TxtDet[0]->setParent(datos);
    TxtDet[0]->setMaxLength(50);
    ui::captionAbove(d, 0, 1, QStringLiteral("Nº de F. Compras"), TxtDet[0]);
    TxtFinal[2]->setParent(datos);
    TxtFinal[2]->setMaxLength(10);
    ui::captionAbove(d, 0, 2, QStringLiteral("Fecha"), TxtFinal[2]);
    Command3 = ui::pictureButton(QStringLiteral("Command3"), QStringLiteral("calendario"), QStringLiteral("Calendario"),
                                 datos);
    Command3->setText(QStringLiteral("..."));
    Command3->setMinimumSize(0, 0);
    d->addWidget(Command3, 1, 3);
    CmbTipo = new QComboBox(datos);
    CmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    CmbTipo->addItems(Compras::Tipos_Gasto());
    // Filling an empty combo box selects its first item, so the selection is removed here. Index
    // -1 means nothing chosen, and cabeceraTecleada stores it as an empty text.
    CmbTipo->setCurrentIndex(-1);
    ui::captionAbove(d, 0, 4, QStringLiteral("Tipo Gasto"), CmbTipo);
    CmbTrimestre = new QComboBox(datos);
    CmbTrimestre->setObjectName(QStringLiteral("CmbTrimestre"));
    CmbTrimestre->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    CmbTrimestre->setCurrentIndex(-1);
    ui::captionAbove(d, 0, 5, QStringLiteral("Trim. de Presentacion"), CmbTrimestre);
    ChkSujetoPasivo = new QCheckBox(QStringLiteral("Factura sin IVA, Inversion del Sujeto Pasivo"), datos);
    ChkSujetoPasivo->setObjectName(QStringLiteral("ChkSujetoPasivo"));
    d->addWidget(ChkSujetoPasivo, 2, 0, 1, 6);
    // Box 1 is not shown but still matters: it holds the supplier's code, and cabeceraTecleada
    // reads PROVEEDOR from it.
    TxtFinal[1]->hide();
    d->setColumnStretch(1, 1);
    d->setColumnStretch(4, 1);

    // "Proveedor": filled only by the supplier hand-back.
    auto *proveedor = new QGroupBox(QStringLiteral("Proveedor"), this);
    proveedor->setObjectName(QStringLiteral("Frame2"));
    auto *p = new QGridLayout(proveedor);
    auto *cabecera1 = new QLabel(QStringLiteral("      DATOS GENERALES"), proveedor);
    cabecera1->setObjectName(QStringLiteral("Label2"));
    auto *cabecera2 = new QLabel(QStringLiteral("          PROVEEDOR"), proveedor);
    cabecera2->setObjectName(QStringLiteral("Label3"));
    for (QLabel *l : {cabecera1, cabecera2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    p->addWidget(cabecera1, 0, 0, 1, 2);
    p->addWidget(cabecera2, 0, 2, 1, 2);
    // Maximum lengths by box number, where 0 sets no limit. Boxes 0, 6, 7 and 8 are hidden and
    // hold values handed over with the supplier, such as its code in box 0 and the surcharge mark
    // in box 7.
    const int Limites[9] = {0, 50, 9, 45, 5, 40, 0, 0, 0};
    for (int i = 0; i < 9; ++i) {
        QLineEdit *c = caja(QStringLiteral("TxtCliente_%1").arg(i), proveedor);
        c->setReadOnly(true);
        if (Limites[i] > 0)
            c->setMaxLength(Limites[i]);
        if (i == 0 || i > 5)
            c->hide();
        TxtCliente << c;
    }
    ui::captionAbove(p, 1, 0, QStringLiteral("Nombre"), TxtCliente[1], 3);
    ui::captionAbove(p, 1, 3, QStringLiteral("N.I.F."), TxtCliente[2]);
    ui::captionAbove(p, 3, 0, QStringLiteral("Domicilio"), TxtCliente[3], 2);
    ui::captionAbove(p, 3, 2, QStringLiteral("C.P."), TxtCliente[4]);
    ui::captionAbove(p, 3, 3, QStringLiteral("Poblacion"), TxtCliente[5]);
    ChkRE = new QCheckBox(QStringLiteral("Acogido al RE"), proveedor);
    ChkRE->setObjectName(QStringLiteral("ChkRE"));
    ChkRE->setEnabled(false);
    p->addWidget(ChkRE, 5, 0);
    CmdBuscarCliente = ui::pictureButton(QStringLiteral("CmdBuscarCliente"), QStringLiteral("proveedores"),
                                         QStringLiteral("Seleccionar el proveedor"), proveedor);
    p->addWidget(CmdBuscarCliente, 5, 3, Qt::AlignRight);
    p->setColumnStretch(0, 2);
    p->setColumnStretch(3, 1);

    // "Detallado de la Factura": the line's boxes, the grid, the totals and
    // the line buttons.
    auto *detalle = new QGroupBox(QStringLiteral("Detallado de la Factura"), this);
    detalle->setObjectName(QStringLiteral("Frame3"));
    auto *l = new QGridLayout(detalle);
    const char *const CaptionsLinea[7] = {" Base Imp.", " % I.V.A.", " Cant. IVA", " %Ret", " Cant. Ret.", " % R.E.",
                                          " Cant R.E."};
    for (int i = 0; i < 7; ++i) {
        // CajasLinea maps the column to its box: column 2, the VAT amount, is TxtFinal[10]. The
        // same table serves reading, clearing and showing a line, so its order must match the
        // model's columns.
        QLineEdit *c = TxtFinal[CajasLinea[i]];
        c->setParent(detalle);
        c->setAlignment(Qt::AlignRight);
        ui::captionAbove(l, 0, i, QString::fromLatin1(CaptionsLinea[i]), c);
    }
    CmdCalcularCantidades = ui::pictureButton(QStringLiteral("CmdCalcularCantidades"), QStringLiteral("calculadora"),
                                              QStringLiteral("Calcular las cantidades"), detalle);
    // Without its picture the button would be blank, so it gets a text in that case.
    if (CmdCalcularCantidades->icon().isNull())
        CmdCalcularCantidades->setText(QStringLiteral("Calcular"));
    l->addWidget(CmdCalcularCantidades, 0, 7, 2, 1, Qt::AlignBottom);

    // Seven columns in the order of CajasLinea. Besides its text, each cell keeps the stored value
    // under Qt::UserRole + 1, and the first cell of a row keeps the line's ID under Qt::UserRole.
    ADO_Articulos = new QStandardItemModel(0, 7, this);
    ADO_Articulos->setHorizontalHeaderLabels({QStringLiteral("Base Imp."), QStringLiteral("IVA"),
                                              QStringLiteral("Cant. IVA"), QStringLiteral("Ret."),
                                              QStringLiteral("Cant. Ret."), QStringLiteral("R.E."),
                                              QStringLiteral("Cant. R.E.")});
    DTA_Articulos = new QTableView(detalle);
    DTA_Articulos->setObjectName(QStringLiteral("DTA_Articulos"));
    DTA_Articulos->setModel(ADO_Articulos);
    DTA_Articulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_Articulos->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is for choosing a line; its values are changed in the boxes above it and reach the
    // grid when it is read again.
    DTA_Articulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DTA_Articulos->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DTA_Articulos->verticalHeader()->hide();
    l->addWidget(DTA_Articulos, 2, 0, 1, 7);

    auto *botones = new QVBoxLayout;
    CmdNuevo = new QPushButton(QStringLiteral("Nuevo"), detalle);
    CmdNuevo->setObjectName(QStringLiteral("CmdNuevo"));
    CmdModificar = new QPushButton(QStringLiteral("Modificar"), detalle);
    CmdModificar->setObjectName(QStringLiteral("CmdModificar"));
    CmdBorrar = new QPushButton(QStringLiteral("Borrar"), detalle);
    CmdBorrar->setObjectName(QStringLiteral("CmdBorrar"));
    Command2 = new QPushButton(QStringLiteral("Actualizar"), detalle);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *b : {CmdNuevo, CmdModificar, CmdBorrar, Command2})
        botones->addWidget(b);
    botones->addStretch();
    l->addLayout(botones, 2, 7);

    auto *totales = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        QLineEdit *t = TxtFinal[CajasTotales[i].caja];
        t->setParent(detalle);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        ui::captionAbove(totales, 0, i, QString::fromLatin1(CajasTotales[i].caption), t);
    }
    colorear(TxtFinal[7], QPalette::Text, Qt::red);
    colorear(TxtFinal[7], QPalette::Base, QColor(192, 255, 255));
    TxtFinal[7]->setFont(negrita);
    l->addLayout(totales, 3, 0, 1, 7);
    l->setRowStretch(2, 1);

    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"),
                                  QStringLiteral("Cerrar esta ventana"), this);
    LblAyuda = new QLabel(QStringLiteral("Paso 1: Rellenar \"Datos Factura\" | Paso 2: Seleccionar Proveedor. | Paso 3: "
                                         "Completar Detallado de Factura. | Pulsar ENTER en las distintas cajas de "
                                         "porcentajes."),
                          this);
    LblAyuda->setObjectName(QStringLiteral("LblAyuda"));
    LblAyuda->setWordWrap(true);

    d->setRowStretch(3, 1);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(datos, 3);
    arriba->addWidget(proveedor, 2);
    auto *pie = new QHBoxLayout;
    pie->addWidget(LblAyuda, 1);
    pie->addWidget(CmdCerrar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(titulo);
    todo->addLayout(arriba, 0);
    todo->addWidget(detalle, 1);
    todo->addLayout(pie);

    Calendario = new ui::PopupCalendar(QStringLiteral("Calendario"), 2500, this);
    Timer1 = Calendario->timer();
    connect(Calendario, &ui::PopupCalendar::picked, this, &FrmFactComp::Calendario_Click);

    // Every box of the array: "." typed becomes ",", the whole text selected
    // when the focus reaches it by key or by the program; the percentage boxes
    // recompute on each key.
    for (QLineEdit *c : std::as_const(TxtFinal)) {
        if (!c)
            continue;
        ui::installDecimalComma(c);
        ui::selectAllOnFocus(c);
        c->installEventFilter(this);
    }

    connect(CmdBuscarCliente, &QToolButton::clicked, this, &FrmFactComp::CmdBuscarCliente_Click);
    connect(CmdNuevo, &QPushButton::clicked, this, &FrmFactComp::CmdNuevo_Click);
    connect(CmdModificar, &QPushButton::clicked, this, &FrmFactComp::CmdModificar_Click);
    connect(CmdBorrar, &QPushButton::clicked, this, &FrmFactComp::CmdBorrar_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmFactComp::Command2_Click);
    connect(CmdCalcularCantidades, &QToolButton::clicked, this, &FrmFactComp::CmdCalcularCantidades_Click);
    connect(Command3, &QToolButton::clicked, this, &FrmFactComp::Command3_Click);
    connect(CmdCerrar, &QToolButton::clicked, this, &QWidget::close);
    // The header's changes, once it is stored.
    connect(TxtFinal[2], &QLineEdit::editingFinished, this, &FrmFactComp::grabarCabecera);
    connect(TxtDet[0], &QLineEdit::editingFinished, this, &FrmFactComp::grabarCabecera);
    for (QComboBox *lista : {CmbTipo, CmbTrimestre})
        connect(lista, &QComboBox::currentIndexChanged, this, &FrmFactComp::grabarCabecera);
    connect(ChkSujetoPasivo, &QCheckBox::toggled, this, &FrmFactComp::grabarCabecera);
    // A surcharge typed outside adding and modifying changes the current line.
    for (int i : {11, 6})
        connect(TxtFinal[i], &QLineEdit::textEdited, this, [this] {
            if (edicion_ == Edicion::Reposo && idActual())
                recargoPendiente_ = true;
        });
    // Connected after setModel, since a view gets a new selection model with each model. When the
    // line being left has unsaved typing, the current row is first put back, because escribirLinea
    // finds the line to write through idActual.
    connect(DTA_Articulos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &actual, const QModelIndex &anterior) {
                if (mostrando_)
                    return;
                // The line being left keeps what was typed into it.
                if ((edicion_ == Edicion::Modificando || recargoPendiente_) && anterior.isValid() &&
                    ValidoParaModificar) {
                    mostrando_ = true;
                    DTA_Articulos->setCurrentIndex(anterior);
                    mostrando_ = false;
                    // A refused line leaves the grid on its old row with the typed text still in
                    // the boxes.
                    if (!escribirLinea())
                        return;
                    // The ID of the row the user was moving to is read before leerLineas empties
                    // the model, as the index means nothing afterwards.
                    const auto id = ADO_Articulos->index(actual.row(), 0).data(Qt::UserRole);
                    // edicion_ is not changed here, so a user who moves while modifying goes on
                    // modifying the line arrived at.
                    leerLineas(id.isValid() ? std::optional<qint32>(id.toInt()) : std::nullopt);
                    leerTotales();
                    return;
                }
                mostrarLinea();
            });
    fijarEdicion(Edicion::Reposo);
}

// Defined where db::Connection is a complete type, as deleting the connection requires.
FrmFactComp::~FrmFactComp() = default;

// Opens an empty editor for a number that the caller already holds: retenido_ is set without
// asking for it, and closeEvent will release it. guardada_ stays empty, so the invoice does not
// reach the database until its first line is accepted or the window is closed with a supplier
// chosen.
FrmFactComp *FrmFactComp::Nuevo(FrmPadre &padre, FrmListadoFC &lista, qint64 numero)
{
    auto *editor = new FrmFactComp(padre, lista);
    padre.mostrarHija(editor);
    // No supplier yet, so no line can be added and closing writes nothing. Proveedor_FactCompras
    // sets it to true.
    editor->ValidoParaModificar = false;
    editor->numero_ = numero;
    editor->retenido_ = true;
    editor->TxtFinal[0]->setText(QString::number(numero));
    const QDate hoy = os::hoy();
    editor->TxtFinal[2]->setText(text::formatDate(hoy));
    editor->CmbTrimestre->setCurrentText(Compras::Trimestre(hoy));
    for (int i = 0; i <= 6; ++i)
        editor->TxtCliente[i]->clear();
    editor->setWindowTitle(lista.Nombre_Cap + QString::number(numero));
    editor->leerLineas();
    editor->leerTotales();
    editor->fijarEdicion(Edicion::Reposo);
    return editor;
}

// Opens a stored invoice, or shows a message and returns nullptr when its header cannot be read.
// Callers have to check the result.
FrmFactComp *FrmFactComp::Abrir(FrmPadre &padre, FrmListadoFC &lista, qint64 numero)
{
    // Held while open, so no new invoice is given the number should this one
    // be deleted meanwhile; read once held.
    const bool retenido = Numeracion::Retener_Numero(padre.sesion, Documentos::Tipo_Compras(), numero);
    // The header is read over a connection of its own because the editor, which owns conexion_, is
    // not created until the invoice is known to exist.
    db::Connection conexion = Configuracion::Conexion_Empresa(padre.sesion);
    QString error;
    const auto cabecera = Compras::Leer_Cabecera(conexion, numero, &error);
    // An empty result with no error text means that the invoice is gone. The number is given back
    // just when this call obtained it, so a hold that belongs to someone else is left alone.
    if (!cabecera) {
        if (retenido)
            Numeracion::Liberar_Numero(padre.sesion, Documentos::Tipo_Compras(), numero);
        ui::msgBox(error.isEmpty() ? QStringLiteral("La factura %1 ya no existe").arg(numero) : error, ui::Buttons::Ok,
                   ui::Icon::Critical, ErrorTitulo);
        return nullptr;
    }
    auto *editor = new FrmFactComp(padre, lista);
    padre.mostrarHija(editor);
    editor->ValidoParaModificar = true;
    editor->numero_ = numero;
    editor->retenido_ = retenido;
    editor->TxtFinal[0]->setText(QString::number(numero));
    editor->TxtFinal[1]->setText(cabecera->PROVEEDOR.isNull() ? QString() : cabecera->PROVEEDOR.toString());
    editor->TxtFinal[2]->setText(cabecera->FECHA.isValid() ? text::formatDate(cabecera->FECHA) : QString());
    editor->TxtDet[0]->setText(cabecera->NFACT);
    // indexOf gives -1 for a type that is not in the list, which leaves the combo box without a
    // selection. The quarter behaves alike through findText.
    editor->CmbTipo->setCurrentIndex(Compras::Tipos_Gasto().indexOf(cabecera->GASTO));
    editor->CmbTrimestre->setCurrentIndex(editor->CmbTrimestre->findText(cabecera->TRIMESTRE));
    editor->ChkSujetoPasivo->setChecked(cabecera->SUJETOPASIVO);
    // The code is already in TxtFinal[1], so if the supplier's record cannot be read its boxes
    // stay empty but the header still keeps the code.
    if (!cabecera->PROVEEDOR.isNull()) {
        if (const auto proveedor = Compras::Leer_Proveedor(*editor->conexion_, cabecera->PROVEEDOR, &error))
            editor->Proveedor_FactCompras(*proveedor);
    }
    editor->setWindowTitle(lista.Nombre_Cap + editor->TxtFinal[0]->text());
    editor->leerLineas();
    editor->leerTotales();
    // Run again because the constructor's call came before ValidoParaModificar was set, and the
    // line buttons depend on it.
    editor->fijarEdicion(Edicion::Reposo);
    // Has to come last. The combo boxes, the check box and Proveedor_FactCompras all call
    // grabarCabecera while the window is filled, and an empty guardada_ is what stops those calls
    // from writing a half-filled header.
    editor->guardada_ = *cabecera;
    return editor;
}

// Takes a supplier, either from the search or from Abrir. Fields without a value leave their boxes
// as they are; the rest land one position further on, so datos[1] goes to TxtCliente[2], the
// N.I.F.
void FrmFactComp::Proveedor_FactCompras(const ProveedorFactura &proveedor)
{
    for (int i = 0; i < 5; ++i)
        if (proveedor.datos[i])
            TxtCliente[1 + i]->setText(*proveedor.datos[i]);
    // Two kinds of absence are told apart: no code at all keeps the present one, while a code that
    // is null empties both boxes, and the header is then stored with a null PROVEEDOR.
    if (proveedor.codigo) {
        TxtFinal[1]->setText(proveedor.codigo->isNull() ? QString() : proveedor.codigo->toString());
        TxtCliente[0]->setText(TxtFinal[1]->text());
    }
    if (proveedor.cuenta)
        TxtCliente[6]->setText(*proveedor.cuenta);
    if (proveedor.ctaDot)
        TxtCliente[8]->setText(*proveedor.ctaDot);
    ChkRE->setChecked(proveedor.re);
    TxtCliente[7]->setText(proveedor.re ? QStringLiteral("1") : QStringLiteral("0"));
    ValidoParaModificar = true;
    // Same mode as before; the call is made to refresh the buttons, which ValidoParaModificar has
    // just unlocked.
    fijarEdicion(edicion_);
    // Stores the new supplier at once on a stored invoice. On a new one it does nothing, and the
    // supplier goes in with the first line.
    grabarCabecera();
}

// Opens the supplier search with this editor as its receiver. The table, the caller's name and the
// receiver are set before the window is shown.
void FrmFactComp::CmdBuscarCliente_Click()
{
    FrmBuscarCliente &buscador = FrmBuscarCliente::Instancia(padre_);
    buscador.Tabla = QStringLiteral("T_PROVEEDORES");
    buscador.Llamado = QStringLiteral("FactCompras");
    buscador.setReceptor(this);
    padre_.mostrarHija(&buscador, true, false);
    buscador.Enlazar_Codigo(QStringLiteral("COD_PRO"));
}

// The one place that changes edicion_, so mode, locks and button states cannot drift apart. It
// also reads ValidoParaModificar and must be called again when that changes.
void FrmFactComp::fijarEdicion(Edicion edicion)
{
    edicion_ = edicion;
    const bool reposo = edicion == Edicion::Reposo;
    for (int i : CajasBloqueadas)
        TxtFinal[i]->setReadOnly(reposo);
    CmdCalcularCantidades->setEnabled(!reposo);
    CmdNuevo->setText(reposo ? QStringLiteral("Nuevo") : QStringLiteral("Aceptar"));
    // No line without a supplier or a stored invoice: the header would be
    // discarded and leave its lines behind.
    CmdNuevo->setEnabled(ValidoParaModificar);
    // While inserting there is no current line to modify or delete, and the grid is disabled below
    // so that none can be chosen. While modifying, the grid stays enabled and moving to another
    // row writes the line.
    const bool otras = ValidoParaModificar && edicion != Edicion::Insertando;
    CmdModificar->setEnabled(otras);
    CmdBorrar->setEnabled(otras);
    DTA_Articulos->setEnabled(edicion != Edicion::Insertando);
}

// ID of the grid's current line, or nothing when no row is current, as with an empty grid or
// during an insertion.
std::optional<qint32> FrmFactComp::idActual() const
{
    const QModelIndex actual = DTA_Articulos->currentIndex();
    if (!actual.isValid())
        return std::nullopt;
    return ADO_Articulos->index(actual.row(), 0).data(Qt::UserRole).toInt();
}

// Rebuilds the grid from the database and makes the line with the given ID current, or the first
// one when no ID is given or it is no longer there. If the read fails, a message is shown and the
// grid is left empty.
void FrmFactComp::leerLineas(std::optional<qint32> actual)
{
    QString error;
    const auto lineas = Compras::Leer_Lineas(*conexion_, numero_, &error);
    if (!lineas)
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
    // Removing rows and setting the current one would otherwise run the row-change handler, which
    // could write the boxes into a line in the middle of the rebuild.
    mostrando_ = true;
    ADO_Articulos->removeRows(0, ADO_Articulos->rowCount());
    int fila = 0;
    for (const Compras::LineaGuardada &linea : lineas.value_or(QList<Compras::LineaGuardada>())) {
        QList<QStandardItem *> celdas;
        for (int i = 0; i < 7; ++i) {
            const QVariant v = linea.valores.value(i);
            QString texto;
            if (!v.isNull()) {
                if (EsImporte[i]) {
                    const auto m = db::Money::fromVariant(v);
                    texto = m ? m->format(FormatoGrid) : QString();
                } else {
                    texto = text::formatNumber(v.toDouble(), FormatoPorcentaje);
                }
            }
            auto *celda = new QStandardItem(texto);
            celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The value itself is kept beside its text, so mostrarLinea formats from what was
            // stored and not from the grid's text.
            celda->setData(v, Qt::UserRole + 1);
            celdas << celda;
        }
        celdas[0]->setData(linea.ID, Qt::UserRole);
        // Taken before the row is appended, so the count is the position it will have: with IDs 4,
        // 7 and 9 and 7 wanted, one row exists when 7 is reached and fila becomes 1.
        if (actual && linea.ID == *actual)
            fila = ADO_Articulos->rowCount();
        ADO_Articulos->appendRow(celdas);
    }
    if (ADO_Articulos->rowCount() > 0)
        DTA_Articulos->setCurrentIndex(ADO_Articulos->index(fila, 0));
    mostrando_ = false;
    recargoPendiente_ = false;
    mostrarLinea();
}

// Copies the current row into the line boxes, replacing whatever was typed there. With no current
// row each value is an empty QVariant, and textoValor turns it into an empty box.
void FrmFactComp::mostrarLinea()
{
    const QModelIndex actual = DTA_Articulos->currentIndex();
    for (int i = 0; i < 7; ++i) {
        const QVariant v =
            actual.isValid() ? ADO_Articulos->index(actual.row(), i).data(Qt::UserRole + 1) : QVariant();
        TxtFinal[CajasLinea[i]]->setText(textoValor(v, EsImporte[i]));
    }
    recargoPendiente_ = false;
}

// Totals come from the database and not from the grid or the boxes, so typing that has not been
// stored does not count. A failed read empties the five boxes after its message.
void FrmFactComp::leerTotales()
{
    QString error;
    const auto totales = Documentos::Totales_Documento(*conexion_, Documentos::Tipo_Compras(), numero_, &error);
    if (!totales)
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
    // Pointers to members in the same order as CajasTotales; position i of both tables must name
    // the same total, since the loop below pairs them by index.
    const std::optional<db::Money> Documentos::Totales::*sumas[5] = {
        &Documentos::Totales::Base, &Documentos::Totales::Iva, &Documentos::Totales::Retencion,
        &Documentos::Totales::Recargo, &Documentos::Totales::Total};
    for (int i = 0; i < 5; ++i) {
        const auto &suma = totales ? (*totales).*sumas[i] : std::nullopt;
        TxtFinal[CajasTotales[i].caja]->setText(suma ? suma->format(FormatoImporte) : QString());
    }
}

// Stores the line boxes as a new line or over the current one. True means that the caller may go
// on, which includes having no line to change; false means that a message was shown and the boxes
// are untouched.
bool FrmFactComp::escribirLinea()
{
    Compras::LineaTecleada linea{TxtFinal[3]->text(), TxtFinal[5]->text(),  TxtFinal[10]->text(), TxtFinal[4]->text(),
                                 TxtFinal[9]->text(), TxtFinal[11]->text(), TxtFinal[6]->text()};
    if (const auto mal = Compras::Error_Linea(linea)) {
        ui::msgBox(*mal, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Error en entrada de datos"));
        return false;
    }
    // No ID asks Guardar_Linea for a new line. Outside an insertion a missing ID means that no row
    // is current, and the check below stops it from being taken for a new line.
    const std::optional<qint32> id = edicion_ == Edicion::Insertando ? std::nullopt : idActual();
    if (edicion_ != Edicion::Insertando && !id)
        return true;  // no line to change
    // A new invoice's header is stored with its first line.
    Compras::Factura factura{{}, guardada_};
    // The header is read from the window just for an invoice not stored yet, and a date that
    // cannot be read stops the line too. For a stored invoice guardada_ goes along instead.
    if (!guardada_ && !cabeceraTecleada(&factura.cabecera, true))
        return false;
    QString error;
    bool perdida = false;
    const auto guardada = Compras::Guardar_Linea(*conexion_, numero_, id, linea, &error, &factura, &perdida);
    if (!guardada) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        // Once set, perdida_ stays set: header changes are no longer stored and closing stops
        // trying to write.
        perdida_ = perdida_ || perdida;
        return false;
    }
    // From here on the invoice counts as stored, and later header changes go through
    // grabarCabecera.
    if (!guardada_)
        guardada_ = factura.cabecera;
    recargoPendiente_ = false;
    return true;
}

// Fills the header from the window without storing it. An empty date is accepted and leaves FECHA
// unset; an unreadable one returns false before any field is touched. avisar is false for the
// saves that run as the focus moves, so a half-typed date raises no message there.
bool FrmFactComp::cabeceraTecleada(Compras::Cabecera *cabecera, bool avisar) const
{
    const QString fecha = TxtFinal[2]->text().trimmed();
    if (!fecha.isEmpty()) {
        const auto leida = text::parseDate(fecha);
        if (!leida) {
            if (avisar)
                ui::msgBox(QStringLiteral("Error en entrada de datos"), ui::Buttons::Ok, ui::Icon::Critical);
            return false;
        }
        cabecera->FECHA = *leida;
    }
    cabecera->COD_FACTC = numero_;
    // An empty or non-numeric code becomes a null PROVEEDOR and not a 0.
    bool esNumero = false;
    const qlonglong proveedor = TxtFinal[1]->text().toLongLong(&esNumero);
    cabecera->PROVEEDOR = esNumero ? QVariant(proveedor) : QVariant();
    cabecera->NFACT = TxtDet[0]->text();
    cabecera->GASTO = CmbTipo->currentIndex() < 0 ? QString() : CmbTipo->currentText();
    cabecera->TRIMESTRE = CmbTrimestre->currentIndex() < 0 ? QString() : CmbTrimestre->currentText();
    cabecera->SUJETOPASIVO = ChkSujetoPasivo->isChecked();
    return true;
}

void FrmFactComp::grabarCabecera()
{
    Compras::Cabecera cabecera;
    // The order of the tests matters: cabeceraTecleada fills the header that the last test
    // compares with guardada_. An unchanged header is not written again.
    if (!guardada_ || perdida_ || grabando_ || !ValidoParaModificar || !cabeceraTecleada(&cabecera, false) ||
        cabecera == *guardada_)
        return;
    // The message takes the focus, which must not store it again.
    grabando_ = true;
    QString error;
    bool perdida = false;
    // guardada_ is also passed as the header last known to be stored. It is replaced after a
    // success, so a failed change still differs from it and is tried again at the next signal.
    if (Compras::Guardar_Cabecera(*conexion_, cabecera, guardada_, &error, &perdida)) {
        guardada_ = cabecera;
    } else {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        perdida_ = perdida_ || perdida;
    }
    grabando_ = false;
}

// One button with two tasks: when idle it empties the boxes for a new line, and otherwise it
// accepts the line being inserted or modified.
void FrmFactComp::CmdNuevo_Click()
{
    if (edicion_ == Edicion::Reposo) {
        // A surcharge typed into the current line is stored first, because the boxes are about to
        // be emptied. If it is refused, the insertion does not start.
        if (recargoPendiente_ && !escribirLinea())
            return;
        // With the guard set, dropping the current row does not run the row-change handler.
        // Afterwards idActual gives nothing, as an insertion needs.
        mostrando_ = true;
        DTA_Articulos->clearSelection();
        DTA_Articulos->setCurrentIndex(QModelIndex());
        mostrando_ = false;
        for (int i : CajasLinea)
            TxtFinal[i]->clear();
        fijarEdicion(Edicion::Insertando);
        TxtFinal[3]->setFocus();
        return;
    }
    // "Aceptar": a refused line stays as typed.
    const bool nueva = edicion_ == Edicion::Insertando;
    // The modified line's ID, kept so that the same row is current after the reload. It is empty
    // for an insertion, which looks up its own ID below.
    const auto antes = idActual();
    if (!escribirLinea())
        return;
    fijarEdicion(Edicion::Reposo);
    QString error;
    std::optional<qint32> actual = antes;
    if (nueva) {
        // The new line is the last one written.
        const auto lineas = Compras::Leer_Lineas(*conexion_, numero_, &error);
        if (lineas && !lineas->isEmpty())
            actual = lineas->last().ID;
    }
    leerLineas(actual);
    leerTotales();
}

// Unlocks the boxes for the current line. The write comes later, with Aceptar, on moving to
// another row or on closing.
void FrmFactComp::CmdModificar_Click()
{
    if (!idActual() || edicion_ != Edicion::Reposo)
        return;
    fijarEdicion(Edicion::Modificando);
    TxtFinal[3]->setFocus();
}

// Deletes the current line after asking. It also works while modifying, and then what was typed is
// dropped with the line. The header stays even when its last line goes, and the reload makes the
// first remaining line current.
void FrmFactComp::CmdBorrar_Click()
{
    const auto id = idActual();
    if (ADO_Articulos->rowCount() == 0 || !id) {
        ui::msgBox(QStringLiteral("No hay nada que eliminar."), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Mostrador"));
        return;
    }
    if (!ui::askYesNo(QStringLiteral("¿Desea borrar el registro seleccionado?."), QStringLiteral("Borrar Registro")))
        return;
    QString error;
    if (!Compras::Borrar_Linea(*conexion_, *id, &error)) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return;
    }
    fijarEdicion(Edicion::Reposo);
    leerLineas();
    leerTotales();
}

// Goes back to idle and reads lines and totals again without writing, so it also abandons an
// insertion, a modification or a pending surcharge. After an insertion no row is current, so the
// first line is chosen.
void FrmFactComp::Command2_Click()
{
    fijarEdicion(Edicion::Reposo);
    leerLineas(idActual());
    leerTotales();
}

// Works out one amount from the base in box 3 and a percentage box. When Importe gives no result
// the amount keeps its text. Then the base and the three amounts are set to "0" if empty,
// including those outside this pair; the percentages may stay empty.
void FrmFactComp::calcularPar(int porcentaje, int importe)
{
    if (const auto cantidad = Compras::Importe(TxtFinal[3]->text(), TxtFinal[porcentaje]->text()))
        TxtFinal[importe]->setText(cantidad->format(FormatoImporte));
    for (int i : {3, 10, 9, 6})
        if (TxtFinal[i]->text().isEmpty())
            TxtFinal[i]->setText(QStringLiteral("0"));
}

void FrmFactComp::CmdCalcularCantidades_Click()
{
    calcularPar(5, 10);
    calcularPar(4, 9);
    calcularPar(11, 6);
}

// Recalculates after a key in a percentage box: 5 feeds amount 10, 4 feeds 9 and 11 feeds 6. Boxes
// 5 and 4 are read-only when idle and leave at once, while 11 stays open and so can change the
// current line.
void FrmFactComp::TxtFinal_KeyUp(int indice)
{
    // A locked box computes nothing: the line is not being edited.
    if (TxtFinal[indice]->isReadOnly())
        return;
    if (indice == 5) {
        QString texto = TxtFinal[5]->text().trimmed();
        // A comma just typed has no decimals after it yet, so "21," is read as "21". The box
        // itself is not altered.
        if (texto.endsWith(u','))
            texto.chop(1);
        const auto valor = text::parseNumber(texto);
        // The notice does not block: the amount is calculated all the same. The whole part
        // decides, so 4 brings up the notice and 0,5 does not.
        if (ChkSujetoPasivo->isChecked() && !TxtFinal[5]->text().isEmpty() && valor && std::trunc(*valor) > 0)
            ui::msgBox(QStringLiteral("AVISO: Esta factura esta marcada como -factura con inversión de sujeto pasivo- "
                                      "lo que significa que el IVA de esta factura debe ser 0, compruebe que este "
                                      "todo correcto para no dar lugar luego a  datos erroneos."),
                       ui::Buttons::Ok, ui::Icon::Information);
        calcularPar(5, 10);
    } else if (indice == 4) {
        calcularPar(4, 9);
    } else if (indice == 11) {
        calcularPar(11, 6);
        // calcularPar fills box 6 with setText, which sends no textEdited, so the pending mark is
        // set here as well.
        if (edicion_ == Edicion::Reposo && idActual())
            recargoPendiente_ = true;
    }
}

// Finds the box by its position in TxtFinal and passes on releases in the three percentage boxes.
// Releases from a held key are skipped, so it is calculated once when the key is let go. The event
// then continues on its normal way.
bool FrmFactComp::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const int indice = box ? TxtFinal.indexOf(box) : -1;
    if (indice >= 0) {
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat() &&
            (indice == 5 || indice == 4 || indice == 11))
            TxtFinal_KeyUp(indice);
    }
    return QWidget::eventFilter(watched, event);
}

void FrmFactComp::Command3_Click()
{
    const QDate hoy = os::hoy();
    // The calendar opens on today's day and month in the working year, or in the present year when
    // none is set.
    const int ano = Documentos::Ano_Trabajo(padre_.sesion).value_or(hoy.year());
    QDate dia(ano, hoy.month(), hoy.day());
    // Today's day may not exist in the working year: on 29 February with 2023 as that year the
    // date is invalid, and the month's last day, the 28th, is used.
    if (!dia.isValid())
        dia = QDate(ano, hoy.month(), QDate(ano, hoy.month(), 1).daysInMonth());
    calendarioDeFecha_ = true;
    Calendario->openUnder(TxtFinal[2], dia);
}

// Puts the chosen day in the date box and moves the quarter with it. A day is ignored until
// Command3_Click has opened the calendar for the date.
void FrmFactComp::Calendario_Click(const QDate &dia)
{
    if (!calendarioDeFecha_)
        return;
    TxtFinal[2]->setText(text::formatDate(dia));
    CmbTrimestre->setCurrentText(Compras::Trimestre(dia));
    // setText does not send editingFinished, so the header is stored explicitly. If the quarter
    // changed, its signal has already stored it and this call finds no difference.
    grabarCabecera();
}

// Writes the line first and the header next, and only then releases the number and wakes the list.
// Refusing to close returns before the release, so an editor that stays open keeps its number.
// Without a chosen supplier nothing is written.
void FrmFactComp::closeEvent(QCloseEvent *event)
{
    if (ValidoParaModificar && !perdida_) {
        // The line being edited, or a surcharge typed into the current one,
        // is written as accepting writes it.
        if ((edicion_ != Edicion::Reposo || recargoPendiente_) && !escribirLinea() && !perdida_) {
            event->ignore();
            return;
        }
        Compras::Cabecera cabecera;
        if (!cabeceraTecleada(&cabecera, true)) {
            event->ignore();
            return;
        }
        QString error;
        bool perdida = false;
        // guardada_ is empty here when no line was accepted, so closing stores the header of a new
        // invoice that has a supplier but no lines.
        if (!perdida_ && !Compras::Guardar_Cabecera(*conexion_, cabecera, guardada_, &error, &perdida)) {
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
            // An invoice that is gone closes with nothing written; any other
            // failure keeps the editor open.
            if (!perdida) {
                event->ignore();
                return;
            }
        }
    }
    if (retenido_) {
        Numeracion::Liberar_Numero(padre_.sesion, Documentos::Tipo_Compras(), numero_);
        // Cleared so that a second close event does not release a number that someone else may
        // hold by then.
        retenido_ = false;
    }
    // The pointer is tested because the list can be gone before its editor. If it is there, it is
    // enabled again and its timer started.
    if (FrmListadoFC *lista = lista_.data()) {
        lista->setEnabled(true);
        lista->TimerRefresh->start();
    }
    event->accept();
}
