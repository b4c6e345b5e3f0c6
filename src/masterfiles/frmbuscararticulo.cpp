#include "masterfiles/frmbuscararticulo.h"

#include "platform/db/money.h"
#include "platform/db/values.h"
#include "platform/os/programfolder.h"
#include "platform/text/numbers.h"
#include "platform/text/rounding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/icons.h"
#include "platform/ui/taborder.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace {

enum Columna { ColCodigo = 0, ColDescripcion, ColPrecio, ColIva };

// The list's columns, and its order: that of the article file's description
// index, whose last key, the code, tells articles apart.
const ui::ListQuery Lista{QStringLiteral("COD_ART, DES_ART, PVP1_ART, IVA_ART"),
                          QStringLiteral("T_ALMACEN"),
                          {},
                          {},
                          {{QStringLiteral("DES_ART"), true, QStringLiteral("''")},
                           {QStringLiteral("FAM_ART"), true, QStringLiteral("''")},
                           {QStringLiteral("COD_ART"), false, {}}}};

// The tags the hand-back knows, in the order it tests them.
const QStringList Llamadas{QStringLiteral("Tickets"),      QStringLiteral("ImpresionEtiquetas"),
                           QStringLiteral("Facturas"),     QStringLiteral("FacturasAuto"),
                           QStringLiteral("FRMNSERIE"),    QStringLiteral("TPVBAR")};

bool vacio(const QVariant &valor) { return valor.isNull() || valor.toString().trimmed().isEmpty(); }

// A number as a text box takes it: decimal comma, no grouping, no trailing zeros.
QString textoLlano(double valor) { return text::formatNumber(valor, QString()); }

// The price with a thousands separator and two decimals, the rate plainly,
// both written the Spanish way and at the right of their cells. The grid's
// rows hold that text, so assistive technology reads what the screen shows.
ui::FormattedColumns *formatoNumeros(QObject *parent)
{
    return new ui::FormattedColumns(
        [](int c, const QVariant &valor) -> std::optional<QString> {
            if (c != ColPrecio && c != ColIva)
                return std::nullopt;
            if (vacio(valor))
                return QString();
            return c == ColPrecio ? db::moneyText(valor, QStringLiteral("###,##0.00")) : db::numberText(valor);
        },
        [](int c) { return c == ColPrecio || c == ColIva; }, parent);
}

// Column widths of the list, in twips.
const int Anchos[4] = {1500, 6000, 1305, 795};

}  // namespace

FrmBuscarArticulo::FrmBuscarArticulo(FrmPadre &padre) : ui::ListWindow(nullptr), padre_(padre)
{
    setObjectName(QStringLiteral("FrmBuscarArticulo"));
    setWindowTitle(QStringLiteral("Busqueda de Articulos"));
    setWindowIcon(ui::icon(QStringLiteral("articulos")));

    ADO_Articulos = lista();
    ADO_Articulos->setObjectName(QStringLiteral("ADO_Articulos"));

    etiquetaRef_ = new QLabel(QStringLiteral(" Por Referencia"), this);
    etiquetaRef_->setObjectName(QStringLiteral("Label1"));
    TxtBuscarRef = new QLineEdit(this);
    TxtBuscarRef->setObjectName(QStringLiteral("TxtBuscarRef"));
    ui::setCaption(etiquetaRef_, TxtBuscarRef);

    etiquetaNom_ = new QLabel(QStringLiteral(" Por Nombre"), this);
    etiquetaNom_->setObjectName(QStringLiteral("Label2"));
    TxtBuscarNom = new QLineEdit(this);
    TxtBuscarNom->setObjectName(QStringLiteral("TxtBuscarNom"));
    ui::setCaption(etiquetaNom_, TxtBuscarNom);

    for (QLineEdit *caja : {TxtBuscarRef, TxtBuscarNom})
        ui::installFocusColour(caja);

    DTA_Articulos = new QTableView(this);
    DTA_Articulos->setObjectName(QStringLiteral("DTA_Articulos"));
    DTA_Articulos->setAccessibleName(QStringLiteral("Articulos"));
    enlazarGrid(DTA_Articulos,
                {QStringLiteral("Referencia"), QStringLiteral("Articulo"), QStringLiteral("Precio"), QStringLiteral("IVA")},
                formatoNumeros(this));
    QList<int> anchos;
    for (const int t : Anchos)
        anchos << twips(t);
    fijarAnchos(anchos);

    Command1 = new QPushButton(ui::icon(QStringLiteral("grabar")), QStringLiteral("Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    CmdCerrar = new QPushButton(ui::icon(QStringLiteral("cerrar")), QStringLiteral("Cerrar"), this);
    CmdCerrar->setObjectName(QStringLiteral("CmdCerrar"));
    // Enter on a button with the focus presses it (the serial-number window
    // leaves the focus on the accept button).
    for (QPushButton *b : {Command1, CmdCerrar})
        b->setAutoDefault(true);

    setTabOrder(TxtBuscarRef, TxtBuscarNom);
    setTabOrder(TxtBuscarNom, DTA_Articulos);
    setTabOrder(DTA_Articulos, Command1);
    setTabOrder(Command1, CmdCerrar);
    setFocusProxy(TxtBuscarRef);

    connect(TxtBuscarRef, &QLineEdit::textChanged, this, [this] { TxtBuscarRef_Change(); });
    connect(TxtBuscarNom, &QLineEdit::textChanged, this, [this] { TxtBuscarNom_Change(); });
    connect(TxtBuscarRef, &QLineEdit::returnPressed, this, [this] { DTA_Articulos_DblClick(); });
    connect(TxtBuscarNom, &QLineEdit::returnPressed, this, [this] { DTA_Articulos_DblClick(); });
    ui::onRowChosen(DTA_Articulos, [this] { DTA_Articulos_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(CmdCerrar, &QPushButton::clicked, this, [this] { CmdCerrar_Click(); });

    resize(sizeHint());
    cargar();
}

FrmBuscarArticulo::~FrmBuscarArticulo() = default;

FrmBuscarArticulo &FrmBuscarArticulo::Instancia(FrmPadre &padre)
{
    // Hidden, it is a child of the main window itself; shown, it is deeper,
    // in its frame.
    for (const auto opcion : {Qt::FindDirectChildrenOnly, Qt::FindChildrenRecursively}) {
        for (FrmBuscarArticulo *w : padre.findChildren<FrmBuscarArticulo *>(opcion)) {
            if (!w->descargado_ && &w->padre_ == &padre) {
                w->cargar();
                return *w;
            }
        }
    }
    // Held by the main window (hidden) until it is shown as a child window.
    auto *w = new FrmBuscarArticulo(padre);
    w->setParent(&padre, Qt::Widget);
    return *w;
}

void FrmBuscarArticulo::Descargar()
{
    // The window itself stays made, for the next use to load it again: out
    // of its frame and hidden, its search boxes empty, its list and its
    // connection forgotten, as a new one would be.
    // Taken out of its frame, it is hidden as a window never shown is, so
    // that the frame the next showing makes shows it.
    if (auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        marco->setWidget(nullptr);
        setParent(&padre_, Qt::Widget);
        marco->close();
    }
    setAttribute(Qt::WA_DeleteOnClose, false);
    olvidarBusqueda();
    {
        const QSignalBlocker ref(TxtBuscarRef), nom(TxtBuscarNom);
        TxtBuscarRef->clear();
        TxtBuscarNom->clear();
    }
    setReceptor(nullptr);
    if (conexion_ && conexion_->isOpen()) {
        reserva_ = std::move(conexion_);
        reservaDe_ = padre_.sesion.DB_FILE;
    }
    listaPendiente_ = false;
    descargar();
    resize(sizeHint());
}

void FrmBuscarArticulo::Mostrar() { padre_.mostrarHija(this, true, false); }

void FrmBuscarArticulo::setReceptor(ReceptorArticulo *receptor)
{
    receptor_ = receptor;
    objetoReceptor_ = dynamic_cast<QObject *>(receptor);
    receptorEsObjeto_ = objetoReceptor_ != nullptr;
}

QSize FrmBuscarArticulo::sizeHint() const { return {twips(10900), twips(7200)}; }

int FrmBuscarArticulo::twips(int t) const { return t * logicalDpiX() / 1440; }

void FrmBuscarArticulo::Form_Load()
{
    if (reserva_ && reservaDe_ == padre_.sesion.DB_FILE)
        conexion_ = std::move(reserva_);
    else
        conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    reserva_.reset();
    if (!conexion_->isOpen()) {
        ui::msgBox(conexion_->lastError(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    if (!isVisible()) {
        listaPendiente_ = true;
        return;
    }
    Filtrar_Articulos();
}

void FrmBuscarArticulo::showEvent(QShowEvent *event)
{
    ui::ListWindow::showEvent(event);
    if (listaPendiente_)
        Filtrar_Articulos();
}

bool FrmBuscarArticulo::Cambiar_Origen(const QString &condicion, const QVariantList &params)
{
    listaPendiente_ = false;
    olvidarBusqueda();
    ui::ListQuery consulta = Lista;
    consulta.where = condicion;
    consulta.params = params;
    QString error;
    const bool ok = listar(consulta, &error);
    if (!ok)
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    return ok;
}

void FrmBuscarArticulo::Filtrar_Articulos()
{
    // An empty box sets no condition: every article, also one without a
    // description, and the index serves the order from its first entry.
    QStringList condiciones;
    QVariantList params;
    if (!TxtBuscarNom->text().isEmpty()) {
        condiciones << QStringLiteral("DES_ART LIKE ?");
        params << ui::likeContaining(TxtBuscarNom->text());
    }
    if (!TxtBuscarRef->text().isEmpty()) {
        condiciones << QStringLiteral("COD_ART LIKE ?");
        params << ui::likeContaining(TxtBuscarRef->text());
    }
    Cambiar_Origen(condiciones.join(QStringLiteral(" AND ")), params);
}

bool FrmBuscarArticulo::Buscar_Codigo(const QString &codigo, bool patron)
{
    // A pattern without a wildcard matches the code it spells and no other:
    // the same test as the key's (both ignore letter case), answered by the
    // key at once, where LIKE reads every article.
    const bool comodin = codigo.contains(u'%') || codigo.contains(u'_');
    if (!(patron && comodin) && !isVisible() && conexion_ && conexion_->isOpen()) {
        // Unseen, the article found on the key is handed back straight away;
        // the list is made only for the user to see it.
        const auto fila = conexion_->firstRow(
            QStringLiteral("SELECT %1 FROM %2 WHERE COD_ART = ?").arg(Lista.columns, Lista.from), {codigo});
        if (fila && !fila->isEmpty()) {
            olvidarBusqueda();
            entregar(*fila);
            return true;
        }
    }
    Cambiar_Origen(patron && comodin ? QStringLiteral("COD_ART LIKE ?") : QStringLiteral("COD_ART = ?"), {codigo});
    if (ADO_Articulos->rowCount() == 0)
        return false;
    DTA_Articulos_DblClick();
    return true;
}

void FrmBuscarArticulo::TxtBuscarRef_Change() { buscarTrasPausa(); }

void FrmBuscarArticulo::TxtBuscarNom_Change() { buscarTrasPausa(); }

void FrmBuscarArticulo::Command1_Click() { DTA_Articulos_DblClick(); }

void FrmBuscarArticulo::CmdCerrar_Click() { Descargar(); }

ArticuloElegido FrmBuscarArticulo::Elegido(const QVariantList &fila) const
{
    ArticuloElegido a;
    a.Codigo = fila.value(ColCodigo).toString();
    a.Descripcion = fila.value(ColDescripcion).toString();

    const QVariant iva = fila.value(ColIva);
    const double r = vacio(iva) ? double(padre_.sesion.IVA_DEFAULT) : iva.toDouble();
    a.Iva = textoLlano(r);
    a.IvaEntero = qint16(text::roundHalfEven(r));

    const QVariant precio = fila.value(ColPrecio);
    const db::Money pvp = db::Money::fromVariant(precio).value_or(db::Money());
    a.PrecioIVA = pvp.toDouble();
    if (vacio(precio))
        a.Precio.clear();
    else if (Llamado == QLatin1String("Facturas") || Llamado == QLatin1String("FacturasAuto"))
        a.Precio = text::formatNumber(pvp.toDouble() / (1 + r / 100), QStringLiteral("##0.00"));
    else if (Llamado == QLatin1String("Tickets")) {
        a.Precio = pvp.format(QStringLiteral("##0.00"));
        if (text::parseNumber(a.Precio) == 0.0)
            a.Precio = QStringLiteral("0");
    } else
        a.Precio = textoLlano(pvp.toDouble());

    a.Aceptar = Llamado == QLatin1String("Tickets") && text::parseNumber(padre_.sesion.AUTOMATIZARTICKETS) == 1.0;
    return a;
}

void FrmBuscarArticulo::DTA_Articulos_DblClick()
{
    buscarYa();
    if (ADO_Articulos->rowCount() < 1) {
        ui::msgBox(QStringLiteral("No hay articulo seleccionado"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Busqueda de articulos"));
        return;
    }
    const int actual = filaActual();
    QVariantList fila;
    for (int c = ColCodigo; c <= ColIva; ++c)
        fila << valor(actual, c);
    entregar(fila);
}

void FrmBuscarArticulo::entregar(const QVariantList &fila)
{
    const QString llamado = Llamado;  // the receiver may set it again
    const bool vivo = !receptorEsObjeto_ || objetoReceptor_;
    if (Llamadas.contains(llamado) && receptor_ && vivo)
        receptor_->Recibir_Articulo(llamado, Elegido(fila));
    Descargar();
}

void FrmBuscarArticulo::resizeEvent(QResizeEvent *event)
{
    ui::ListWindow::resizeEvent(event);
    Form_Resize();
}

void FrmBuscarArticulo::Form_Resize()
{
    // The list takes the width less 800 twips and the height less 2100 twips;
    // the search boxes sit in the band above it, the buttons in the band below.
    const int izquierda = twips(400);
    const int ancho = qMax(0, width() - twips(800));
    const int alto = qMax(0, height() - twips(2100));
    const int arriba = twips(900);

    const int alturaEtiqueta = etiquetaRef_->sizeHint().height();
    const int alturaCaja = TxtBuscarRef->sizeHint().height();
    const int yEtiqueta = twips(90);
    const int yCaja = yEtiqueta + alturaEtiqueta + 2;
    const int anchoRef = twips(2400);
    const int xNom = izquierda + anchoRef + twips(200);
    etiquetaRef_->setGeometry(izquierda, yEtiqueta, anchoRef, alturaEtiqueta);
    TxtBuscarRef->setGeometry(izquierda, yCaja, anchoRef, alturaCaja);
    etiquetaNom_->setGeometry(xNom, yEtiqueta, qMax(0, izquierda + ancho - xNom), alturaEtiqueta);
    TxtBuscarNom->setGeometry(xNom, yCaja, qMax(0, izquierda + ancho - xNom), alturaCaja);

    DTA_Articulos->setGeometry(izquierda, arriba, ancho, alto);

    const int alturaBoton = Command1->sizeHint().height();
    const int anchoBoton = qMax(twips(1400), qMax(Command1->sizeHint().width(), CmdCerrar->sizeHint().width()));
    const int yBoton = arriba + alto + (twips(2100) - arriba - alturaBoton) / 2;
    const int derecha = izquierda + ancho;
    CmdCerrar->setGeometry(derecha - anchoBoton, yBoton, anchoBoton, alturaBoton);
    Command1->setGeometry(derecha - 2 * anchoBoton - twips(150), yBoton, anchoBoton, alturaBoton);
}

void FrmBuscarArticulo::closeEvent(QCloseEvent *event)
{
    // Closed with its frame it goes with it; otherwise it unloads.
    if (testAttribute(Qt::WA_DeleteOnClose))
        descargado_ = true;
    else
        Descargar();
    event->accept();
}
