/*
 * Shows the documents of one kind at a time in a grid and starts the work on them: creating,
 * editing, deleting, printing and passing one on to the book of expenses and income. Mostrar_Tipo
 * chooses the kind by storing its two table names in the session and in the window; tipo turns
 * them back into a TipoDocumento, from which consulta builds the list query. CmdPrincipal_Click
 * sends each button to its action. Editing and deleting read the number from TxtCodigo and, in
 * multi-user mode, check the record locks first. Once the FrmAgregar editor has been opened, this
 * window is disabled.
 */
#include "sales/frmprincipal.h"
#include "platform/os/reloj.h"

#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/widgets.h"
#include "sales/borrado.h"
#include "sales/busquedas.h"
#include "sales/cabeceras.h"
#include "sales/documentos.h"
#include "sales/frmagregar.h"
#include "sales/numeracion.h"
#include "shell/bloqueos.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "tax/frmprepararlibrogi.h"

#include <QDate>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

using Documentos::TipoDocumento;

namespace {

// Each value is a place in Botones and the index CmdPrincipal_Click receives, so the enum and the
// table must change together. Screen order is separate: BotonLibro is 8 but OrdenBotones puts it
// above BotonCerrar, which is 7.
enum Boton {
    BotonNuevo = 0,
    BotonModificar,
    BotonBuscarFecha,
    BotonBuscarCliente,
    BotonTodos,
    BotonEliminar,
    BotonImprimir,
    BotonCerrar,
    BotonLibro,
};

const std::array<ListadoDocumentos::Boton, 9> Botones = {{
    {"agregar", "Nuevo Documento"},
    {"modificar", "Modificar Documento"},
    {"buscar", "Buscar por Fecha"},
    {"clientes", "Buscar por Cliente"},
    {"abrir", "Mostrar Todos"},
    {"borrar", "Eliminar"},
    {"imprimir", "Imprimir Documento"},
    {"cerrar", "Cerrar esta Ventana"},
    {"libro", "Añade este documento al libro de gastos e ingresos"},
}};

// Holds the print action in a function-local static, which is built on first use and so does not
// depend on the order of static initialisation between sources. It is empty until setImpresion
// fills it, so test it before calling.
std::function<void(FrmPrincipal &)> &impresion()
{
    static std::function<void(FrmPrincipal &)> abrir;
    return abrir;
}

// Top to bottom along the column.
const std::array<int, 9> OrdenBotones = {0, 1, 2, 3, 4, 5, 6, 8, 7};

// The grid's columns left to right, by their place in the list: caption and
// width in twips. The kind of sale (place 4) shows last.
const QList<ListadoDocumentos::Columna> Columnas = {
    {0, "Codigo", 1005}, {1, "Fecha", 1095},   {2, "Nombre", 3495}, {3, "NIF", 1095},  {5, "Base Imp.", 1305},
    {6, "IVA", 1095},    {7, "Ret.", 1095},    {8, "R.E.", 1095},   {9, "Total", 1500}, {4, "Tipo", 1095},
};

// The list's place of the document's total: the last of its five sums.
constexpr int ColumnaTotal = Documentos::PrimerTotalListado + 4;

const QString FormatoImporte = QStringLiteral("###,###,##0.00");
const QString ErrorTitulo = QStringLiteral("Se ha producido un error:");

}  // namespace

// The list as the grid shows it: dates day first, amounts with two decimals,
// numbers and amounts at the right.
class FrmPrincipal::Formato : public ui::ListFormat {
public:
    using ui::ListFormat::ListFormat;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int c = index.column();
        // Columns are counted by place in the list, not by position on screen; every place from
        // PrimerTotalListado on is treated as an amount.
        const bool importe = c >= Documentos::PrimerTotalListado;
        // Answered before the next test, which hands every role other than display to the base
        // class.
        if (role == Qt::TextAlignmentRole)
            return QVariant((c == 0 || importe ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // Only the displayed text of dates and amounts is rewritten; other columns and roles pass
        // through unchanged.
        if (role != Qt::DisplayRole || (c != 1 && !importe))
            return QIdentityProxyModel::data(index, role);
        const QVariant valor = QIdentityProxyModel::data(index, Qt::DisplayRole);
        if (valor.isNull())
            return QString();
        if (c == 1)
            return text::formatDate(db::fromDbDate(valor).value_or(QDate()));
        // A value that cannot be read as money shows as an empty cell rather than as zero.
        const auto suma = db::Money::fromVariant(valor);
        return suma ? suma->format(FormatoImporte) : QString();
    }
};

FrmPrincipal::FrmPrincipal(FrmPadre &padre)
    : ListadoDocumentos(padre, QStringLiteral("FrmPrincipal"), Botones, OrdenBotones, Columnas, new Formato(nullptr))
{
    // Decided once, when the window is built: setImpresion has to run earlier, as a later call
    // does not enable the button of an existing window.
    CmdPrincipal[BotonImprimir]->setEnabled(bool(impresion()));
    // Hidden from the user, so its click is raised from code; it makes the list read its rows
    // again.
    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &FrmPrincipal::Command1_Click);
}

void FrmPrincipal::Mostrar_Tipo(FrmPadre &padre, const TipoDocumento &tipo)
{
    // An open editor wins: it is brought forward and the requested kind is ignored, so the session
    // keeps the table names it had.
    if (FrmAgregar *editor = padre.hija<FrmAgregar>()) {
        padre.mostrarHija(editor);
        return;
    }
    padre.sesion.T_Principal = tipo.T_Principal;
    padre.sesion.T_Articulos = tipo.T_Articulos;
    FrmPrincipal *ventana = padre.hija<FrmPrincipal>();
    if (!ventana)
        ventana = new FrmPrincipal(padre);
    ventana->Nombre_Cap = tipo.Nombre_Cap;
    ventana->setWindowTitle(tipo.Caption);
    ventana->Label2->setText(tipo.Titulo);
    padre.mostrarHija(ventana);
    // The reload must come after both names are set, because tipo works from them; on a reused
    // window they still hold the previous kind until here.
    ventana->T_Principal = tipo.T_Principal;
    ventana->T_Articulos = tipo.T_Articulos;
    ventana->Actualizar_Datos();
}

const TipoDocumento *FrmPrincipal::tipo() const
{
    const TipoDocumento *t = Documentos::Tipo_Documento(T_Principal);
    // Null when the header table is unknown or the line table belongs to another kind. Callers
    // take null as no kind chosen and do nothing with the data.
    return t && t->T_Articulos == T_Articulos ? t : nullptr;
}

std::optional<ui::ListQuery> FrmPrincipal::consulta() const
{
    const TipoDocumento *t = tipo();
    if (!t)
        return std::nullopt;
    const Documentos::ConsultaListado c = Documentos::Consulta_Listado(*t);
    return ui::ListQuery{c.columnas, c.origen, QString(), {}, {{QStringLiteral("D.COD_FACTV"), false, QString()}}};
}

// True asks the user for a name; false searches with an empty one and no prompt.
void FrmPrincipal::Buscar_por_Cliente(bool Peticion) { buscarPorNombre(Peticion ? pedirNombre() : QString()); }

void FrmPrincipal::Eliminar()
{
    const TipoDocumento *t = tipo();
    bool ok = false;
    const qint64 numero = TxtCodigo->text().toLongLong(&ok);
    // The number comes from the text box, not from the grid row. Empty text or something like
    // "12a" leaves ok false and gets the same message as a missing kind.
    if (!t || !ok) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Borrado de Registros"));
        return;
    }
    if (padre_.sesion.MULTIUSER) {
        try {
            // Checked before the confirmation, so nobody is asked about a record that is locked.
            // An exception from the check also stops the deletion.
            if (BLOQUEOS::Registro_Bloqueado(padre_.sesion, t->Zona, QString::number(numero), true))
                return;
        } catch (const std::runtime_error &e) {
            ui::msgBox(QString::fromStdString(e.what()), ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
            return;
        }
    }
    Borrar_Documento(numero);
}

void FrmPrincipal::Borrar_Documento(qint64 numero)
{
    const TipoDocumento *t = tipo();
    // Evaluated left to right: the question appears only when there are a kind and a connection to
    // delete with, and answering no changes nothing.
    if (!t || !conexion_ || !ui::askYesNo(QStringLiteral("Deseas borrar el registro numero %1?").arg(numero),
                            QStringLiteral("Borrado de Registro")))
        return;
    // The user is asked about stock only if Pregunta_Stock allows it for this kind; otherwise
    // devolver is false without a prompt.
    const bool devolver =
        Borrado::Pregunta_Stock(padre_.sesion, *t) &&
        ui::askYesNo(QStringLiteral("¿Deseas devolver el stock de los productos al almacen?"), QStringLiteral("Stock"));
    Borrado::Borrar_Documento(*conexion_, padre_.sesion, *t, numero, devolver);
    Actualizar_Datos();
}

void FrmPrincipal::Command1_Click() { releerLista(); }

void FrmPrincipal::setImpresion(std::function<void(FrmPrincipal &)> abrir) { impresion() = std::move(abrir); }

void FrmPrincipal::CmdPrincipal_Click(int Index)
{
    switch (Index) {
    case BotonNuevo:
        Nuevo_Documento();
        break;
    case BotonModificar:
        Modificar_Documento();
        break;
    case BotonBuscarFecha:
        Buscar_por_Fecha();
        break;
    case BotonBuscarCliente:
        Buscar_por_Cliente(true);
        break;
    case BotonTodos:
        Actualizar_Datos();
        break;
    case BotonEliminar:
        Eliminar();
        break;
    case BotonImprimir:
        // Calling an empty std::function throws, hence the test even though the button is normally
        // disabled in that case.
        if (impresion())
            impresion()(*this);
        break;
    case BotonCerrar:
        close();
        break;
    case BotonLibro:
        Anadir_al_Libro();
        break;
    default:
        break;
    }
}

void FrmPrincipal::Nuevo_Documento()
{
    // Refreshed first, so the position remembered below refers to the list as it now stands.
    Actualizar_Datos();
    const TipoDocumento *t = tipo();
    if (!t)
        return;
    const int ultima = filaActual();
    // With no current row the remembered position is 0.
    Ultima_Seleccion = ultima < 0 ? 0 : lista()->position(ultima);
    QString error;
    // The number is obtained before the editor opens; without one the reason is shown and the
    // window stays enabled.
    const auto numero = Numeracion::Nuevo_Numero_Listado(padre_.sesion, *t, os::hoy(), &error);
    if (!numero) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
        return;
    }
    FrmAgregar::Nuevo(padre_, *this, *t, *numero);
    setEnabled(false);
}

void FrmPrincipal::Modificar_Documento()
{
    const TipoDocumento *t = tipo();
    bool ok = false;
    const qint64 numero = TxtCodigo->text().toLongLong(&ok);
    if (!t || !ok)
        return;
    if (padre_.sesion.MULTIUSER) {
        try {
            const QString registro = QString::number(numero);
            if (BLOQUEOS::Registro_Bloqueado(padre_.sesion, t->Zona, registro, true))
                return;
            // Another station may take it between the two steps.
            if (!BLOQUEOS::Bloquear_Registro(padre_.sesion, t->Zona, registro)) {
                // The lock could not be taken, so the check runs once more and its result is
                // ignored: the edit is given up either way.
                BLOQUEOS::Registro_Bloqueado(padre_.sesion, t->Zona, registro, true);
                return;
            }
        } catch (const std::runtime_error &e) {
            ui::msgBox(QString::fromStdString(e.what()), ui::Buttons::Ok, ui::Icon::Critical, ErrorTitulo);
            return;
        }
    }
    // Remembered only after the lock steps have passed, so a refused edit leaves the earlier value
    // alone.
    Ultima_Seleccion = lista()->position(filaActual());
    if (!FrmAgregar::Abrir(padre_, *this, *t, numero)) {
        // No editor opened, so the number is given up here and the window stays enabled.
        Numeracion::Liberar_Numero(padre_.sesion, *t, numero);
        return;
    }
    setEnabled(false);
}

void FrmPrincipal::Anadir_al_Libro()
{
    // Without a current row there is no document to take the entry from.
    const int fila = filaActual();
    if (fila < 0)
        return;
    // An unreadable total is passed on as empty text, not as zero.
    const auto total = db::Money::fromVariant(valor(fila, ColumnaTotal));
    // Built from the code at place 0 and the name at place 2: code 15 and name Ana give "FACTURA
    // Nº 15 - Ana".
    const QString descripcion =
        QStringLiteral("FACTURA Nº ") + texto(fila, 0) + QStringLiteral(" - ") + texto(fila, 2);
    FrmPrepararLibroGI::Mostrar(padre_, descripcion, total ? total->format(QStringLiteral("##,##0.00")) : QString(),
                                QStringLiteral("0"));
}
