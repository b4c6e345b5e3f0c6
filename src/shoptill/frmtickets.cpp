// The shop till window (see frmtickets.h).
#include "shoptill/frmtickets.h"

#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmnserie.h"
#include "platform/db/money.h"
#include "platform/db/values.h"
#include "platform/os/processes.h"
#include "platform/os/programfolder.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/icons.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/tickets.h"
#include "tax/frmprepararlibrogi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Columns of the line query: the grid shows the first six.
enum Columna { ColRef, ColConcepto, ColUnid, ColPrecio, ColDto, ColIva, ColCodArt, ColTotArt, ColId };

const QString FormatoImporte = QStringLiteral("###,##0.00");
const QColor Fondo(64, 64, 64);
const QColor Caption(192, 192, 255);

// Indexes of the ticket buttons.
enum Boton {
    BotonNuevo = 0,
    BotonModificar = 1,
    BotonCerrar = 7,
    BotonLibroGI = 8,
};

QString importe(const std::optional<db::Money> &m) { return m ? m->format(FormatoImporte) : QString(); }

}  // namespace

FrmTickets::FrmTickets(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmTickets"));
    setWindowTitle(QStringLiteral("TPV"));
    setWindowIcon(ui::icon(QStringLiteral("tpv")));
    setAttribute(Qt::WA_DeleteOnClose);
    construir();
    Form_Load();
}

FrmTickets::~FrmTickets() = default;

FrmTickets *FrmTickets::Mostrar(FrmPadre &padre)
{
    FrmTickets *w = padre.hija<FrmTickets>();
    if (!w)
        w = new FrmTickets(padre);
    padre.mostrarHija(w);
    return w;
}

int FrmTickets::twips(int t) const { return t * logicalDpiX() / 1440; }

bool FrmTickets::automatico() const
{
    const auto valor = text::parseNumber(padre_.sesion.AUTOMATIZARTICKETS);
    return valor && *valor == 1;
}

QToolButton *FrmTickets::boton(const QString &nombre, const QString &icono, const QString &palabra,
                               const QString &ayuda, bool cableado)
{
    auto *b = ui::pictureButton(nombre, icono, ayuda.isEmpty() ? palabra : ayuda, this);
    // Two words stand on two lines under the picture.
    b->setText(QString(palabra).replace(u' ', u'\n'));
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

void FrmTickets::construir()
{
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

    ADO_Facturas = new QSqlQueryModel(this);
    DTA_Articulos = new QTableView(this);
    DTA_Articulos->setObjectName(QStringLiteral("DTA_Articulos"));
    DTA_Articulos->setToolTip(QStringLiteral("Articulos pertenecientes a este documento"));
    DTA_Articulos->setAccessibleName(QStringLiteral("ARTICULOS"));
    // The price formatted, numbers at the right.
    auto *formato = new ui::FormattedColumns(
        [](int c, const QVariant &valor) -> std::optional<QString> {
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
    connect(DTA_Articulos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FrmTickets::mostrarLinea);
    izquierda->addWidget(DTA_Articulos, 1);
    izquierda->addWidget(construirTotales());

    raiz->addLayout(izquierda, 3);
    raiz->addWidget(construirBotones(), 0, Qt::AlignTop);
    construirPanel();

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
}

QWidget *FrmTickets::construirCabecera()
{
    auto *cabecera = new QWidget(this);
    cabecera->setObjectName(QStringLiteral("Cabecera"));
    auto *g = new QGridLayout(cabecera);
    g->setContentsMargins(0, 0, 0, 0);

    for (int i = 0; i < 8; ++i) {
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("TxtFinal_%1").arg(i));
        caja->setReadOnly(true);
        caja->setAlignment(i == 1 ? Qt::AlignLeft : Qt::AlignRight);
        TxtFinal << caja;
    }
    TxtFinal[2]->hide();
    TxtFinal[6]->hide();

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
        cableados_ << b;
        flechas->addWidget(b);
    }
    connect(Command5, &QToolButton::clicked, this, &FrmTickets::Command5_Click);
    connect(Command6, &QToolButton::clicked, this, &FrmTickets::Command6_Click);
    connect(Command7, &QToolButton::clicked, this, &FrmTickets::Command7_Click);
    connect(Command8, &QToolButton::clicked, this, &FrmTickets::Command8_Click);
    g->addLayout(flechas, 0, 2, 2, 1);
    g->setColumnStretch(3, 1);

    CmbFormaPago = new QComboBox(this);
    CmbFormaPago->setObjectName(QStringLiteral("CmbFormaPago"));
    CmbFormaPago->addItems({QStringLiteral("Contado"), QStringLiteral("Financiado"), QStringLiteral("Tarjeta"),
                            QStringLiteral("Tranf.Banq.")});
    CmbFormaPago->setEditable(true);
    CmbFormaPago->setCurrentIndex(-1);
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

QWidget *FrmTickets::construirTotales()
{
    auto *totales = new QWidget(this);
    totales->setObjectName(QStringLiteral("Totales"));
    auto *h = new QHBoxLayout(totales);
    h->setContentsMargins(0, 0, 0, 0);

    // The amount due, the tendered amount and the change.
    auto *pago = new QGridLayout;
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    TxtEntregado = new QLineEdit(this);
    TxtEntregado->setObjectName(QStringLiteral("TxtEntregado"));
    // Tendering comes with the payment buttons.
    TxtEntregado->setEnabled(false);
    LblCambio = new QLabel(this);
    LblCambio->setObjectName(QStringLiteral("LblCambio"));
    QFont grande(QStringLiteral("Arial"));
    grande.setBold(true);
    grande.setPointSize(24);
    const QString verde = QStringLiteral("color: rgb(0,255,0); background: rgb(0,64,0);");
    const char *Titulos[] = {" A pagar", " Entregado", " Cambio"};
    QWidget *Displays[] = {LblTotal, TxtEntregado, LblCambio};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QString::fromLatin1(Titulos[i]), this);
        l->setObjectName(Displays[i]->objectName() + QStringLiteral("_Caption"));
        ui::setCaption(l, Displays[i]);
        etiquetas_ << l;
        Displays[i]->setFont(grande);
        Displays[i]->setStyleSheet(verde);
        Displays[i]->setFixedSize(twips(2295), twips(735));
        pago->addWidget(l, i, 0);
        pago->addWidget(Displays[i], i, 1);
    }
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblCambio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtEntregado->setAlignment(Qt::AlignRight);
    h->addLayout(pago);
    h->addStretch(1);

    auto *sumas = new QGridLayout;
    const struct {
        int caja;
        const char *titulo;
    } Sumas[] = {{3, " Base Imp."}, {4, " I.V.A."}, {5, " Descuento"}, {7, " TOTAL"}};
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
    // "A pagar" follows the total, and a new amount asks for the tender again.
    connect(TxtFinal[7], &QLineEdit::textChanged, this, [this](const QString &t) {
        LblTotal->setText(t);
        TxtEntregado->clear();
        LblCambio->clear();
    });
    return totales;
}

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
        {"Nuevo", "agregar", true},       {"Modificar", "modificar", true}, {"Fecha", "", false},
        {"Factura", "facturas_ventas", false}, {"Actualizar", "buscar", false}, {"Eliminar", "borrar", false},
        {"Imprimir", "imprimir", false},  {"Cerrar", "cerrar", true},       {"Libro GI", "", true},
        {"Ticket Regalo", "", false},     {"Convertir", "", false},         {"Usuario", "clientes", false},
    };
    for (int i = 0; i < 12; ++i) {
        QToolButton *b = boton(QStringLiteral("CmdPrincipal_%1").arg(i), QString::fromLatin1(Principal[i].icono),
                               QString::fromLatin1(Principal[i].palabra), QString(), Principal[i].cableado);
        connect(b, &QToolButton::clicked, this, [this, i] { CmdPrincipal_Click(i); });
        CmdPrincipal << b;
    }
    CmdTotales = boton(QStringLiteral("CmdTotales"), QString(), QStringLiteral("Totales"), QString(), false);
    CmdAbrirCajon = boton(QStringLiteral("CmdAbrirCajon"), QString(), QStringLiteral("Cajon"), QString(), false);
    CmdCobrarRapido = boton(QStringLiteral("CmdCobrarRapido"), QString(), QStringLiteral("Rapido"), QString(), false);
    CmdCobrarTarjeta =
        boton(QStringLiteral("CmdCobrarTarjeta"), QString(), QStringLiteral("Tarjeta"), QString(), false);
    CmdCobrarNormal = boton(QStringLiteral("CmdCobrarNormal"), QString(), QStringLiteral("Contado"), QString(), false);

    auto *tickets = new QGridLayout;
    tickets->setSpacing(2);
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

    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("agregar"), QStringLiteral("Nuevo"),
                     QStringLiteral("Nuevo articulo"), true);
    Command2 = boton(QStringLiteral("Command2"), QStringLiteral("modificar"), QStringLiteral("Modificar"),
                     QStringLiteral("Modificar el articulo seleccionado"), true);
    Command3 = boton(QStringLiteral("Command3"), QStringLiteral("borrar"), QStringLiteral("Eliminar"),
                     QStringLiteral("Borrar el articulo seleccionado"), true);
    Command10 = boton(QStringLiteral("Command10"), QStringLiteral("numeros_serie"), QStringLiteral("Asignar SN"),
                      QString(), true);
    connect(Command1, &QToolButton::clicked, this, &FrmTickets::Command1_Click);
    connect(Command2, &QToolButton::clicked, this, &FrmTickets::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &FrmTickets::Command3_Click);
    connect(Command10, &QToolButton::clicked, this, &FrmTickets::Command10_Click);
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

void FrmTickets::construirPanel()
{
    // Laid over the window, centred across its width (Form_Resize).
    FraTickets = new QFrame(this);
    FraTickets->setObjectName(QStringLiteral("FraTickets"));
    FraTickets->setFrameShape(QFrame::Panel);
    FraTickets->setFrameShadow(QFrame::Raised);
    FraTickets->setAutoFillBackground(true);
    QPalette p = FraTickets->palette();
    p.setColor(QPalette::Window, ui::BandColour);
    p.setColor(QPalette::WindowText, Qt::black);
    FraTickets->setPalette(p);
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
    for (int i = 0; i < 7; ++i) {
        QLineEdit *caja =
            ui::lineBox(QStringLiteral("TxtArticulo_%1").arg(i), Cajas[i].limite, Cajas[i].derecha, FraTickets);
        TxtArticulo << caja;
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
    for (int i = 1; i < 6; ++i)
        setTabOrder(TxtArticulo[i], TxtArticulo[i + 1]);
    TxtUltimo_Art_Ins = new QLineEdit(FraTickets);
    TxtUltimo_Art_Ins->setObjectName(QStringLiteral("TxtUltimo_Art_Ins"));
    TxtUltimo_Art_Ins->hide();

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

void FrmTickets::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FrmTickets::Form_Resize()
{
    const int ancho = qMin(width(), qMax(twips(10215), FraTickets->sizeHint().width()));
    const int alto = qMax(twips(3135), FraTickets->sizeHint().height());
    FraTickets->setGeometry((width() - ancho) / 2, twips(2280), ancho, alto);
    FraTickets->raise();
}

void FrmTickets::Form_Load()
{
    QDir::setCurrent(os::programFolder());
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    if (!conexion_->isOpen()) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    ivaDefecto_ = QString::number(padre_.sesion.IVA_DEFAULT);
    if (const auto ultimo = Tickets::Mover(*conexion_, Tickets::Hacia::Ultimo, 0))
        mostrarTicket(*ultimo);
}

std::optional<qint32> FrmTickets::numeroMostrado() const
{
    bool ok = false;
    const qint32 n = TxtFinal[0]->text().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

std::optional<qint32> FrmTickets::idActual() const
{
    bool ok = false;
    const qint32 id = TxtUltimo_Art_Ins->text().toInt(&ok);
    return ok ? std::optional<qint32>(id) : std::nullopt;
}

bool FrmTickets::hayLineas() const { return ADO_Facturas->rowCount() > 0; }

void FrmTickets::Cargar_Lineas(qint32 numero)
{
    QString error;
    if (!ui::fillModel(ADO_Facturas, conexion_->database(),
                       QStringLiteral("SELECT REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART, COD_ART, TOT_ART, "
                                      "ID_ART FROM T_ARTTICK WHERE COD_ART = ? ORDER BY ID_ART"),
                       {numero}, &error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    // The text takes the width the other columns leave.
    const int Anchos[6] = {1305, 3900, 705, 1005, 705, 705};
    QHeaderView *cabecera = DTA_Articulos->horizontalHeader();
    for (int c = 0; c < qMin(6, cabecera->count()); ++c)
        DTA_Articulos->setColumnWidth(c, qMax(twips(Anchos[c]), cabecera->sectionSizeHint(c)));
    if (cabecera->count() > ColConcepto)
        cabecera->setSectionResizeMode(ColConcepto, QHeaderView::Stretch);
    if (ADO_Facturas->rowCount() > 0)
        ui::setCurrentRow(DTA_Articulos, 0);
    mostrarLinea();
}

void FrmTickets::Actualizar_Datos(const QString &Codigo)
{
    bool ok = false;
    const qint32 numero = Codigo.toInt(&ok);
    if (Codigo.isEmpty() || !ok || !conexion_)
        return;
    Cargar_Lineas(numero);
    QString error;
    const auto t = Tickets::Totales_Ticket(*conexion_, numero, &error);
    if (!t)
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    TxtFinal[3]->setText(t ? importe(t->Base) : QString());
    TxtFinal[4]->setText(t ? importe(t->Iva) : QString());
    TxtFinal[5]->setText(t ? importe(t->Descuento) : QString());
    TxtFinal[7]->setText(t ? importe(t->Total) : QString());
}

void FrmTickets::mostrarTicket(qint32 numero)
{
    QString error;
    const auto c = Tickets::Leer_Cabecera(*conexion_, numero, &error);
    if (!c) {
        if (!error.isEmpty())
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    TxtFinal[0]->setText(QString::number(c->COD_FAC));
    TxtFinal[1]->setText(c->FEC_FAC ? text::formatDate(*c->FEC_FAC) : QString());
    TxtFinal[2]->setText(c->HOR_FAC ? c->HOR_FAC->toString(QStringLiteral("HH:mm")) : QString());
    CmbFormaPago->setCurrentText(c->FPAGO_FAC);
    cabeceraCambiada_ = false;
    Actualizar_Datos(TxtFinal[0]->text());
}

bool FrmTickets::guardarCabecera()
{
    const auto numero = numeroMostrado();
    if (!cabeceraCambiada_ || !numero || !conexion_)
        return true;
    Tickets::Cabecera c;
    c.COD_FAC = *numero;
    if (!TxtFinal[1]->text().isEmpty()) {
        c.FEC_FAC = text::parseDate(TxtFinal[1]->text());
        if (!c.FEC_FAC) {
            ui::msgBox(QStringLiteral("La fecha no es correcta."), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Error en entrada de datos"));
            TxtFinal[1]->setFocus();
            return false;
        }
    }
    if (!TxtFinal[2]->text().isEmpty()) {
        const QTime hora = QTime::fromString(TxtFinal[2]->text(), QStringLiteral("H:mm"));
        if (!hora.isValid()) {
            ui::msgBox(QStringLiteral("La hora no es correcta."), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Error en entrada de datos"));
            return false;
        }
        // Seconds the box does not show are kept.
        const auto guardada = Tickets::Leer_Cabecera(*conexion_, *numero, nullptr);
        c.HOR_FAC = guardada && guardada->HOR_FAC && guardada->HOR_FAC->toString(QStringLiteral("HH:mm")) ==
                                                          hora.toString(QStringLiteral("HH:mm"))
                        ? guardada->HOR_FAC
                        : std::optional<QTime>(hora);
    }
    c.FPAGO_FAC = CmbFormaPago->currentText();
    QString error;
    if (!Tickets::Guardar_Cabecera(*conexion_, c, &error)) {
        ui::msgBox(QStringLiteral("No se ha podido grabar el ticket.\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical);
        return false;
    }
    cabeceraCambiada_ = false;
    return true;
}

void FrmTickets::vaciarTicket()
{
    for (int i : {0, 1, 2, 3, 4, 5, 7})
        TxtFinal[i]->clear();
    CmbFormaPago->setCurrentIndex(-1);
    ADO_Facturas->clear();
    mostrarLinea();
}

void FrmTickets::mostrarLinea()
{
    const QModelIndex actual = DTA_Articulos->currentIndex();
    const int fila = actual.isValid() ? actual.row() : -1;
    auto v = [this, fila](int columna) {
        return fila < 0 ? QVariant() : ADO_Facturas->data(ADO_Facturas->index(fila, columna));
    };
    TxtArticulo[0]->setText(v(ColCodArt).toString());
    ui::setStoredText(TxtArticulo[1], v(ColRef).toString(), 30);
    ui::setStoredText(TxtArticulo[2], v(ColConcepto).toString(), 50);
    TxtArticulo[3]->setText(db::numberText(v(ColUnid)));
    TxtArticulo[4]->setText(db::moneyText(v(ColPrecio), FormatoImporte));
    TxtArticulo[5]->setText(db::numberText(v(ColDto)));
    TxtArticulo[6]->setText(db::numberText(v(ColIva)));
    TxtUltimo_Art_Ins->setText(v(ColId).toString());
}

void FrmTickets::Deshabilitar_Botones_Ticket()
{
    for (int i = 0; i <= 8; ++i)
        CmdPrincipal[i]->setEnabled(false);
    for (QToolButton *b : {CmdAbrirCajon, CmdCobrarNormal, CmdCobrarRapido, CmdCobrarTarjeta, CmdTotales, Command1})
        b->setEnabled(false);
}

void FrmTickets::Habilitar_Botones_Ticket()
{
    // A button whose action is not here yet stays disabled.
    for (int i = 0; i <= 8; ++i)
        CmdPrincipal[i]->setEnabled(cableados_.contains(CmdPrincipal[i]));
    for (QToolButton *b : {CmdAbrirCajon, CmdCobrarNormal, CmdCobrarRapido, CmdCobrarTarjeta, CmdTotales, Command1})
        b->setEnabled(cableados_.contains(b));
}

void FrmTickets::Desbloquear_Campos_Linea() { ui::setLineEntry(TxtArticulo.mid(1), {TxtFinal[0], TxtFinal[1]}, true); }

void FrmTickets::Bloquear_Campos_Linea() { ui::setLineEntry(TxtArticulo.mid(1), {TxtFinal[0], TxtFinal[1]}, false); }

void FrmTickets::terminarEdicion()
{
    edicion_ = Edicion::Reposo;
    Bloquear_Campos_Linea();
    for (QToolButton *b : {Command2, Command3, Command10, Command5, Command6, Command7, Command8})
        b->setEnabled(true);
    FraTickets->hide();
    Habilitar_Botones_Ticket();
    DTA_Articulos->setEnabled(true);
}

void FrmTickets::CmdPrincipal_Click(int Index)
{
    if (Index < 0 || Index >= CmdPrincipal.size() || !cableados_.contains(CmdPrincipal[Index]))
        return;
    switch (Index) {
    case BotonNuevo:
        nuevoTicket();
        break;
    case BotonModificar:
        // Date and time only: a renumbered ticket would leave its lines and
        // serial numbers behind.
        TxtFinal[1]->setReadOnly(false);
        TxtFinal[2]->setReadOnly(false);
        break;
    case BotonCerrar:
        close();
        break;
    case BotonLibroGI: {
        const auto numero = numeroMostrado();
        if (!numero)
            return;
        const QModelIndex actual = DTA_Articulos->currentIndex();
        const QString linea =
            actual.isValid() ? ADO_Facturas->data(ADO_Facturas->index(actual.row(), ColConcepto)).toString() : QString();
        FrmPrepararLibroGI::Mostrar(padre_, QStringLiteral("TICKET Nº ") + TxtFinal[0]->text() +
                                                QStringLiteral(" - ") + linea,
                                    TxtFinal[7]->text(), QStringLiteral("0"));
        break;
    }
    default:
        break;
    }
}

void FrmTickets::nuevoTicket()
{
    if (!conexion_ || !guardarCabecera())
        return;
    ValidoParaModificar = false;
    QString error;
    const auto numero = Tickets::Nuevo_Ticket(*conexion_, QDateTime::currentDateTime(), &error);
    if (!numero) {
        ui::msgBox(QStringLiteral("No se ha podido crear el ticket.\n") + error, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    iniciado_ = *numero;
    mostrarTicket(*numero);
    Command1_Click();
}

void FrmTickets::Command1_Click()
{
    LblTitulo2->setText(QStringLiteral("INSERTAR LINEA"));
    const auto numero = numeroMostrado();
    if (!numero)
        return;
    FraTickets->show();
    Form_Resize();
    edicion_ = Edicion::Insertando;
    Cargar_Lineas(*numero);
    DTA_Articulos->setCurrentIndex(QModelIndex());
    for (QLineEdit *caja : TxtArticulo)
        caja->clear();
    TxtUltimo_Art_Ins->clear();
    TxtArticulo[3]->setText(QStringLiteral("1"));
    TxtArticulo[5]->setText(QStringLiteral("0"));
    TxtArticulo[6]->setText(ivaDefecto_);
    TxtArticulo[0]->setText(TxtFinal[0]->text());
    DTA_Articulos->setEnabled(false);
    for (QToolButton *b : {Command2, Command3, Command10, Command5, Command6, Command7, Command8})
        b->setEnabled(false);
    Deshabilitar_Botones_Ticket();
    Desbloquear_Campos_Linea();
    TxtArticulo[1]->setFocus();
}

void FrmTickets::Command2_Click()
{
    if (!numeroMostrado() || edicion_ != Edicion::Reposo)
        return;
    if (!hayLineas()) {
        ui::msgBox(QStringLiteral("No hay nada que modificar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("No hay articulos"));
        return;
    }
    if (!idActual())
        ui::setCurrentRow(DTA_Articulos, 0);
    mostrarLinea();
    LblTitulo2->setText(QStringLiteral("MODIFICAR LINEA"));
    edicion_ = Edicion::Modificando;
    Desbloquear_Campos_Linea();
    FraTickets->show();
    Form_Resize();
    DTA_Articulos->setEnabled(false);
    for (QToolButton *b : {Command2, Command3, Command10, Command5, Command6, Command7, Command8})
        b->setEnabled(false);
    Deshabilitar_Botones_Ticket();
    TxtArticulo[2]->setFocus();
}

void FrmTickets::AceptarArticuloManual_Click()
{
    const auto numero = numeroMostrado();
    if (edicion_ == Edicion::Reposo || !numero)
        return;
    const Tickets::Cajas cajas{TxtArticulo[1]->text(), TxtArticulo[2]->text(), TxtArticulo[3]->text(),
                               TxtArticulo[4]->text(), TxtArticulo[5]->text(), TxtArticulo[6]->text()};
    const std::optional<qint32> id = edicion_ == Edicion::Modificando ? idActual() : std::nullopt;
    if (!Tickets::Aceptar_Linea(*conexion_, padre_.sesion, *numero, id, cajas))
        return;
    ValidoParaModificar = true;
    if (!automatico())
        terminarEdicion();
    Actualizar_Datos(TxtFinal[0]->text());
    if (automatico())
        Command1_Click();
    else
        Command1->setFocus();
}

void FrmTickets::CancelarArticuloManual_Click()
{
    if (edicion_ == Edicion::Reposo)
        return;
    terminarEdicion();
    Actualizar_Datos(TxtFinal[0]->text());
}

void FrmTickets::Command3_Click()
{
    const auto numero = numeroMostrado();
    const auto id = idActual();
    if (edicion_ != Edicion::Reposo)
        return;
    if (!numero || !hayLineas() || !id) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("No hay articulos"));
        return;
    }
    if (!ui::askYesNo(QStringLiteral("¿Deseas borrar el articulo ") + TxtArticulo[2]->text() + QStringLiteral(" ?"),
                      QStringLiteral("Borrar Articulo")))
        return;
    Tickets::Borrar_Linea(*conexion_, padre_.sesion, *numero, *id);
    Actualizar_Datos(TxtFinal[0]->text());
}

void FrmTickets::Command10_Click()
{
    const auto numero = numeroMostrado();
    const auto id = idActual();
    const auto fecha = text::parseDate(TxtFinal[1]->text());
    if (!numero || !id || !fecha)
        return;
    FrmNSerie::Asignar_A_Linea(padre_, {*fecha, *numero, *id, TxtArticulo[2]->text()});
}

void FrmTickets::navegar(Tickets::Hacia hacia)
{
    if (edicion_ != Edicion::Reposo || !conexion_ || !guardarCabecera())
        return;
    // Previous stops at the first ticket and next at the last.
    const auto actual = numeroMostrado();
    const auto destino = Tickets::Mover(*conexion_, hacia, actual.value_or(0));
    if (!destino || destino == actual)
        return;
    // The ticket left behind stays as it is, lines or none.
    iniciado_.reset();
    mostrarTicket(*destino);
}

void FrmTickets::Command5_Click() { navegar(Tickets::Hacia::Primero); }
void FrmTickets::Command6_Click() { navegar(Tickets::Hacia::Ultimo); }
void FrmTickets::Command7_Click() { navegar(Tickets::Hacia::Anterior); }
void FrmTickets::Command8_Click() { navegar(Tickets::Hacia::Siguiente); }

void FrmTickets::CmdBuscarArticulo_Click()
{
    if (edicion_ == Edicion::Reposo)
        return;
    FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
    buscador.Llamado = QStringLiteral("Tickets");
    buscador.setReceptor(this);
    buscador.Mostrar();
    buscador.TxtBuscarRef->setFocus();
}

void FrmTickets::buscarReferencia()
{
    const QString typed = TxtArticulo[1]->text();
    FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
    buscador.Llamado = QStringLiteral("Tickets");
    buscador.setReceptor(this);
    if (typed.isEmpty()) {
        buscador.Mostrar();
        buscador.TxtBuscarNom->setFocus();
        return;
    }
    if (buscador.Buscar_Codigo(typed, true)) {
        if (automatico())
            TxtArticulo[1]->setFocus();
        return;
    }
    // The dialog keeps, hidden, the articles whose code holds the text.
    buscador.Cambiar_Origen(QString());
    buscador.TxtBuscarRef->setText(typed);
    ui::msgBox(QStringLiteral("Articulo no encontrado"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Articulo no encontrado"));
    TxtArticulo[2]->setFocus();
}

void FrmTickets::Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo)
{
    if (Llamado != QLatin1String("Tickets") || edicion_ == Edicion::Reposo)
        return;
    ui::setStoredText(TxtArticulo[1], articulo.Codigo, 30);
    ui::setStoredText(TxtArticulo[2], articulo.Descripcion, 50);
    TxtArticulo[4]->setText(articulo.Precio);
    TxtArticulo[6]->setText(articulo.Iva);
    if (articulo.Aceptar)
        AceptarArticuloManual_Click();
    else
        TxtArticulo[3]->setFocus();
}

void FrmTickets::sumarUnidades(int cuanto)
{
    if (edicion_ == Edicion::Reposo)
        return;
    if (TxtArticulo[3]->text().isEmpty())
        TxtArticulo[3]->setText(QStringLiteral("0"));
    const auto unidades = text::parseNumber(TxtArticulo[3]->text());
    if (!unidades) {
        ui::msgBox(QStringLiteral("El campo Und. no es correcto."), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    TxtArticulo[3]->setText(text::formatNumber(*unidades + cuanto, QString()));
    if (automatico())
        TxtArticulo[1]->setFocus();
}

void FrmTickets::CmdIncrementarUnidades_Click() { sumarUnidades(1); }
void FrmTickets::CmdDecrementarUnidades_Click() { sumarUnidades(-1); }

void FrmTickets::CmdVerTeclado_Click()
{
    QString error;
    if (!os::startOnScreenKeyboard(&error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Teclado en pantalla"));
}

bool FrmTickets::eventFilter(QObject *watched, QEvent *event)
{
    const qsizetype i = TxtArticulo.indexOf(qobject_cast<QLineEdit *>(watched));
    if (i > 0 && event->type() == QEvent::KeyPress && edicion_ != Edicion::Reposo) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (i == 6)
                AceptarArticuloManual->setFocus();
            else
                TxtArticulo[i + 1]->setFocus();
            if (i == 1)
                buscarReferencia();
            return true;
        }
        if (i == 1 && tecla == Qt::Key_F2) {
            CmdBuscarArticulo_Click();
            return true;
        }
        if (i == 1 && tecla == Qt::Key_F5) {
            CancelarArticuloManual_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmTickets::closeEvent(QCloseEvent *event)
{
    if (conexion_ && conexion_->isOpen()) {
        const auto numero = numeroMostrado();
        const Tickets::Cajas cajas{TxtArticulo[1]->text(), TxtArticulo[2]->text(), TxtArticulo[3]->text(),
                                   TxtArticulo[4]->text(), TxtArticulo[5]->text(), TxtArticulo[6]->text()};
        if (ValidoParaModificar && edicion_ != Edicion::Reposo && numero && Tickets::Linea_Valida(cajas))
            Tickets::Aceptar_Linea(*conexion_, padre_.sesion, *numero,
                                   edicion_ == Edicion::Modificando ? idActual() : std::nullopt, cajas);
        edicion_ = Edicion::Reposo;
        if (!ValidoParaModificar && iniciado_)
            Tickets::Descartar_Si_Vacio(*conexion_, *iniciado_, nullptr);
        else if (cabeceraCambiada_ && !guardarCabecera()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
