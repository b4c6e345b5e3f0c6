// The cash drawer window's controls and their layout (see frmtpvtotal.h).
#include "shoptill/frmtpvtotal.h"

#include "platform/db/dates.h"
#include "platform/ui/grid.h"
#include "platform/ui/keypad.h"
#include "platform/ui/widgets.h"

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

// Builds the cash drawer window's controls in one pass of construir and wires their signals to the
// window's handlers. Sizes and positions are written in twips and turned into pixels by twips(),
// so the window keeps its proportions at other screen resolutions. The controls go into three
// side-by-side layouts, of which only the left one, with the list and the totals, takes spare
// width. The history panel belongs to no layout: it is a child frame laid out by hand, hidden at
// the end of construir and kept in place by resizeEvent.
const QColor Fondo(64, 64, 64);
const QColor Celeste(192, 192, 255);
const QColor GrisPanel(128, 128, 128);

// Works on a copy of the widget's palette and sets it back, so its other colour roles stay as they
// were. The automatic fill is needed because a child widget otherwise lets its parent's background
// show through.
void colorear(QWidget *w, const QColor &fondo, const QColor &texto = Qt::black)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::WindowText, texto);
    w->setPalette(p);
}

// The size is in points, not pixels, so the text follows the screen resolution as the twips sizes
// do.
QFont verdana(int puntos)
{
    QFont f(QStringLiteral("Verdana"), puntos);
    f.setBold(true);
    return f;
}

}  // namespace

// A twip is 1/1440 inch. The product comes before the integer division, since 96 / 1440 alone
// would give 0; at 96 dpi, twips(1215) is 116640 / 1440 = 81 pixels. Fractions are dropped.
int FrmTPVTotal::twips(int t) const { return t * logicalDpiX() / 1440; }

// The shared look of the window's buttons. With an empty `ayuda` the face stands in for it in the
// call to ui::pictureButton, and the tooltip is blanked again further down. The caller places the
// button in a layout or moves it by hand.
QToolButton *FrmTPVTotal::boton(const QString &nombre, const QString &icono, const QString &cara,
                                const QString &ayuda)
{
    auto *b = ui::pictureButton(nombre, icono, ayuda.isEmpty() ? cara : ayuda, this);
    b->setText(cara);
    // A button without an icon, such as CmdVerTeclado, shows its text alone instead of leaving
    // room for a picture.
    b->setToolButtonStyle(icono.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(twips(1215), twips(1095));
    // The face names it; only the Part's buttons with a tooltip show one.
    b->setAccessibleName(cara);
    if (ayuda.isEmpty())
        b->setToolTip(QString());
    return b;
}

// To be called once, before anything uses the control pointers, which are null until then. The
// three columns are added to `raiz` from left to right. The history panel is created last, which
// stacks it above its sibling widgets.
void FrmTPVTotal::construir()
{
    colorear(this, Fondo, Qt::white);
    auto *raiz = new QHBoxLayout(this);

    // Left: the per-article list over the totals block.
    auto *izquierda = new QVBoxLayout;
    ADO_Consulta = new ListaArticulosCaja(this);
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setAccessibleName(QStringLiteral("Ventas por articulo"));
    // The captions come from the model's own list, so the grid and the model cannot disagree on
    // them.
    ui::setUpGrid(DataGrid1, ADO_Consulta, ListaArticulosCaja::titulos());
    DataGrid1->setMinimumSize(twips(7815), twips(4000));
    // Spare width goes to column 1, the article's name, and not to the last column, which would
    // otherwise stretch the amounts.
    DataGrid1->horizontalHeader()->setStretchLastSection(false);
    DataGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    izquierda->addWidget(DataGrid1, 1);

    auto *totales = new QFrame(this);
    totales->setObjectName(QStringLiteral("FraTotales"));
    totales->setFrameShape(QFrame::Box);
    colorear(totales, Fondo, Qt::white);
    // With the totals at a fixed height, the list above, which has the stretch factor, takes all
    // the spare height.
    totales->setFixedHeight(twips(2055));
    auto *rejilla = new QGridLayout(totales);
    // Makes one read-only amount box. It is created as a child of the window, but adding it to
    // `rejilla` moves it into the `totales` frame.
    const auto caja = [this](const char *nombre, int ancho) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFont(verdana(11));
        t->setMinimumWidth(twips(ancho));
        return t;
    };
    // Makes the caption of a box and ties it to that box as its buddy, so the box must already
    // exist when this is called.
    const auto etiqueta = [this](const char *texto, QLineEdit *caja) {
        auto *l = new QLabel(QString::fromLatin1(texto), this);
        l->setBuddy(caja);
        l->setFont(verdana(8));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(twips(1575));
        colorear(l, Celeste);
        return l;
    };
    TxtTotalTarjeta = caja("TxtTotalTarjeta", 1935);
    TxtTotal = caja("TxtTotal", 2295);
    TxtCantidadCambio = caja("TxtCantidadCambio", 1935);
    TxtTotalCajon = caja("TxtTotalCajon", 2295);
    TxtTotalVentas = caja("TxtTotalVentas", 2415);
    rejilla->addWidget(etiqueta("TOTAL VENTAS TARJETA", TxtTotalTarjeta), 0, 0);
    rejilla->addWidget(TxtTotalTarjeta, 0, 1);
    rejilla->addWidget(etiqueta("TOTAL VENTAS METALICO", TxtTotal), 0, 2);
    rejilla->addWidget(TxtTotal, 0, 3);
    rejilla->addWidget(etiqueta("CAMBIO", TxtCantidadCambio), 1, 0);
    rejilla->addWidget(TxtCantidadCambio, 1, 1);
    rejilla->addWidget(etiqueta("TOTAL EN CAJON", TxtTotalCajon), 1, 2);
    rejilla->addWidget(TxtTotalCajon, 1, 3);
    // Columns 0 and 1 of the last row stay empty, which puts the sales total right under the cash
    // sales and the drawer's cash.
    rejilla->addWidget(etiqueta("TOTAL VENTAS", TxtTotalVentas), 2, 2);
    rejilla->addWidget(TxtTotalVentas, 2, 3);
    // Replaces the 11 points that `caja` has just set, so that the sales total stands out.
    TxtTotalVentas->setFont(verdana(13));
    izquierda->addWidget(totales);
    raiz->addLayout(izquierda, 1);

    // Middle: the keypad, the range boxes and the help texts.
    auto *medio = new QVBoxLayout;
    auto *teclado = new QFrame(this);
    teclado->setObjectName(QStringLiteral("FraTeclado"));
    colorear(teclado, Celeste);
    teclado->setFixedSize(twips(4335), twips(5775));
    auto *vt = new QVBoxLayout(teclado);
    TxtMesa = new QLineEdit(this);
    TxtMesa->setObjectName(QStringLiteral("TxtMesa"));
    ui::styleKeypadDisplay(TxtMesa, 28);
    // Set after the styling, so this size stands whatever the styling does to it.
    TxtMesa->setFixedSize(twips(2895), twips(855));
    auto *inicio = new QLabel(QStringLiteral("INICIO EN CAJON"), this);
    inicio->setBuddy(TxtMesa);
    inicio->setFont(verdana(11));
    inicio->setAlignment(Qt::AlignCenter);
    inicio->setFixedHeight(twips(495));
    colorear(inicio, QColor(0, 0, 128), Qt::white);
    vt->addWidget(inicio);
    vt->addWidget(TxtMesa, 0, Qt::AlignHCenter);
    auto *teclas = new QGridLayout;
    CmdTecladoMesa = ui::keypadKeys(QStringLiteral("CmdTecladoMesa"), teclas, twips(900), this);
    // A key's position in the list is the number its handler receives. `i` is captured by value
    // because the lambda runs long after the loop has ended.
    for (int i = 0; i < CmdTecladoMesa.size(); ++i)
        connect(CmdTecladoMesa[i], &QToolButton::clicked, this, [this, i] { CmdTecladoMesa_Click(i); });
    vt->addLayout(teclas);
    medio->addWidget(teclado);

    auto *rango = new QGridLayout;
    TxtTicketIni = new QLineEdit(this);
    TxtTicketIni->setObjectName(QStringLiteral("TxtTicketIni"));
    TxtTicketFin = new QLineEdit(this);
    TxtTicketFin->setObjectName(QStringLiteral("TxtTicketFin"));
    int columna = 0;
    // Each pass puts a label in row 0 and its box below it in row 1. The column advances only with
    // the second call, so the first ticket takes column 0 and the last ticket column 1.
    for (const auto &[texto, caja] : {std::pair{"FRA. SIMP. INICIAL", TxtTicketIni}, std::pair{"FRA. SIMP. FINAL", TxtTicketFin}}) {
        auto *l = new QLabel(QString::fromLatin1(texto), this);
        l->setBuddy(caja);
        l->setFont(verdana(8));
        caja->setFixedWidth(twips(1815));
        caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rango->addWidget(l, 0, columna);
        rango->addWidget(caja, 1, columna++);
    }
    medio->addSpacing(twips(240));
    medio->addLayout(rango);
    for (const char *ayuda :
         {"Puede realizar una consulta a la caja o bien cerrarla. Se tomará como factura simplificada inicial la "
          "siguiente factura a la ultima vez que se cerró la caja. ",
          "Para abrir la caja, indique el inicio en cajon y pulse en ABRIR CAJA, Tambien puede consultar ventas entre "
          "distintas facturas simplificadas "}) {
        // Read as UTF-8, unlike the plain ASCII captions above, because these texts carry accented
        // letters.
        auto *l = new QLabel(QString::fromUtf8(ayuda), this);
        l->setWordWrap(true);
        // The fixed width makes the text wrap, and keeps a long sentence from widening the whole
        // middle column.
        l->setFixedWidth(twips(4455));
        medio->addSpacing(twips(120));
        medio->addWidget(l);
    }
    medio->addStretch(1);
    raiz->addLayout(medio);

    // Right: the button column.
    auto *derecha = new QVBoxLayout;
    CmdAbrirCaja = boton(QStringLiteral("CmdAbrirCaja"), QStringLiteral("abrir"), QStringLiteral("Abrir Caja"), {});
    CmdConsultarCaja = boton(QStringLiteral("CmdConsultarCaja"), QStringLiteral("buscar"), QStringLiteral("Consultar"), {});
    CmdCerrarCaja = boton(QStringLiteral("CmdCerrarCaja"), QStringLiteral("grabar"), QStringLiteral("Cerrar Caja"), {});
    CmdAceptar = boton(QStringLiteral("CmdAceptar"), QStringLiteral("modificar"), QStringLiteral("Aceptar"), {});
    CmdImprimir = boton(QStringLiteral("CmdImprimir"), QStringLiteral("imprimir"), QStringLiteral("Imprimir"),
                        QStringLiteral("Imprimir Documento"));
    CmdVerTeclado = boton(QStringLiteral("CmdVerTeclado"), QString(), QStringLiteral("Ver Teclado"), {});
    CmdHistorial = boton(QStringLiteral("CmdHistorial"), QStringLiteral("empresas"), QStringLiteral("Historial"), {});
    CmdCerrar = boton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"), QStringLiteral("Cerrar"),
                      QStringLiteral("Cerrar esta Ventana"));
    // The order of this table is also the order of the buttons from top to bottom.
    const std::pair<QToolButton *, void (FrmTPVTotal::*)()> Botones[] = {
        {CmdAbrirCaja, &FrmTPVTotal::CmdAbrirCaja_Click},   {CmdConsultarCaja, &FrmTPVTotal::CmdConsultarCaja_Click},
        {CmdCerrarCaja, &FrmTPVTotal::CmdCerrarCaja_Click}, {CmdAceptar, &FrmTPVTotal::CmdAceptar_Click},
        {CmdImprimir, &FrmTPVTotal::CmdImprimir_Click},     {CmdVerTeclado, &FrmTPVTotal::CmdVerTeclado_Click},
        {CmdHistorial, &FrmTPVTotal::CmdHistorial_Click},   {CmdCerrar, &FrmTPVTotal::CmdCerrar_Click},
    };
    for (const auto &[b, accion] : Botones) {
        connect(b, &QToolButton::clicked, this, accion);
        derecha->addWidget(b);
    }
    derecha->addStretch(1);
    raiz->addLayout(derecha);

    // The history panel, over the window and hidden until asked for.
    FraHistorial = new QFrame(this);
    FraHistorial->setObjectName(QStringLiteral("FraHistorial"));
    FraHistorial->setFrameShape(QFrame::Panel);
    colorear(FraHistorial, GrisPanel, Qt::white);
    auto *titulo = new QLabel(QStringLiteral("HISTORIAL DE CAJAS"), FraHistorial);
    titulo->setFont(verdana(12));
    titulo->setGeometry(twips(360), twips(120), twips(5000), twips(600));
    // Holds no query yet. The columns it gets later must come in the order that the formatter and
    // the captions below expect, since both go by position.
    ADO_HISTORIAL = new QSqlQueryModel(this);
    auto *formato = new ui::FormattedColumns(
        [](int c, const QVariant &valor) -> std::optional<QString> {
            // Columns 1 and 6 are the two captioned "FECHA". For the others, nullopt says that no
            // text is made here.
            if (c != 1 && c != 6)
                return std::nullopt;
            // A value that is not a date shows as an empty cell.
            const auto fecha = db::fromDbDate(valor);
            return fecha ? fecha->toString(QStringLiteral("dd/MM/yyyy")) : QString();
        },
        [](int c) { return c == 0 || c == 2 || c == 3; }, this);
    // The grid shows `formato`, so the indexes taken from DataGrid2 belong to it and not to
    // ADO_HISTORIAL.
    formato->setSourceModel(ADO_HISTORIAL);
    DataGrid2 = new QTableView(FraHistorial);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setAccessibleName(QStringLiteral("HISTORIAL DE CAJAS"));
    // Seven captions for columns 0 to 6; the third is left blank.
    ui::setUpGrid(DataGrid2, formato,
                  {QStringLiteral("N.CIERRE"), QStringLiteral("FECHA"), QString(), QStringLiteral("TICKET_FINAL"),
                   QStringLiteral("FRA_FINAL"), QStringLiteral("CAMBIO_CAJA"), QStringLiteral("FECHA")});
    DataGrid2->setGeometry(twips(360), twips(840), twips(3975), twips(5655));
    DataGrid2->horizontalHeader()->setStretchLastSection(false);
    CmdAceptarHistorial = boton(QStringLiteral("CmdAceptarHistorial"), QStringLiteral("modificar"),
                                QStringLiteral("Aceptar"), {});
    CmdCerrarHistorial = boton(QStringLiteral("CmdCerrarHistorial"), QStringLiteral("cerrar"), QStringLiteral("Cerrar"),
                               QStringLiteral("Cerrar esta Ventana"));
    // `boton` makes them children of the window. Under the panel they appear, hide and move with
    // it, and the positions below count from its corner.
    for (QToolButton *b : {CmdAceptarHistorial, CmdCerrarHistorial})
        b->setParent(FraHistorial);
    CmdAceptarHistorial->move(twips(4680), twips(840));
    // 1200 twips below the other button: at 96 dpi that is 80 pixels for a button 73 high, which
    // leaves a gap of 7.
    CmdCerrarHistorial->move(twips(4680), twips(2040));
    connect(CmdAceptarHistorial, &QToolButton::clicked, this, &FrmTPVTotal::CmdAceptarHistorial_Click);
    connect(CmdCerrarHistorial, &QToolButton::clicked, this, &FrmTPVTotal::CmdCerrarHistorial_Click);
    FraHistorial->resize(twips(6255), twips(6855));
    // Hidden explicitly, so showing the window does not show the panel too.
    FraHistorial->hide();

    // The cash in the drawer is always the cash sales plus the change, so it
    // follows either box.
    connect(TxtTotal, &QLineEdit::textChanged, this, &FrmTPVTotal::TxtTotal_Change);
    connect(TxtCantidadCambio, &QLineEdit::textChanged, this, &FrmTPVTotal::TxtTotal_Change);
}

// Puts the panel back at its fixed offset, which is 280 by 72 pixels at 96 dpi. It uses
// FraHistorial directly, so construir must have run before the first resize event arrives.
void FrmTPVTotal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Over the list, where the window's layout puts it at its own size.
    FraHistorial->move(twips(4200), twips(1080));
}
