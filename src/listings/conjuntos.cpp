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

// Appends slot `s`: its caption, expression and result field to the given
// lists, its width, alignment and formats to the per-slot ones.
void poner(ConjuntoColumnas &c, QStringList &captions, QStringList &expresiones, QStringList &campos, const Slot &s)
{
    captions << QString::fromUtf8(s.caption);
    expresiones << QString::fromLatin1(s.expresion);
    campos << QString::fromLatin1(s.campo);
    c.Linea << s.ancho;
    c.DJustif << s.justif;
    c.DFormato << s.formato;
    c.DFormatoTipoExcel << s.formatoExcel;
}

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
        poner(c, c.Campo, c.DCampos, c.DField, s);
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

// An amount slot of a document set: right-aligned, a number.
Slot suma(const char *caption, const char *expresion, const char *campo, int ancho, const QString &formato,
          const QString &formatoExcel)
{
    return {caption, expresion, campo, ancho, Derecha, formato, formatoExcel, Clase::Numero};
}

// A document set: its fields, then its amounts at index 20 + j of the
// per-slot lists, shown as grid columns too.
ConjuntoColumnas documentos(const char *nombre, const char *tipo, const char *encabezado, const QList<Slot> &filas,
                            const QList<Slot> &sumas)
{
    ConjuntoColumnas c = maestro(nombre, tipo, encabezado, filas);
    while (c.Linea.size() < MaxCampos) {
        c.Linea << 0;
        c.DJustif << Izquierda;
        c.DFormato << QString();
        c.DFormatoTipoExcel << QString();
    }
    for (const Slot &s : sumas)
        poner(c, c.Cantidades, c.TCampos, c.TField, s);
    c.Totales_en_Columnas = true;
    return c;
}

const QString ImporteCorto = QStringLiteral("###,##0.00");
const QString FechaExcel = QStringLiteral("dd/MM/yyyy");

// The base and the VAT of the sales lines, each line rounded to cents
// before it is summed.
const char *const SumaBaseVenta = "SUM(CENTIMOS(PREUNID*UNID)) AS S_BASE";
const char *const SumaIvaVenta = "SUM(CENTIMOS(PREUNID*UNID*(IVA/100.0))) AS S_IVA";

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
        // The book of income and expenses: its sums, each rounded to cents,
        // reach the totals boxes only (their columns are 0 wide).
        ConjuntoColumnas libro = documentos(
            "Mnu_List_LibroGIComp", "LIBROGI", "Listado de Libro de Gastos/Ingresos",
            {{"Fecha", "FECHA_ES", "FECHA_ES", 10, Izquierda, {}, FechaExcel, Clase::Fecha},
             {"Descripcion", "DESC_ES", "DESC_ES", 61, Izquierda, {}, {}, Clase::Texto},
             {"Ingresos", "INGRESO_ES", "INGRESO_ES", 9, Derecha, Importe, Importe, Clase::Numero},
             {"Gastos", "GASTO_ES", "GASTO_ES", 9, Derecha, Importe, Importe, Clase::Numero}},
            {suma("Ingresos", "CENTIMOS(SUM(INGRESO_ES)) AS S_ING", "S_ING", 0, Importe, Importe),
             suma("Gastos", "CENTIMOS(SUM(GASTO_ES)) AS S_GAS", "S_GAS", 0, Importe, Importe),
             suma("Diferencia", "CENTIMOS(SUM(INGRESO_ES)-SUM(GASTO_ES)) AS DIF", "DIF", 0, Importe, Importe)});
        libro.Orden0 = QStringLiteral("Fecha");
        l << libro;

        // The six sales kinds share one set; their menu entries give the kind
        // and the heading.
        l << documentos("Cargar_Campos_Documentos_Venta", "", "",
                        {{"Codigo", "COD_FACTV", "COD_FACTV", 8, Izquierda, {}, {}, Clase::Numero},
                         {"Fecha", "FECHA", "FECHA", 9, Izquierda, {}, FechaExcel, Clase::Fecha},
                         {"C.Cliente", "COD_CLI", "COD_CLI", 6, Izquierda, {}, {}, Clase::Numero},
                         {"Cliente", "NOMBRE", "NOMBRE", 40, Izquierda, {}, {}, Clase::Texto},
                         {"NIF/CIF", "DNI", "DNI", 9, Izquierda, {}, {}, Clase::Texto},
                         {"Tipo", "TIPO", "TIPO", 9, Izquierda, {}, {}, Clase::Texto}},
                        {suma("Base Imp", SumaBaseVenta, "S_BASE", 9, Importe, Importe),
                         suma("IVA", SumaIvaVenta, "S_IVA", 8, Importe, Importe),
                         suma("Retencion", "SUM(CENTIMOS(PREUNID*UNID*(RETENCION/100.0))) AS S_RET", "S_RET", 8, Importe,
                          Importe),
                         suma("Total", "SUM(CENTIMOS(PREUNID*UNID*(1+(IVA+REQ-RETENCION)/100.0))) AS S_TOTAL", "S_TOTAL",
                          9, ImporteCorto, ImporteCorto)});
        // The two purchase kinds share one set. The total leaves the
        // equivalence surcharge out.
        l << documentos("Cargar_Campos_Facturas_Compras", "", "",
                        {{"Codigo", "COD_FACTC", "COD_FACTC", 8, Izquierda, {}, {}, Clase::Numero},
                         {"Fecha", "FECHA", "FECHA", 9, Izquierda, {}, FechaExcel, Clase::Fecha},
                         {"N.Factura", "NFACT", "NFACT", 9, Derecha, {}, {}, Clase::Texto},
                         {"Cod. Prov.", "COD_PRO", "COD_PRO", 6, Izquierda, {}, {}, Clase::Numero},
                         {"Razon Social", "NOMBRE", "NOMBRE", 40, Izquierda, {}, {}, Clase::Texto},
                         {"NIF/CIF", "DNI", "DNI", 9, Izquierda, {}, {}, Clase::Texto},
                         {"Gasto", "GASTO", "GASTO", 9, Izquierda, {}, {}, Clase::Texto},
                         {"Inv.Suj.Pasivo", "SUJETOPASIVO", "SUJETOPASIVO", 6, Izquierda, {}, {}, Clase::Numero},
                         {"Trim. Pres.", "TRIMESTRE", "TRIMESTRE", 6, Izquierda, {}, {}, Clase::Texto}},
                        {suma("Base Imp", "SUM(BASE) AS S_BASE", "S_BASE", 8, Importe, Importe),
                         suma("IVA", "SUM(C_IVA) AS S_IVA", "S_IVA", 7, Importe, Importe),
                         suma("Retencion", "SUM(C_RET) AS S_RET", "S_RET", 7, Importe, Importe),
                         suma("Total", "SUM(BASE+ C_IVA - C_RET) AS S_TOTAL", "S_TOTAL", 8, Importe, ImporteCorto)});
        // Tickets: prices include VAT. Base and VAT come from the amount
        // charged after the line's discount, so that base + VAT is the total
        // and the VAT agrees with the listing's VAT table; not rounded per line.
        l << documentos("Cargar_Campos_Tickets", "TICKETS", "Listado de Facturas Simplificadas",
                        {{"Codigo", "COD_FAC", "COD_FAC", 7, Izquierda, {}, {}, Clase::Numero},
                         {"Fecha", "FEC_FAC", "FEC_FAC", 9, Izquierda, {}, FechaExcel, Clase::Fecha}},
                        {suma("Base Imp", "SUM(((PRE_ART*UNI_ART)*(1-(DESC_ART/100.0)))/(1+(IVA_ART/100.0))) AS S_BASE",
                          "S_BASE", 9, Importe, Importe),
                         suma("IVA",
                          "SUM(((PRE_ART*UNI_ART)*(1-(DESC_ART/100.0)))/(1+(IVA_ART/100.0))*(IVA_ART/100.0)) AS S_IVA",
                          "S_IVA", 8, Importe, Importe),
                         suma("Descuento", "SUM((PRE_ART*UNI_ART)*(DESC_ART/100.0)) AS S_DESC", "S_DESC", 8, Importe,
                          Importe),
                         suma("Total", "SUM((PRE_ART*UNI_ART)*(1-(DESC_ART/100.0))) AS S_TOTAL", "S_TOTAL", 9,
                          ImporteCorto, ImporteCorto)});
        // The customers' sales-invoice totals between two amounts: a fixed
        // layout, every box ticked and locked. The total leaves withholding
        // and surcharge out.
        ConjuntoColumnas cantidades = documentos(
            "LstFICantidades", "FICANTIDAD", "Listado de Facturas de Ingresos - Entre Cantidades",
            {{"Cliente", "NOMBRE", "NOMBRE", 45, Izquierda, {}, {}, Clase::Texto},
             {"NIF/CIF", "DNI", "DNI", 10, Izquierda, {}, {}, Clase::Texto}},
            {suma("Base Imp", SumaBaseVenta, "S_BASE", 10, Importe, Importe),
             suma("IVA", SumaIvaVenta, "S_IVA", 10, Importe, Importe),
             suma("Total", "SUM(CENTIMOS(PREUNID*UNID*(1+(IVA)/100.0))) AS S_TOTAL", "S_TOTAL", 10, Importe, Importe)});
        cantidades.Orden0 = QStringLiteral("Cliente");
        cantidades.CamposMarcados = {1};
        cantidades.CamposBloqueados = {0, 1};
        cantidades.CantidadesBloqueadas = {0, 1, 2};
        l << cantidades;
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
