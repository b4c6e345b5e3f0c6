/*
 * Opens the listing preparation window set up for one menu entry. A fixed table ties the name of a
 * menu control to a column set, a listing kind, the filter frames to show and a heading.
 * Abrir_Listado looks the control up there and sets the window from the row it finds.
 * Registrar_Ventanas goes over the same table and gives the main window a launcher per usable row,
 * which calls Abrir_Listado with that row's control. A further listing of the same sort is thus a
 * new row, not a new function.
 */
#include "listings/ventanas.h"

#include "listings/conjuntos.h"
#include "listings/frmselcampos.h"
#include "shell/frmpadre.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace Listings {

namespace {

// The filter frames an entry leaves visible.
enum Marco : unsigned {
    // Each frame has a bit of its own, so a row joins frames with |: Fechas | Codigos | Otras is 1
    // + 2 + 4 = 7, and & picks one out again.
    Ninguno = 0,
    Fechas = 1,
    Codigos = 2,
    Otras = 4,
    Cliente = 8,
    Proveedor = 16,
    Cantidades = 32,
    OtroDato = 64,  // the customer frame turned into the book's text filter
};

// `detallado` tells apart rows with the same kind: both TICKETS rows load the same set, and
// ListadoTicketsDetallado alone asks for the detailed form.
struct Entrada {
    const char *control;
    const char *conjunto;
    const char *tipo;
    unsigned marcos;
    const char *encabezado;
    bool detallado = false;
};

// clang-format off
const Entrada Entradas[] = {
    {"LstCliComp", "Cargar_Campos_Clientes", "CLIENTES", Ninguno, "Listado de Clientes - Completo"},
    {"LstProComp", "Cargar_Campos_Proveedores", "PROVEEDORES", Ninguno, "Listado de Proveedores - Completo"},
    {"Lst_Art_Comp", "Cargar_Campos_Articulos", "ARTICULOS", Ninguno, "Listado de Articulos - Completo"},
    {"LstFCComp", "Cargar_Campos_Facturas_Compras", "FCCOMP", Fechas | Codigos | Otras,
     "Listado de Facturas de Compras - Completo"},
    {"LstFcProv", "Cargar_Campos_Facturas_Compras", "FCPROVEEDOR", Fechas | Proveedor | Otras,
     "Listado de Facturas de Compras - Por Proveedor"},
    {"LstFICompleto", "Cargar_Campos_Documentos_Venta", "FICOMP", Fechas, "Listado de Facturas de Ingresos - Completo"},
    {"LstFICantidades", "LstFICantidades", "FICANTIDAD", Fechas | Cantidades,
     "Listado de Facturas de Ingresos - Entre Cantidades"},
    {"LstFICliente", "Cargar_Campos_Documentos_Venta", "FICLIENTE", Fechas | Cliente,
     "Listado de Facturas de Ingresos - Por Cliente"},
    {"LstPresCompleto", "Cargar_Campos_Documentos_Venta", "PRESCOMP", Fechas, "Listado de Presupuestos - Completo"},
    {"LstPresCliente", "Cargar_Campos_Documentos_Venta", "PRESCLIENTE", Fechas | Cliente,
     "Listado de Presupuestos - Por Clientes"},
    {"LstAlbCompleto", "Cargar_Campos_Documentos_Venta", "ALBCOMP", Fechas, "Listado de Albaranes - Completo"},
    {"LstAlbCliente", "Cargar_Campos_Documentos_Venta", "ALBCLIENTE", Fechas | Cliente,
     "Listado de Albaranes - Por Cliente"},
    {"LstInmCompleto", "Cargar_Campos_Tickets", "TICKETS", Fechas, "Listado de Facturas Simplificadas"},
    {"ListadoTicketsDetallado", "Cargar_Campos_Tickets", "TICKETS", Fechas, "Listado de Facturas Simplificadas", true},
    {"MnuListadoEntradaTaller", "Cargar_Campos_Entradas_Taller", "SERVICIOTECNICO", Fechas,
     "Listado Servicio Tecnico - Completo"},
    {"Mnu_List_LibroGIComp", "Mnu_List_LibroGIComp", "LIBROGI", Fechas | OtroDato,
     "Listado de Libro de Gastos/Ingresos"},
};
// clang-format on

const Entrada *entrada(const QString &control)
{
    for (const Entrada &e : Entradas)
        if (control == QLatin1String(e.control))
            return &e;
    return nullptr;
}

}  // namespace

FrmSelCampos *Abrir_Listado(FrmPadre &padre, const QString &control)
{
    const Entrada *e = entrada(control);
    // Both lookups come before the window is touched, so an unknown control or a missing set
    // leaves it as it was.
    const Listados::ConjuntoColumnas *conjunto = e ? Listados::Conjunto(QString::fromLatin1(e->conjunto)) : nullptr;
    if (!conjunto)
        return nullptr;
    FrmSelCampos &w = FrmSelCampos::Instancia(padre);
    w.Cargar_Campos(*conjunto);
    w.Tipo_Listado = QString::fromLatin1(e->tipo);
    w.Mostrar_Seleccion_Campos();
    // Any bit left by & counts as true. LIBROGI has 1 + 64 = 65: the dates frame shows (65 & 1 is
    // 1) and the supplier frame hides (65 & 16 is 0).
    w.FraFecha->setVisible(e->marcos & Fechas);
    w.Fra_Codigos->setVisible(e->marcos & Codigos);
    w.FraOtrasOpciones->setVisible(e->marcos & Otras);
    // Two bits share this frame: 65 & (8 | 64) is 64, so the cash book shows it too, under the
    // captions set below.
    w.FraCliente->setVisible(e->marcos & (Cliente | OtroDato));
    w.FraProveedor->setVisible(e->marcos & Proveedor);
    w.FraCantidades->setVisible(e->marcos & Cantidades);
    if (e->marcos & OtroDato) {
        w.FraCliente->setTitle(QStringLiteral("Seleccione otro dato"));
        w.Label7->setText(QStringLiteral("Otro Dato"));
    }
    w.LblListado->setText(QString::fromLatin1(e->encabezado));
    if (e->detallado)
        w.TicketDetallado = true;
    return &w;
}

void Registrar_Ventanas(FrmPadre &padre)
{
    for (const Entrada &e : Entradas) {
        const QString control = QString::fromLatin1(e.control);
        // The launcher keeps its own copy of `control`, which ends with this turn of the loop, but
        // only a reference to `padre`, which must therefore outlive it.
        if (Listados::Conjunto(QString::fromLatin1(e.conjunto)))
            padre.setLanzador(control, [&padre, control] { Abrir_Listado(padre, control); });
    }
}

}  // namespace Listings
