/*
 * Runs a bar's tables on a touch screen: the waiter picks a table, touches articles onto it,
 * alters its lines and takes the payment. The controls are made first and their places recorded in
 * twips, then Form_Load() opens the connection and fills them. Changes are written to the database
 * and Refrescar() reads the table back, so `lineas_`, the grid and the totals follow what is
 * stored. One keypad panel serves table, units and price, told apart by `Modo_Teclado`. Payment
 * keeps the lines it showed in `lineasCobro_`, and settling compares them with the lines it takes.
 */
#include "bartill/frmtpvbar.h"

#include "bartill/cuenta.h"
#include "bartill/iconos.h"
#include "bartill/ticketbar.h"
#include "masterfiles/frmbuscararticulo.h"
#include "printing/impresiones.h"
#include "platform/os/processes.h"
#include "platform/os/programfolder.h"
#include "platform/text/numbers.h"
#include "platform/text/rounding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/keypad.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/frmtpvtotal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSqlQuery>
#include <QToolBar>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <climits>
#include <stdexcept>

namespace {

// The window's drawn size in twips, 15 to a pixel at 96 dots per inch, so 1008 x 687 pixels.
// recolocar() compares the real size with it to get the scale.
constexpr int AnchoCliente = 15120;
constexpr int AltoCliente = 10305;
const QColor GrisOscuro(64, 64, 64);
const QColor AzulPanel(192, 192, 255);
const QColor AzulMarino(0, 0, 128);

// The grid's columns.
enum { ColMesa, ColCodigo, ColProducto, ColUnidades, ColPrecio };

// Labels and frames paint their ground with Window, line edits with Base and buttons with Button.
// Setting all of them, each with its text colour, lets one call serve every kind of control here.
// The automatic fill is needed because a label or frame paints no ground of its own.
void colores(QWidget *w, const QColor &fondo, const QColor &texto)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Button, fondo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::ButtonText, texto);
    w->setPalette(p);
}

// Changes family and weight and leaves the size alone: recolocar() sets that from the recorded
// points each time the window is scaled.
void fuente(QWidget *w, const QString &familia, bool negrita)
{
    QFont f = w->font();
    f.setFamily(familia);
    f.setBold(negrita);
    w->setFont(f);
}

QFrame *panel(const QString &nombre, QWidget *padre)
{
    auto *f = new QFrame(padre);
    f->setObjectName(nombre);
    f->setFrameShape(QFrame::NoFrame);
    colores(f, AzulPanel, Qt::black);
    // Hidden explicitly, so showing the window does not bring the panel up with it;
    // Colocar_Panel() does that on request.
    f->hide();
    return f;
}

QLabel *titulo(const QString &nombre, QWidget *padre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignCenter);
    colores(l, AzulMarino, Qt::white);
    fuente(l, QStringLiteral("Arial"), true);
    return l;
}

QToolButton *boton_imagen(const QString &nombre, const QString &icono, const QString &ayuda, const QString &accesible,
                          QWidget *padre)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setIcon(BarTill::Icono(icono));
    if (!ayuda.isEmpty())
        b->setToolTip(ayuda);
    // Without a name of its own the button is announced by its tooltip, trimmed, so the hint
    // "Cancelar " gives the name "Cancelar".
    b->setAccessibleName(accesible.isEmpty() ? ayuda.trimmed() : accesible);
    // A touch leaves the keyboard focus where it was, for example in the box being filled in on
    // the manual article panel.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton *boton(const QString &nombre, const QString &texto, QWidget *padre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit *caja(const QString &nombre, QWidget *padre, Qt::Alignment alineacion = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setAlignment(alineacion);
    return c;
}

// Turns `pagina` one page back (paso -1) or forward (+1) over `cuantos` items
// shown `tamano` a page: back only from page 1 on, forward only while the
// next page has items. No wrap. False when the page stays.
bool pasarPagina(qint16 &pagina, int paso, int tamano, qsizetype cuantos)
{
    // With 14 items shown 6 a page, page 0 goes on (6 < 14), page 1 goes on (12 < 14) and page 2
    // stays (18 >= 14). With exactly 12 items page 1 is already the last, so no empty page is
    // reached by going forward.
    if (paso < 0 ? pagina < 1 : (qsizetype(pagina) + 1) * tamano >= cuantos)
        return false;
    pagina = qint16(pagina + paso);
    return true;
}

}  // namespace

FrmTPVBAR::FrmTPVBAR(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmTPVBAR"));
    setWindowTitle(QString());
    colores(this, GrisOscuro, Qt::white);
    crearFamilias();
    crearCeldas();
    crearLineas();
    crearFraMesa();
    crearFraArticuloManual();
    crearFraFinalTicket();
    crearVendedores();
    crearMenu();
    // Comes last because it writes into controls made by the calls above: the table display, the
    // grid, the family buttons and the vendor buttons.
    Form_Load();
}

FrmTPVBAR::~FrmTPVBAR() = default;

// Breaks the text into the lines that paintEvent() draws. Words are packed greedily up to the
// cell's width, lines beyond its height are dropped, and each line left is shortened with an
// ellipsis when it is still too wide.
QStringList TextoCelda::lineas() const
{
    const QString todo = text().simplified();
    if (todo.isEmpty())
        return {};
    const QFontMetrics fm(font());
    const int ancho = contentsRect().width();
    if (!wordWrap())
        return {fm.elidedText(todo, Qt::ElideRight, ancho)};
    QStringList lineas;
    QString linea;
    for (const QString &palabra : todo.split(u' ')) {
        // The first word of a line is taken without measuring it. A single word wider than the
        // cell therefore gets a line to itself and is shortened by the last loop.
        if (linea.isEmpty()) {
            linea = palabra;
        } else if (fm.horizontalAdvance(linea + u' ' + palabra) <= ancho) {
            linea += u' ' + palabra;
        } else {
            lineas << linea;
            linea = palabra;
        }
    }
    lineas << linea;
    // Whole lines that fit, and at least one even in a cell lower than the font: 25 pixels with a
    // spacing of 12 hold two.
    const int caben = qMax(1, contentsRect().height() / fm.lineSpacing());
    if (lineas.size() > caben) {
        // The mark is added before the width pass below, so a last line that becomes too wide with
        // it is shortened again there and still ends in an ellipsis.
        lineas[caben - 1] += QStringLiteral(" …");
        lineas.resize(caben);
    }
    for (QString &l : lineas)
        l = fm.elidedText(l, Qt::ElideRight, ancho);
    return lineas;
}

void TextoCelda::paintEvent(QPaintEvent *event)
{
    // A picture or an empty label has nothing for lineas() to break, so the normal label painting
    // does.
    if (!pixmap().isNull() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // Calls the frame's painting and not the label's, which would draw the text a second time with
    // its own wrapping.
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QStringList l = lineas();
    const QRect r = contentsRect();
    const int alto = QFontMetrics(font()).lineSpacing();
    // Centres the block of lines: two lines of 14 pixels in a height of 40 start 6 pixels below
    // the top.
    int y = r.top() + (r.height() - alto * int(l.size())) / 2;
    for (const QString &linea : l) {
        p.drawText(QRect(r.left(), y, r.width(), alto), int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                   linea);
        y += alto;
    }
}

// Reports the touch on release and only while the pointer is still inside, so a finger that slides
// off the cell before lifting serves nothing.
void CeldaTactil::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tocada();
}

FrmTPVBAR &FrmTPVBAR::Mostrar(FrmPadre &padre)
{
    // A till window the main window already holds is shown again as it stands, with its table and
    // pages. Form_Load() runs from the constructor, so it does not run again for it.
    FrmTPVBAR *w = padre.hija<FrmTPVBAR>();
    if (!w)
        w = new FrmTPVBAR(padre);
    padre.mostrarHija(w, false, true);
    return *w;
}

void FrmTPVBAR::crearFamilias()
{
    Command7 = boton_imagen(QStringLiteral("Command7"), QStringLiteral("izquierda"), QString(),
                            QStringLiteral("Familias anteriores"), this);
    colocar(Command7, 6240, 360, 615, 1095);
    Command8 = boton_imagen(QStringLiteral("Command8"), QStringLiteral("derecha"), QString(),
                            QStringLiteral("Familias siguientes"), this);
    colocar(Command8, 14040, 360, 615, 1095);
    for (int i = 0; i < 6; ++i) {
        QPushButton *b = boton(QStringLiteral("CmdFam_%1").arg(i), QString(), this);
        colores(b, Qt::white, Qt::black);
        fuente(b, QStringLiteral("Arial"), true);
        // The buttons are 1215 wide at a step of 1200, so neighbours overlap by 15 twips, one
        // pixel at the drawn scale, and their borders fall together.
        colocar(b, 6840 + 1200 * i, 360, 1215, 1095, 9);
        CmdFam[i] = b;
        // The index is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { CmdFam_Click(i); });
    }
    connect(Command7, &QToolButton::clicked, this, &FrmTPVBAR::Command7_Click);
    connect(Command8, &QToolButton::clicked, this, &FrmTPVBAR::Command8_Click);
}

void FrmTPVBAR::crearCeldas()
{
    for (int i = 0; i < 26; ++i) {
        // Cells 0 to 20 fill three rows of seven. Cells 21 to 25 take columns 1 to 5 of the fourth
        // row, which leaves its columns 0 and 6 to the two page buttons: column 6 is 6240 + 1200 *
        // 6 = 13440, where CmdSiguiente stands.
        const int fila = i < 21 ? i / 7 : 3;
        const int columna = i < 21 ? i % 7 : i - 20;
        const int x = 6240 + 1200 * columna;
        const int y = 1680 + 1440 * fila;
        // Picture and text cell share one place. Cargar_Articulos() shows the one and hides the
        // other for each article.
        auto *imagen = new CeldaTactil(this);
        imagen->setObjectName(QStringLiteral("ImgSel_%1").arg(i));
        imagen->setScaledContents(true);
        imagen->hide();
        colocar(imagen, x, y, 1215, 1095);
        auto *etiqueta = new CeldaTactil(this);
        etiqueta->setObjectName(QStringLiteral("LblBoton_%1").arg(i));
        etiqueta->setAlignment(Qt::AlignCenter);
        etiqueta->setWordWrap(true);
        etiqueta->setFrameStyle(QFrame::Box | QFrame::Plain);
        colores(etiqueta, Qt::white, Qt::black);
        fuente(etiqueta, QStringLiteral("Tahoma"), true);
        colocar(etiqueta, x, y, 1215, 1095, 9);
        auto *tira = new TextoCelda(this);
        tira->setObjectName(QStringLiteral("LblSel_%1").arg(i));
        tira->setAlignment(Qt::AlignCenter);
        tira->setWordWrap(true);
        tira->hide();
        colores(tira, QColor(224, 224, 224), Qt::black);
        fuente(tira, QStringLiteral("Arial"), false);
        // The strip lies under the picture and ends at 1080 + 375 = 1455 twips, 15 beyond the row
        // step of 1440, so it just meets the row below.
        colocar(tira, x, y + 1080, 1215, 375, 8);
        LblBoton[i] = etiqueta;
        ImgSel[i] = imagen;
        LblSel[i] = tira;
        connect(etiqueta, &CeldaTactil::tocada, this, [this, i] { LblBoton_Click(i); });
        connect(imagen, &CeldaTactil::tocada, this, [this, i] { ImgSel_Click(i); });
    }
    CmdAnterior = boton_imagen(QStringLiteral("CmdAnterior"), QStringLiteral("izquierda"),
                               QStringLiteral("Muestra la pagina anterior"), QString(), this);
    CmdAnterior->setText(QStringLiteral("Anterior"));
    colocar(CmdAnterior, 6240, 6000, 1215, 1095, 9);
    CmdSiguiente = boton_imagen(QStringLiteral("CmdSiguiente"), QStringLiteral("derecha"),
                                QStringLiteral("Muestra la siguiente pagina"), QString(), this);
    CmdSiguiente->setText(QStringLiteral("Siguiente"));
    colocar(CmdSiguiente, 13440, 6000, 1215, 1095, 9);
    CmdCerrar = boton_imagen(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"), QStringLiteral("Cerrar esta ventana"),
                             QString(), this);
    CmdCerrar->setText(QStringLiteral("Cerrar"));
    colocar(CmdCerrar, 13560, 8760, 1215, 1095, 9);
    for (QToolButton *b : {CmdAnterior, CmdSiguiente, CmdCerrar}) {
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        fuente(b, QStringLiteral("Arial"), true);
    }
    connect(CmdAnterior, &QToolButton::clicked, this, &FrmTPVBAR::CmdAnterior_Click);
    connect(CmdSiguiente, &QToolButton::clicked, this, &FrmTPVBAR::CmdSiguiente_Click);
    connect(CmdCerrar, &QToolButton::clicked, this, &FrmTPVBAR::CmdCerrar_Click);

    LblQuienAtiende = new QLabel(QStringLiteral("Vendedor"), this);
    LblQuienAtiende->setObjectName(QStringLiteral("LblQuienAtiende"));
    fuente(LblQuienAtiende, QStringLiteral("Arial"), true);
    colocar(LblQuienAtiende, 600, 7500, 2535, 495, 9.75);
    LblUltimaCuenta = new QLabel(QStringLiteral("Ultima Operacion: "), this);
    LblUltimaCuenta->setObjectName(QStringLiteral("LblUltimaCuenta"));
    fuente(LblUltimaCuenta, QStringLiteral("Arial"), true);
    colocar(LblUltimaCuenta, 3480, 7500, 2295, 375, 9);
}

void FrmTPVBAR::crearVendedores()
{
    FraVendedor = panel(QStringLiteral("FraVendedor"), this);
    // INT_MIN as position marks a panel that floats. recolocar() then sets its size, and
    // Colocar_Panel() centres it when it is shown.
    colocar(FraVendedor, INT_MIN, INT_MIN, 5415, 4935);
    LabelVENDEDOR = titulo(QStringLiteral("LabelVENDEDOR"), FraVendedor);
    LabelVENDEDOR->setText(QStringLiteral("SELECCION DE VENDEDOR"));
    colocar(LabelVENDEDOR, 120, 120, 5175, 495, 18);
    // By index the rows read 0 1 2 / 3 4 5 / 7 8 6.
    constexpr int Lugar[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {2, 1}};
    for (int i = 0; i < 9; ++i) {
        QPushButton *b = boton(QStringLiteral("CmdVendedor_%1").arg(i), QString(), FraVendedor);
        fuente(b, QStringLiteral("Arial"), true);
        // Only the place is permuted; the index stays the vendor's position in the list. Index 6
        // stands at 720 + 1320 * 2 = 3360 and 1200 + 960 * 2 = 3120, the bottom right corner.
        colocar(b, 720 + 1320 * Lugar[i][1], 1200 + 960 * Lugar[i][0], 1365, 1000, 8.25);
        CmdVendedor[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { CmdVendedor_Click(i); });
    }
}

void FrmTPVBAR::crearMenu()
{
    constexpr int Fila[2] = {7680, 8760};
    constexpr int Columna[6] = {6240, 7440, 8640, 9840, 11040, 12240};
    const struct {
        int indice;
        const char *palabra;
        const char *icono;
        const char *accesible;  // when the word alone does not tell it apart
        int fila;
        int columna;
    } Botones[] = {{0, "Mesas Cuentas", "mesas", nullptr, 0, 0},
                   {1, "Familias", "familias", nullptr, 0, 1},
                   {2, "Cobrar", "cobrar_monedas", "Cobrar en efectivo sin ticket", 0, 5},
                   {3, "Cobrar", "cobrar_ticket", "Cobrar en efectivo con ticket", 0, 4},
                   {4, "Abrir Cajon", "cajon", nullptr, 1, 0},
                   {5, "Cobrar", "cobrar_tarjeta", "Cobrar con tarjeta", 1, 4},
                   {6, "Articulos", "articulos", nullptr, 1, 1},
                   {7, "Tickets", "tickets", nullptr, 1, 5},
                   {8, "Totales", "totales", nullptr, 0, 2},
                   {9, "Articulo", "buscar", "Buscar Articulo", 1, 2},
                   {11, "Articulo Manual", "manual", nullptr, 1, 3},
                   {12, "Usuario", "usuario", nullptr, 0, 3}};
    // `indice` ties a button to its slot in CmdMenu and to its case in CmdMenu_Click(), while row
    // and column say only where it stands. Buttons can be moved by changing the last two numbers,
    // but a new index needs its own case.
    for (const auto &m : Botones) {
        const QString palabra = QString::fromLatin1(m.palabra);
        QToolButton *b = boton_imagen(QStringLiteral("CmdMenu_%1").arg(m.indice), QString::fromLatin1(m.icono),
                                      QString(), m.accesible ? QString::fromLatin1(m.accesible) : palabra, this);
        // Two words stand on two lines under the picture, so a caption such
        // as "Articulo Manual" is never cut by the button's width.
        b->setText(QString(palabra).replace(u' ', u'\n'));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        colores(b, Qt::white, Qt::black);
        fuente(b, QStringLiteral("Arial"), true);
        colocar(b, Columna[m.columna], Fila[m.fila], 1215, 1095, 8);
        CmdMenu[m.indice] = b;
        // Copies the index out of the table, which is local to this function and gone when the
        // click comes.
        connect(b, &QToolButton::clicked, this, [this, i = m.indice] { CmdMenu_Click(i); });
    }
}

void FrmTPVBAR::CmdMenu_Click(int Index)
{
    switch (Index) {
    case 0:
        Abrir_Seleccion_Mesa();
        break;
    case 1:
        // The main window's own item: the editor role, shown with the focus.
        padre_.lanzar(QStringLiteral("Familias"));
        break;
    case 2:
    case 3:
    case 5: {
        // The amount from the table as it stands now; the accept bills these
        // lines and no others.
        Refrescar(qMax(1, Posicion_Seleccionada()));
        // A table without lines owes nothing, so no payment panel opens.
        if (lineas_.isEmpty())
            return;
        // The lines whose total the waiter is about to see. Cerrar_Cuenta() hands them on, and a
        // table that differs by then is not billed.
        lineasCobro_ = lineas_;
        const QString total = TxtTotal->text();
        const QString formato = QStringLiteral("#,###0.00");
        TxtTotalCaja->setText(total);
        // Cash with a ticket starts with nothing tendered, so the change shows what is still
        // missing: a total of 12.50 gives minus 12.50. The keypad then fills in the amount.
        if (Index == 3) {
            TxtEntregadoCaja->clear();
            TxtDevolverCaja->setText((-db::Money::parse(total).value_or(db::Money())).format(formato));
            CmdCajaImprimirTicket_Click();
            CmdCajaEfectivo_Click();
        } else {
            // Cash without a ticket and card take the exact amount as tendered, so the change is
            // zero and the waiter can accept at once.
            TxtEntregadoCaja->setText(total);
            TxtDevolverCaja->setText(db::Money().format(formato));
            if (Index == 2) {
                CmdCajaNoImprimirTicket_Click();
                CmdCajaEfectivo_Click();
            } else {
                CmdCajaImprimirTicket_Click();
                CmdCajaTarjeta_Click();
            }
        }
        // The panel opens last, with its amounts and choices already filled in. A keypad panel
        // open for table, units or price is cancelled by this call.
        Colocar_Panel(FraFinalTicket);
        break;
    }
    case 4: {
        bool abrir = false;
        Impresiones::Abrir_Cajon(padre_.sesion, abrir);
        break;
    }
    case 6:
        padre_.lanzar(QStringLiteral("Articulos"));
        break;
    case 7:
        FrmTickets::Mostrar(padre_);
        break;
    case 8:
        FrmTPVTotal::Mostrar(padre_);
        break;
    case 9: {
        FrmBuscarArticulo &buscador = FrmBuscarArticulo::Instancia(padre_);
        // Recibir_Articulo() checks for this same text, so both must change together. The window
        // is set as receiver as well, since the article chosen comes back through that method.
        buscador.Llamado = QStringLiteral("TPVBAR");
        buscador.setReceptor(this);
        buscador.Mostrar();
        buscador.TxtBuscarRef->setFocus();
        break;
    }
    case 11:
        Abrir_Articulo_Manual();
        break;
    case 12:
        Colocar_Panel(FraVendedor);
        break;
    default:
        break;
    }
}

void FrmTPVBAR::crearLineas()
{
    auto *rotulo = new QLabel(QStringLiteral("PRODUCTOS SERVIDOS"), this);
    rotulo->setObjectName(QStringLiteral("DTA_Ticket_Caption"));
    rotulo->setAlignment(Qt::AlignCenter);
    colores(rotulo, QColor(224, 224, 224), Qt::black);
    fuente(rotulo, QStringLiteral("Arial"), true);
    colocar(rotulo, 480, 480, 5175, 375, 9);

    modelo_ = new QStandardItemModel(0, 5, this);
    modelo_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("COD_PREV"), QStringLiteral("PRODUCTO"), QStringLiteral("UND."), QStringLiteral("PRECIO")});
    DTA_Ticket = new QTableView(this);
    DTA_Ticket->setObjectName(QStringLiteral("DTA_Ticket"));
    DTA_Ticket->setAccessibleName(QStringLiteral("PRODUCTOS SERVIDOS"));
    DTA_Ticket->setModel(modelo_);
    DTA_Ticket->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_Ticket->setSelectionMode(QAbstractItemView::SingleSelection);
    // Nothing is edited in the grid itself. Units and price go through the keypad to the database
    // and return with Refrescar().
    DTA_Ticket->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DTA_Ticket->verticalHeader()->hide();
    DTA_Ticket->setColumnHidden(ColMesa, true);
    DTA_Ticket->setColumnHidden(ColCodigo, true);
    DTA_Ticket->setFocusPolicy(Qt::NoFocus);
    colocar(DTA_Ticket, 480, 855, 5175, 6600, 9);

    Command5 = boton_imagen(QStringLiteral("Command5"), QStringLiteral("arriba"), QString(),
                            QStringLiteral("Linea anterior"), this);
    // The two arrows are made after the grid and so lie over its right edge, from 5330 on. The
    // visible columns add up to 2700 + 795 + 1005 = 4500 and end near 480 + 4500 = 4980, so the
    // arrows cover no column.
    colocar(Command5, 5330, 480, 580, 3615);
    Command6 = boton_imagen(QStringLiteral("Command6"), QStringLiteral("abajo"), QString(),
                            QStringLiteral("Linea siguiente"), this);
    colocar(Command6, 5330, 4080, 580, 3375);

    CmdModificarPrecio = boton(QStringLiteral("CmdModificarPrecio"), QStringLiteral("Modif. Precio"), this);
    colocar(CmdModificarPrecio, 480, 8040, 1335, 855, 9);
    CmdModificarUnidades = boton(QStringLiteral("CmdModificarUnidades"), QStringLiteral("Modif. Unid."), this);
    colocar(CmdModificarUnidades, 1800, 8040, 1335, 855, 9);
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Borrar Unidad"), this);
    Command1->setToolTip(QStringLiteral("Borrar el articulo seleccionado"));
    colocar(Command1, 480, 8880, 1335, 855, 9);
    Command3 = boton(QStringLiteral("Command3"), QStringLiteral("Borrar Linea"), this);
    Command3->setToolTip(QStringLiteral("Borrar el articulo seleccionado"));
    colocar(Command3, 1800, 8880, 1335, 855, 9);

    // The totals and the table, each with its caption on its left.
    const struct {
        QLineEdit **caja;
        const char *nombre;
        const char *rotulo;
        int y;
        int alto;
        const char *fuente;
        double puntos;
    } Cajas[] = {{&TxtTotalBase, "TxtTotalBase", "BASE", 7920, 330, "Arial", 9.75},
                 {&TxttotalIva, "TxttotalIva", "IVA", 8280, 300, "Arial", 9.75},
                 {&TxtTotal, "TxtTotal", "Total", 8580, 675, "Verdana", 18},
                 {&TxtDisplayMesa, "TxtDisplayMesa", "Mesa", 9240, 495, "Arial", 18}};
    for (const auto &c : Cajas) {
        // The table above holds the addresses of the member pointers, so this loop makes each box
        // and stores it in its member. Boxes above 10 points get a caption of 12 points, the
        // smaller ones 9.
        QLineEdit *box = cajaRotulada(c.nombre, c.rotulo, this, QRect(4080, c.y, 1695, c.alto),
                                      QRect(3180, c.y, 840, c.alto), c.puntos, c.puntos > 10 ? 12 : 9);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        fuente(box, QString::fromLatin1(c.fuente), true);
        colores(box, Qt::white, Qt::black);
        *c.caja = box;
    }

    connect(Command1, &QPushButton::clicked, this, &FrmTPVBAR::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmTPVBAR::Command3_Click);
    connect(Command5, &QToolButton::clicked, this, &FrmTPVBAR::Command5_Click);
    connect(Command6, &QToolButton::clicked, this, &FrmTPVBAR::Command6_Click);
    connect(CmdModificarUnidades, &QPushButton::clicked, this, &FrmTPVBAR::CmdModificarUnidades_Click);
    connect(CmdModificarPrecio, &QPushButton::clicked, this, &FrmTPVBAR::CmdModificarPrecio_Click);
}

void FrmTPVBAR::crearFraMesa()
{
    FraMesa = panel(QStringLiteral("FraMesa"), this);
    colocar(FraMesa, INT_MIN, INT_MIN, 5775, 4935);
    Label2 = titulo(QStringLiteral("Label2"), FraMesa);
    colocar(Label2, 120, 120, 5055, 495, 18);
    TxtMesa = caja(QStringLiteral("TxtMesa"), FraMesa);
    // The box takes its text from the keypad alone, and what may be typed is decided by
    // ui::keypadText().
    TxtMesa->setReadOnly(true);
    TxtMesa->setFocusPolicy(Qt::NoFocus);
    colores(TxtMesa, QColor(0, 64, 0), QColor(0, 255, 0));
    fuente(TxtMesa, QStringLiteral("Arial"), true);
    colocar(TxtMesa, 3360, 1080, 2175, 855, 36);
    crearTeclado(FraMesa, "CmdTecladoMesa", 240, 840, 0, CmdTecladoMesa, &FrmTPVBAR::CmdTecladoMesa_Click);
    CmdAceptarMesa = boton_imagen(QStringLiteral("CmdAceptarMesa"), QStringLiteral("aceptar"),
                                  QStringLiteral("Aceptar Seleccion de Mesa"), QString(), FraMesa);
    colocar(CmdAceptarMesa, 4080, 2280, 1215, 975);
    CmdCancelarMesa = boton_imagen(QStringLiteral("CmdCancelarMesa"), QStringLiteral("cancelar"),
                                   QStringLiteral("Cancelar"), QString(), FraMesa);
    colocar(CmdCancelarMesa, 4080, 3600, 1215, 975);
    // Accepting can close the panel under the finger. The shield goes up right after it, so that
    // the second tap of a double tap does not fall on an article or button that lay beneath.
    connect(CmdAceptarMesa, &QToolButton::clicked, this, [this] {
        CmdAceptarMesa_Click();
        Proteger_Toques();
    });
    connect(CmdCancelarMesa, &QToolButton::clicked, this, &FrmTPVBAR::CmdCancelarMesa_Click);
}

void FrmTPVBAR::crearFraArticuloManual()
{
    FraArticuloManual = panel(QStringLiteral("FraArticuloManual"), this);
    colocar(FraArticuloManual, INT_MIN, INT_MIN, 8895, 3375);
    Label5 = titulo(QStringLiteral("Label5"), FraArticuloManual);
    colocar(Label5, 360, 120, 8175, 495, 18);
    const struct {
        QLineEdit **caja;
        const char *nombre;
        const char *rotulo;
        int x;
        int ancho;
        int limite;
        bool derecha;
    } Cajas[] = {{&TxtArtManual1, "TxtArtManual1", "REFERENCIA", 360, 1455, 30, false},
                 {&TxtArtManual2, "TxtArtManual2", "CONCEPTO", 1800, 3735, 50, false},
                 {&TxtArtManual3, "TxtArtManual3", "UNID.", 5520, 855, 0, true},
                 {&TxtArtManual4, "TxtArtManual4", "IVA", 6360, 1095, 0, true},
                 {&TxtArtManual5, "TxtArtManual5", "PVP/UND", 7440, 1095, 0, true}};
    for (const auto &c : Cajas) {
        QLineEdit *box = cajaRotulada(c.nombre, c.rotulo, FraArticuloManual, QRect(c.x, 1200, c.ancho, 495),
                                      QRect(c.x, 840, c.ancho, 330), 12, 9);
        if (!c.derecha)
            box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A limit of 0 means none is set. The 50 characters of the concept are also the length to
        // which Cuenta::Cerrar_Cuenta() cuts a ticket line's text.
        if (c.limite > 0)
            box->setMaxLength(c.limite);
        // Typing replaces what a box holds when it gets the focus, such as the preset 1 unit or
        // the preset VAT rate.
        ui::selectAllOnFocus(box);
        *c.caja = box;
    }
    ui::installDecimalComma(TxtArtManual5);
    AceptarArticuloManual = boton_imagen(QStringLiteral("AceptarArticuloManual"), QStringLiteral("aceptar"),
                                         QStringLiteral("Aceptar cambios"), QString(), FraArticuloManual);
    colocar(AceptarArticuloManual, 5880, 2160, 1215, 975);
    CancelarArticuloManual = boton_imagen(QStringLiteral("CancelarArticuloManual"), QStringLiteral("cancelar"),
                                          QStringLiteral("Cancelar "), QString(), FraArticuloManual);
    colocar(CancelarArticuloManual, 7320, 2160, 1215, 975);
    CmdVerTeclado = boton_imagen(QStringLiteral("CmdVerTeclado"), QStringLiteral("teclado"), QString(),
                                 QStringLiteral("Ver Teclado"), FraArticuloManual);
    CmdVerTeclado->setText(QStringLiteral("Ver Teclado"));
    CmdVerTeclado->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    fuente(CmdVerTeclado, QStringLiteral("Arial"), true);
    colocar(CmdVerTeclado, 4440, 2160, 1215, 975, 8);
    connect(CmdVerTeclado, &QToolButton::clicked, this, &FrmTPVBAR::CmdVerTeclado_Click);
    connect(AceptarArticuloManual, &QToolButton::clicked, this, &FrmTPVBAR::AceptarArticuloManual_Click);
    connect(CancelarArticuloManual, &QToolButton::clicked, this, &FrmTPVBAR::CancelarArticuloManual_Click);
}

void FrmTPVBAR::crearFraFinalTicket()
{
    // The panel is widened at its left by a column for the amounts'
    // captions, so they read at a size a waiter sees; everything else keeps
    // its place to the right of that column.
    constexpr int Rotulos = 1080;
    FraFinalTicket = panel(QStringLiteral("FraFinalTicket"), this);
    colocar(FraFinalTicket, INT_MIN, INT_MIN, 9015 + Rotulos, 6495);
    Label4 = titulo(QStringLiteral("Label4"), FraFinalTicket);
    Label4->setText(QStringLiteral("FINALIZAR CUENTA"));
    colocar(Label4, 120, 120, 8775 + Rotulos, 495, 18);
    const struct {
        QLineEdit **caja;
        const char *nombre;
        const char *rotulo;
        int y;
    } Cajas[] = {{&TxtTotalCaja, "TxtTotalCaja", "A PAGAR", 960},
                 {&TxtEntregadoCaja, "TxtEntregadoCaja", "ENTREGADO", 1800},
                 {&TxtDevolverCaja, "TxtDevolverCaja", "CAMBIO", 2700}};
    // The captions run from 60 to 1620 twips and the boxes begin at 600 + 1080 = 1680, so the two
    // do not touch.
    for (const auto &c : Cajas) {
        // Each box's caption stands in the column at its left.
        QLineEdit *box = cajaRotulada(c.nombre, c.rotulo, FraFinalTicket, QRect(600 + Rotulos, c.y, 2655, 855),
                                      QRect(60, c.y + 180, 1560, 495), 36, 11);
        // None of the three is typed into directly: the amount due comes from the table's lines,
        // the tendered amount from the keypad, and the change from both.
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        colores(box, QColor(0, 64, 0), QColor(0, 255, 0));
        fuente(box, QStringLiteral("Arial"), true);
        *c.caja = box;
    }
    // The text of LblImprimoTicket is more than display: Cerrar_Cuenta() reads it to decide
    // whether a ticket is printed.
    for (QLabel **l : {&LblFormaPago, &LblImprimoTicket}) {
        *l = new QLabel(FraFinalTicket);
        (*l)->setAlignment(Qt::AlignCenter);
        colores(*l, Qt::white, Qt::black);
        fuente(*l, QStringLiteral("Arial"), true);
    }
    LblFormaPago->setObjectName(QStringLiteral("LblFormaPago"));
    colocar(LblFormaPago, 600 + Rotulos, 3600, 2655, 615, 21.75);
    LblImprimoTicket->setObjectName(QStringLiteral("LblImprimoTicket"));
    colocar(LblImprimoTicket, 600 + Rotulos, 4200, 2655, 615, 21.75);
    // The 15 twips lower this keypad's clear key by one pixel at the drawn scale; the table keypad
    // passes 0.
    crearTeclado(FraFinalTicket, "CmdTecladoCaja", 3960 + Rotulos, 960, 15, CmdTecladoCaja,
                 &FrmTPVBAR::CmdTecladoCaja_Click);

    Command2 = boton_imagen(QStringLiteral("Command2"), QStringLiteral("aceptar"), QString(),
                            QStringLiteral("Cobrar y cerrar la cuenta"), FraFinalTicket);
    colocar(Command2, 7440 + Rotulos, 4080, 1215, 975);
    CmdCancelarFin = boton_imagen(QStringLiteral("CmdCancelarFin"), QStringLiteral("cancelar"), QString(),
                                  QStringLiteral("Cancelar"), FraFinalTicket);
    colocar(CmdCancelarFin, 7440 + Rotulos, 5280, 1215, 975);
    const struct {
        QToolButton **boton;
        const char *nombre;
        const char *icono;
        const char *rotulo;
        int x;
    } Elecciones[] = {{&CmdCajaTarjeta, "CmdCajaTarjeta", "tarjeta", "Pago con Tarjeta", 600},
                      {&CmdCajaEfectivo, "CmdCajaEfectivo", "efectivo", "Pago Contado", 1920},
                      {&CmdCajaImprimirTicket, "CmdCajaImprimirTicket", "imprimir", "Imprimir Ticket", 3240},
                      {&CmdCajaNoImprimirTicket, "CmdCajaNoImprimirTicket", "noimprimir", "No Imprimir Ticket", 4560}};
    for (const auto &e : Elecciones) {
        const QString rotulo = QString::fromLatin1(e.rotulo);
        QToolButton *b = boton_imagen(QString::fromLatin1(e.nombre), QString::fromLatin1(e.icono), QString(), rotulo,
                                      FraFinalTicket);
        // The caption under the picture on two lines, broken at its last blank.
        const qsizetype corte = rotulo.lastIndexOf(u' ');
        // "Pago con Tarjeta" becomes "Pago con" over "Tarjeta". This relies on each caption in the
        // table having a blank.
        b->setText(QString(rotulo).replace(corte, 1, u'\n'));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        colores(b, Qt::white, Qt::black);
        fuente(b, QStringLiteral("Arial"), true);
        colocar(b, e.x + Rotulos, 5280, 1215, 975, 8.25);
        *e.boton = b;
    }
    colores(Command2, Qt::white, Qt::black);
    colores(CmdCancelarFin, Qt::white, Qt::black);
    // A settled table closes the panel, so here too the shield catches a second tap meant for the
    // accept button.
    connect(Command2, &QToolButton::clicked, this, [this] {
        Command2_Click();
        Proteger_Toques();
    });
    connect(CmdCancelarFin, &QToolButton::clicked, this, &FrmTPVBAR::CmdCancelarFin_Click);
    connect(CmdCajaTarjeta, &QToolButton::clicked, this, &FrmTPVBAR::CmdCajaTarjeta_Click);
    connect(CmdCajaEfectivo, &QToolButton::clicked, this, &FrmTPVBAR::CmdCajaEfectivo_Click);
    connect(CmdCajaImprimirTicket, &QToolButton::clicked, this, &FrmTPVBAR::CmdCajaImprimirTicket_Click);
    connect(CmdCajaNoImprimirTicket, &QToolButton::clicked, this, &FrmTPVBAR::CmdCajaNoImprimirTicket_Click);
}

void FrmTPVBAR::Form_Load()
{
    // Relative picture names resolve in the program folder, which loading
    // makes the current directory.
    conexion_.emplace(Configuracion::Conexion_Al_Cargar(padre_.sesion));
    // The till takes the main window's toolbar away while it is open, and Form_Unload() gives it
    // back. Both check the pointer, as a main window may have no toolbar.
    if (padre_.Toolbar1)
        padre_.Toolbar1->hide();
    Pagina_Familias = 0;
    Pagina_Articulos = 0;
    Mesa_Actual = Preventas::Barra;
    TxtDisplayMesa->setText(Preventas::Display_Mesa(Mesa_Actual));
    // The table must be set before this call, because Refrescar() reads the lines of
    // `Mesa_Actual`.
    Refrescar(1);
    Cargar_Familias();
    // Acts as a touch on the first family. It takes the family's name from the button's caption,
    // so the captions must have been loaded by the line above.
    CmdFam_Click(0);
    Forma_Pago_Cuenta = QStringLiteral("Contado");
    // Also makes the first vendor of the list the current one, until another button is touched.
    Cargar_Vendedores();
}

void FrmTPVBAR::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

// Undoes what Form_Load() did to the main window. It runs from closeEvent(), before the close is
// handed on.
void FrmTPVBAR::Form_Unload()
{
    if (padre_.Toolbar1)
        padre_.Toolbar1->show();
}

void FrmTPVBAR::CmdCerrar_Click() { close(); }

// ---- families, articles and vendors ---------------------------------------------

void FrmTPVBAR::Cargar_Familias()
{
    if (!conexion_ || !conexion_->isOpen())
        return;
    auto q = conexion_->select(QStringLiteral("SELECT NOM_FAM FROM T_FAMILIAS ORDER BY ID_FAM"));
    if (!q) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // Cleared after the query has succeeded, so a failed read keeps the names and captions that
    // were there.
    familias_.clear();
    while (q->next())
        familias_ << q->value(0).toString();
    if (familias_.isEmpty())
        return;
    // value() gives empty text past the end, so a short last page blanks the buttons it does not
    // need: with 8 families page 1 fills buttons 0 and 1 and empties the other four.
    for (int i = 0; i < 6; ++i)
        CmdFam[i]->setText(familias_.value(Pagina_Familias * 6 + i));
}

void FrmTPVBAR::Command7_Click()
{
    // The page is moved first and the names are then read again from the database, so a family
    // added meanwhile appears. The articles shown stay those of the family touched last.
    if (pasarPagina(Pagina_Familias, -1, 6, familias_.size()))
        Cargar_Familias();
}

void FrmTPVBAR::Command8_Click()
{
    if (pasarPagina(Pagina_Familias, 1, 6, familias_.size()))
        Cargar_Familias();
}

void FrmTPVBAR::CmdFam_Click(int Index)
{
    // Another family starts at its first page. A page number kept from a longer family could lie
    // beyond the end of this one.
    Pagina_Articulos = 0;
    articulos_.clear();
    if (!conexion_ || !conexion_->isOpen())
        return;
    // A button without a family lists the articles without one.
    const QString familia = CmdFam[Index]->text();
    const QString columnas = QStringLiteral("SELECT COD_ART, DES_ART, PVP1_ART, IMG_ART, IVA_ART FROM T_ALMACEN ");
    // COALESCE makes a null family count as an empty one; a plain comparison with empty text would
    // leave those articles out.
    auto q = familia.isEmpty()
                 ? conexion_->select(columnas + QStringLiteral("WHERE COALESCE(FAM_ART, '') = '' ORDER BY COD_ART"))
                 : conexion_->select(columnas + QStringLiteral("WHERE FAM_ART = ? ORDER BY COD_ART"), {familia});
    if (!q) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    while (q->next()) {
        // An empty description, price or rate is empty text and 0.
        Articulo a;
        a.codigo = q->value(0).toString();
        a.descripcion = q->value(1).toString();
        a.precio = db::Money::fromVariant(q->value(2)).value_or(db::Money()).toDouble();
        a.imagen = q->value(3).toString();
        // The cell keeps a whole percent, a half going to the even neighbour: 10.5 becomes 10 and
        // 11.5 becomes 12.
        a.iva = qint16(text::roundHalfEven(q->value(4).toDouble()));
        articulos_.append(a);
    }
    Cargar_Articulos();
}

// Turns a cell into a blank white one. The empty description is what makes LblBoton_Click() ignore
// a touch on it, so it must be cleared together with the texts on screen.
void FrmTPVBAR::Vaciar_Celda(int i)
{
    ImgSel[i]->clear();
    ImgSel[i]->hide();
    ImgSel[i]->setAccessibleName(QString());
    LblBoton[i]->setText(QString());
    LblBoton[i]->setAccessibleName(QString());
    LblBoton[i]->show();
    LblSel[i]->clear();
    LblSel[i]->hide();
    Codigo_Celda[i].clear();
    Descripcion_Celda[i].clear();
    Precio_Celda[i] = 0;
    Iva_Celda[i] = 0;
}

void FrmTPVBAR::Cargar_Articulos()
{
    for (int i = 0; i < 26; ++i) {
        // The article's position in the whole list: cell 3 of page 1 is 1 * 26 + 3 = 29. Cells
        // past the end are emptied, otherwise they would still show and serve the articles of the
        // page before.
        const qsizetype n = qsizetype(Pagina_Articulos) * 26 + i;
        if (n >= articulos_.size()) {
            Vaciar_Celda(i);
            continue;
        }
        const Articulo &a = articulos_.at(n);
        // A picture that cannot be read leaves the cell to its text, as an
        // article without picture: never another article's picture.
        QPixmap imagen;
        // A relative name is joined to the program folder, while filePath() returns an absolute
        // one unchanged.
        if (!a.imagen.isEmpty())
            imagen.load(QDir(os::programFolder()).filePath(a.imagen));
        if (!imagen.isNull()) {
            ImgSel[i]->setPixmap(imagen);
            ImgSel[i]->show();
            LblBoton[i]->hide();
        } else {
            ImgSel[i]->clear();
            ImgSel[i]->hide();
            LblBoton[i]->show();
        }
        LblBoton[i]->setText(a.descripcion);
        LblBoton[i]->setAccessibleName(a.descripcion);
        ImgSel[i]->setAccessibleName(a.descripcion);
        // The name shows once: in the cell, or under its picture.
        LblSel[i]->setText(a.descripcion);
        LblSel[i]->setVisible(!imagen.isNull());
        // A touch serves what these four arrays hold, so they are set in the same pass as the text
        // and the picture and always describe the article shown.
        Codigo_Celda[i] = a.codigo;
        Descripcion_Celda[i] = a.descripcion;
        Precio_Celda[i] = a.precio;
        Iva_Celda[i] = a.iva;
    }
}

void FrmTPVBAR::CmdAnterior_Click()
{
    if (pasarPagina(Pagina_Articulos, -1, 26, articulos_.size()))
        Cargar_Articulos();
}

void FrmTPVBAR::CmdSiguiente_Click()
{
    // With 30 articles page 0 goes on (26 < 30) and page 1, holding four, is the last (52 >= 30).
    if (pasarPagina(Pagina_Articulos, 1, 26, articulos_.size()))
        Cargar_Articulos();
}

void FrmTPVBAR::LblBoton_Click(int Index)
{
    // An empty description stands for an empty cell, as Vaciar_Celda() leaves it.
    if (Index < 0 || Index >= 26 || Descripcion_Celda[Index].isEmpty())
        return;
    Insertar_Articulo(Codigo_Celda[Index], Descripcion_Celda[Index], Precio_Celda[Index], Iva_Celda[Index]);
}

// Picture and text cell share one index, so a touch on either serves the same article.
void FrmTPVBAR::ImgSel_Click(int Index) { LblBoton_Click(Index); }

void FrmTPVBAR::Cargar_Vendedores()
{
    QStringList nombres;
    if (conexion_ && conexion_->isOpen()) {
        auto q = conexion_->select(QStringLiteral("SELECT NOMBRE FROM T_PERSONAL ORDER BY COD_CLI"));
        if (!q)
            ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        // After a failed query `q` holds nothing, so the loop is skipped and the buttons are left
        // blank.
        while (q && q->next())
            nombres << q->value(0).toString();
    }
    // There are nine buttons: names after the ninth are not shown, and missing ones leave their
    // button empty.
    for (int i = 0; i < 9; ++i)
        CmdVendedor[i]->setText(nombres.value(i));
    Vendedor_Actual = CmdVendedor[0]->text();
    LblQuienAtiende->setText(Vendedor_Actual);
}

// The name is kept for the tickets to come: Cerrar_Cuenta() copies it into the ticket just before
// printing, so the vendor chosen at that moment is the one that counts.
void FrmTPVBAR::CmdVendedor_Click(int Index)
{
    Vendedor_Actual = CmdVendedor[Index]->text();
    LblQuienAtiende->setText(Vendedor_Actual);
    FraVendedor->hide();
}

void FrmTPVBAR::CmdVerTeclado_Click()
{
    QString error;
    // Starts the command that main() took from the settings with os::setOnScreenKeyboard().
    if (!os::startOnScreenKeyboard(&error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation);
}

// ---- layout ----------------------------------------------------------------

void FrmTPVBAR::crearTeclado(QFrame *panel, const char *nombre, int x, int y, int bajaCE,
                             std::array<QPushButton *, 12> &teclas, void (FrmTPVBAR::*pulsada)(int))
{
    // Both keypads come from one layout. A key's `index` is its slot in `teclas` and the number
    // passed to `pulsada`, the member function that tells which panel's box the key writes to.
    for (const ui::KeypadKey &t : ui::KeypadLayout) {
        QPushButton *b = boton(QStringLiteral("%1_%2").arg(QString::fromLatin1(nombre)).arg(t.index),
                               QString::fromLatin1(t.face), panel);
        fuente(b, QStringLiteral("Arial"), true);
        // Keys stand 960 twips apart and are at least 1000 wide, so their borders overlap. On the
        // table panel the key in column 2, row 1 lies at 240 + 1920 = 2160 and 840 + 960 = 1800.
        colocar(b, x + 960 * t.column, y + 960 * t.row + (t.index == ui::KeypadClear ? bajaCE : 0),
                t.column == 0 ? 1000 : 1005, 1000, 18);
        teclas[t.index] = b;
        connect(b, &QPushButton::clicked, this, [this, pulsada, i = t.index] { (this->*pulsada)(i); });
    }
}

// Makes a box and its caption as one pair, each with its own recorded place, and ties them with
// ui::setCaption(). White is the starting colour; callers that want another paint over it
// afterwards.
QLineEdit *FrmTPVBAR::cajaRotulada(const char *nombre, const char *rotulo, QWidget *padre, const QRect &lugarCaja,
                                   const QRect &lugarRotulo, double puntosCaja, double puntosRotulo)
{
    QLineEdit *box = caja(QString::fromLatin1(nombre), padre);
    colores(box, Qt::white, Qt::black);
    colocar(box, lugarCaja.x(), lugarCaja.y(), lugarCaja.width(), lugarCaja.height(), puntosCaja);
    auto *l = new QLabel(QString::fromLatin1(rotulo), padre);
    l->setObjectName(QStringLiteral("Lbl_") + QString::fromLatin1(nombre));
    fuente(l, QStringLiteral("Arial"), true);
    // On the window itself the captions stand left of their boxes and are aligned towards them. In
    // the panels they keep the label's default alignment.
    if (padre == this)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colocar(l, lugarRotulo.x(), lugarRotulo.y(), lugarRotulo.width(), lugarRotulo.height(), puntosRotulo);
    ui::setCaption(l, box);
    return box;
}

// Records a place without applying it; recolocar() does that at each change of size. Position and
// size are relative to the widget's parent, and points of 0 leave its font alone.
void FrmTPVBAR::colocar(QWidget *w, int x, int y, int ancho, int alto, double puntos)
{
    lugares_.insert(w, {QRect(x, y, ancho, alto), puntos});
}

// At the drawn scale of 1/15 a button width of 1215 twips gives 81 pixels.
int FrmTPVBAR::px(double twips) const { return qRound(twips * escala_); }

void FrmTPVBAR::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    recolocar();
}

void FrmTPVBAR::recolocar()
{
    // The smaller ratio keeps the proportions and lets everything fit. At 1024 x 768 the ratios
    // are about 0.0677 and 0.0745; the first is taken, so the layout is 1024 wide and about 698
    // high. The lower bound keeps the scale above zero in a tiny window.
    escala_ = qMax(0.01, qMin(double(width()) / AnchoCliente, double(height()) / AltoCliente));
    // The room left over is split evenly on both sides: in that example 0 pixels across and (768 -
    // 698) / 2 = 35 down.
    const int ox = (width() - px(AnchoCliente)) / 2;
    const int oy = (height() - px(AltoCliente)) / 2;
    for (auto it = lugares_.cbegin(); it != lugares_.cend(); ++it) {
        QWidget *w = it.key();
        const QRect &r = it.value().twips;
        if (r.x() == INT_MIN) {
            w->resize(px(r.width()), px(r.height()));
            // A hidden panel needs its size alone, as it is centred anew when opened; a visible
            // one has to move with the window now. The cast holds because INT_MIN is recorded for
            // the frames made by panel() and for nothing else.
            if (w->isVisible())
                Colocar_Panel(static_cast<QFrame *>(w));
        } else {
            // The margins apply to direct children of the window. A control inside a panel is
            // placed from that panel's corner and moves with it.
            const bool arriba = w->parentWidget() == this;
            w->setGeometry((arriba ? ox : 0) + px(r.x()), (arriba ? oy : 0) + px(r.y()), px(r.width()),
                           px(r.height()));
        }
        if (auto *b = qobject_cast<QToolButton *>(w)) {
            // Pictures fill most of their button, leaving room for a caption.
            const bool rotulado = !b->text().isEmpty();
            // At the drawn scale a button of 81 x 73 pixels gets a picture of 37 when it has a
            // caption and 51 when it has none.
            const int lado = qRound(qMin(px(r.width()), px(r.height())) * (rotulado ? 0.5 : 0.7));
            b->setIconSize(QSize(lado, lado));
        }
        if (it.value().puntos > 0) {
            // Points at 96 dots per inch, as the layout was drawn.
            QFont f = w->font();
            // A point is 20 twips, so 9 points are 180 twips and 12 pixels at a scale of 1/15. The
            // size follows the window, but not below 6 pixels.
            f.setPixelSize(qMax(6, qRound(it.value().puntos * 20 * escala_)));
            w->setFont(f);
        }
    }
    const struct {
        int columna;
        int twips;
    } Anchos[] = {{ColProducto, 2700}, {ColUnidades, 795}, {ColPrecio, 1005}};
    for (const auto &a : Anchos)
        DTA_Ticket->setColumnWidth(a.columna, px(a.twips));
    // Rows are 420 twips high, 28 pixels at the drawn scale, and keep at least 20 pixels in a
    // small window so they can still be touched.
    DTA_Ticket->verticalHeader()->setDefaultSectionSize(qMax(20, px(420)));
}

namespace {

// Takes every press, release and double click that lands on it.
class Escudo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A plain widget ignores mouse events, and an ignored one is passed on to its parent.
    // Accepting it ends it here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

}  // namespace

// Lays an invisible widget over the whole window for one double click interval. It is called after
// an accept, when the panel touched may already be gone.
void FrmTPVBAR::Proteger_Toques()
{
    // Made on first use and kept. The timer is a child of the shield and goes with it, and a new
    // call while it runs starts the interval again.
    if (!escudo_) {
        escudo_ = new Escudo(this);
        escudo_->setObjectName(QStringLiteral("EscudoToques"));
        escudo_->hide();
        relojEscudo_ = new QTimer(escudo_);
        relojEscudo_->setSingleShot(true);
        connect(relojEscudo_, &QTimer::timeout, escudo_, &QWidget::hide);
    }
    // Taken from the window each time, because the shield is not in `lugares_` and does not follow
    // a resize by itself.
    escudo_->setGeometry(rect());
    // It was made before or after other widgets as chance had it, and Colocar_Panel() raises
    // panels, so it has to be put on top again at each use.
    escudo_->raise();
    escudo_->show();
    // A tap already waiting in the queue lands on the shield too: it is
    // handled before the timer can run.
    relojEscudo_->start(QApplication::doubleClickInterval());
}

void FrmTPVBAR::Colocar_Panel(QFrame *panel)
{
    // One keypad at a time: the one opened takes the place of the other,
    // which gives up as its own cancel button does.
    if (panel == FraMesa && FraFinalTicket->isVisible())
        CmdCancelarFin_Click();
    else if (panel == FraFinalTicket && FraMesa->isVisible())
        CmdCancelarMesa_Click();
    // Only the size of this rectangle has a meaning; its position is the INT_MIN mark.
    const QRect r = lugares_.value(panel).twips;
    panel->resize(px(r.width()), px(r.height()));
    // Centred, then lifted by 1000 twips, about 67 pixels at the drawn scale.
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2 - px(1000));
    panel->raise();
    panel->show();
}

// ---- the lines of the current table ------------------------------------------

std::optional<int> FrmTPVBAR::Ejecutar_Sentencia(const Preventas::Sentencia &sentencia)
{
    // A write that did not happen is told: the waiter must not take a unit
    // for served when the table does not hold it.
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    // Each write opens the firm's connection anew, apart from `conexion_`, which reads the lines.
    // nullopt is a failure and is told below; a count of 0, no row touched, goes back to the
    // caller without a message.
    const auto cambiadas = conexion.isOpen() ? conexion.execCount(sentencia.sql, sentencia.params) : std::nullopt;
    if (!cambiadas)
        ui::msgBox(QStringLiteral("No se ha podido grabar en la mesa.\n") + conexion.lastError(), ui::Buttons::Ok,
                   ui::Icon::Critical);
    return cambiadas;
}

void FrmTPVBAR::Refrescar(int posicion)
{
    QString error;
    auto lineas = conexion_ && conexion_->isOpen() ? Preventas::Lineas_Mesa(*conexion_, Mesa_Actual, &error)
                                                   : std::nullopt;
    // A read that fails is shown as an empty table, so no stale lines can be billed or changed.
    // The message appears when the connection is open; without one the grid just stays empty.
    if (!lineas) {
        if (conexion_ && conexion_->isOpen())
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
        lineas.emplace();
    }
    lineas_ = *lineas;
    // The rows are rebuilt in the order of `lineas_`. Linea_Seleccionada() relies on this: row
    // number and list index must stay the same.
    modelo_->setRowCount(0);
    for (const Preventas::Linea &l : std::as_const(lineas_)) {
        auto *precio = new QStandardItem(l.PVP_PREV.format(QStringLiteral("#,###,##0.00")));
        precio->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *unidades = new QStandardItem(text::formatNumber(l.UNID_PREV, QString()));
        unidades->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modelo_->appendRow({new QStandardItem(l.MESA_PREV), new QStandardItem(l.COD_PREV),
                            new QStandardItem(l.DES_PREV), unidades, precio});
    }
    const Preventas::Totales t = Preventas::Totales_Lineas(lineas_);
    const QString formato = QStringLiteral("#,###0.00");
    // A sum that has no value leaves its box empty instead of showing a zero.
    TxtTotal->setText(t.TOTAL ? t.TOTAL->format(formato) : QString());
    TxtTotalBase->setText(t.BASE ? t.BASE->format(formato) : QString());
    TxttotalIva->setText(t.CANT_IVA ? t.CANT_IVA->format(formato) : QString());

    if (lineas_.isEmpty())
        return;
    // `posicion` counts from 1. With three lines, -1 selects the last (row 2), 5 falls back to the
    // first, and 0, which Posicion_Seleccionada() gives for no selection, ends on the first as
    // well.
    if (posicion < 0 || posicion > lineas_.size())
        posicion = posicion < 0 ? int(lineas_.size()) : 1;
    ui::setCurrentRow(DTA_Ticket, qMax(1, posicion) - 1);
}

// Gives the selected row counted from 1, the form Refrescar() takes, so a caller can note it,
// write, and come back to the same row.
int FrmTPVBAR::Posicion_Seleccionada() const
{
    const int fila = ui::currentRow(DTA_Ticket);
    return fila < 0 ? 0 : fila + 1;
}

std::optional<Preventas::Linea> FrmTPVBAR::Linea_Seleccionada() const
{
    const int fila = ui::currentRow(DTA_Ticket);
    // Checks both ends, since the grid may have no current row and the list may be empty.
    if (fila < 0 || fila >= lineas_.size())
        return std::nullopt;
    return lineas_.at(fila);
}

// Gives the table as it would stand with `linea` in it, without writing anything. Callers pass the
// result to Preventas::Calculable() to refuse a change before it is stored.
QList<Preventas::Linea> FrmTPVBAR::Mesa_Con(const std::optional<Preventas::Linea> &linea)
{
    QString error;
    auto lineas = conexion_ && conexion_->isOpen() ? Preventas::Lineas_Mesa(*conexion_, Mesa_Actual, &error)
                                                   : std::nullopt;
    // Reads the table anew, so lines from another station are counted too; when that fails, the
    // lines on screen serve instead.
    QList<Preventas::Linea> mesa = lineas ? *lineas : lineas_;
    if (!linea)
        return mesa;
    auto puesta = std::find_if(mesa.begin(), mesa.end(),
                               [&](const Preventas::Linea &l) { return linea->ID_PREV != 0 && l.ID_PREV == linea->ID_PREV; });
    if (puesta != mesa.end())
        *puesta = *linea;
    else
        mesa.append(*linea);
    return mesa;
}

void FrmTPVBAR::Insertar_Articulo(const QString &COD_ARTiculo, const QString &Producto, double Precio, qint16 Iva)
{
    // Noted before the write, to keep the selection when no new line results.
    const int posicion = Posicion_Seleccionada();
    const QString fueraDeRango = QStringLiteral("Importe fuera de rango");
    const auto leido = db::Money::fromDouble(Precio);
    std::optional<bool> nueva;
    // Both the throw for a missing connection and exceptions from the calls below end in one
    // message, and the grid is left untouched.
    try {
        if (!conexion_ || !conexion_->isOpen())
            throw std::runtime_error(conexion_ ? conexion_->lastError().toStdString() : std::string());
        // The table must still add up with one unit more of the article's
        // line, or with its new line.
        const auto linea = Preventas::Buscar_Linea(*conexion_, Mesa_Actual, COD_ARTiculo);
        std::optional<Preventas::Linea> con;
        // An article already on the table is tested with one unit more at the price its line
        // holds. The price passed in is used for a new line alone.
        if (linea) {
            con = *linea;
            con->UNID_PREV += 1;
        } else if (leido) {
            con = Preventas::Linea{0, Preventas::Texto_Mesa(Mesa_Actual), COD_ARTiculo, Producto, 1, *leido, double(Iva)};
        }
        // Without a line on the table and without a price that fits there is nothing to test, and
        // the article is refused like one that breaks the sums.
        if (!con || !Preventas::Calculable(Mesa_Con(*con))) {
            ui::msgBox(fueraDeRango, ui::Buttons::Ok, ui::Icon::Exclamation);
            return;
        }
        // A price that did not fit gets this far only when the article already had its line, so
        // the zero put in its place stands for a price the test above did not need. The writes go
        // through Ejecutar_Sentencia(), which tells a failure itself.
        nueva = Preventas::Servir_Articulo(
            *conexion_, [this](const Preventas::Sentencia &s) { return Ejecutar_Sentencia(s); }, Mesa_Actual,
            COD_ARTiculo, Producto, leido.value_or(db::Money()), Iva);
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromStdString(e.what()), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    if (!nueva || !*nueva) {
        Refrescar(posicion);
        return;
    }
    // A true result is taken as a new line, which is then looked for at the end of the grid.
    Refrescar(-1);
    // Has to follow the refresh: the keypad changes the selected line, and that is now the one
    // just added.
    if (text::parseNumber(padre_.sesion.INDICARUNIDADESTPVBAR) == 1.0)
        CmdModificarUnidades_Click();
}

void FrmTPVBAR::Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo)
{
    // The same text that CmdMenu_Click() gave the search window; an article chosen under another
    // name is ignored.
    if (Llamado == QLatin1String("TPVBAR"))
        Insertar_Articulo(articulo.Codigo, articulo.Descripcion, articulo.PrecioIVA, articulo.IvaEntero);
}

void FrmTPVBAR::Command1_Click()
{
    const auto linea = Linea_Seleccionada();
    if (!linea)
        return;
    const int posicion = Posicion_Seleccionada();
    // The statements run in order and the first failure stops the rest. Ejecutar_Sentencia() has
    // already told it, so only the refresh remains.
    for (const Preventas::Sentencia &s : Preventas::Quitar_Unidad(linea->ID_PREV))
        if (!Ejecutar_Sentencia(s))
            break;
    Refrescar(posicion);
    // The line disappears when its last unit goes. The refresh would then leave the line that
    // moved up into its place selected, and a further touch would take a unit from it, so the
    // selection goes to the first row.
    const bool sigue = std::any_of(lineas_.cbegin(), lineas_.cend(),
                                   [&](const Preventas::Linea &l) { return l.ID_PREV == linea->ID_PREV; });
    if (!sigue && !lineas_.isEmpty())
        ui::setCurrentRow(DTA_Ticket, 0);
}

void FrmTPVBAR::Command3_Click()
{
    const auto linea = Linea_Seleccionada();
    if (!linea)
        return;
    // Deleted through the lines view's own connection: a row another station
    // removed meanwhile is told.
    const Preventas::Sentencia s = Preventas::Borrar_Linea(linea->ID_PREV);
    // `conexion_` is set here: a selected line exists only after Refrescar() has read the table
    // through it.
    const auto borradas = conexion_->execCount(s.sql, s.params);
    if (!borradas)
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
    else if (*borradas == 0)
        ui::msgBox(QStringLiteral("La linea seleccionada ya no esta en la mesa"), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
    Refrescar(1);
}

void FrmTPVBAR::Command5_Click()
{
    const int fila = ui::currentRow(DTA_Ticket);
    if (fila > 0)
        ui::setCurrentRow(DTA_Ticket, fila - 1);
}

void FrmTPVBAR::Command6_Click()
{
    const int fila = ui::currentRow(DTA_Ticket);
    // Stops at the last row without wrapping, and does nothing when no row is selected.
    if (fila >= 0 && fila + 1 < modelo_->rowCount())
        ui::setCurrentRow(DTA_Ticket, fila + 1);
}

// ---- the keypad ----------------------------------------------------------------

void FrmTPVBAR::CmdModificarUnidades_Click()
{
    if (lineas_.isEmpty())
        return;
    // Tells CmdAceptarMesa_Click() what the number will mean. The line to change is not kept here:
    // it is the one selected when the waiter accepts.
    Modo_Teclado = QStringLiteral("MODIFICAR_UNIDADES");
    Label2->setText(QStringLiteral("INDIQUE UNIDADES"));
    TxtMesa->clear();
    Colocar_Panel(FraMesa);
}

void FrmTPVBAR::CmdModificarPrecio_Click()
{
    if (lineas_.isEmpty())
        return;
    Modo_Teclado = QStringLiteral("MODIFICAR_PRECIO");
    Label2->setText(QStringLiteral("MODIFICAR PRECIO"));
    // Starts empty rather than with the present price, so accepting at once closes the panel and
    // changes nothing.
    TxtMesa->clear();
    Colocar_Panel(FraMesa);
}

void FrmTPVBAR::Abrir_Seleccion_Mesa()
{
    TxtMesa->setText(QStringLiteral("0"));
    Modo_Teclado = QStringLiteral("SELECCION_MESA");
    Label2->setText(QStringLiteral("SELECCION DE MESA"));
    Colocar_Panel(FraMesa);
}

void FrmTPVBAR::CmdTecladoMesa_Click(int Index) { TxtMesa->setText(ui::keypadText(TxtMesa->text(), Index)); }

void FrmTPVBAR::CmdAceptarMesa_Click()
{
    if (Modo_Teclado == QLatin1String("SELECCION_MESA")) {
        // A box cleared with the keypad counts as the 0 it was opened with.
        if (TxtMesa->text().isEmpty())
            TxtMesa->setText(QStringLiteral("0"));
        QString error;
        const auto mesa = Preventas::Leer_Mesa(TxtMesa->text(), &error);
        // The panel stays open with the number typed, and the current table is not changed.
        if (!mesa) {
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Exclamation);
            return;
        }
        // Set before the refresh, which reads the lines of this table.
        Mesa_Actual = *mesa;
        Refrescar(1);
        TxtDisplayMesa->setText(Preventas::Display_Mesa(Mesa_Actual));
        FraMesa->hide();
    } else if (Modo_Teclado == QLatin1String("MODIFICAR_UNIDADES")) {
        // Aceptar_Linea() closes the panel itself, or leaves it open when it refuses the number.
        Aceptar_Linea(true);
    } else if (Modo_Teclado == QLatin1String("MODIFICAR_PRECIO")) {
        Aceptar_Linea(false);
    } else {
        FraMesa->hide();
    }
}

void FrmTPVBAR::Aceptar_Linea(bool unidades)
{
    const QString tecleado = TxtMesa->text();
    if (tecleado.isEmpty()) {
        FraMesa->hide();
        return;
    }
    const auto linea = Linea_Seleccionada();
    // The panel stays open here, so the waiter can select a line and accept again with the same
    // number.
    if (!linea) {
        ui::msgBox(QStringLiteral("No hay ninguna linea seleccionada en la mesa"), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        return;
    }
    // Text that is not a number changes nothing, and says nothing; a number
    // whose amount the table's sums cannot hold is refused with the box's
    // message.
    Preventas::Linea cambiada = *linea;
    // Stays empty when the text is not a number. The statement is then skipped, and the panel
    // closes as after a change.
    std::optional<Preventas::Sentencia> cambio;
    if (unidades) {
        if (const auto n = text::parseNumber(tecleado)) {
            cambiada.UNID_PREV = *n;
            cambio = Preventas::Cambiar_Unidades(linea->ID_PREV, *n);
        }
    } else if (text::parseNumber(tecleado)) {
        // Text can be a number and still not be an amount that fits, so both readings are needed:
        // the first separates no number from a number, the second finds out whether it can be a
        // price.
        const auto precio = db::Money::parse(tecleado);
        if (precio) {
            cambiada.PVP_PREV = *precio;
            cambio = Preventas::Cambiar_Precio(linea->ID_PREV, *precio);
        }
        // The statement is ready but not yet run: the table's sums are tried first with the new
        // price in the selected line.
        if (!precio || !Preventas::Calculable(Mesa_Con(cambiada))) {
            ui::msgBox(QStringLiteral("El campo Precio/Unid. no es correcto."), ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
    }
    // This is the test for units, with its own message; a price has passed the one above before it
    // gets here.
    if (cambio && !Preventas::Calculable(Mesa_Con(cambiada))) {
        ui::msgBox(QStringLiteral("El campo Unid. no es correcto."), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    if (cambio)
        Ejecutar_Sentencia(*cambio);
    // Runs also after a failed write, so the grid shows what the table really holds. The selection
    // returns to the first line.
    Refrescar(1);
    FraMesa->hide();
}

void FrmTPVBAR::CmdCancelarMesa_Click() { FraMesa->hide(); }

void FrmTPVBAR::CmdTecladoCaja_Click(int Index)
{
    // Key 10 clears both amounts. Calcular_Cambio() then finds the tendered box empty and returns,
    // so the change stays blank instead of showing a negative amount.
    if (Index == 10) {
        TxtEntregadoCaja->clear();
        TxtDevolverCaja->clear();
    } else {
        TxtEntregadoCaja->setText(ui::keypadText(TxtEntregadoCaja->text(), Index));
    }
    Calcular_Cambio();
}

void FrmTPVBAR::Calcular_Cambio()
{
    if (TxtEntregadoCaja->text().isEmpty())
        return;
    const auto entregado = db::Money::parse(TxtEntregadoCaja->text());
    const auto total = db::Money::parse(TxtTotalCaja->text());
    if (!entregado || !total) {
        ui::msgBox(!entregado ? QStringLiteral("El importe entregado no es correcto: %1").arg(TxtEntregadoCaja->text())
                              : QStringLiteral("El importe a pagar no es correcto: %1").arg(TxtTotalCaja->text()),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // 20.00 tendered for 12.50 gives 7.50, and 10.00 gives minus 2.50: a tendered amount below the
    // total is shown as such, not refused. The difference has no value when it does not fit, which
    // is told below.
    const auto cambio = *entregado - *total;
    if (!cambio) {
        ui::msgBox(QStringLiteral("El importe entregado no es correcto: %1").arg(TxtEntregadoCaja->text()),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    TxtDevolverCaja->setText(cambio->format(QStringLiteral("###,##0.00")));
}

// ---- the manual article ------------------------------------------------------------

void FrmTPVBAR::Abrir_Articulo_Manual()
{
    Label5->setText(QStringLiteral("INSERTAR ARTICULO MANUALMENTE"));
    TxtArtManual1->clear();
    TxtArtManual2->clear();
    TxtArtManual5->clear();
    // One unit and the session's default VAT rate are preset, so code, text and price are what
    // remains to fill in.
    TxtArtManual3->setText(QStringLiteral("1"));
    TxtArtManual4->setText(QString::number(padre_.sesion.IVA_DEFAULT));
    // AceptarArticuloManual_Click() writes the line only while this text is set.
    Modo_Articulo_Manual = QStringLiteral("ArticuloManual");
    Colocar_Panel(FraArticuloManual);
    TxtArtManual1->setFocus();
}

void FrmTPVBAR::AceptarArticuloManual_Click()
{
    // The five texts go in unread together with the table's present lines. No database write
    // happens in this call; it gives back the statement to run.
    const auto sentencia = Preventas::Articulo_Manual(
        Mesa_Actual,
        {TxtArtManual1->text(), TxtArtManual2->text(), TxtArtManual3->text(), TxtArtManual4->text(),
         TxtArtManual5->text()},
        Mesa_Con(std::nullopt));
    // Without a statement the panel stays open and keeps what was typed.
    if (!sentencia)
        return;
    if (Modo_Articulo_Manual == QLatin1String("ArticuloManual"))
        Ejecutar_Sentencia(*sentencia);
    Refrescar(1);
    FraArticuloManual->hide();
}

void FrmTPVBAR::CancelarArticuloManual_Click() { FraArticuloManual->hide(); }

// ---- settling the table ------------------------------------------------------------

void FrmTPVBAR::CmdCajaEfectivo_Click()
{
    LblFormaPago->setText(QStringLiteral("EFECTIVO"));
    // The value stored with the ticket is "Contado", though the label reads "EFECTIVO". Changing
    // the label's wording does not touch the data, but changing this text does.
    Forma_Pago_Cuenta = QStringLiteral("Contado");
}

void FrmTPVBAR::CmdCajaTarjeta_Click()
{
    LblFormaPago->setText(QStringLiteral("TARJETA"));
    Forma_Pago_Cuenta = QStringLiteral("Tarjeta");
}

// This text is the choice itself: Cerrar_Cuenta() compares the label with it, so the wording must
// stay the same in both places.
void FrmTPVBAR::CmdCajaImprimirTicket_Click() { LblImprimoTicket->setText(QStringLiteral("CON TICKET")); }

void FrmTPVBAR::CmdCajaNoImprimirTicket_Click() { LblImprimoTicket->setText(QStringLiteral("SIN TICKET")); }

void FrmTPVBAR::CmdCancelarFin_Click()
{
    TxtEntregadoCaja->clear();
    FraFinalTicket->hide();
    // The lines shown belong to this payment panel, so they are dropped along with it.
    // Colocar_Panel() comes through here as well when the table keypad replaces the panel.
    lineasCobro_.reset();
}

void FrmTPVBAR::Command2_Click()
{
    // True closes the panel, also for a table that turned out to be empty. On false it stays open
    // for another attempt.
    if (Cerrar_Cuenta()) {
        FraFinalTicket->hide();
        lineasCobro_.reset();
    }
}

void FrmTPVBAR::Mostrar_Importe_Cobro(const Preventas::Totales &totales)
{
    // Read before the box is overwritten: it is needed below to tell an amount that merely
    // followed the total from one that was typed.
    const QString antes = TxtTotalCaja->text();
    const QString total = totales.TOTAL.value_or(db::Money()).format(QStringLiteral("#,###0.00"));
    TxtTotalCaja->setText(total);
    // With nothing tendered Calcular_Cambio() would return without touching the change, so the
    // missing amount is written here, as when the panel was opened.
    if (TxtEntregadoCaja->text().isEmpty()) {
        TxtDevolverCaja->setText((-totales.TOTAL.value_or(db::Money())).format(QStringLiteral("#,###0.00")));
        return;
    }
    // A tendered amount still at the amount due follows it; one typed stays.
    if (TxtEntregadoCaja->text() == antes)
        TxtEntregadoCaja->setText(total);
    // If the total goes from 10.00 to 12.00, a tendered 10.00 has become 12.00 and the change is
    // zero; a typed 20.00 is kept and the change is now 8.00.
    Calcular_Cambio();
}

// Settles the current table and reports whether the payment panel is finished with, not whether a
// sale was made.
bool FrmTPVBAR::Cerrar_Cuenta()
{
    const Sesion &sesion = padre_.sesion;
    QString error;
    std::optional<Cuenta::Ticket> ticket;
    if (!conexion_ || !conexion_->isOpen())
        error = conexion_ ? conexion_->lastError() : QString();
    else
        ticket = Cuenta::Cerrar_Cuenta(*conexion_, sesion, Mesa_Actual, Forma_Pago_Cuenta, Reloj(), &error,
                                       lineasCobro_);
    // `ticket` is also empty when there was no connection; `error` then holds the connection's
    // text, if there is one.
    if (!ticket) {
        // Nothing was stored: the table keeps its lines and the panel stays.
        ui::msgBox(QStringLiteral("No se ha podido cerrar la cuenta.\n") + error, ui::Buttons::Ok, ui::Icon::Critical);
        Refrescar(Posicion_Seleccionada());
        return false;
    }
    // Another station may have settled the table meanwhile. There is nothing left to pay, so true
    // lets the panel close.
    if (ticket->estado == Cuenta::Estado::Sin_Lineas) {
        Refrescar(1);
        ui::msgBox(QStringLiteral("La mesa no tiene ninguna linea que cobrar."), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        return true;
    }
    if (ticket->estado == Cuenta::Estado::Cambiada) {
        // Another table, or lines changed meanwhile: the panel shows what the
        // table now owes and the waiter accepts that again.
        Refrescar(1);
        // The new lines replace the ones kept, so the next accept is compared with what the waiter
        // sees now. With the old ones it would be turned down again each time.
        lineasCobro_ = lineas_;
        Mostrar_Importe_Cobro(Preventas::Totales_Lineas(lineas_));
        ui::msgBox(QStringLiteral("La mesa ha cambiado desde que se mostro el importe: no se ha cobrado nada.\n"
                                  "Compruebe el nuevo importe y vuelva a aceptar."),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    LblUltimaCuenta->setText(QStringLiteral("Ultima Operacion: ") +
                             ticket->totales.TOTAL.value_or(db::Money()).format(QStringLiteral("#,###0.00")));
    // The sale is stored: what follows can no longer undo it.
    ticket->vendedor = Vendedor_Actual;
    // The amounts are passed as the boxes show them, not calculated again, so the printout can
    // agree with the panel.
    ticket->entregado = TxtEntregadoCaja->text();
    ticket->devolver = TxtDevolverCaja->text();
    if (LblImprimoTicket->text() == QLatin1String("CON TICKET")) {
        if (TicketSimplificado::Es_Uno(sesion.Imprimir_Ticket_Mini))
            TicketBar::Imprimir_Ticket_Bar_Mini(sesion, *ticket);
        else
            TicketBar::Imprimir_Ticket_Bar(sesion, *ticket);
    } else {
        bool abrir = false;
        Impresiones::Abrir_Cajon(sesion, abrir);
    }
    // Reads the table again, which the settlement has emptied; lines served to it since by another
    // station would appear here.
    Refrescar(1);
    return true;
}
