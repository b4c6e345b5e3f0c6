/*
 * Lists the stored receipts in a grid and runs the actions on the current one; the toolbar buttons
 * and choosing a row go through CmdPrincipal_Click. The current receipt's number travels by way of
 * TxtCodigo: mostrarFila writes it there and Numero_Actual reads it back for opening, deleting and
 * printing. conexion_ is empty until Form_Load fills it, so the handlers that dereference it test
 * it first. After a save or a delete, TimerRefresh lists everything again and returns to
 * Ultima_Seleccion, which lives on the main window and so outlasts this one.
 */
#include "receipts_workshop/frmprincipalrecibos.h"

#include "platform/db/dates.h"
#include "platform/print/printers.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/taborder.h"
#include "platform/ui/widgets.h"
#include "printing/impresiones.h"
#include "printing/ticketsimplificado.h"
#include "receipts_workshop/frmrecibos.h"
#include "receipts_workshop/impresionrecibos.h"
#include "receipts_workshop/ventanalista.h"
#include "sales/busquedas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <array>

namespace {

// The values are both the Index that CmdPrincipal_Click receives and the positions in Botones, so
// the two must keep the same order. The place on the window is separate: BPorCliente is 7 here but
// fifth in OrdenBotones.
enum Boton { BNuevo = 0, BModificar, BPorFecha, BTodos, BEliminar, BImprimir, BCerrar, BPorCliente };

const std::array<VentanaLista::Boton, 8> Botones = {{
    {"agregar", "Nuevo Documento"},
    {"modificar", "Modificar Documento"},
    {"buscar", "Buscar por Fecha"},
    {"abrir", "Mostrar Todos"},
    {"borrar", "Eliminar"},
    {"imprimir", "Imprimir Documento"},
    {"cerrar", "Cerrar esta Ventana"},
    {"clientes", "Buscar por Cliente"},
}};
// Left to right on the window.
const std::array<int, 8> OrdenBotones = {BNuevo, BModificar, BEliminar, BPorFecha, BPorCliente, BTodos, BImprimir, BCerrar};

// Grid columns, in the order of the headings given to enlazarGrid. The query's columns must follow
// it too, since mostrarFila takes the receipt number from C_COD.
enum Columna { C_COD, C_FECHA, C_CLIENTE, C_CANTTXT, C_CONCEP, C_CANTNUM };

// The date as dd/MM/yyyy and the amount as "#,###,##0.00", at the right.
class Formato : public ui::ListFormat {
public:
    using ui::ListFormat::ListFormat;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant v = ui::ListFormat::data(index, role);
        if (role == Qt::TextAlignmentRole && (index.column() == C_CANTNUM || index.column() == C_COD))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // Null values pass through untouched, so a receipt without an amount shows a blank cell
        // and not a zero.
        if (role != Qt::DisplayRole || v.isNull())
            return v;
        if (index.column() == C_FECHA) {
            const auto fecha = db::fromDbDate(v);
            // A stored date that cannot be read is shown as it is instead of disappearing.
            return fecha ? text::formatDate(*fecha) : v.toString();
        }
        if (index.column() == C_CANTNUM)
            return text::formatNumber(v.toDouble(), QStringLiteral("#,###,##0.00"));
        return v;
    }
};

// What the list keeps between openings, for as long as the program runs.
class EstadoRecibos : public QObject {
public:
    using QObject::QObject;
    qint32 Ultima_Seleccion = 0;
};

// Finds the state object among the direct children of the main window, or adds it the first time.
// Qt deletes it with its parent, so the returned reference is good for as long as `padre` lives.
qint32 &ultimaSeleccion(FrmPadre &padre)
{
    auto *estado = padre.findChild<EstadoRecibos *>(QStringLiteral("EstadoRecibos"), Qt::FindDirectChildrenOnly);
    if (!estado) {
        estado = new EstadoRecibos(&padre);
        // EstadoRecibos has no Q_OBJECT, so findChild can tell it from other children only by this
        // name; without it each call would add another object and the position would be lost.
        estado->setObjectName(QStringLiteral("EstadoRecibos"));
    }
    return estado->Ultima_Seleccion;
}

// The base of every listing here, without a condition. Buscar fills in only the condition and its
// parameters, so a search keeps the same columns and order.
ui::ListQuery consultaTodos()
{
    return ui::ListQuery{Recibos::Columnas(), QStringLiteral("T_RECIBOS"), QString(), {},
                         {{QStringLiteral("COD_REC"), false, QString()}}};
}

}  // namespace

// Ultima_Seleccion is a reference and must be bound here; a reopened window therefore starts with
// the position the last one left. No data is read yet: that waits for Form_Load.
FrmPrincipalRecibos::FrmPrincipalRecibos(FrmPadre &padre) : Ultima_Seleccion(ultimaSeleccion(padre)), padre_(padre)
{
    setObjectName(QStringLiteral("FrmPrincipalRecibos"));
    setWindowTitle(QStringLiteral("FrmPrincipal"));
    resize(1000, 640);

    CmdPrincipal = VentanaLista::Crear_Botones(this, Botones, OrdenBotones, [this](int i) { CmdPrincipal_Click(i); });

    DTA_1 = new QTableView(this);
    DTA_1->setObjectName(QStringLiteral("DTA_1"));
    DTA_1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DTA_1->setSelectionMode(QAbstractItemView::SingleSelection);
    DTA_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    enlazarGrid(DTA_1,
                {QStringLiteral("Recibo Nº"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                 QStringLiteral("Cantidad Texto"), QStringLiteral("Concepto"), QStringLiteral("Cantidad")},
                new Formato(this));
    DTA_1->setAccessibleName(QStringLiteral("Recibos"));
    ui::onRowChosen(DTA_1, [this] { CmdPrincipal_Click(BModificar); });

    TxtCodigo = VentanaLista::Caja_Codigo(this);
    TimerRefresh = VentanaLista::Temporizador(this, 100);
    connect(TimerRefresh, &QTimer::timeout, this, &FrmPrincipalRecibos::TimerRefresh_Timer);
}

FrmPrincipalRecibos *FrmPrincipalRecibos::MnuRecibos_Click(FrmPadre &padre)
{
    FrmPrincipalRecibos *ventana = padre.hija<FrmPrincipalRecibos>();
    if (!ventana)
        ventana = new FrmPrincipalRecibos(padre);
    padre.mostrarHija(ventana);
    return ventana;
}

void FrmPrincipalRecibos::resizeEvent(QResizeEvent *event)
{
    VentanaLista::Colocar(this, CmdPrincipal, OrdenBotones, DTA_1);
    ListWindow::resizeEvent(event);
}

void FrmPrincipalRecibos::Form_Load()
{
    conexion_.emplace(Configuracion::Conexion_Empresa(padre_.sesion));
    QString error;
    if (!listar(consultaTodos(), &error))
        VentanaLista::Avisar_Error(error);
}

// With no current row the box is emptied, so that a number from an earlier row cannot be opened,
// deleted or printed.
void FrmPrincipalRecibos::mostrarFila()
{
    const int fila = filaActual();
    TxtCodigo->setText(fila < 0 ? QString() : texto(fila, C_COD));
}

FrmRecibos *FrmPrincipalRecibos::editor() const { return editor_.data(); }

std::optional<qint32> FrmPrincipalRecibos::Numero_Actual() const
{
    return VentanaLista::Numero(TxtCodigo);
}

void FrmPrincipalRecibos::CmdPrincipal_Click(int Index)
{
    switch (Index) {
    case BNuevo:
        Nuevo();
        break;
    case BModificar:
        Modificar();
        break;
    case BPorFecha:
        Buscar(QStringLiteral("Introduce la fecha o parte de la fecha a buscar (formato DD/MM/YYYY)"),
               QStringLiteral("FECHA_REC"));
        break;
    case BTodos:
        Mostrar_Todos();
        break;
    case BEliminar:
        Eliminar();
        break;
    case BImprimir:
        Imprimir();
        break;
    case BCerrar:
        close();
        break;
    case BPorCliente:
        Buscar(QStringLiteral("Introduce el nombre o parte del nombre a buscar"), QStringLiteral("CLIENTE_REC"));
        break;
    default:
        break;
    }
}

// Drops any search, unlike Recargar, and makes the last receipt current. After a failed listing
// the current row is not moved.
void FrmPrincipalRecibos::Mostrar_Todos()
{
    cargar();
    QString error;
    if (!listar(consultaTodos(), &error)) {
        VentanaLista::Avisar_Error(error);
        return;
    }
    irAlFinal();
}

void FrmPrincipalRecibos::Recargar()
{
    QString error;
    if (!releerLista(&error))
        VentanaLista::Avisar_Error(error);
}

// The count is the 1-based position of the last row; a negative row means an empty list and gives
// 0.
int FrmPrincipalRecibos::filas()
{
    const int ultima = lista()->goToEnd();
    return ultima < 0 ? 0 : lista()->position(ultima);
}

bool FrmPrincipalRecibos::Editor_Abierto()
{
    // The QPointer turns null by itself when the editor is destroyed, so nothing here has to reset
    // it.
    if (!editor_)
        return false;
    padre_.mostrarHija(editor_, true, false);
    return true;
}

void FrmPrincipalRecibos::Nuevo()
{
    if (Editor_Abierto())
        return;
    // The whole list comes first, so that the count below covers every receipt and not just those
    // of a search.
    Mostrar_Todos();
    if (!conexion_)
        return;
    const int n = filas();
    Ultima_Seleccion = n;
    QString error;
    // The number is only a proposal. It goes into the editor's first box, where it can be changed,
    // and the save answers NumeroRepetido if it turns out to be taken.
    const auto numero = Recibos::Siguiente_Numero(*conexion_, &error);
    if (!numero) {
        VentanaLista::Avisar_Error(error);
        return;
    }
    if (n > 0)
        irAlFinal();
    editor_ = FrmRecibos::Nuevo(padre_, *this, *numero);
}

void FrmPrincipalRecibos::Modificar()
{
    if (Editor_Abierto())
        return;
    const auto numero = Numero_Actual();
    if (!numero || !conexion_)
        return;
    // The receipt is read from the database and not from the grid, whose row may be out of date.
    // When none comes back, the full listing replaces the old rows.
    const auto recibo = VentanaLista::Leer_Para_Modificar(
        *numero, [this](qint32 n, QString *e) { return Recibos::Leer(*conexion_, n, e); },
        QStringLiteral("El recibo %1 ya no existe"));
    if (!recibo) {
        Mostrar_Todos();
        return;
    }
    Ultima_Seleccion = lista()->position(filaActual());
    // The list stays disabled while a stored receipt is being changed; FrmRecibos::closeEvent
    // enables it again. Nuevo leaves it enabled and relies on Editor_Abierto alone.
    setEnabled(false);
    editor_ = FrmRecibos::Abrir(padre_, *this, *recibo);
}

// `columna` is joined into the SQL text, so it must be a fixed column name from the code, while
// the typed answer travels as a parameter. Typing "gar" for the payer gives CLIENTE_REC LIKE ?
// with %gar%. An empty answer adds no condition and lists everything.
void FrmPrincipalRecibos::Buscar(const QString &pregunta, const QString &columna)
{
    const QString respuesta = ui::inputBox(pregunta, QStringLiteral("Busqueda de Recibos"));
    cargar();
    if (!conexion_)
        return;
    ui::ListQuery q = consultaTodos();
    if (!respuesta.isEmpty()) {
        if (columna == QLatin1String("FECHA_REC")) {
            const Busquedas::Filtro f = Busquedas::Buscar_por_Fecha(conexion_->engine(), respuesta, columna);
            q.where = f.where;
            q.params = f.params;
        } else {
            q.where = columna + QStringLiteral(" LIKE ?");
            q.params = {QStringLiteral("%") + respuesta + QStringLiteral("%")};
        }
    }
    QString error;
    if (!listar(q, &error))
        VentanaLista::Avisar_Error(error);
}

void FrmPrincipalRecibos::Eliminar()
{
    // Without a connection no number is passed, because the deleting lambda dereferences
    // conexion_. The refresh starts only after a delete that reports success.
    if (VentanaLista::Eliminar(conexion_ ? Numero_Actual() : std::nullopt,
                               [this](qint32 n, QString *e) { return Recibos::Borrar(*conexion_, n, e); }))
        TimerRefresh->start();
}

// The result is empty when there is no row, no connection, no such receipt or a failed read. Only
// the failed read shows a message; callers just stop.
std::optional<Recibos::Recibo> FrmPrincipalRecibos::Recibo_Actual()
{
    const auto numero = Numero_Actual();
    if (!numero || !conexion_)
        return std::nullopt;
    QString error;
    auto recibo = Recibos::Leer(*conexion_, *numero, &error);
    if (!recibo && !error.isEmpty())
        VentanaLista::Avisar_Error(error);
    return recibo;
}

// Without the ticket option this only opens the print dialog, and the A4 printing happens later in
// Imprimelo_Ya. With it, the printer is chosen before the receipt is read, so a missing printer
// ends the job without a query.
void FrmPrincipalRecibos::Imprimir()
{
    const Sesion &sesion = padre_.sesion;
    if (!TicketSimplificado::Es_Uno(sesion.USAR_IMPRESORA_TICKETS_EN_RECIBOS)) {
        FrmConfigImpresionListados::Mostrar(padre_, QStringLiteral("RECIBOS"));
        return;
    }
    const TicketSimplificado::Avisos avisos{QStringLiteral("No se encuentra la impresora de tickets"), QString()};
    if (!Impresiones::Elegir_Impresora(sesion.ImpresoraTickets, avisos.sinImpresora))
        return;
    const auto recibo = Recibo_Actual();
    if (!recibo)
        return;
    const bool mini = TicketSimplificado::Es_Uno(sesion.Imprimir_Ticket_Mini);
    TicketSimplificado::Imprimir_En_Rollo(sesion, true, mini, avisos, true, [&](Rollo::Ticket &rollo) {
        ImpresionRecibos::Dibujar_Recibo_Ticket(sesion, *recibo, mini, rollo);
    });
}

void FrmPrincipalRecibos::Imprimelo_Ya()
{
    const auto recibo = Recibo_Actual();
    if (!recibo)
        return;
    QString error;
    auto hoja = print::openCurrentPrinter(&error);
    if (hoja) {
        hoja->setOrientation(print::Orientation::Portrait);
        // Both copies go on the same portrait sheet, the second 145 further down and numbered 2.
        ImpresionRecibos::Imprimir_Recibo_A4(padre_.sesion, *hoja, *recibo, 0, 1);
        ImpresionRecibos::Imprimir_Recibo_A4(padre_.sesion, *hoja, *recibo, 145, 2);
        if (hoja->endDoc())
            return;
        error = QStringLiteral("No se ha podido imprimir en la impresora %1").arg(print::currentPrinter());
    }
    // Reached both when the printer cannot be opened and when the job fails at endDoc; `error`
    // holds the text for whichever happened.
    ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Impresiones"));
}

void FrmPrincipalRecibos::TimerRefresh_Timer()
{
    Mostrar_Todos();
    // A position of 0 means none was kept. One past the end can follow a delete: with 12 kept and
    // 11 receipts left, the last row is taken instead.
    if (Ultima_Seleccion != 0 && Ultima_Seleccion <= filas()) {
        const int fila = lista()->goToPosition(Ultima_Seleccion);
        if (fila >= 0)
            moverA(fila);
    } else {
        irAlFinal();
    }
    // The list is read on three ticks and then the timer stops. The counter goes back to 0 so that
    // the next save or delete gets its own three.
    if (++ticks_ >= 3) {
        TimerRefresh->stop();
        ticks_ = 0;
    }
}
