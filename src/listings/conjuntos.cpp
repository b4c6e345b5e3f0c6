#include "listings/conjuntos.h"

namespace Listados {

namespace {

const QString Importe = QStringLiteral("###,###,##0.00");

// One field slot of a set: caption, expression, result field, width,
// alignment, display format, spreadsheet format, kind.
struct Slot {
    const char *caption;
    const char *expresion;
    const char *campo;
    int ancho;
    int justif;
    QString formato;
    QString formatoExcel;
    Clase clase;
};

// A set of field slots only: the master files. Their amount boxes are all
// hidden, and Totales_en_Columnas stays as it was.
ConjuntoColumnas maestro(const char *nombre, const char *tipo, const char *encabezado, const QList<Slot> &filas)
{
    ConjuntoColumnas c;
    c.Nombre = QString::fromLatin1(nombre);
    c.Tipo_Listado = QString::fromLatin1(tipo);
    c.Encabezado = QString::fromLatin1(encabezado);
    c.Orden0 = QStringLiteral("Codigo");
    for (const Slot &s : filas) {
        c.Campo << QString::fromUtf8(s.caption);
        c.DCampos << QString::fromLatin1(s.expresion);
        c.DField << QString::fromLatin1(s.campo);
        c.Linea << s.ancho;
        c.DJustif << s.justif;
        c.DFormato << s.formato;
        c.DFormatoTipoExcel << s.formatoExcel;
        c.Clases << s.clase;
    }
    return c;
}

QList<Slot> partes(const char *codigo, const char *nombre)
{
    return {{"Codigo", codigo, codigo, 6, Izquierda, {}, {}, Clase::Numero},
            {nombre, "NOMBRE", "NOMBRE", 40, Izquierda, {}, {}, Clase::Texto},
            {"DNI/CIF", "DNI", "DNI", 9, Izquierda, {}, {}, Clase::Texto},
            {"Domicilio", "DOMICILIO", "DOMICILIO", 45, Izquierda, {}, {}, Clase::Texto},
            {"C.P.", "CP", "CP", 5, Izquierda, {}, {}, Clase::Texto},
            {"Poblacion y Provincia", "POBLACION", "POBLACION", 40, Izquierda, {}, {}, Clase::Texto},
            {"Telefono", "TELE1", "TELE1", 10, Izquierda, {}, {}, Clase::Texto},
            {"Nº Cuenta", "CUENTA", "CUENTA", 9, Izquierda, {}, {}, Clase::Texto}};
}

const QList<ConjuntoColumnas> &conjuntos()
{
    static const QList<ConjuntoColumnas> todos = [] {
        QList<ConjuntoColumnas> l;
        l << maestro("Cargar_Campos_Articulos", "ARTICULOS", "Listado de Articulos - Completo",
                     {{"Codigo", "COD_ART", "COD_ART", 12, Izquierda, {}, {}, Clase::Texto},
                      {"Articulo", "DES_ART", "DES_ART", 40, Izquierda, {}, {}, Clase::Texto},
                      {"Familia", "FAM_ART", "FAM_ART", 15, Izquierda, {}, {}, Clase::Texto},
                      {"Proveedor", "PRO_ART", "PRO_ART", 15, Izquierda, {}, {}, Clase::Texto},
                      {"P.Compra", "PVD_ART", "PVD_ART", 9, Derecha, Importe, Importe, Clase::Numero},
                      {"Margen", "(PVP1_ART / (1 + (IVA_ART / 100))-PVD_ART) AS MARGEN_ART", "MARGEN_ART", 8,
                       Derecha, Importe, Importe, Clase::Numero},
                      {"I.V.A. %", "IVA_ART", "IVA_ART", 8, Derecha, Importe, Importe, Clase::Numero},
                      {"P.Venta s/IVA", "PVP1_ART / (1 + (IVA_ART / 100)) AS PVPSINIVA_ART", "PVPSINIVA_ART", 9,
                       Derecha, Importe, Importe, Clase::Numero},
                      {"P.Venta", "PVP1_ART", "PVP1_ART", 9, Derecha, Importe, Importe, Clase::Numero},
                      {"Stock", "STK_ART", "STK_ART", 7, Derecha, {}, {}, Clase::Numero},
                      {"Stock Min.", "STKM_ART", "STKM_ART", 7, Izquierda, {}, {}, Clase::Numero}});
        l << maestro("Cargar_Campos_Clientes", "CLIENTES", "Listado de Clientes - Completo",
                     partes("COD_CLI", "Apellidos y Nombre"));
        QList<Slot> proveedores = partes("COD_PRO", "Razon Social");
        proveedores << Slot{"Tipo", "T_PROVEEDORES.TYPE", "TYPE", 9, Izquierda, {}, {}, Clase::Texto};
        l << maestro("Cargar_Campos_Proveedores", "PROVEEDORES", "Listado de Proveedores - Completo", proveedores);
        // The workshop entries: every field a column of the entry itself; the
        // two dates show dd/mm/yyyy and export as dates.
        l << maestro("Cargar_Campos_Entradas_Taller", "SERVICIOTECNICO", "Listado Servicio Tecnico - Completo",
                     {{"Codigo", "COD_ENT", "COD_ENT", 9, Izquierda, {}, {}, Clase::Numero},
                      {"F.Entrada", "FECHA_ENT", "FECHA_ENT", 9, Izquierda, {}, {}, Clase::Fecha},
                      {"Cliente", "NOMBRE_ENT", "NOMBRE_ENT", 30, Izquierda, {}, {}, Clase::Texto},
                      {"DNI/NIF", "DNI_ENT", "DNI_ENT", 9, Izquierda, {}, {}, Clase::Texto},
                      {"Telefono", "TEL_ENT", "TEL_ENT", 9, Izquierda, {}, {}, Clase::Texto},
                      {"Tipo", "TIPOART_ENT", "TIPOART_ENT", 10, Izquierda, {}, {}, Clase::Texto},
                      {"Marca", "TIPO_ENT", "TIPO_ENT", 15, Izquierda, {}, {}, Clase::Texto},
                      {"Modelo", "MOD_ENT", "MOD_ENT", 15, Izquierda, {}, {}, Clase::Texto},
                      {"Num.Serie", "NS_ENT", "NS_ENT", 15, Izquierda, {}, {}, Clase::Texto},
                      {"Averia", "AVERIA_ENT", "AVERIA_ENT", 30, Izquierda, {}, {}, Clase::Texto},
                      {"F.Reparacion", "FECHAREP_ENT", "FECHAREP_ENT", 10, Izquierda, {}, {}, Clase::Fecha},
                      {"Accesorios", "ACCESORIOS_ENT", "ACCESORIOS_ENT", 20, Izquierda, {}, {}, Clase::Texto}});
        return l;
    }();
    return todos;
}

}  // namespace

const ConjuntoColumnas *Conjunto(const QString &nombre)
{
    for (const ConjuntoColumnas &c : conjuntos())
        if (c.Nombre == nombre)
            return &c;
    return nullptr;
}

}  // namespace Listados
