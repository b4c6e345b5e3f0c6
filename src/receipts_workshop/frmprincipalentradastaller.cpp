/*
 * Shows the workshop entries in a grid and starts the work on them: adding, changing, deleting,
 * filtering and printing. The current row's number is copied into TxtCodigo, and the actions on
 * one entry take it from there instead of asking the grid. Listing goes through listarCon, which
 * hands a ListQuery to the base class and reports a failure. Adding and changing open a
 * FrmEntradasTaller, one at a time; when it saves, it calls Recargar_Listado and starts
 * TimerRefresh, which repeats the reload on three ticks. conexion_ is empty until Form_Load fills
 * it, so the actions test it before use.
 */
#include "receipts_workshop/frmprincipalentradastaller.h"

#include "platform/db/dates.h"
#include "platform/os/reloj.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "receipts_workshop/frmentradastaller.h"
#include "receipts_workshop/impresionentradas.h"
#include "receipts_workshop/ventanalista.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>

namespace {

// The values are positions in Botones below and also the cases of CmdPrincipal_Click, so the enum
// and the array must be changed together.
enum Boton { BNuevo = 0, BModificar, BPorFecha, BTodos, BEliminar, BImprimir, BCerrar };

const std::array<VentanaLista::Boton, 7> Botones = {{
    {"agregar", "Nuevo Documento"},
    {"modificar", "Modificar Documento"},
    {"buscar", "Buscar por Fecha"},
    {"abrir", "Mostrar Todos"},
    {"borrar", "Eliminar"},
    {"imprimir", "Imprimir Documento"},
    {"cerrar", "Cerrar esta Ventana"},
}};
// The order on screen, kept apart from the numbering so that buttons can be moved without touching
// their actions. Creation and placing both use it.
const std::array<int, 7> OrdenBotones = {BNuevo, BModificar, BPorFecha, BTodos, BEliminar, BImprimir, BCerrar};

// The grid's twelve columns: the entry's first twelve.
constexpr int ColumnasLista = 12;

// The dates as dd/MM/yyyy and the total with two decimals at the right.
class Formato : public ui::ListFormat {
public:
    using ui::ListFormat::ListFormat;
    // Changes how values look, not what they are: roles other than display and alignment get the
    // base class's answer, and so do null values, which stay blank instead of becoming 0.00.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant v = ui::ListFormat::data(index, role);
        if (role == Qt::TextAlignmentRole && index.column() == Entradas::C_TOTAL_ENT)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole || v.isNull())
            return v;
        if (index.column() == Entradas::C_FECHA_ENT) {
            const auto fecha = db::fromDbDate(v);
            // A value that cannot be read as a date is shown as it is stored, so the user still
            // sees it.
            return fecha ? text::formatDate(*fecha) : v.toString();
        }
        if (index.column() == Entradas::C_TOTAL_ENT)
            return text::formatNumber(v.toDouble(), QStringLiteral("#,##0.00"));
        return v;
    }
};

// The filter box: Enter applies its text as choosing an item does.
class CajaFiltro : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be left empty; Enter then behaves as in an ordinary combo box.
    std::function<void()> alPulsarEnter;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Covers the main Enter key and the one on the numeric pad. Returning here keeps the key
        // from the combo box's own handling.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && alPulsarEnter) {
            alPulsarEnter();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

// Selects the columns in the entry's own order, so that a grid column number equals its
// Entradas::C_ constant; Formato and mostrarFila count on that. The condition is left empty, which
// lists the whole table, and Aplicar_Filtro fills it in.
ui::ListQuery consultaTodas()
{
    return ui::ListQuery{Entradas::Nombres_Columnas().mid(0, ColumnasLista).join(QStringLiteral(", ")),
                         QStringLiteral("T_ENTRADATALLER"), QString(), {}, {{QStringLiteral("COD_ENT"), false, QString()}}};
}

}  // namespace

FrmPrincipalEntradasTaller::FrmPrincipalEntradasTaller(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmPrincipalEntradasTaller"));
    setWindowTitle(QStringLiteral("FrmPrincipal"));
    resize(1000, 640);

    CmdPrincipal = VentanaLista::Crear_Botones(this, Botones, OrdenBotones, [this](int i) { CmdPrincipal_Click(i); });

    LblFiltro = new QLabel(QStringLiteral("Seleccione Filtro"), this);
    LblFiltro->setObjectName(QStringLiteral("LblFiltro"));
    auto *filtro = new CajaFiltro(this);
    filtro->alPulsarEnter = [this] { Aplicar_Filtro(); };
    CmbFiltro = filtro;
    CmbFiltro->setObjectName(QStringLiteral("CmbFiltro"));
    CmbFiltro->addItems(Entradas::Estados());
    CmbFiltro->addItem(QStringLiteral("Todos"));
    // Set before the signal is connected; besides, activated reports choices made by the user and
    // not changes made by code, so no query runs here.
    CmbFiltro->setCurrentText(QStringLiteral("Todos"));
    LblFiltro->setBuddy(CmbFiltro);
    CmbFiltro->setAccessibleName(LblFiltro->text());
    connect(CmbFiltro, &QComboBox::activated, this, &FrmPrincipalEntradasTaller::Aplicar_Filtro);

    DTA_1 = new QTableView(this);
    DTA_1->setObjectName(QStringLiteral("DTA_1"));
    DTA_1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_1->setSelectionMode(QAbstractItemView::SingleSelection);
    DTA_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The headings follow the column order of consultaTodas, one for each of its twelve columns.
    enlazarGrid(DTA_1,
                {QStringLiteral("Entrada Nº"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                 QStringLiteral("Telefono"), QStringLiteral("Marca"), QStringLiteral("Modelo"), QStringLiteral("Serie"),
                 QStringLiteral("AVERIA_ENT"), QStringLiteral("OBSER_ENT"), QStringLiteral("REPAR_ENT"),
                 QStringLiteral("Total"), QStringLiteral("Estado Reparacion")},
                new Formato(this));
    DTA_1->setAccessibleName(QStringLiteral("Entradas de taller"));

    TxtCodigo = VentanaLista::Caja_Codigo(this);
    // The timer is only created here. Deleting an entry or saving a card starts it.
    TimerRefresh = VentanaLista::Temporizador(this, 300);
    connect(TimerRefresh, &QTimer::timeout, this, &FrmPrincipalEntradasTaller::TimerRefresh_Timer);
}

// Reuses the window if one is already open, so choosing the menu again brings up the same list
// instead of a second one.
FrmPrincipalEntradasTaller *FrmPrincipalEntradasTaller::MnuEntradasTaller_Click(FrmPadre &padre)
{
    FrmPrincipalEntradasTaller *ventana = padre.hija<FrmPrincipalEntradasTaller>();
    if (!ventana)
        ventana = new FrmPrincipalEntradasTaller(padre);
    padre.mostrarHija(ventana);
    return ventana;
}

// Places the filter to the right of the buttons, from measures in twips: at 96 dots per inch, 2600
// twips give 2600 * 96 / 1440 = 173 pixels.
void FrmPrincipalEntradasTaller::resizeEvent(QResizeEvent *event)
{
    const auto twips = [this](int t) { return t * logicalDpiX() / 1440; };
    const int xFiltro = VentanaLista::Colocar(this, CmdPrincipal, OrdenBotones, DTA_1) + twips(200);
    LblFiltro->setGeometry(xFiltro, twips(250), twips(2600), twips(300));
    CmbFiltro->setGeometry(xFiltro, twips(600), twips(2600), CmbFiltro->sizeHint().height());
    ListWindow::resizeEvent(event);
}

void FrmPrincipalEntradasTaller::Form_Load()
{
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    listarCon(consultaTodas(), true);
}

void FrmPrincipalEntradasTaller::listarCon(const ui::ListQuery &consulta, bool alFinal)
{
    QString error;
    if (!listar(consulta, &error, alFinal))
        VentanaLista::Avisar_Error(error);
}

// Keeps TxtCodigo in step with the grid. With no current row it is emptied, so Numero_Actual
// cannot return the number of an entry that is no longer selected.
void FrmPrincipalEntradasTaller::mostrarFila()
{
    const int fila = filaActual();
    TxtCodigo->setText(fila < 0 ? QString() : texto(fila, Entradas::C_COD_ENT));
}

FrmEntradasTaller *FrmPrincipalEntradasTaller::ficha() const { return ficha_.data(); }

std::optional<qint32> FrmPrincipalEntradasTaller::Numero_Actual() const
{
    return VentanaLista::Numero(TxtCodigo);
}

void FrmPrincipalEntradasTaller::CmdPrincipal_Click(int Index)
{
    switch (Index) {
    case BNuevo:
        Nuevo();
        break;
    case BModificar:
        Modificar();
        break;
    case BTodos:
        Recargar_Listado();
        break;
    case BEliminar:
        Eliminar();
        break;
    case BImprimir:
        Imprimir_Resguardo_Taller();
        break;
    case BCerrar:
        close();
        break;
    default:  // "Buscar por Fecha" has no action.
        break;
    }
}

// Lists the whole table, whatever the filter box shows, and asks to end at the last row.
void FrmPrincipalEntradasTaller::Recargar_Listado()
{
    cargar();
    listarCon(consultaTodas(), true);
}

void FrmPrincipalEntradasTaller::Aplicar_Filtro()
{
    cargar();
    ui::ListQuery q = consultaTodas();
    const QString filtro = CmbFiltro->currentText();
    if (filtro != QLatin1String("Todos")) {
        q.where = QStringLiteral("ESTADO_ENT = ?");
        q.params = {filtro};
    }
    listarCon(q, false);
}

// Brings an open card to the front and tells the caller to stop, which keeps a single card open at
// a time.
bool FrmPrincipalEntradasTaller::Ficha_Abierta()
{
    if (!ficha_)
        return false;
    padre_.mostrarHija(ficha_);
    return true;
}

void FrmPrincipalEntradasTaller::Nuevo()
{
    if (Ficha_Abierta())
        return;
    // Comes before the test of conexion_, so that the window has had its chance to load.
    cargar();
    if (!conexion_)
        return;
    QString error;
    // The number is worked out now but not reserved; Entradas::Guardar finds out if another
    // workstation has used it meanwhile.
    const auto numero = Entradas::Siguiente_Numero(*conexion_, os::hoy(), &error);
    if (!numero) {
        VentanaLista::Avisar_Error(error);
        return;
    }
    ficha_ = FrmEntradasTaller::Nuevo(padre_, *this, *numero);
}

void FrmPrincipalEntradasTaller::Modificar()
{
    if (Ficha_Abierta())
        return;
    const auto numero = Numero_Actual();
    if (!numero || !conexion_)
        return;
    // Reads the record again from the database instead of using the grid, which may be out of date
    // and holds only twelve columns. If nothing comes back, the list is reloaded so that a
    // vanished entry disappears from it.
    const auto entrada = VentanaLista::Leer_Para_Modificar(
        *numero, [this](qint32 n, QString *e) { return Entradas::Leer(*conexion_, n, e); },
        QStringLiteral("La entrada %1 ya no existe"));
    if (!entrada) {
        Recargar_Listado();
        return;
    }
    // The list stays disabled while a stored entry is being changed; the card's closeEvent enables
    // it again.
    setEnabled(false);
    Ultima_Seleccion = lista()->position(filaActual());
    ficha_ = FrmEntradasTaller::Abrir(padre_, *this, *entrada);
}

void FrmPrincipalEntradasTaller::Eliminar()
{
    // Without a connection the number is passed as empty, just as when no row is selected, because
    // the deletion would use conexion_.
    if (VentanaLista::Eliminar(conexion_ ? Numero_Actual() : std::nullopt,
                               [this](qint32 n, QString *e) { return Entradas::Borrar(*conexion_, n, e); }))
        TimerRefresh->start();
}

void FrmPrincipalEntradasTaller::Imprimir_Resguardo_Taller()
{
    std::optional<Entradas::Entrada> entrada;
    if (const auto numero = Numero_Actual(); numero && conexion_) {
        QString error;
        entrada = Entradas::Leer(*conexion_, *numero, &error);
        // An empty result with no error text means the entry no longer exists. Printing then goes
        // on with an empty entry, as it does when no row is selected; a real read error stops it.
        if (!entrada && !error.isEmpty()) {
            VentanaLista::Avisar_Error(error);
            return;
        }
    }
    ImpresionEntradas::Imprimir_Resguardo_Taller(padre_.sesion, entrada);
}

// Counts its own ticks: the first two reload and leave the timer running, the third reloads, stops
// it and sets the count back to 0 for the next start.
void FrmPrincipalEntradasTaller::TimerRefresh_Timer()
{
    Recargar_Listado();
    irAlFinal();
    if (++ticks_ >= 3) {
        TimerRefresh->stop();
        ticks_ = 0;
    }
}
