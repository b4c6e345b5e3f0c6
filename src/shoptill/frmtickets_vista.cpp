// The till window's controls and their layout (see frmtickets.h).
#include "shoptill/frmtickets.h"
#include "shoptill/frmtpvtotal.h"

#include "platform/db/values.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds every widget of the till window, connects their signals to the window's handlers and
// places the panel that floats over the lines grid. construir runs the parts in order: the header
// creates the TxtFinal boxes, the totals strip then places most of them, and the buttons and the
// two hidden panels follow. Two lists are filled along the way: etiquetas_ takes the captions that
// construir paints at the end, and cableados_ takes the buttons that have a handler. Form_Resize
// reads both the grid and FraTickets, so both must exist before the window is first resized.
const QColor Fondo(64, 64, 64);
const QColor Caption(192, 192, 255);

}  // namespace

// Makes one large action button and leaves its click signal to the caller. With cableado true the
// button joins cableados_; with false it stays out of that list and is disabled, so it shows but
// cannot be pressed.
QToolButton *FrmTickets::boton(const QString &nombre, const QString &icono, const QString &palabra,
                               const QString &ayuda, bool cableado)
{
    // With no help text the word goes to pictureButton in its place. The tooltip is emptied
    // further down in that case, so a button without help shows none.
    auto *b = ui::pictureButton(nombre, icono, ayuda.isEmpty() ? palabra : ayuda, this);
    // Two words stand on two lines under the picture.
    b->setText(QString(palabra).replace(u' ', u'\n'));
    // The style depends on the icon that pictureButton has set: without a picture the words take
    // the whole button, otherwise they stand under it.
    b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(twips(1215), twips(1095));
    if (ayuda.isEmpty())
        b->setToolTip(QString());
    if (cableado)
        cableados_ << b;
    else
        b->setEnabled(false);
    return b;
}

// Puts together the window's permanent part from left to right, then the two overlays. The steps
// cannot be swapped freely: construirTotales indexes the boxes that construirCabecera creates, and
// the caption loops at the end need both of them to have filled etiquetas_.
void FrmTickets::construir()
{
    // A child widget does not paint its palette's Window colour unless this is on, so without it
    // the dark background could be missing when the window sits inside another.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Fondo);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto *raiz = new QHBoxLayout(this);
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(construirCabecera());

    auto *titulo = new QLabel(QStringLiteral("ARTICULOS"), this);
    titulo->setObjectName(QStringLiteral("LblArticulos"));
    titulo->setAlignment(Qt::AlignCenter);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    izquierda->addWidget(titulo);

    // The grid does not read this query model directly. It is the source of formato, which the
    // grid shows, so a new query set here reaches the screen through the formatting columns.
    ADO_Facturas = new QSqlQueryModel(this);
    DTA_Articulos = new QTableView(this);
    DTA_Articulos->setObjectName(QStringLiteral("DTA_Articulos"));
    DTA_Articulos->setToolTip(QStringLiteral("Articulos pertenecientes a este documento"));
    DTA_Articulos->setAccessibleName(QStringLiteral("ARTICULOS"));
    // The price formatted, numbers at the right.
    auto *formato = new ui::FormattedColumns(
        [](int c, const QVariant &valor) -> std::optional<QString> {
            // Columns outside ColUnid to ColIva give no text of their own here. Inside that range
            // the price takes the FormatoImporte money format and the others a plain number, while
            // the second function below picks the columns to align from ColUnid on.
            if (c < ColUnid || c > ColIva)
                return std::nullopt;
            return c == ColPrecio ? db::moneyText(valor, FormatoImporte) : db::numberText(valor);
        },
        [](int c) { return c >= ColUnid; }, this);
    formato->setSourceModel(ADO_Facturas);
    ui::setUpGrid(DTA_Articulos, formato,
                  {QStringLiteral("Referencia"), QStringLiteral("Concepto"), QStringLiteral("Unid"),
                   QStringLiteral("Precio/Und"), QStringLiteral("Dto.%"), QStringLiteral("IVA %")});
    DTA_Articulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_Articulos->setMinimumSize(twips(8055), twips(4695));
    DTA_Articulos->horizontalHeader()->setStretchLastSection(false);
    // The connection must follow setUpGrid, which receives the model: a Qt view gets a new
    // selection model each time a model is set, and a connection made to an earlier one would no
    // longer report row changes.
    connect(DTA_Articulos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FrmTickets::mostrarLinea);
    izquierda->addWidget(DTA_Articulos, 1);
    izquierda->addWidget(construirTotales());

    // The left side takes the spare width through its stretch of 3. The buttons have stretch 0 and
    // keep their natural width at the top.
    raiz->addLayout(izquierda, 3);
    raiz->addWidget(construirBotones(), 0, Qt::AlignTop);
    construirPanel();
    construirVendedores();

    // Only captions in etiquetas_ are painted here, those of the header and of the totals strip.
    // The captions inside FraTickets are never added to the list and keep that panel's colours.
    for (QLabel *l : std::as_const(etiquetas_)) {
        l->setAutoFillBackground(true);
        QPalette lp = l->palette();
        lp.setColor(QPalette::Window, Caption);
        lp.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(lp);
        QFont f(QStringLiteral("Tahoma"));
        f.setBold(true);
        f.setPointSize(10);
        l->setFont(f);
    }
    // The money headings are a size larger.
    for (QWidget *d : std::initializer_list<QWidget *>{LblTotal, TxtEntregado, LblCambio}) {
        QLabel *l = findChild<QLabel *>(d->objectName() + QStringLiteral("_Caption"));
        QFont f = l->font();
        f.setPointSize(12);
        l->setFont(f);
    }
}

// Creates all eight TxtFinal boxes but places only 0 and 1, the ticket number and the date, beside
// the arrows and the payment method. Boxes 3, 4, 5 and 7 wait for construirTotales, so this must
// run first.
QWidget *FrmTickets::construirCabecera()
{
    auto *cabecera = new QWidget(this);
    cabecera->setObjectName(QStringLiteral("Cabecera"));
    auto *g = new QGridLayout(cabecera);
    g->setContentsMargins(0, 0, 0, 0);

    // The index is the identity of a box: it is part of the object name, it picks the alignment
    // and it is later handed to TxtFinal_Change. Keep the list at eight entries in this order.
    for (int i = 0; i < 8; ++i) {
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("TxtFinal_%1").arg(i));
        caja->setReadOnly(true);
        caja->setAlignment(i == 1 ? Qt::AlignLeft : Qt::AlignRight);
        TxtFinal << caja;
    }
    // Boxes 2 and 6 are in no layout, so they are hidden to keep them from appearing loose in the
    // window's corner. They stay in the list so the other indexes hold, and their text can still
    // be set and still signals its changes.
    TxtFinal[2]->hide();
    TxtFinal[6]->hide();

    // Ties a caption to its box by the "_Caption" name and by ui::setCaption, and adds it to
    // etiquetas_ so that construir gives it the common colours and font.
    auto etiqueta = [this](const QString &texto, QWidget *caja) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(caja->objectName() + QStringLiteral("_Caption"));
        ui::setCaption(l, caja);
        etiquetas_ << l;
        return l;
    };
    g->addWidget(etiqueta(QStringLiteral(" Factura Nr."), TxtFinal[0]), 1, 0);
    g->addWidget(TxtFinal[0], 1, 1);
    TxtFinal[0]->setFixedWidth(twips(1400));

    // Flechas and Simbolos are read side by side by the same index, in screen order and not in the
    // order of the member names: entry 0 is Command5 with "|<", entry 1 Command7 with "<", entry 2
    // Command8 with ">" and entry 3 Command6 with ">|". The pointer to the member lets the loop
    // below store each new button.
    const struct {
        QToolButton **boton;
        const char *nombre;
        const char *icono;
        const char *ayuda;
    } Flechas[] = {{&Command5, "Command5", "subir", "Ir al primer ticket"},
                   {&Command7, "Command7", "", "Ticket anterior"},
                   {&Command8, "Command8", "", "ticket siguiente"},
                   {&Command6, "Command6", "bajar", "Ir al ticket ultimo"}};
    const char *Simbolos[] = {"|<", "<", ">", ">|"};
    auto *flechas = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Flechas[i].nombre));
        b->setText(QString::fromLatin1(Simbolos[i]));
        b->setToolTip(QString::fromLatin1(Flechas[i].ayuda));
        b->setAccessibleName(QString::fromLatin1(Flechas[i].ayuda));
        b->setFixedSize(twips(480), twips(480));
        *Flechas[i].boton = b;
        // These buttons are not made by boton, so they have to be added to the list by hand.
        cableados_ << b;
        flechas->addWidget(b);
    }
    connect(Command5, &QToolButton::clicked, this, &FrmTickets::Command5_Click);
    connect(Command6, &QToolButton::clicked, this, &FrmTickets::Command6_Click);
    connect(Command7, &QToolButton::clicked, this, &FrmTickets::Command7_Click);
    connect(Command8, &QToolButton::clicked, this, &FrmTickets::Command8_Click);
    // The arrows span both rows in column 2. Column 3 holds nothing and takes the spare width,
    // which pushes the date and the payment method to the right edge.
    g->addLayout(flechas, 0, 2, 2, 1);
    g->setColumnStretch(3, 1);

    CmbFormaPago = new QComboBox(this);
    CmbFormaPago->setObjectName(QStringLiteral("CmbFormaPago"));
    CmbFormaPago->addItems({QStringLiteral("Contado"), QStringLiteral("Financiado"), QStringLiteral("Tarjeta"),
                            QStringLiteral("Tranf.Banq.")});
    // An editable box can also show a text that is not among the four entries. Adding entries to
    // an empty combo box selects the first one, so without the -1 below the window would start
    // with "Contado" chosen.
    CmbFormaPago->setEditable(true);
    CmbFormaPago->setCurrentIndex(-1);
    // textActivated and textEdited fire on what the user does, not on setText or setCurrentIndex.
    // Filling the header from code therefore does not mark it as changed.
    connect(CmbFormaPago, &QComboBox::textActivated, this, [this] { cabeceraCambiada_ = true; });
    connect(TxtFinal[1], &QLineEdit::textEdited, this, [this] { cabeceraCambiada_ = true; });
    connect(TxtFinal[2], &QLineEdit::textEdited, this, [this] { cabeceraCambiada_ = true; });
    g->addWidget(etiqueta(QStringLiteral(" Fecha"), TxtFinal[1]), 0, 4);
    g->addWidget(TxtFinal[1], 0, 5);
    g->addWidget(etiqueta(QStringLiteral(" Forma Pago"), CmbFormaPago), 1, 4);
    g->addWidget(CmbFormaPago, 1, 5);
    TxtFinal[1]->setFixedWidth(twips(1500));
    CmbFormaPago->setFixedWidth(twips(1500));
    return cabecera;
}

// Builds the three large money displays at the left and the four sums at the right. The sums are
// TxtFinal boxes created by construirCabecera; here they only get a caption, a width and a place.
QWidget *FrmTickets::construirTotales()
{
    auto *totales = new QWidget(this);
    totales->setObjectName(QStringLiteral("Totales"));
    auto *h = new QHBoxLayout(totales);
    h->setContentsMargins(0, 0, 0, 0);

    // The amount due, the tendered amount and the change.
    auto *pago = new QGridLayout;
    // The three displays get their object names before the loop, since the loop derives the
    // caption names from them and construir later searches for those names.
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    TxtEntregado = new QLineEdit(this);
    TxtEntregado->setObjectName(QStringLiteral("TxtEntregado"));
    LblCambio = new QLabel(this);
    LblCambio->setObjectName(QStringLiteral("LblCambio"));
    QFont grande(QStringLiteral("Arial"));
    grande.setBold(true);
    grande.setPointSize(36);
    // Wide enough for a five-figure amount in that size.
    const int ancho = qMax(twips(2295), QFontMetrics(grande).horizontalAdvance(QStringLiteral("-99.999,99")) + 12);
    const QString verde = QStringLiteral("color: rgb(0,255,0); background: rgb(0,64,0);");
    const char *Titulos[] = {" A pagar", " Entregado", " Cambio"};
    // Titulos and Displays go by the same index, which is also the grid row: " A pagar" belongs to
    // LblTotal, " Entregado" to TxtEntregado and " Cambio" to LblCambio.
    QWidget *Displays[] = {LblTotal, TxtEntregado, LblCambio};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QString::fromLatin1(Titulos[i]), this);
        l->setObjectName(Displays[i]->objectName() + QStringLiteral("_Caption"));
        ui::setCaption(l, Displays[i]);
        etiquetas_ << l;
        l->setMinimumWidth(twips(1455));
        // The height is the larger of the scaled design height and the height of the 36-point
        // font, so the digits are not cut off where the font comes out taller. The display below
        // uses the same formula and lines up with its caption.
        l->setFixedHeight(qMax(twips(735), QFontMetrics(grande).height()));
        Displays[i]->setFont(grande);
        Displays[i]->setStyleSheet(verde);
        Displays[i]->setFixedSize(ancho, qMax(twips(735), QFontMetrics(grande).height()));
        pago->addWidget(l, i, 0);
        pago->addWidget(Displays[i], i, 1);
    }
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblCambio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtEntregado->setAlignment(Qt::AlignRight);
    ui::installDecimalComma(TxtEntregado);
    // The window filters this box's events itself, so its eventFilter sees key presses here before
    // the box handles them. The boxes of FraTickets are set up the same way.
    TxtEntregado->installEventFilter(this);
    connect(TxtEntregado, &QLineEdit::textChanged, this, &FrmTickets::TxtEntregado_Change);
    h->addLayout(pago);
    h->addStretch(1);

    auto *sumas = new QGridLayout;
    const struct {
        int caja;
        const char *titulo;
    } Sumas[] = {{3, " Base Imp."}, {4, " I.V.A."}, {5, " Descuento"}, {7, " TOTAL"}};
    // The row on screen and the box index differ: row 0 shows TxtFinal[3] and row 3 shows
    // TxtFinal[7]. Box 6, hidden in the header, is left out.
    for (int i = 0; i < 4; ++i) {
        QLineEdit *caja = TxtFinal[Sumas[i].caja];
        auto *l = new QLabel(QString::fromLatin1(Sumas[i].titulo), this);
        l->setObjectName(caja->objectName() + QStringLiteral("_Caption"));
        ui::setCaption(l, caja);
        etiquetas_ << l;
        caja->setFixedWidth(twips(1800));
        sumas->addWidget(l, i, 0);
        sumas->addWidget(caja, i, 1);
    }
    QFont total(QStringLiteral("Tahoma"));
    total.setBold(true);
    total.setPointSize(20);
    TxtFinal[7]->setFont(total);
    TxtFinal[7]->setMinimumHeight(QFontMetrics(total).height() + 8);
    h->addLayout(sumas);
    // All eight boxes are connected, the hidden ones included, and each lambda keeps its own copy
    // of i to tell TxtFinal_Change which box changed. textChanged also fires on setText, so
    // filling a box from code runs the handler too.
    for (int i = 0; i < TxtFinal.size(); ++i)
        connect(TxtFinal[i], &QLineEdit::textChanged, this, [this, i] { TxtFinal_Change(i); });
    return totales;
}

// Creates the ticket buttons first and arranges them afterwards: Rejilla copies the pointers, so
// each button it names must already exist at that point.
QWidget *FrmTickets::construirBotones()
{
    auto *botones = new QWidget(this);
    botones->setObjectName(QStringLiteral("Acciones"));
    auto *v = new QVBoxLayout(botones);
    v->setContentsMargins(0, 0, 0, 0);

    auto encabezado = [this](const QString &texto) {
        auto *l = new QLabel(texto, this);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(12);
        l->setFont(f);
        return l;
    };
    v->addWidget(encabezado(QStringLiteral("ACCIONES CON TICKETS")));

    // Picture word, picture, and whether this window runs it yet.
    const struct {
        const char *palabra;
        const char *icono;
        bool cableado;
    } Principal[12] = {
        {"Nuevo", "agregar", true},       {"Modificar", "modificar", true}, {"Fecha", "", true},
        {"Factura", "facturas_ventas", true}, {"Actualizar", "buscar", true}, {"Eliminar", "borrar", true},
        {"Imprimir", "imprimir", true},   {"Cerrar", "cerrar", true},       {"Libro GI", "", true},
        {"Ticket Regalo", "", true},      {"Convertir", "facturas_ventas", true}, {"Usuario", "clientes", true},
    };
    // The position in Principal is the number CmdPrincipal_Click receives, and also the button's
    // index in CmdPrincipal and its object name. Moving an entry changes what the button does; its
    // place on screen is decided by Rejilla alone.
    for (int i = 0; i < 12; ++i) {
        QToolButton *b = boton(QStringLiteral("CmdPrincipal_%1").arg(i), QString::fromLatin1(Principal[i].icono),
                               QString::fromLatin1(Principal[i].palabra), QString(), Principal[i].cableado);
        connect(b, &QToolButton::clicked, this, [this, i] { CmdPrincipal_Click(i); });
        CmdPrincipal << b;
    }
    CmdTotales = boton(QStringLiteral("CmdTotales"), QString(), QStringLiteral("Totales"), QString(), true);
    // Mostrar brings up the cash drawer window that is already open under padre_, or makes one if
    // there is none, so repeated clicks do not pile up windows.
    connect(CmdTotales, &QToolButton::clicked, this, [this] { FrmTPVTotal::Mostrar(padre_); });
    // A wired button: made and connected to its handler.
    using Manejador = void (FrmTickets::*)();
    // Since boton gets true here, each button made this way joins cableados_. The handler is a
    // member function without arguments; buttons that need an index are connected with a lambda
    // instead.
    auto accion = [this](const char *nombre, const char *icono, const char *palabra, const char *ayuda,
                         Manejador manejador) {
        QToolButton *b = boton(QString::fromLatin1(nombre), QString::fromLatin1(icono), QString::fromLatin1(palabra),
                               QString::fromLatin1(ayuda), true);
        connect(b, &QToolButton::clicked, this, manejador);
        return b;
    };
    CmdAbrirCajon = accion("CmdAbrirCajon", "", "Abrir Cajon", "Abrir el cajon", &FrmTickets::CmdAbrirCajon_Click);
    CmdCobrarRapido = accion("CmdCobrarRapido", "tpv", "Cobrar Rapido", "Cobrar sin imprimir: solo el cambio",
                             &FrmTickets::CmdCobrarRapido_Click);
    CmdCobrarTarjeta = accion("CmdCobrarTarjeta", "tpv", "Cobrar Tarjeta", "Cobrar con tarjeta e imprimir",
                              &FrmTickets::CmdCobrarTarjeta_Click);
    CmdCobrarNormal = accion("CmdCobrarNormal", "tpv", "Cobrar Contado", "Cobrar en efectivo e imprimir",
                             &FrmTickets::CmdCobrarNormal_Click);

    auto *tickets = new QGridLayout;
    tickets->setSpacing(2);
    // The screen order, free of the indexes: the first row shows entries 0, 1, 5 and 4. Entry 7,
    // "Cerrar", is not in this grid, because the button at BotonCerrar goes under the article
    // buttons below.
    QToolButton *Rejilla[4][4] = {
        {CmdPrincipal[0], CmdPrincipal[1], CmdPrincipal[5], CmdPrincipal[4]},
        {CmdPrincipal[2], CmdPrincipal[3], CmdPrincipal[9], CmdPrincipal[10]},
        {CmdPrincipal[8], CmdTotales, CmdPrincipal[11], CmdPrincipal[6]},
        {CmdAbrirCajon, CmdCobrarRapido, CmdCobrarTarjeta, CmdCobrarNormal},
    };
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 4; ++c)
            tickets->addWidget(Rejilla[f][c], f, c);
    v->addLayout(tickets);
    v->addSpacing(twips(240));
    v->addWidget(encabezado(QStringLiteral("ACCIONES CON ARTICULOS")));

    Command1 = accion("Command1", "agregar", "Nuevo", "Nuevo articulo", &FrmTickets::Command1_Click);
    Command2 = accion("Command2", "modificar", "Modificar", "Modificar el articulo seleccionado",
                      &FrmTickets::Command2_Click);
    Command3 = accion("Command3", "borrar", "Eliminar", "Borrar el articulo seleccionado", &FrmTickets::Command3_Click);
    // The empty help text means that the button has no tooltip, as boton explains by its second
    // test of ayuda.
    Command10 = accion("Command10", "numeros_serie", "Asignar SN", "", &FrmTickets::Command10_Click);
    auto *articulos = new QGridLayout;
    articulos->addWidget(Command1, 0, 0);
    articulos->addWidget(Command2, 0, 1);
    articulos->addWidget(Command3, 0, 2);
    articulos->addWidget(Command10, 0, 3);
    articulos->addWidget(CmdPrincipal[BotonCerrar], 1, 3);
    v->addLayout(articulos);
    v->addStretch(1);
    return botones;
}

// Makes a raised frame that is a child of the window but in no layout, so whoever shows it must
// also give it its position. It fills its own background to cover what lies under it, and sets
// black text in place of the white it would inherit from the window.
QFrame *FrmTickets::panel(const QString &nombre)
{
    auto *f = new QFrame(this);
    f->setObjectName(nombre);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, ui::BandColour);
    p.setColor(QPalette::WindowText, Qt::black);
    f->setPalette(p);
    return f;
}

// Builds the panel where an article line is typed: title, captions, boxes, buttons and key hints,
// one under the other in a six-column grid. It ends hidden, and Form_Resize keeps its place up to
// date even while it is not shown.
void FrmTickets::construirPanel()
{
    // Laid over the window, centred across its width (Form_Resize).
    FraTickets = panel(QStringLiteral("FraTickets"));
    auto *g = new QGridLayout(FraTickets);

    LblTitulo2 = new QLabel(FraTickets);
    LblTitulo2->setObjectName(QStringLiteral("LblTitulo2"));
    QFont negrita = LblTitulo2->font();
    negrita.setBold(true);
    negrita.setPointSize(12);
    LblTitulo2->setFont(negrita);
    g->addWidget(LblTitulo2, 0, 0, 1, 6);

    const struct {
        const char *caption;
        int limite;
        bool derecha;
        int estirar;
    } Cajas[7] = {{"", 0, false, 0},          {" Referencia", 30, false, 2}, {" Concepto", 50, false, 5},
                  {" Und.", 0, true, 1},      {" Precio/Und", 0, true, 1},   {" Dto. %", 0, true, 1},
                  {" IVA %", 0, true, 1}};
    // Box i goes to column i - 1, with its caption in row 1 and the box in row 2. TxtArticulo[1],
    // the reference, thus stands in column 0 and TxtArticulo[6], the IVA, in column 5.
    for (int i = 0; i < 7; ++i) {
        QLineEdit *caja =
            ui::lineBox(QStringLiteral("TxtArticulo_%1").arg(i), Cajas[i].limite, Cajas[i].derecha, FraTickets);
        TxtArticulo << caja;
        // Box 0 has no caption and no place in the grid, but it stays in the list so that the
        // visible boxes keep the numbers 1 to 6. The continue also leaves it without focus colour
        // and event filter.
        if (i == 0) {
            caja->hide();
            continue;
        }
        auto *etiqueta = new QLabel(QString::fromLatin1(Cajas[i].caption), FraTickets);
        etiqueta->setObjectName(caja->objectName() + QStringLiteral("_Caption"));
        ui::setCaption(etiqueta, caja);
        g->addWidget(etiqueta, 1, i - 1);
        g->addWidget(caja, 2, i - 1);
        g->setColumnStretch(i - 1, Cajas[i].estirar);
        ui::installFocusColour(caja);
        caja->installEventFilter(this);
    }
    ui::installDecimalComma(TxtArticulo[4]);
    // Each call links one box to the next, so the last pass, with i at 5, joins boxes 5 and 6.
    // Going up to 6 would read past the end of the list.
    for (int i = 1; i < 6; ++i)
        setTabOrder(TxtArticulo[i], TxtArticulo[i + 1]);
    TxtUltimo_Art_Ins = new QLineEdit(FraTickets);
    TxtUltimo_Art_Ins->setObjectName(QStringLiteral("TxtUltimo_Art_Ins"));
    TxtUltimo_Art_Ins->hide();

    // Works like boton but makes the button a child of FraTickets, so it shows and hides with the
    // panel, and does not add it to cableados_.
    auto panelBoton = [this](const char *nombre, const char *icono, const char *palabra, const char *ayuda) {
        auto *b = ui::pictureButton(QString::fromLatin1(nombre), QString::fromLatin1(icono),
                                    QString::fromLatin1(ayuda), FraTickets);
        b->setText(QString::fromLatin1(palabra));
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(twips(1215), twips(1095));
        return b;
    };
    CmdBuscarArticulo = panelBoton("CmdBuscarArticulo", "buscar", "Articulo", "Buscar articulo");
    AceptarArticuloManual = panelBoton("AceptarArticuloManual", "grabar", "Aceptar", "Aceptar la linea");
    CancelarArticuloManual = panelBoton("CancelarArticuloManual", "cancelar", "Cancelar", "Cancelar la linea");
    CmdIncrementarUnidades = panelBoton("CmdIncrementarUnidades", "", "+", "Sumar una unidad");
    CmdDecrementarUnidades = panelBoton("CmdDecrementarUnidades", "", "-", "Restar una unidad");
    CmdVerTeclado = panelBoton("CmdVerTeclado", "", "Ver Teclado", "Ver el teclado en pantalla");
    // This replaces the size panelBoton has just set. Two buttons of 540 stacked make 1080, close
    // to the 1095 of the buttons beside them.
    for (QToolButton *b : {CmdIncrementarUnidades, CmdDecrementarUnidades})
        b->setFixedSize(twips(600), twips(540));
    QFont signo = CmdIncrementarUnidades->font();
    signo.setBold(true);
    signo.setPointSize(14);
    CmdIncrementarUnidades->setFont(signo);
    CmdDecrementarUnidades->setFont(signo);
    connect(CmdBuscarArticulo, &QToolButton::clicked, this, &FrmTickets::CmdBuscarArticulo_Click);
    connect(AceptarArticuloManual, &QToolButton::clicked, this, &FrmTickets::AceptarArticuloManual_Click);
    connect(CancelarArticuloManual, &QToolButton::clicked, this, &FrmTickets::CancelarArticuloManual_Click);
    connect(CmdIncrementarUnidades, &QToolButton::clicked, this, &FrmTickets::CmdIncrementarUnidades_Click);
    connect(CmdDecrementarUnidades, &QToolButton::clicked, this, &FrmTickets::CmdDecrementarUnidades_Click);
    connect(CmdVerTeclado, &QToolButton::clicked, this, &FrmTickets::CmdVerTeclado_Click);

    auto *unidades = new QVBoxLayout;
    unidades->addWidget(CmdIncrementarUnidades);
    unidades->addWidget(CmdDecrementarUnidades);
    auto *fila = new QHBoxLayout;
    fila->addLayout(unidades);
    fila->addStretch(1);
    // The order of this list is the order on screen, from left to right after the stretch.
    for (QToolButton *b : {CmdBuscarArticulo, CmdVerTeclado, AceptarArticuloManual, CancelarArticuloManual})
        fila->addWidget(b);
    g->addLayout(fila, 3, 0, 1, 6);

    auto *ayudas = new QHBoxLayout;
    for (const char *ayuda : {"F2 - Buscar Articulo", "F5 - Finalizar Ticket"}) {
        auto *l = new QLabel(QString::fromLatin1(ayuda), FraTickets);
        l->setObjectName(QStringLiteral("LblAyuda"));
        ayudas->addWidget(l);
    }
    ayudas->addStretch(1);
    g->addLayout(ayudas, 4, 0, 1, 6);
    FraTickets->hide();
}

// Builds the hidden panel of nine seller buttons. They get no text here, only a name and a click
// that passes their index to CmdVendedor_Click.
void FrmTickets::construirVendedores()
{
    // Laid over the window, in its middle (CmdPrincipal_Click 11).
    FraVendedor = panel(QStringLiteral("FraVendedor"));
    auto *g = new QGridLayout(FraVendedor);
    auto *titulo = new QLabel(QStringLiteral("SELECCION DE VENDEDOR"), FraVendedor);
    titulo->setObjectName(QStringLiteral("LblVendedor"));
    titulo->setAlignment(Qt::AlignCenter);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    negrita.setPointSize(12);
    titulo->setFont(negrita);
    g->addWidget(titulo, 0, 0, 1, 3);
    // Three rows of three; the bottom row reads 7, 8, 6.
    const int Sitio[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {2, 1}};
    // The 1 added to the row leaves room for the title in row 0. Button 5 has {1, 2} and goes to
    // row 2, column 2; button 6 has {2, 2} and goes to row 3, column 2; button 7 has {2, 0} and
    // starts that last row.
    for (int i = 0; i < 9; ++i) {
        auto *b = new QToolButton(FraVendedor);
        b->setObjectName(QStringLiteral("CmdVendedor_%1").arg(i));
        b->setFixedSize(twips(1815), twips(1095));
        connect(b, &QToolButton::clicked, this, [this, i] { CmdVendedor_Click(i); });
        g->addWidget(b, 1 + Sitio[i][0], Sitio[i][1]);
        CmdVendedor << b;
    }
    // No layout of the window sizes this panel, so it takes the size its own grid asks for before
    // it is placed.
    FraVendedor->adjustSize();
    FraVendedor->hide();
}

// The window's layout does not manage FraTickets, so each change of size has to place it again by
// hand.
void FrmTickets::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Works out the geometry of FraTickets from the window, the panel's size hint and the grid's
// position. The panel is at least as wide as its contents ask, unless the window itself is
// narrower, and its height does not shrink with the window.
void FrmTickets::Form_Resize()
{
    const int ancho = qMin(width(), qMax(twips(10215), FraTickets->sizeHint().width()));
    const int alto = qMax(twips(3135), FraTickets->sizeHint().height());
    // Over the lines grid, low enough to leave its first five lines in view
    // and high enough to stay whole inside the window.
    const int cinco = DTA_Articulos->mapTo(this, QPoint(0, 0)).y() + DTA_Articulos->frameWidth() +
                      DTA_Articulos->horizontalHeader()->height() +
                      LineasALaVista * DTA_Articulos->verticalHeader()->defaultSectionSize();
    // Say that twips(2280) is 152, cinco is 210 and alto is 300. In a window 600 high the top is
    // 210; at 450 the limit is 150, so the panel moves up over some of the lines; at 250 the limit
    // is -50 and qMax keeps the top at 0.
    const int arriba = qMax(0, qMin(qMax(twips(2280), cinco), height() - alto));
    FraTickets->setGeometry((width() - ancho) / 2, arriba, ancho, alto);
    // Among sibling widgets the one raised last is drawn on top, so this keeps the panel above the
    // grid.
    FraTickets->raise();
}
