/*
 * Lists the purchase invoices and starts what can be done with one of them. FacturasCompras_Click
 * finds or creates the window, shows it and loads it; consulta and tipo tell the shared base what
 * to read, and Formato turns the raw values into display text. CmdPrincipal_Click sends each
 * button index to its action, which works on the grid's current row. New, open and delete go
 * through Cerrar_Editor first and stop if the invoice editor stays open, so the list never acts on
 * an invoice behind an editor that refused to close.
 */
#include "purchases/frmlistadofc.h"

#include "masterfiles/frmnserie.h"
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "purchases/compras.h"
#include "purchases/frmfactcomp.h"
#include "sales/borrado.h"
#include "sales/documentos.h"
#include "sales/numeracion.h"
#include "shell/frmpadre.h"
#include "tax/frmprepararlibrogi.h"

#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTableView>

namespace {

// These values are positions in Botones and the Index that CmdPrincipal_Click receives, so the two
// lists must keep the same order. Where a button stands on screen is decided by OrdenBotones
// alone.
enum Boton {
    BotonNuevo = 0,
    BotonModificar,
    BotonBuscarFecha,
    BotonBuscarCliente,
    BotonTodos,
    BotonEliminar,
    BotonLibro,
    BotonCerrar,
    BotonSeries,
};

const std::array<ListadoDocumentos::Boton, 9> Botones = {{
    {"agregar", "Nuevo Documento"},
    {"modificar", "Modificar Documento"},
    {"buscar", "Buscar por Fecha"},
    {"clientes", "Buscar por Cliente"},
    {"abrir", "Mostrar Todos"},
    {"borrar", "Eliminar"},
    {"libro", "Añade la factura al libro de gastos e ingresos"},
    {"cerrar", "Cerrar esta Ventana"},
    {"numeros_serie", "Abre la ventana de Asignacion de Numeros de Serie e introduce automaticamente los datos de la "
                      "factura."},
}};

// Top to bottom along the column: 8 stands above 7.
const std::array<int, 9> OrdenBotones = {0, 1, 2, 3, 4, 5, 6, 8, 7};

// The grid's columns left to right: place in the list, caption, width in
// twips. The surcharge sum (place 7) has no column; the work (place 10) is
// there but hidden.
const QList<ListadoDocumentos::Columna> Columnas = {
    {Compras::Col_COD_FACTC, "Codigo", 945},       {Compras::Col_FECHA, "Fecha", 1065},
    {Compras::Col_NFACT, "Nº Factura", 1515},      {Compras::Col_NOMBRE, "Proveedor", 3000},
    {Compras::Col_DNI, "NIF/CIF", 1200},           {Compras::Col_S_BASE, "Base Imp.", 1200},
    {Compras::Col_S_IVA, "Cant. IVA", 1200},       {Compras::Col_S_RET, "Cant. Ret", 1200},
    {Compras::Col_S_TOTAL, "Total", 1305},         {Compras::Col_GASTO, "Gasto", 1200},
    {Compras::Col_OBRA, "Obra", 705, true},        {Compras::Col_SUJETOPASIVO, "Suj. Pasivo", 705},
    {Compras::Col_TRIMESTRE, "Trim.", 705},
};

const QString FormatoImporte = QStringLiteral("###,###,##0.00");

// A range test: it holds while the sums stay adjacent in the Compras columns. A column of another
// kind placed between S_BASE and S_TOTAL would be aligned right and read as money.
bool esImporte(int c) { return c >= Compras::Col_S_BASE && c <= Compras::Col_S_TOTAL; }

}  // namespace

// The list as the grid shows it: dates day first, sums with two decimals at
// the right, the reverse-charge flag as "SI"/"NO", the quarter and the flag
// centred.
class FrmListadoFC::Formato : public ui::ListFormat {
public:
    using ui::ListFormat::ListFormat;

    // The column is the place in the list (Compras::Col_...), not the left-to-right place of
    // Columnas, so moving a column in the grid changes nothing here.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int c = index.column();
        if (role == Qt::TextAlignmentRole) {
            const Qt::Alignment a = esImporte(c) ? Qt::AlignRight
                                    : (c == Compras::Col_SUJETOPASIVO || c == Compras::Col_TRIMESTRE)
                                        ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
            return QVariant(a | Qt::AlignVCenter);
        }
        // Other roles and the plain columns pass through untouched; the formatted text exists only
        // for the display role.
        if (role != Qt::DisplayRole || (c != Compras::Col_FECHA && c != Compras::Col_SUJETOPASIVO && !esImporte(c)))
            return QIdentityProxyModel::data(index, role);
        const QVariant valor = QIdentityProxyModel::data(index, Qt::DisplayRole);
        // Tested before any conversion: a null flag would otherwise read as 0 and show "NO"
        // instead of a blank cell.
        if (valor.isNull())
            return QString();
        if (c == Compras::Col_FECHA)
            return text::formatDate(db::fromDbDate(valor).value_or(QDate()));
        if (c == Compras::Col_SUJETOPASIVO)
            return valor.toLongLong() != 0 ? QStringLiteral("SI") : QStringLiteral("NO");
        const auto suma = db::Money::fromVariant(valor);
        return suma ? suma->format(FormatoImporte) : QString();
    }
};

FrmListadoFC::FrmListadoFC(FrmPadre &padre)
    : ListadoDocumentos(padre, QStringLiteral("FrmListadoFC"), Botones, OrdenBotones, Columnas, new Formato(nullptr))
{
    Label2->setText(QStringLiteral("FACTURAS DE COMPRAS"));
}

// An open list is reused rather than doubled. The data is loaded in either case, so a window left
// on a search comes back to the working year.
FrmListadoFC *FrmListadoFC::FacturasCompras_Click(FrmPadre &padre)
{
    FrmListadoFC *ventana = padre.hija<FrmListadoFC>();
    if (!ventana)
        ventana = new FrmListadoFC(padre);
    ventana->Nombre_Cap = Documentos::Tipo_Compras().Nombre_Cap;
    ventana->setWindowTitle(Documentos::Tipo_Compras().Caption);
    padre.mostrarHija(ventana);
    ventana->Actualizar_Datos();
    return ventana;
}

const Documentos::TipoDocumento *FrmListadoFC::tipo() const { return &Documentos::Tipo_Compras(); }

// The key names the alias D, so the origin that Compras::Consulta_Listado supplies must go on
// defining it.
std::optional<ui::ListQuery> FrmListadoFC::consulta() const
{
    const Documentos::ConsultaListado c = Compras::Consulta_Listado();
    return ui::ListQuery{c.columnas, c.origen, QString(), {}, {{QStringLiteral("D.COD_FACTC"), false, QString()}}};
}

void FrmListadoFC::Buscar_por_Cliente(bool Peticion)
{
    if (Peticion)
        buscarPorNombre(pedirNombre());
    else
        Actualizar_Datos();
}

void FrmListadoFC::CmdPrincipal_Click(int Index)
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
        Buscar_por_Cliente(false);
        break;
    case BotonEliminar:
        Eliminar();
        break;
    case BotonLibro:
        Anadir_al_Libro();
        break;
    case BotonCerrar:
        close();
        break;
    case BotonSeries:
        Numeros_Serie();
        break;
    default:
        break;
    }
}

void FrmListadoFC::Eliminar()
{
    const auto numero = Numero_Actual();
    if (!numero) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Borrado de Registros"));
        return;
    }
    Borrar_Documento(*numero);
}

// The editor closes before the deletion because closing can still write the invoice's header. If
// it stays open nothing is deleted; after a deletion attempt the list is read again, whatever came
// of it.
void FrmListadoFC::Borrar_Documento(qint64 numero)
{
    if (!conexion_ || !ui::askYesNo(QStringLiteral("Deseas borrar el registro numero %1?").arg(numero),
                                    QStringLiteral("Borrado de Registro")))
        return;
    // An editor open on the invoice closes first, as its close button does.
    if (!Cerrar_Editor(numero))
        return;
    Borrado::Borrar_Documento(*conexion_, padre_.sesion, Documentos::Tipo_Compras(), numero, false);
    Actualizar_Datos();
}

// True means that no editor stands in the way, not that one was closed: with the editor on invoice
// 12 and `numero` 15 it returns true and leaves the editor open. Without `numero`, an editor on
// whichever invoice has to close.
bool FrmListadoFC::Cerrar_Editor(std::optional<qint64> numero)
{
    FrmFactComp *editor = padre_.hija<FrmFactComp>();
    if (!editor || (numero && editor->TxtFinal[0]->text() != QString::number(*numero)))
        return true;
    if (!editor->close())
        return false;
    // Whatever this list does next sets its own current row.
    TimerRefresh->stop();
    return true;
}

// The whole working year is loaded before the current row is noted, since a position taken from a
// search would not fit the full list. The number is reserved last, so an editor that refuses to
// close costs no number.
void FrmListadoFC::Nuevo_Documento()
{
    if (!Cerrar_Editor())
        return;
    Buscar_por_Cliente(false);
    const int ultima = filaActual();
    // Keeps the row's position in the list; 0 stands in when the list has no current row.
    Ultima_Seleccion = ultima < 0 ? 0 : lista()->position(ultima);
    QString error;
    const auto numero = Numeracion::Nuevo_Numero_Serie(padre_.sesion, Documentos::Tipo_Compras(), &error);
    if (!numero) {
        ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
        return;
    }
    FrmFactComp::Nuevo(padre_, *this, *numero);
    // Reached only when a number was obtained, so a numbering error above leaves the list usable.
    // Opening a stored invoice does not disable the list.
    setEnabled(false);
}

// The number is taken before the editor closes, so the invoice opened is the one that was current
// when the button was pressed, even if closing moves the row.
void FrmListadoFC::Modificar_Documento()
{
    const auto numero = Numero_Actual();
    if (!numero || !Cerrar_Editor())
        return;
    Ultima_Seleccion = lista()->position(filaActual());
    FrmFactComp::Abrir(padre_, *this, *numero);
}

// Without a current row the book window still opens, with empty description and amount. For
// supplier's number A-15 and supplier Sur the description is "FACTURA Nº A-15 - Sur".
void FrmListadoFC::Anadir_al_Libro()
{
    const int fila = filaActual();
    QString descripcion, gasto;
    if (fila >= 0) {
        descripcion = QStringLiteral("FACTURA Nº ") + texto(fila, Compras::Col_NFACT) + QStringLiteral(" - ") +
                      texto(fila, Compras::Col_NOMBRE);
        const QVariant total = valor(fila, Compras::Col_S_TOTAL);
        const auto importe = total.isNull() ? std::nullopt : db::Money::fromVariant(total);
        // A null or unreadable total leaves the amount empty instead of turning it into zero. The
        // pattern has no thousands grouping, unlike the grid's.
        if (importe)
            gasto = importe->format(QStringLiteral("0.####"));
    }
    FrmPrepararLibroGI::Mostrar(padre_, descripcion, QStringLiteral("0"), gasto);
}

// Passes on the supplier's invoice number, not COD_FACTC, and then closes the list. With no
// current row the serial number window gets an empty purchase.
void FrmListadoFC::Numeros_Serie()
{
    const int fila = filaActual();
    CompraConSerie compra;
    if (fila >= 0) {
        compra.NFACT = texto(fila, Compras::Col_NFACT);
        // Read from the stored value rather than from the day-first text the grid shows, so no
        // display format has to be parsed back.
        compra.Fecha = db::fromDbDate(valor(fila, Compras::Col_FECHA)).value_or(QDate());
    }
    FrmNSerie::Entrada_Compra(padre_, compra);
    close();
}
