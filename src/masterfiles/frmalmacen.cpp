/*
 * The article window: a list of T_ALMACEN, thirteen boxes showing its current row, and buttons to
 * add, change, delete, search and exchange articles. The constructor only builds and wires the
 * widgets; Form_Load must follow to open the connection and fill the list. The window is either
 * browsing, when mostrarFila copies the current row into the boxes, or editing, when the boxes
 * belong to the user, and patron_ holds which. Agregar and Modificar start an edit, and Grabar,
 * Cancelar or closing end it. nuevo_, codigoPropuesto_ and codigoModificado_ carry from the start
 * of an edit to Grabar how the row must be written.
 */
#include "masterfiles/frmalmacen.h"

#include "masterfiles/intercambio.h"

#include "masterfiles/articulos.h"
#include "masterfiles/codigos.h"
#include "platform/db/money.h"
#include "platform/os/programfolder.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The values are positions in Botones and CmdAlm and the numbers CmdAlm_Click receives, so the
// three must keep the same order.
enum Boton { BotonAgregar = 0, BotonModificar, BotonGrabar, BotonBuscar, BotonBorrar, BotonCancelar, BotonCerrar };

// The boxes by what they hold.
enum Caja {
    // The numbers index TxtAlm, Cajas and ColumnaDeCaja, and appear in the object names (TxtAlm_7
    // is the sale price). They also follow the order of values Articulos::Grabar expects, which
    // Volcar_Campos_Articulo relies on.
    CajaCodigo = 0,
    CajaArticulo = 1,
    CajaFamilia = 2,
    CajaProveedor = 3,
    CajaCompra = 4,
    CajaMargen = 5,
    CajaMargen2 = 6,
    CajaVenta = 7,
    CajaVenta2 = 8,
    CajaStock = 9,
    CajaStockMinimo = 10,
    CajaImagen = 11,
    CajaIva = 12,
    NumCajas = 13
};

// The list: the grid's twelve columns in their order, then the picture file.
const QString Columnas = QStringLiteral("COD_ART, DES_ART, FAM_ART, PRO_ART, PVD_ART, MAR1_ART, MAR2_ART, IVA_ART, "
                                        "PVP2_ART, STK_ART, STKM_ART, PVP1_ART, IMG_ART");

// The articles by description and family (the code tells equal ones apart),
// on the description index, with `where` (and its parameters) when given.
ui::ListQuery porDescripcion(const QString &where = {}, const QVariantList &params = {})
{
    // Both lists read the same Columnas, so a column number means the same field after a search as
    // in the full list.
    return {Columnas, QStringLiteral("T_ALMACEN"), where, params,
            {{QStringLiteral("DES_ART"), true, QStringLiteral("''")},
             {QStringLiteral("FAM_ART"), true, QStringLiteral("''")},
             {QStringLiteral("COD_ART"), true, {}}}};
}
// Every article by code, on the file's key.
ui::ListQuery porCodigo() { return {Columnas, QStringLiteral("T_ALMACEN"), {}, {}, {{QStringLiteral("COD_ART"), true, {}}}}; }

// Positions within Columnas, to be changed together with it. Box and column numbers differ for
// some fields: the sale price is box 7 but column 11, and VAT is box 12 but column 7.
enum Columna { ColIva = 7, ColStockMinimo = 10, ColVenta = 11, ColImagen = 12 };
// The list column each box shows.
const int ColumnaDeCaja[NumCajas] = {0, 1, 2, 3, 4, 5, 6, ColVenta, 8, 9, ColStockMinimo, ColImagen, ColIva};

const QString FormatoImporte = QStringLiteral("###,##0.00");
const QString TituloError = QStringLiteral("Se ha producido un error:");
const QString TituloEntrada = QStringLiteral("Error en entrada de datos");
const QString CodigoRepetido = QStringLiteral(
    "El codigo del articulo introducido esta ya usado. Los codigos de articulos no pueden repetirse. Cambie el "
    "codigo y vuelva a grabar los datos");

// A box without a caption is hidden but still takes part: supplier, margin 2 and PVP 2 are loaded
// from the row and go back with the save, so that changing an article does not empty them.
struct Definicion {
    const char *etiqueta;  // null: held but not shown
    int maximo;            // 0: no limit
    const char *nombre;    // how messages name the box
};

const Definicion Cajas[NumCajas] = {
    {"Codigo", 30, "Codigo"},       {"Articulo", 100, "Articulo"}, {"Familia", 25, "Familia"},
    {nullptr, 35, "Proveedor"},     {"Pr. Compra", 0, "Pr. Compra"}, {"Margen", 0, "Margen"},
    {nullptr, 0, "Margen 2"},       {"Pr. Venta", 0, "Pr. Venta"}, {nullptr, 0, "PVP 2"},
    {"Stock", 0, "Stock"},          {"Stock Minimo", 0, "Stock Minimo"}, {"Imagen", 0, "Imagen"},
    {"IVA", 0, "IVA"},
};

struct BotonImagen {
    const char *icono;
    const char *ayuda;
};

// In the order of Boton, since the constructor takes picture and help text by button number.
const BotonImagen Botones[7] = {
    {"agregar", "Agregar nuevo producto"},
    {"modificar", "Modificar un producto existente"},
    {"grabar", "Grabar un producto que estemos introduciendo"},
    {"buscar", "Buscar un producto o varios segun el nombre de este"},
    {"borrar", "Borrar Producto"},
    {"cancelar", "Cancelar al introducir un nuevo producto"},
    {"cerrar", "Cerrar esta ventana"},
};

// A stored number through one of the window's patterns; empty for no value.
QString textoNumero(const QVariant &valor, const QString &patron)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    // Decimal text is formatted as text first, without passing through a double. When that yields
    // nothing the value goes on to the general path below.
    if (valor.typeId() == QMetaType::QString) {
        // Exact decimals as some engines hand them over ("14.5200").
        const QString exacto = text::formatDecimal(valor.toString(), patron);
        if (!exacto.isEmpty())
            return exacto;
    }
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    // A value that cannot be read as a number is shown as stored rather than as 0.
    return ok ? text::formatNumber(numero, patron) : valor.toString();
}

// Amount columns of the grid: "###,##0.00 ", right-aligned. The rows hold
// the text shown, so assistive technology reads it as the screen shows it.
ui::FormattedColumns *formatoImportes(const QList<int> &columnas, QObject *parent)
{
    // The first function gives the text of a cell and the second says which columns are aligned as
    // amounts. Both hold a copy of the column list, because they are called long after this
    // function has returned.
    return new ui::FormattedColumns(
        [columnas](int c, const QVariant &valor) -> std::optional<QString> {
            // No text of its own: the column is shown as it comes, as with the stock.
            if (!columnas.contains(c))
                return std::nullopt;
            return textoNumero(valor, QStringLiteral("###,##0.00 "));
        },
        [columnas](int c) { return columnas.contains(c); }, parent);
}

// A null that still carries its type, so an empty number box is stored as no value and not as 0.
QVariant nulo(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }

// Text for a text column: an empty box writes an empty text, not a null.
QVariant textoDe(const QLineEdit *caja) { return caja->text().isNull() ? QStringLiteral("") : caja->text(); }

}  // namespace

// Builds the window without touching the data base. Box texts are wired in two ways: textChanged
// for the code and the picture, and the event filter for the keys, which the margin and price
// rules depend on.
FrmAlmacen::FrmAlmacen(FrmPadre &padre)
    : padre_(padre), patron_(new ui::EditPattern(this))
{
    setObjectName(QStringLiteral("FrmAlmacen"));
    setWindowTitle(QStringLiteral("Almacen de Productos"));
    resize(1040, 680);

    // The button column, on its band along the left edge.
    QFrame *banda1 = ui::band(QStringLiteral("Frame2"), this);
    columnaBotones_ = new QVBoxLayout(banda1);
    for (int i = 0; i < 7; ++i) {
        // The two exchange buttons stay out of CmdAlm; otherwise Close would no longer be number
        // 6, and patron_ would manage them along with the rest.
        if (i == 6) {
            // The spreadsheet exchange stands just before Close.
            Command2 = ui::pictureButton(QStringLiteral("Command2"), QStringLiteral("articulos"),
                                         QStringLiteral("Exportar los articulos a EXPORTADO.xlsx"), banda1);
            Command1 = ui::pictureButton(QStringLiteral("Command1"), QStringLiteral("abrir"),
                                         QStringLiteral("Importar los articulos de IMPORTAR.xlsx"), banda1);
            connect(Command2, &QToolButton::clicked, this, &FrmAlmacen::Command2_Click);
            connect(Command1, &QToolButton::clicked, this, &FrmAlmacen::Command1_Click);
            columnaBotones_->addWidget(Command2);
            columnaBotones_->addWidget(Command1);
        }
        auto *b = ui::pictureButton(QStringLiteral("CmdAlm_%1").arg(i), QString::fromLatin1(Botones[i].icono),
                                    QString::fromLatin1(Botones[i].ayuda), banda1);
        connect(b, &QToolButton::clicked, this, [this, i] { CmdAlm_Click(i); });
        columnaBotones_->addWidget(b);
        CmdAlm << b;
    }
    columnaBotones_->addStretch();

    // The boxes of the current article, each with its caption above it.
    QFrame *marco = ui::band(QStringLiteral("Frame1"), this);
    QList<QLabel *> etiquetas;
    const QFontMetrics medidas(font());
    for (int i = 0; i < NumCajas; ++i) {
        auto *caja = new QLineEdit(marco);
        caja->setObjectName(QStringLiteral("TxtAlm_%1").arg(i));
        // With 0 the box keeps the standard limit of QLineEdit.
        if (Cajas[i].maximo > 0)
            caja->setMaxLength(Cajas[i].maximo);
        // A hidden box leaves a null in etiquetas, so that captions and boxes keep the same index.
        QLabel *etiqueta = nullptr;
        if (Cajas[i].etiqueta) {
            etiqueta = new QLabel(QString::fromLatin1(Cajas[i].etiqueta), marco);
            etiqueta->setObjectName(QStringLiteral("Label_%1").arg(i));
            ui::setCaption(etiqueta, caja);
        } else {
            caja->hide();
        }
        // Enter and the release of any key in a box reach eventFilter through this.
        caja->installEventFilter(this);
        etiquetas << etiqueta;
        TxtAlm << caja;
    }
    for (int i : {CajaCompra, CajaMargen, CajaVenta, CajaIva})
        TxtAlm[i]->setAlignment(Qt::AlignRight);
    for (int i : {CajaCompra, CajaMargen, CajaVenta})
        ui::installDecimalComma(TxtAlm[i]);
    // Width for a number of average letters plus 12 pixels: with letters 7 pixels wide, 16 of them
    // give 124.
    const auto ancho = [&](int letras) { return medidas.averageCharWidth() * letras + 12; };
    TxtAlm[CajaCodigo]->setFixedWidth(ancho(16));
    TxtAlm[CajaFamilia]->setFixedWidth(ancho(22));
    for (int i : {CajaCompra, CajaMargen, CajaVenta})
        TxtAlm[i]->setFixedWidth(ancho(12));
    for (int i : {CajaStock, CajaStockMinimo})
        TxtAlm[i]->setFixedWidth(ancho(10));
    TxtAlm[CajaIva]->setFixedWidth(ancho(5));

    CmdBuscarFamilia = ui::pictureButton(QStringLiteral("CmdBuscarFamilia"), QStringLiteral("buscar"), QString(), marco);
    CmdBuscarFamilia->setAccessibleName(QStringLiteral("Elegir la familia"));
    CmdBuscarImagen = ui::pictureButton(QStringLiteral("CmdBuscarImagen"), QStringLiteral("abrir"), QString(), marco);
    CmdBuscarImagen->setAccessibleName(QStringLiteral("Elegir el fichero de imagen"));
    for (QToolButton *b : {CmdBuscarFamilia, CmdBuscarImagen}) {
        b->setMinimumSize(0, 0);
        b->setIconSize(QSize(16, 16));
        // A square as high as a text box, so the button lines up with the box beside it.
        b->setFixedSize(TxtAlm[0]->sizeHint().height(), TxtAlm[0]->sizeHint().height());
    }
    connect(CmdBuscarFamilia, &QToolButton::clicked, this, [this] { CmdBuscarFamilia_Click(); });
    connect(CmdBuscarImagen, &QToolButton::clicked, this, [this] { CmdBuscarImagen_Click(); });
    auto *porcentaje = new QLabel(QStringLiteral("%"), marco);
    porcentaje->setObjectName(QStringLiteral("Label_Porcentaje"));

    ImgArt = new QLabel(marco);
    ImgArt->setObjectName(QStringLiteral("ImgArt"));
    ImgArt->setAccessibleName(QStringLiteral("Imagen del articulo"));
    ImgArt->setFrameShape(QFrame::StyledPanel);
    // The picture is stretched to the label, whose size is fixed further down, so a large file
    // cannot push the layout apart.
    ImgArt->setScaledContents(true);
    ImgArt->setAutoFillBackground(true);
    QPalette fondo = ImgArt->palette();
    fondo.setColor(QPalette::Window, Qt::white);
    ImgArt->setPalette(fondo);

    // Three rows: code, description, family; picture file, VAT, sale price 1;
    // stock, minimum stock, margin 1, purchase price. The picture at the right.
    auto grupo = [&](int i, QWidget *despues = nullptr) {
        // Caption above, box below and, when given, a small widget at the right of the box. Only
        // for boxes with a caption, since the others have a null in etiquetas.
        auto *g = new QGridLayout;
        g->setSpacing(2);
        g->addWidget(etiquetas[i], 0, 0);
        g->addWidget(TxtAlm[i], 1, 0);
        if (despues)
            g->addWidget(despues, 1, 1);
        return g;
    };
    auto *fila1 = new QHBoxLayout;
    fila1->addLayout(grupo(CajaCodigo));
    fila1->addLayout(grupo(CajaArticulo), 1);
    fila1->addLayout(grupo(CajaFamilia, CmdBuscarFamilia));
    auto *fila2 = new QHBoxLayout;
    fila2->addLayout(grupo(CajaImagen, CmdBuscarImagen), 1);
    fila2->addLayout(grupo(CajaIva));
    fila2->addLayout(grupo(CajaVenta));
    auto *fila3 = new QHBoxLayout;
    fila3->addLayout(grupo(CajaStock));
    fila3->addLayout(grupo(CajaStockMinimo));
    fila3->addLayout(grupo(CajaMargen, porcentaje));
    fila3->addLayout(grupo(CajaCompra));
    fila3->addStretch(1);
    auto *filas = new QVBoxLayout;
    filas->addLayout(fila1);
    filas->addLayout(fila2);
    filas->addLayout(fila3);
    auto *cajas = new QHBoxLayout(marco);
    cajas->addLayout(filas, 1);
    cajas->addWidget(ImgArt);
    // The side matches three rows of caption and box with 8 pixels of spacing each: a box of 24
    // and text of 16 give 3 x 48 = 144.
    const int lado = 3 * (TxtAlm[0]->sizeHint().height() + medidas.height() + 8);
    ImgArt->setFixedSize(lado, lado);

    // The list, with its caption.
    auto *tituloLista = new QLabel(QStringLiteral("LISTADO DE ARTICULOS"), this);
    tituloLista->setObjectName(QStringLiteral("DTA_Almacen_Caption"));
    QFont negrita = tituloLista->font();
    negrita.setBold(true);
    tituloLista->setFont(negrita);
    DTA_Almacen = new QTableView(this);
    DTA_Almacen->setObjectName(QStringLiteral("DTA_Almacen"));
    // Twelve headings for the first twelve columns of Columnas; the thirteenth, the picture file,
    // is read for its box. The formatted columns are the amounts, the margins and the VAT rate.
    enlazarGrid(DTA_Almacen,
                {QStringLiteral("Codigo"), QStringLiteral("Articulo"), QStringLiteral("Familia"),
                 QStringLiteral("Proveedor"), QStringLiteral("PVD"), QStringLiteral("Margen"), QStringLiteral("Margen 2"),
                 QStringLiteral("IVA"), QStringLiteral("PVP 2"), QStringLiteral("Stock"), QStringLiteral("Stock Minino"),
                 QStringLiteral("PVP")},
                formatoImportes({4, 5, 6, int(ColIva), 8, int(ColVenta)}, this));
    // The minimum stock has a column of no width: it stays hidden whatever the list reads.
    connect(lista(), &QAbstractItemModel::modelReset, DTA_Almacen,
            [this] { DTA_Almacen->setColumnHidden(ColStockMinimo, true); });
    ui::setCaption(tituloLista, DTA_Almacen);

    auto *derecha = new QVBoxLayout;
    derecha->addWidget(ui::heading(QStringLiteral("ARTICULOS"), this));
    derecha->addWidget(marco);
    derecha->addWidget(tituloLista);
    derecha->addWidget(DTA_Almacen, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(banda1);
    layout->addLayout(derecha, 1);

    // Tab order: the boxes as the user fills them, the buttons, the list.
    const QList<QWidget *> orden{TxtAlm[CajaCodigo], TxtAlm[CajaArticulo], TxtAlm[CajaFamilia], CmdBuscarFamilia,
                                 TxtAlm[CajaImagen], CmdBuscarImagen,      TxtAlm[CajaIva],     TxtAlm[CajaVenta],
                                 TxtAlm[CajaCompra], TxtAlm[CajaMargen],   TxtAlm[CajaStock],   TxtAlm[CajaStockMinimo],
                                 CmdAlm[BotonGrabar], CmdAlm[BotonAgregar], CmdAlm[BotonModificar], CmdAlm[BotonBuscar],
                                 CmdAlm[BotonBorrar], CmdAlm[BotonCancelar], CmdAlm[BotonCerrar], DTA_Almacen};
    // Tab order is set pair by pair, so the loop ends at the last widget but one.
    for (int i = 0; i + 1 < orden.size(); ++i)
        setTabOrder(orden[i], orden[i + 1]);

    // Copied one by one because a list of QToolButton pointers does not convert to a list of
    // QAbstractButton pointers.
    QList<QAbstractButton *> botones;
    for (QToolButton *b : std::as_const(CmdAlm))
        botones << b;
    QList<QWidget *> bloqueadas;
    for (QLineEdit *caja : std::as_const(TxtAlm))
        bloqueadas << caja;
    // The two search buttons are locked with the boxes, as they put text into them.
    bloqueadas << CmdBuscarFamilia << CmdBuscarImagen;
    patron_->setButtons(botones, BotonGrabar, BotonCancelar);
    patron_->setLockedWidgets(bloqueadas);
    patron_->setList(DTA_Almacen);

    // textChanged also fires when the program sets a text, which is how showing another row brings
    // its margin and picture up to date. The margin and price boxes are not wired like this: each
    // rule writes the other's box, and they would set each other off.
    connect(TxtAlm[CajaCodigo], &QLineEdit::textChanged, this, [this] { TxtAlm_Change(CajaCodigo); });
    connect(TxtAlm[CajaImagen], &QLineEdit::textChanged, this, [this] { TxtAlm_Change(CajaImagen); });
}

void FrmAlmacen::Form_Load()
{
    // The session's folder wins over the program's own. It is kept because relative picture names
    // are looked up from the current folder, which has to be set back after a file dialog.
    carpeta_ = padre_.sesion.Ruta_Programa.isEmpty() ? os::programFolder() : padre_.sesion.Ruta_Programa;
    QDir::setCurrent(carpeta_);
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    nuevo_ = false;
    // Browsing has to be set before anything is listed, since mostrarFila does nothing during an
    // edit.
    patron_->setBrowsing();
    // The window stays open on a failed connection; Agregar and Grabar test isOpen again before
    // they use it.
    if (!conexion_->isOpen()) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical, TituloError);
        mostrarFila();
        return;
    }
    // Every article, in the order of the file's key.
    Listar_Articulos();
}

void FrmAlmacen::CmdAlm_Click(int Index)
{
    switch (Index) {
    case BotonAgregar: Agregar(); break;
    case BotonModificar: Modificar(); break;
    case BotonGrabar: Grabar(); break;
    case BotonBuscar: Buscar_Articulos(); break;
    case BotonBorrar: Borrar(); break;
    case BotonCancelar: Cancelar(); break;
    case BotonCerrar: close(); break;
    default: break;
    }
}

void FrmAlmacen::Listar_Articulos()
{
    QString error;
    if (!listar(porCodigo(), &error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
}

void FrmAlmacen::Buscar_Articulos()
{
    // A new list would change the current row under a pending edit, so the search waits until the
    // edit ends.
    if (patron_->isEditing())
        return;
    const QString buscado =
        ui::inputBox(QStringLiteral("Introduce el articulo a buscar"), QStringLiteral("Busqueda de articulo"));
    QString error;
    if (!listar(porDescripcion(QStringLiteral("DES_ART LIKE ?"), {ui::likeContaining(buscado)}), &error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, TituloError);
}

void FrmAlmacen::mostrarFila()
{
    // During an edit the boxes hold what the user has typed, and a move in the list must not
    // overwrite it.
    if (patron_->isEditing())
        return;
    const int fila = filaActual();
    // The code last: its change recomputes the margin from the other boxes.
    for (int i = NumCajas - 1; i >= 0; --i) {
        // Box and list positions differ, so the table translates: box 7, the sale price, reads
        // column 11.
        const QVariant v = valor(fila, ColumnaDeCaja[i]);
        QString mostrado;
        switch (i) {
        case CajaCompra:
        case CajaMargen:
        case CajaMargen2:
        case CajaVenta:
        case CajaVenta2: mostrado = textoNumero(v, FormatoImporte); break;
        case CajaIva: mostrado = textoNumero(v, QStringLiteral("0")); break;
        default: mostrado = v.isNull() ? QString() : v.toString(); break;
        }
        // Compared before the text is set, because textChanged stays silent when the text is the
        // same. In that case the margin rule is run by hand, so reloading the same article still
        // refreshes its margin.
        const bool cambia = TxtAlm[i]->text() != mostrado;
        ui::setStoredText(TxtAlm[i], mostrado, Cajas[i].maximo);
        if (i == CajaCodigo && !cambia)
            TxtAlm_Change(CajaCodigo);
    }
}

void FrmAlmacen::TxtAlm_Change(int Index)
{
    // A change of code means another article is in the boxes, so an old margin is cleared when
    // price, cost or VAT is missing.
    if (Index == CajaCodigo)
        reglaMargen(true);
    else if (Index == CajaImagen)
        mostrarImagen(TxtAlm[CajaImagen]->text());
}

void FrmAlmacen::TxtAlm_KeyUp(int Index)
{
    // The boxes change only while the user can type in them.
    if (!patron_->isEditing())
        return;
    // The box typed in decides which one is computed: a margin gives the sale price, a sale price
    // gives the margin. Typing a cost or a VAT rate computes nothing by itself; the rule runs on a
    // key released in the margin or price box.
    if (Index == CajaMargen)
        reglaPrecio();
    else if (Index == CajaVenta)
        reglaMargen(false);
}

// Enter moves on to the next box in the order of filling, not in tab order: from the margin it
// goes to the stock, and from the minimum stock to the Save button. A disabled target is not given
// the focus.
void FrmAlmacen::TxtAlm_KeyDown(int Index)
{
    QWidget *siguiente = nullptr;
    switch (Index) {
    case CajaCodigo: siguiente = TxtAlm[CajaArticulo]; break;
    case CajaArticulo: siguiente = TxtAlm[CajaFamilia]; break;
    case CajaCompra: siguiente = TxtAlm[CajaMargen]; break;
    case CajaMargen: siguiente = TxtAlm[CajaStock]; break;
    case CajaStock: siguiente = TxtAlm[CajaStockMinimo]; break;
    case CajaStockMinimo: siguiente = CmdAlm[BotonGrabar]; break;
    default: break;  // the family, picture, VAT and sale price boxes keep the focus
    }
    if (siguiente && siguiente->isEnabled())
        siguiente->setFocus(Qt::OtherFocusReason);
}

bool FrmAlmacen::eventFilter(QObject *watched, QEvent *event)
{
    // Anything that is not one of the boxes gives a null or unknown pointer, hence -1, and goes to
    // the base class.
    const int caja = int(TxtAlm.indexOf(qobject_cast<QLineEdit *>(watched)));
    if (caja < 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            TxtAlm_KeyDown(caja);
            // Enter is used up here, so the box itself does not see it.
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        // The key goes up in the box that has the focus by then: Enter in the
        // purchase price is released in the margin box.
        const int conFoco = int(TxtAlm.indexOf(qobject_cast<QLineEdit *>(focusWidget())));
        // So Enter after a new cost counts as a key in the margin box, and the sale price is
        // recomputed from the margin at that moment. When the focus is in none of the boxes, the
        // watched box is used.
        TxtAlm_KeyUp(conFoco >= 0 ? conFoco : caja);
    }
    // Other keys, and the releases, go on to the box as usual.
    return false;
}

// Margin from sale price, cost and VAT. `vaciar` says what happens when one of them is empty: true
// when an article is being shown, which clears the margin; false while a price is typed, which
// leaves the margin alone. With 121 and 80 at 21 % the box gets 25,00.
void FrmAlmacen::reglaMargen(bool vaciar)
{
    const QString venta = TxtAlm[CajaVenta]->text();
    const QString compra = TxtAlm[CajaCompra]->text();
    const QString ivaTexto = TxtAlm[CajaIva]->text();
    if (venta.isEmpty() || compra.isEmpty() || ivaTexto.isEmpty()) {
        if (vaciar)
            TxtAlm[CajaMargen]->clear();
        return;
    }
    const auto iva = text::parseNumber(ivaTexto);
    if (!iva)
        return;
    // A price that is not a number counts as 0.
    const db::Money pvp = db::Money::parse(venta).value_or(db::Money());
    const db::Money coste = db::Money::parse(compra).value_or(db::Money());
    // A cost of 0 gives no margin, and the box then keeps the one it has, such as the stored
    // margin mostrarFila has just put there.
    const auto margen = Articulos::Margen(pvp, coste, *iva);
    if (margen)
        TxtAlm[CajaMargen]->setText(Articulos::Texto_Importe(*margen));
}

// Sale price from cost, margin and VAT: 80 with a margin of 25 at 21 % gives 121,00. With one of
// the three empty, or a VAT rate that cannot be read, the price stays as it is.
void FrmAlmacen::reglaPrecio()
{
    const QString margenTexto = TxtAlm[CajaMargen]->text();
    const QString compra = TxtAlm[CajaCompra]->text();
    const QString ivaTexto = TxtAlm[CajaIva]->text();
    if (margenTexto.isEmpty() || compra.isEmpty() || ivaTexto.isEmpty())
        return;
    const auto iva = text::parseNumber(ivaTexto);
    if (!iva)
        return;
    const db::Money coste = db::Money::parse(compra).value_or(db::Money());
    // A margin that cannot be read counts as 0, so the price becomes cost plus VAT: 80 at 21 %
    // gives 96,80.
    const double margen = text::parseNumber(margenTexto).value_or(0.0);
    // Setting the price from here does not start reglaMargen, which answers to keys, so the margin
    // just typed is not rewritten.
    TxtAlm[CajaVenta]->setText(Articulos::Texto_Importe(Articulos::Precio(coste, margen, *iva)));
}

void FrmAlmacen::mostrarImagen(const QString &fichero)
{
    // An article without a picture file must not go on showing that of the previous one.
    if (fichero.isEmpty()) {
        ImgArt->clear();
        return;
    }
    QPixmap imagen;
    if (imagen.load(fichero))  // a relative name is taken from the program folder
        ImgArt->setPixmap(imagen);
}

void FrmAlmacen::Agregar()
{
    if (patron_->isEditing())
        return;
    // Every article by code; the new code follows the highest one.
    Listar_Articulos();
    // Three outcomes: a code to propose, an empty text when the highest code is not numeric, and
    // no value when the data base failed. Only the last one stops the addition.
    std::optional<QString> codigo;
    if (conexion_ && conexion_->isOpen())
        codigo = Articulos::Siguiente_Codigo(*conexion_);
    if (!codigo) {
        ui::msgBox(conexion_ ? conexion_->lastError() : QString(), ui::Buttons::Ok, ui::Icon::Critical,
                   TituloError);
        return;
    }
    nuevo_ = true;
    // Kept so that Grabar_Nuevo can tell an untouched proposal, which may be replaced if another
    // station takes it, from a code the user typed, which may not.
    codigoPropuesto_ = *codigo;
    // Editing starts before the boxes are emptied, so that mostrarFila can no longer refill them
    // from the list.
    patron_->setEditing();
    for (int i = 0; i < NumCajas; ++i)
        ui::setStoredText(TxtAlm[i], QString(), Cajas[i].maximo);
    TxtAlm[CajaCodigo]->setText(*codigo);
    // With a code proposed the user starts at the description; without one the code has to be
    // typed first.
    TxtAlm[codigo->isEmpty() ? CajaCodigo : CajaArticulo]->setFocus(Qt::OtherFocusReason);
    // Cost and VAT get a starting value because both price rules do nothing while either box is
    // empty.
    TxtAlm[CajaCompra]->setText(QStringLiteral("0"));
    TxtAlm[CajaIva]->setText(QString::number(padre_.sesion.IVA_DEFAULT));
}

void FrmAlmacen::Modificar()
{
    if (patron_->isEditing())
        return;
    const int fila = filaActual();
    if (fila < 0)
        return;  // no article to modify
    nuevo_ = false;
    // The code as stored, taken before the user can retype it: Grabar finds the row by this one
    // and writes the one in the box.
    codigoModificado_ = texto(fila, 0);
    patron_->setEditing();
    TxtAlm[CajaArticulo]->setFocus(Qt::OtherFocusReason);
}

// Turns the boxes into the thirteen values of Articulos::Grabar, in its order. The first box that
// cannot be read stops it: the user gets a message naming the box, nullopt comes back and nothing
// is written.
std::optional<QVariantList> FrmAlmacen::Volcar_Campos_Articulo()
{
    const auto rechazar = [this](int caja, const QString &mensaje) {
        ui::msgBox(mensaje, ui::Buttons::Ok, ui::Icon::Information, TituloEntrada);
        // The hidden boxes are checked too, but they cannot take the focus.
        if (TxtAlm[caja]->isVisible())
            TxtAlm[caja]->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    };
    const auto noEsNumero = [](int caja) {
        return QStringLiteral("El campo %1 debe contener un numero").arg(QString::fromLatin1(Cajas[caja].nombre));
    };

    QVariantList valores;
    for (int i : {CajaCodigo, CajaArticulo, CajaFamilia, CajaProveedor})
        valores << textoDe(TxtAlm[i]);
    for (int i : {CajaCompra, CajaMargen, CajaMargen2, CajaVenta, CajaVenta2}) {
        const QString escrito = TxtAlm[i]->text();
        // An empty amount is allowed and stored as null; the boxes that must be filled are checked
        // in Grabar before this.
        if (escrito.isEmpty()) {
            valores << nulo(QMetaType::Double);
            continue;
        }
        if (i == CajaMargen || i == CajaMargen2) {
            // Stored with the two decimals the box shows.
            const auto decimal = text::normalizeNumber(escrito);
            if (!decimal)
                return rechazar(i, noEsNumero(i));
            // Rounded as a decimal first and turned into a double afterwards, so the binary form
            // has no say in the rounding.
            valores << text::roundDecimal(*decimal, 2).toDouble();
        } else {
            const auto leido = db::Money::parse(escrito);
            // An amount that can be read but not rounded to two decimals is refused like one that
            // is not a number.
            const auto importe = leido ? leido->rounded(2) : std::nullopt;
            if (!importe)
                return rechazar(i, noEsNumero(i));
            valores << importe->toVariant();
        }
    }
    for (int i : {CajaStock, CajaStockMinimo}) {
        const QString escrito = TxtAlm[i]->text();
        if (escrito.isEmpty()) {
            valores << nulo(QMetaType::Int);
            continue;
        }
        const auto unidades = text::parseNumber(escrito);
        // Whole units within 16 bits: 12 passes, 2.5 fails because its floor is 2, and 40000 is
        // above the range. The test comes before the conversion to int, which would drop the
        // decimals unnoticed.
        if (!unidades || *unidades != std::floor(*unidades) || *unidades < -32768 || *unidades > 32767)
            return rechazar(i, QStringLiteral("El campo %1 debe contener un numero entero de unidades entre -32768 "
                                              "y 32767")
                                   .arg(QString::fromLatin1(Cajas[i].nombre)));
        valores << int(*unidades);
    }
    valores << textoDe(TxtAlm[CajaImagen]);
    // VAT has no path to null, unlike the other numbers: an article needs a rate, and Grabar has
    // already turned away an empty box.
    const auto iva = text::parseNumber(TxtAlm[CajaIva]->text());
    if (!iva)
        return rechazar(CajaIva, noEsNumero(CajaIva));
    valores << *iva;
    return valores;
}

void FrmAlmacen::Grabar()
{
    if (!patron_->isEditing())
        return;
    // Description, code, sale price and VAT are required. The edit goes on after the message, with
    // the texts as typed.
    if (TxtAlm[CajaArticulo]->text().isEmpty() || TxtAlm[CajaCodigo]->text().isEmpty() ||
        TxtAlm[CajaVenta]->text().isEmpty() || TxtAlm[CajaIva]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Faltan datos por introducir"), ui::Buttons::Ok, ui::Icon::Information,
                   TituloEntrada);
        return;
    }
    auto valores = Volcar_Campos_Articulo();
    if (!valores)
        return;
    // Remembered to compare with the code really written, which can differ for a new article.
    const QString tecleado = TxtAlm[CajaCodigo]->text();
    std::optional<QString> codigo;
    if (conexion_ && conexion_->isOpen()) {
        // A new article may move to the next free code; a changed one is written once, over the
        // row it was loaded from.
        if (nuevo_)
            codigo = Articulos::Grabar_Nuevo(*conexion_, *valores, codigoPropuesto_);
        else if (Articulos::Grabar(*conexion_, *valores, codigoModificado_))
            codigo = tecleado;
    }
    if (!codigo) {
        // Refused (a repeated code above all): the article stays pending.
        ui::msgBox(CodigoRepetido, ui::Buttons::Ok, ui::Icon::Information, TituloEntrada);
        TxtAlm[CajaCodigo]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The edit must end before the saved article is shown, because mostrarFila ignores rows while
    // editing.
    nuevo_ = false;
    patron_->setBrowsing();
    // The saved article, read afresh, becomes current.
    mostrarGuardado(QStringLiteral("COD_ART = ?"), {*codigo});
    // The user has seen and perhaps noted down the proposed code, so a different one has to be
    // announced.
    if (*codigo != tecleado)
        ui::msgBox(Codigos::Aviso_Codigo_Cambiado(tecleado, *codigo), ui::Buttons::Ok, ui::Icon::Information);
}

void FrmAlmacen::Borrar()
{
    if (patron_->isEditing())
        return;
    // The question is told whether the list has any rows; the current row is checked separately
    // below.
    if (!ui::confirmDelete(lista()->rowCount() > 0))
        return;
    const int fila = filaActual();
    if (fila < 0)
        return;
    // The stored code of the current article, as the list holds it.
    const QString codigo = texto(fila, 0);
    bool borrado = false;
    {
        // Deleting uses a connection of its own, and the block closes it before the list is
        // touched again.
        db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
        if (!conexion.isOpen()) {
            ui::msgBox(conexion.lastError(), ui::Buttons::Ok, ui::Icon::None, TituloError);
            mostrarFila();
            return;
        }
        borrado = Articulos::Borrar(conexion, codigo);
    }
    // The row with the same number (or the new last row) becomes current; an
    // article the data base did not let go stays.
    if (borrado)
        quitarFila(fila);
    else
        mostrarFila();
}

// Drops the edit and reads the list again. If that fails, the boxes are filled from the current
// row, so the abandoned texts do not stay on screen.
void FrmAlmacen::Cancelar()
{
    nuevo_ = false;
    patron_->setBrowsing();
    if (!releerLista())
        mostrarFila();
}

void FrmAlmacen::CmdBuscarFamilia_Click()
{
    // The window does not know the families window itself: whoever creates it sets this function,
    // and without one the button does nothing.
    if (abrirFamilias)
        abrirFamilias();
}

void FrmAlmacen::Recibir_Familia(const QString &nombre)
{
    // Only the box changes here; the name reaches the table when the article is saved.
    ui::setStoredText(TxtAlm[CajaFamilia], nombre, Cajas[CajaFamilia].maximo);
}

void FrmAlmacen::CmdBuscarImagen_Click()
{
    const QString fichero = ui::openFileName(QString());
    // A cancelled dialog gives an empty name and leaves the box as it was. Setting the text also
    // shows the picture, through textChanged.
    if (!fichero.isEmpty())
        TxtAlm[CajaImagen]->setText(QFileInfo(fichero).absoluteFilePath());
    // The dialog may have changed the current folder.
    QDir::setCurrent(carpeta_);
}

void FrmAlmacen::closeEvent(QCloseEvent *event)
{
    // Nothing is written before Save: an article being added or modified is dropped.
    nuevo_ = false;
    // The edit is ended before descargar, and the event is accepted without a question, so closing
    // cannot be held up by a pending article.
    patron_->setBrowsing();
    descargar();
    event->accept();
}

void FrmAlmacen::Command2_Click()
{
    if (!ui::askYesNo(QStringLiteral("¿Desea exportar los articulos a un documento de excel o Hoja de Calculo? Se "
                                     "generará un archivo llamado EXPORTADO.XLSX en la carpeta del programa"),
                      QString()))
        return;
    // Works on its own connection, leaving the one behind the list alone. Only a failure is
    // reported from here.
    db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
    QString error;
    if (!Intercambio::Exportar_Articulos(conexion, &error))
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
}

void FrmAlmacen::Command1_Click()
{
    if (!ui::askYesNo(QStringLiteral("¿Desea importar los articulos desde un documento de excel o Hoja de Calculo? Este "
                                     "archivo se llamará IMPORTAR.XLSX y debe de estar en la carpeta del programa, la "
                                     "estructura del archivo debe de ser igual que la de exportacion"),
                      QString()))
        return;
    // A second question with its own meaning: No keeps the present articles and the import still
    // goes ahead.
    const bool borrar = ui::askYesNo(QStringLiteral("¿Desea BORRAR todos los articulos actuales?"), QString());
    QString error;
    bool hecho = false;
    {
        db::Connection conexion = Configuracion::Conexion_Empresa(padre_.sesion);
        // `borrar` goes along with the import, so the deletion is left to Importar_Articulos and
        // nothing is removed here beforehand.
        hecho = Intercambio::Importar_Articulos(conexion, borrar, &error);
    }
    if (!hecho)
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    // Read again after a failure as well, so the list shows what the table now holds. By then the
    // import's connection has been closed with its block.
    releerLista();
}
