/*
 * Runs a search window over the customer or supplier table named by Tabla and passes the chosen
 * row to another window. Typed text, a caller's condition and the first load all end in
 * listarTabla, which builds the query for the list model of the base class. Columnas presents that
 * model to the grid by field name, while mostrarFila copies the current row into hidden boxes. The
 * hand-back reads those boxes, or the row by position, picks the receiver's method from Tabla and
 * Llamado, and closes the dialog. Tabla and Llamado must be set before the first load, since
 * loading already lists the table.
 */
#include "masterfiles/frmbuscarcliente.h"

#include "masterfiles/frmclientes.h"
#include "masterfiles/frmproveedores.h"

#include "platform/db/identifiers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/taborder.h"
#include "platform/ui/widgets.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace {

// Both names are in upper case because they are compared with Tabla.toUpper(), so Tabla itself may
// come in any letter case.
const QString Clientes = QStringLiteral("T_CLIENTES");
const QString Proveedores = QStringLiteral("T_PROVEEDORES");

// Where Tabla and Llamado wait on the main window while the dialog is unloaded.
const char *const RecuerdoTabla = "FrmBuscarCliente.Tabla";
const char *const RecuerdoLlamado = "FrmBuscarCliente.Llamado";

// A twip is 1/1440 of an inch, so a width of 1170 becomes 78 pixels at 96 dpi.
struct Columna {
    const char *titulo;
    const char *campo;
    int twips;
};

// Caption, field and width in twips of the grid's columns.
const Columna ColumnasGrid[11] = {
    {"CODIGO", "COD_CLI", 1170},  {"NOMBRE", "NOMBRE", 2430}, {"DNI", "DNI", 1485},
    {"DOMICILIO", "DOMICILIO", 2430}, {"CP", "CP", 1065},     {"POBLACION", "POBLACION", 2430},
    {"TELE1", "TELE1", 1800},     {"TELE2", "TELE2", 1800},   {"FAX", "FAX", 1800},
    {"RE", "RE", 1065},           {"CUENTA", "CUENTA", 1485},
};

// The fields of the row boxes 0 to 7.
const char *const CamposCajas[8] = {"COD_CLI", "NOMBRE", "DNI", "DOMICILIO", "CP", "POBLACION", "CUENTA", "RE"};

// Positions of the supplier row read by the purchase invoice hand-back.
enum : int { PosCodigo = 0, PosNombre = 1, PosCuenta = 9, PosCtaDot = 12 };

// Accepts the flag as a boolean or as a number in any form that converts: -1 and "1" are true,
// while 0 and text that is not a number are false.
bool esVerdad(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool();
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    return ok && numero != 0;
}

// A stored value as a bound box shows it: nothing for NULL, the surcharge
// flag as -1 or 0.
QString textoCampo(const QString &campo, const QVariant &valor)
{
    // NULL is tested before the flag, so an unset RE shows as an empty box and not as "0".
    if (valor.isNull())
        return QString();
    if (campo.compare(QLatin1String("RE"), Qt::CaseInsensitive) == 0)
        return esVerdad(valor) ? QStringLiteral("-1") : QStringLiteral("0");
    return valor.toString();
}

// The surcharge rule: a flag box that reads as a non-zero number.
bool recargo(const QString &caja)
{
    // Reads back what textoCampo wrote: "-1" gives true, and "0" or the empty text of a NULL or of
    // no row gives false.
    bool ok = false;
    const double numero = caja.trimmed().toDouble(&ok);
    return ok && numero != 0;
}

// Runs one step of the hand-back; a step that fails is skipped.
template <class F>
void paso(F &&f)
{
    // Swallowing the exception lets the hand-back go on to its close() when a receiver throws.
    try {
        f();
    } catch (...) {
    }
}

// Shows the party editor W of the session (a new one when it is not open)
// with the focus, for the table `tabla`.
template <class W>
void abrirEditor(FrmPadre &padre, const QString &tabla)
{
    // An editor that is already open is reused and switched to `tabla`; the table is set before
    // the window is shown.
    W *editor = padre.hija<W>();
    if (!editor)
        editor = new W(padre);
    editor->Tabla = tabla;
    padre.mostrarHija(editor, true, false);
}

}  // namespace

// The grid's columns, bound by field name to the rows of the list: a field
// the rows do not have shows empty cells. Its rows are the list's, read as
// the grid asks for them.
class FrmBuscarCliente::Columnas : public QAbstractTableModel {
public:
    // The field names are copied into campos_ because enlazar can change one of them later, while
    // ColumnasGrid stays constant.
    Columnas(ui::LazyListModel *lista, QObject *parent) : QAbstractTableModel(parent), lista_(lista)
    {
        for (const Columna &c : ColumnasGrid)
            campos_ << QString::fromLatin1(c.campo);
        // The list's changes are relayed as this model's own. Rows have the same numbers in both
        // models, so first and last pass through unchanged; without the begin and end pairs the
        // grid would keep stale indexes and miss newly read pages.
        connect(lista, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(lista, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(lista, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int primera, int ultima) { beginInsertRows({}, primera, ultima); });
        connect(lista, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(lista, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int primera, int ultima) { beginRemoveRows({}, primera, ultima); });
        connect(lista, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : lista_->rowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(campos_.size());
    }
    // The grid asks for more rows as it nears the end. The list reads the next page, and its
    // insert signals come back through the connections above.
    bool canFetchMore(const QModelIndex &parent) const override { return lista_->canFetchMore(parent); }
    void fetchMore(const QModelIndex &parent) override { lista_->fetchMore(parent); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const QString &campo = campos_.at(index.column());
        // The position is looked up by name at each call because customer and supplier rows need
        // not have their fields in the same places.
        const int c = lista_->fieldIndex(campo);
        if (c < 0)
            return {};
        return textoCampo(campo, lista_->value(index.row(), c));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The limit of 11 is the size of ColumnasGrid and must change with it. Titles come from
        // that table and not from campos_, so a column bound to another field keeps its title.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 11)
            return QString::fromLatin1(ColumnasGrid[section].titulo);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // The whole model is reset, which also makes the grid drop its current row, so the caller has
    // to bring the row boxes up to date afterwards.
    void enlazar(int columna, const QString &campo)
    {
        beginResetModel();
        campos_[columna] = campo;
        endResetModel();
    }

private:
    ui::LazyListModel *lista_;
    QStringList campos_;
};

FrmBuscarCliente &FrmBuscarCliente::Instancia(FrmPadre &padre)
{
    // A closed dialog is deleted later, from the event loop, and until then is still a child of
    // the main window. Skipping those marked descargado_ keeps a caller from filling in a window
    // that is about to disappear.
    for (FrmBuscarCliente *w : padre.findChildren<FrmBuscarCliente *>()) {
        if (!w->descargado_)
            return *w;
    }
    return *new FrmBuscarCliente(padre);
}

// Builds the widgets and reads no rows, which leaves the asking window time to set Tabla and
// Llamado. The base class is built first, so lista() can already be handed to Columnas.
FrmBuscarCliente::FrmBuscarCliente(FrmPadre &padre)
    : ui::ListWindow(&padre, Qt::Window), padre_(padre), columnas_(new Columnas(lista(), this))
{
    setObjectName(QStringLiteral("FrmBuscarCliente"));
    setWindowTitle(QStringLiteral("Busqueda de un Cliente"));
    // Unloading deletes the dialog, also when it was never shown.
    setAttribute(Qt::WA_DeleteOnClose);
    // On the first use these properties do not exist yet and both texts come out empty.
    Tabla = padre.property(RecuerdoTabla).toString();
    Llamado = padre.property(RecuerdoLlamado).toString();

    // The search line: caption, box and the three buttons.
    cabecera_ = new QWidget(this);
    Label1 = new QLabel(QStringLiteral(" Cliente a buscar"), cabecera_);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(cabecera_);
    Text1->setObjectName(QStringLiteral("Text1"));
    ui::setCaption(Label1, Text1);
    ui::installFocusColour(Text1);
    // textChanged also fires when code sets the text, so the slot can run before the dialog has
    // loaded.
    connect(Text1, &QLineEdit::textChanged, this, &FrmBuscarCliente::Text1_Change);
    setFocusProxy(Text1);

    CmdACont = ui::pictureButton(QStringLiteral("CmdACont"), QString(), QStringLiteral("Aceptar el cliente elegido"),
                                 cabecera_);
    CmdACont->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CmdNuevoCliente = ui::pictureButton(QStringLiteral("CmdNuevoCliente"), QStringLiteral("agregar"),
                                        QStringLiteral("Agregar un nuevo cliente"), cabecera_);
    CmdCerrar = ui::pictureButton(QStringLiteral("CmdCerrar"), QStringLiteral("cerrar"),
                                  QStringLiteral("Cerrar esta ventana"), cabecera_);
    connect(CmdACont, &QToolButton::clicked, this, &FrmBuscarCliente::DTA_Cliente_DblClick);
    connect(CmdNuevoCliente, &QToolButton::clicked, this, &FrmBuscarCliente::CmdNuevoCliente_Click);
    connect(CmdCerrar, &QToolButton::clicked, this, &FrmBuscarCliente::CmdCerrar_Click);

    auto *linea = new QHBoxLayout(cabecera_);
    linea->setContentsMargins(0, 0, 0, 0);
    linea->addWidget(Label1);
    linea->addWidget(Text1, 1);
    linea->addSpacing(16);
    linea->addWidget(CmdACont);
    linea->addWidget(CmdNuevoCliente);
    linea->addWidget(CmdCerrar);

    // The list.
    DTA_Cliente = new QTableView(this);
    DTA_Cliente->setObjectName(QStringLiteral("DTA_Cliente"));
    DTA_Cliente->setAccessibleName(QStringLiteral("Clientes"));
    QStringList titulos;
    QList<int> anchos;
    for (const Columna &c : ColumnasGrid) {
        titulos << QString::fromLatin1(c.titulo);
        anchos << twipsX(c.twips);
    }
    // The grid is given columnas_ and not the list itself, whose columns are those of the table in
    // its own order.
    enlazarGrid(DTA_Cliente, titulos, columnas_);
    fijarAnchos(anchos);
    ui::onRowChosen(DTA_Cliente, [this] { DTA_Cliente_DblClick(); });

    // The navigation bar under the list.
    ADO_Clientes = new QWidget(this);
    ADO_Clientes->setObjectName(QStringLiteral("ADO_Clientes"));
    ADO_Clientes->setAutoFillBackground(true);
    ADO_Clientes->setBackgroundRole(QPalette::Button);
    auto *barra = new QHBoxLayout(ADO_Clientes);
    barra->setContentsMargins(2, 0, 2, 0);
    barra->setSpacing(0);
    // The movement methods are inherited from the list window; `ir` holds the one that this button
    // calls.
    auto boton = [this](const char *nombre, QStyle::StandardPixmap imagen, const QString &ayuda,
                        void (FrmBuscarCliente::*ir)()) {
        auto *b = new QToolButton(ADO_Clientes);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(imagen));
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, ir);
        return b;
    };
    barra->addWidget(boton("ADO_Clientes_Primero", QStyle::SP_MediaSkipBackward, QStringLiteral("Primer cliente"),
                           &FrmBuscarCliente::irAlPrincipio));
    barra->addWidget(boton("ADO_Clientes_Anterior", QStyle::SP_MediaSeekBackward, QStringLiteral("Cliente anterior"),
                           &FrmBuscarCliente::irAnterior));
    auto *rotulo = new QLabel(QStringLiteral("Clientes"), ADO_Clientes);
    rotulo->setObjectName(QStringLiteral("ADO_Clientes_Caption"));
    rotulo->setAlignment(Qt::AlignCenter);
    barra->addWidget(rotulo, 1);
    barra->addWidget(boton("ADO_Clientes_Siguiente", QStyle::SP_MediaSeekForward, QStringLiteral("Cliente siguiente"),
                           &FrmBuscarCliente::irSiguiente));
    barra->addWidget(boton("ADO_Clientes_Ultimo", QStyle::SP_MediaSkipForward, QStringLiteral("Ultimo cliente"),
                           &FrmBuscarCliente::irAlFinal));

    // The row boxes, never shown.
    for (int i = 0; i < 8; ++i) {
        // Box i and camposCajas_[i] belong together, and the hand-back reads the boxes by number,
        // so the order of CamposCajas must not change on its own.
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("TxtCliente_%1").arg(i));
        caja->setVisible(false);
        TxtCliente << caja;
        camposCajas_ << QString::fromLatin1(CamposCajas[i]);
    }

    setTabOrder(Text1, CmdACont);
    setTabOrder(CmdACont, CmdNuevoCliente);
    setTabOrder(CmdNuevoCliente, CmdCerrar);
    setTabOrder(CmdCerrar, DTA_Cliente);

    resize(twipsX(12600), twipsY(7200));
}

FrmBuscarCliente::~FrmBuscarCliente() = default;

// Rounds to the nearest pixel at the screen's resolution: 400 twips are 27 pixels at 96 dpi and 33
// at 120 dpi.
int FrmBuscarCliente::twipsX(int twips) const { return qRound(twips * logicalDpiX() / 1440.0); }
int FrmBuscarCliente::twipsY(int twips) const { return qRound(twips * logicalDpiY() / 1440.0); }

// The connection has to be in place before the first listing, which takes every row whatever the
// search box holds.
void FrmBuscarCliente::Form_Load()
{
    conexion_.emplace(Configuracion::Conexion_Al_Cargar(padre_.sesion));
    listarTabla(QString(), {});
}

// Loading comes first, so that the full list read by Form_Load cannot arrive after the search and
// replace its result.
void FrmBuscarCliente::Text1_Change()
{
    cargar();
    buscarTrasPausa();
}

void FrmBuscarCliente::buscar()
{
    const QString texto = Text1->text();
    // Empty text drops the condition altogether, which also keeps rows whose NOMBRE is NULL; a
    // LIKE would leave them out. Typed text is bound to the '?', so an apostrophe in a name does
    // not break the statement.
    if (texto.isEmpty())
        listarTabla(QString(), {});
    else
        listarTabla(QStringLiteral("NOMBRE LIKE ?"), {ui::likeContaining(texto)});
}

void FrmBuscarCliente::Fuente_Datos(const QString &condicion, const QVariantList &parametros)
{
    cargar();
    // A typed search still waiting would otherwise run later, at the latest in the hand-back
    // through buscarYa, and replace the rows asked for here.
    olvidarBusqueda();
    listarTabla(condicion, parametros);
}

void FrmBuscarCliente::listarTabla(const QString &condicion, const QVariantList &parametros)
{
    // A table name cannot be bound as a parameter and goes into the statement as text, hence this
    // check. A refused name leaves the list as it was.
    if (!db::isProgramTableName(Tabla)) {
        // Only the program's own tables enter a statement.
        ui::msgBox(QStringLiteral("No se puede listar la tabla \"%1\"").arg(Tabla), ui::Buttons::Ok,
                   ui::Icon::Critical);
        return;
    }
    // By name and then code, the order of the table's name index.
    const QString codigo = Tabla.toUpper() == Proveedores ? QStringLiteral("COD_PRO") : QStringLiteral("COD_CLI");
    // All columns are taken in the table's order because the purchase invoice hand-back reads them
    // by position.
    const ui::ListQuery consulta{QStringLiteral("*"), Tabla, condicion, parametros,
                                 {{QStringLiteral("NOMBRE"), true, QStringLiteral("''")}, {codigo, false, {}}}};
    QString error;
    // The error is shown only while the connection is open; without one the listing fails here
    // with no message.
    if (!listar(consulta, &error) && conexion_ && conexion_->isOpen())
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
}

// Grid column 0 and box 0 must name the same field, or the hand-back would pass on a code other
// than the one on screen. With "COD_PRO", cajas[0] carries the supplier's code.
void FrmBuscarCliente::Enlazar_Codigo(const QString &columna)
{
    cargar();
    columnas_->enlazar(0, columna);
    camposCajas_[0] = columna;
    QString error;
    if (!releerLista(&error) && !error.isEmpty())
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical);
    // Called directly so that box 0 is refilled from its new field even when reading the list
    // again failed.
    mostrarFila();
}

// With no current row, or a field the rows lack, the box is emptied, so that no value of an
// earlier row stays behind to be handed over.
void FrmBuscarCliente::mostrarFila()
{
    const int fila = filaActual();
    for (int i = 0; i < TxtCliente.size(); ++i) {
        const int c = lista()->fieldIndex(camposCajas_[i]);
        TxtCliente[i]->setText(fila < 0 || c < 0 ? QString() : textoCampo(camposCajas_[i], valor(fila, c)));
    }
}

// Keeps two cases apart: nothing means there is no such row or column, while a null QVariant means
// that the column exists and holds NULL.
std::optional<QVariant> FrmBuscarCliente::columna(int columna) const
{
    const int fila = filaActual();
    if (fila < 0 || columna < 0 || columna >= lista()->columnCount())
        return std::nullopt;
    return valor(fila, columna);
}

// The order matters: load, run any waiting search, and only then read the boxes, which by that
// time hold the current row of the final list.
void FrmBuscarCliente::DTA_Cliente_DblClick()
{
    cargar();
    buscarYa();
    // The texts are copied before any receiver is called, so nothing a receiver does to the list
    // can change them halfway.
    QStringList cajas;
    for (const QLineEdit *caja : std::as_const(TxtCliente))
        cajas << caja->text();
    const bool re = recargo(cajas[7]);
    const auto texto = [this](int posicion) -> std::optional<QString> {
        const auto valor = columna(posicion);
        if (!valor)
            return std::nullopt;
        return valor->isNull() ? QString() : valor->toString();
    };

    // receptor_ is a plain pointer that would dangle once its window is destroyed. The QPointer
    // beside it turns null at that moment, so it decides whether receptor_ may be used.
    ReceptorParte *receptor = receptorVentana_ ? receptor_ : nullptr;
    const QString tabla = Tabla.toUpper();
    // Tabla is compared in upper case but Llamado exactly, so "facturas" would select nothing.
    // With no current row the customer calls still run, with empty texts.
    if (receptor && tabla == Clientes) {
        if (Llamado == QLatin1String("SelCampos")) {
            paso([&] { receptor->Cliente_SelCampos(cajas[0], cajas[1]); });
        } else if (Llamado == QLatin1String("Facturas")) {
            ReceptorParte::ClienteFactura cliente;
            for (int i = 0; i < 7; ++i)
                cliente.cajas[i] = cajas[i];
            cliente.re = re;
            paso([&] { receptor->Cliente_Facturas(cliente); });
        }
    }
    if (receptor && tabla == Proveedores) {
        if (Llamado == QLatin1String("SelCampos")) {
            paso([&] { receptor->Proveedor_SelCampos(cajas[0], cajas[1]); });
        } else if (Llamado == QLatin1String("Almacen")) {
            if (const auto nombre = texto(PosNombre))
                paso([&] { receptor->Proveedor_Almacen(*nombre); });
        } else if (Llamado == QLatin1String("FactCompras")) {
            // Read by position instead of from the boxes, because a box cannot tell a missing
            // value from an empty one. For i = 4 the position is 1 + 4 = 5, the town.
            ReceptorParte::ProveedorFactura proveedor;
            for (int i = 0; i < 5; ++i)
                proveedor.datos[i] = texto(PosNombre + i);
            proveedor.cuenta = texto(PosCuenta);
            proveedor.codigo = columna(PosCodigo);
            proveedor.ctaDot = texto(PosCtaDot);
            proveedor.re = re;
            paso([&] { receptor->Proveedor_FactCompras(proveedor); });
        }
    }
    // Stands outside both table branches because labels take either kind of party from the same
    // boxes.
    if (receptor && Llamado == QLatin1String("Etiquetas")) {
        const ReceptorParte::Destinatario destinatario{cajas[1].toUpper(), cajas[3].toUpper(), cajas[4].toUpper(),
                                                       cajas[5].toUpper(), cajas[5]};
        paso([&] { receptor->Destinatario_Etiquetas(destinatario); });
    }
    // Reached with or without a receiver. Closing also schedules the deletion of the dialog, so a
    // caller must not keep its reference and should ask Instancia() again.
    close();
}

// Opens the editor that matches the listed table and leaves this dialog open; no row is handed
// back.
void FrmBuscarCliente::CmdNuevoCliente_Click()
{
    cargar();
    const QString tabla = Tabla.toUpper();
    if (tabla == Clientes)
        abrirEditor<FrmClientes>(padre_, Clientes);
    else if (tabla == Proveedores)
        abrirEditor<FrmProveedores>(padre_, Proveedores);
}

void FrmBuscarCliente::CmdCerrar_Click() { close(); }

void FrmBuscarCliente::closeEvent(QCloseEvent *event)
{
    // From here on Instancia() passes over this dialog. Tabla and Llamado are stored on the main
    // window because the dialog is about to be deleted and the next one starts from them.
    descargado_ = true;
    padre_.setProperty(RecuerdoTabla, Tabla);
    padre_.setProperty(RecuerdoLlamado, Llamado);
    event->accept();
}

void FrmBuscarCliente::resizeEvent(QResizeEvent *event)
{
    ui::ListWindow::resizeEvent(event);
    // At 96 dpi in a window of 840 by 480 pixels, the margin is 27, the search line runs from 8 to
    // 80, the list starts at 87 and is 787 by 340, and the bar starts at 431 and is 26 high. The
    // qMax calls with 0 prevent negative sizes in a very small window.
    const int margen = twipsX(400);
    const int arribaCabecera = twipsY(120);
    const int altoCabecera = qMax(twipsY(1080), cabecera_->sizeHint().height());
    cabecera_->setGeometry(margen, arribaCabecera, qMax(0, width() - 2 * margen), altoCabecera);
    // The list takes the window less 800 twips across and 2100 down.
    const int arriba = qMax(twipsY(1300), arribaCabecera + altoCabecera + twipsY(60));
    const int ancho = qMax(0, width() - twipsX(800));
    const int alto = qMax(0, height() - twipsY(2100));
    DTA_Cliente->setGeometry(margen, arriba, ancho, alto);
    ADO_Clientes->setGeometry(margen, arriba + alto + twipsY(60), ancho, twipsY(390));
}
