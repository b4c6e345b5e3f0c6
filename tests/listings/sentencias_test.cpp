// The statements of every listing kind, run on a firm with headers with and
// without lines, documents of parties that were deleted, and rows outside
// the period: one table of kinds, ticks, filters, rows and totals.
#include "listings/conjuntos.h"
#include "listings/sentencias.h"
#include "platform/db/values.h"
#include "platform/text/dates.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace Listados;

namespace {

// Builds the listing statements from column sets, ticks and filters, runs them on a small firm and
// compares the rows as text. The fixture opens the firm, connects and inserts the rows before each
// test, so every expected figure can be worked out from its inserts. A case goes from a column set
// through preparar(), which ticks columns and picks the sort, to Construir_Sentencias(), and the
// resulting statements go to filas(), which joins each row with bars using texto(). The other
// tests check the rounding function in SQL, and the titles and refused boxes, for which no built
// statement is run.
struct SlotDePrueba {
    const char *caption, *expresion, *campo;
    Clase clase = Clase::Texto;
};

// A column set of the test's own: fields, then amounts, all 10 wide.
ConjuntoColumnas conjunto(const char *tipo, const QList<SlotDePrueba> &campos, const QList<SlotDePrueba> &cantidades)
{
    // Captions, SQL expressions and result names are parallel lists, so each slot must append to
    // all of them to keep one index valid across the set.
    ConjuntoColumnas c;
    c.Tipo_Listado = QString::fromLatin1(tipo);
    for (const SlotDePrueba &s : campos) {
        c.Campo << QString::fromUtf8(s.caption);
        c.DCampos << QString::fromLatin1(s.expresion);
        c.DField << QString::fromLatin1(s.campo);
        c.Linea << 10;
        c.DJustif << 0;
        c.Clases << s.clase;
    }
    // Linea holds the field widths first and the amount widths after them. Padding with zeros up
    // to MaxCampos puts the first amount's width at index MaxCampos however many fields there are:
    // ventas() has five fields and porCantidad() two, yet both find the width of Base at the same
    // place.
    while (c.Linea.size() < MaxCampos)
        c.Linea << 0;
    for (const SlotDePrueba &s : cantidades) {
        c.Cantidades << QString::fromUtf8(s.caption);
        c.TCampos << QString::fromLatin1(s.expresion);
        c.TField << QString::fromLatin1(s.campo);
        c.Linea << 10;
    }
    c.Totales_en_Columnas = true;
    return c;
}

// Each invoice line is rounded to cents before it is summed, so the totals add up rounded lines.
// Invoice 1 has 1 x 100 at 21 and 2 x 50 at 10, which gives a base of 200, a tax of 21 + 10 = 31
// and a total of 121 + 110 = 231. The third member of each slot must match the alias after AS.
const QList<SlotDePrueba> SumasVenta = {
    {"Base", "SUM(CENTIMOS(PREUNID*UNID)) AS S_BASE", "S_BASE"},
    {"IVA", "SUM(CENTIMOS(PREUNID*UNID*(IVA/100.0))) AS S_IVA", "S_IVA"},
    {"Total", "SUM(CENTIMOS(PREUNID*UNID*(1+(IVA)/100.0))) AS S_TOTAL", "S_TOTAL"}};

const ConjuntoColumnas &ventas()
{
    // Static, because the case tables keep the address of the set rather than a copy.
    static const ConjuntoColumnas c = conjunto("", {{"Codigo", "COD_FACTV", "COD_FACTV"}, {"Fecha", "FECHA", "FECHA", Clase::Fecha},
                                                     {"C.Cliente", "COD_CLI", "COD_CLI"}, {"Cliente", "NOMBRE", "NOMBRE"},
                                                     {"NIF", "DNI", "DNI"}},
                                               SumasVenta);
    return c;
}
const ConjuntoColumnas &porCantidad()
{
    // There is no code or date column here: the listing by amount gives one row per customer,
    // summed over that customer's invoices.
    static const ConjuntoColumnas c = conjunto("", {{"Cliente", "NOMBRE", "NOMBRE"}, {"NIF/CIF", "DNI", "DNI"}}, SumasVenta);
    return c;
}
const ConjuntoColumnas &tickets()
{
    // The ticket price already includes the tax, so the only amount is the discounted price: 12.10
    // less 10 per cent is 10.89. The breakdown then works backwards, 10.89 / 1.21 = 9 as base and
    // 1.89 as tax.
    static const ConjuntoColumnas c = conjunto(
        "", {{"Codigo", "COD_FAC", "COD_FAC"}, {"Fecha", "FEC_FAC", "FEC_FAC", Clase::Fecha}},
        {{"Total", "SUM(CENTIMOS((PRE_ART*UNI_ART)*(1-(DESC_ART/100.0)))) AS S_TOTAL", "S_TOTAL"}});
    return c;
}
const ConjuntoColumnas &compras()
{
    // Purchases store tax and retention as amounts, so nothing is computed from the rate. Purchase
    // 2 gives 200 + 20 - 30 = 190.
    static const ConjuntoColumnas c = conjunto(
        "", {{"Codigo", "COD_FACTC", "COD_FACTC"}, {"Razon Social", "NOMBRE", "NOMBRE"}},
        {{"Base", "SUM(BASE) AS S_BASE", "S_BASE"}, {"Total", "SUM(BASE+ C_IVA - C_RET) AS S_TOTAL", "S_TOTAL"}});
    return c;
}
const ConjuntoColumnas &libro()
{
    // Here the rounding is applied to the finished sum, not to each row as in the sales sets. Over
    // the period the difference is 100 - 30.5 = 69.5.
    static const ConjuntoColumnas c = conjunto(
        "", {{"Fecha", "FECHA_ES", "FECHA_ES", Clase::Fecha}, {"Descripcion", "DESC_ES", "DESC_ES"}},
        {{"Ingresos", "CENTIMOS(SUM(INGRESO_ES)) AS S_ING", "S_ING"},
         {"Gastos", "CENTIMOS(SUM(GASTO_ES)) AS S_GAS", "S_GAS"},
         {"Diferencia", "CENTIMOS(SUM(INGRESO_ES)-SUM(GASTO_ES)) AS DIF", "DIF"}});
    return c;
}
const ConjuntoColumnas &taller()
{
    // A set without amounts, so the cases that use it expect neither totals nor a breakdown.
    static const ConjuntoColumnas c = conjunto("", {{"Codigo", "COD_ENT", "COD_ENT"}, {"F.Entrada", "FECHA_ENT", "FECHA_ENT"},
                                                     {"Tipo", "TIPOART_ENT", "TIPOART_ENT"}},
                                               {});
    return c;
}

// A value as the tests compare it: numbers plainly with a decimal comma,
// dates dd/mm/yyyy, NULL empty.
QString texto(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return text::formatDate(v.toDate());
    const QString t = v.toString();
    // A date can also arrive as ISO text. The length test keeps a longer text that merely begins
    // with a date from being cut down to that date.
    if (const auto d = text::fromIsoDate(t.left(10)); d && t.size() <= 10)
        return text::formatDate(*d);
    // Whatever parses as a number takes the number path, even from a text column; a value such as
    // '1A' does not parse and stays as it is.
    bool numero = false;
    t.toDouble(&numero);
    return numero ? db::numberText(v, QString()) : t;
}

// Googletest makes a new fixture object for each test, so SetUp opens the firm and inserts the
// rows again every time, and a test must not count on what another one left behind.
class StatementsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper only returns from that helper; this wrapper makes
        // SetUp stop too, before a connection is tried on a firm that did not open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
        ASSERT_TRUE(conexion->isOpen());
        // The workshop entries, where the firm's schema does not hold them yet.
        if (!conexion->tableExists("T_ENTRADATALLER")) {
            ASSERT_TRUE(conexion->createTable("CREATE TABLE T_ENTRADATALLER (COD_ENT int not null primary key, "
                                              "FECHA_ENT date, NOMBRE_ENT varchar(255), TIPOART_ENT varchar(255))"))
                << conexion->lastError().toStdString();
        }
        // In the line tables COD_ART holds the code of the header, not of an article: the two
        // lines with COD_ART 1 belong to invoice 1. Invoice 2, ticket 2 and purchase 3 have no
        // lines, invoice 3 names customer 9 and purchase 3 names supplier 3, neither of which
        // exists, and the rows dated 2025 fall outside the period. Changing any row shifts
        // expected totals in several cases.
        const char *const filas[] = {
            "INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DNI) VALUES (1, 'ANA', '1A'), (2, 'BEA', '2B')",
            "INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE, DNI, TYPE) VALUES (1, 'PROV UNO', '11P', 'Proveedor'), "
            "(2, 'ACREEDOR DOS', '22A', 'Acreedor')",
            "INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-02-10', 1), (2, '2026-03-01', 2), "
            "(3, '2026-04-01', 9), (4, '2025-12-31', 1), (5, '2026-06-01', 2)",
            "INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA, RETENCION, REQ) VALUES (1, 1, 100, 21, 0, 0), "
            "(1, 2, 50, 10, 0, 0), (3, 3, 10, 21, 15, 5.2), (4, 1, 1000, 21, 0, 0), (5, 1, 3000, 21, 0, 0)",
            "INSERT INTO T_PRESUPUESTOS (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-01-20', 1)",
            "INSERT INTO T_ARTPRESUPUESTOS (COD_ART, UNID, PREUNID, IVA) VALUES (1, 2, 10, 21)",
            "INSERT INTO T_ALBARANES (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-01-20', 1), (2, '2026-01-21', 2)",
            "INSERT INTO T_ARTALBARANES (COD_ART, UNID, PREUNID, IVA) VALUES (1, 1, 5, 10), (2, 1, 7, 21)",
            "INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (1, '2026-05-20'), (2, '2026-06-01'), (3, '2025-05-01')",
            "INSERT INTO T_ARTTICK (COD_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) VALUES (1, 1, 12.10, 10, 21), "
            "(3, 1, 5, 0, 21)",
            "INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT, TRIMESTRE, SUJETOPASIVO) VALUES "
            "(1, '2026-01-15', 1, 'A-1', '1', 0), (2, '2026-05-10', 2, 'B-2', '2', -1), "
            "(3, '2026-07-01', 3, 'C-3', '3', 0), (4, '2025-11-01', 1, 'D-4', '4', 0)",
            "INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, C_RET) VALUES (1, 100, 21, 21, 0), "
            "(2, 200, 10, 20, 30), (4, 50, 21, 10.5, 0)",
            "INSERT INTO T_LIBROGI (FECHA_ES, DESC_ES, INGRESO_ES, GASTO_ES) VALUES "
            "('2026-01-05', 'FACTURA Nº 1 - ANA', 100, 0), ('2026-02-05', 'Compra material', 0, 30.5), "
            "('2026-03-05', NULL, 5, 0), ('2025-06-01', 'FACTURA vieja', 7, 0)",
            "INSERT INTO T_ENTRADATALLER (COD_ENT, FECHA_ENT, TIPOART_ENT) VALUES (1, '2026-03-01', 'Movil'), "
            "(2, '2026-04-01', 'Movil'), (3, '2026-05-01', 'Tablet'), (4, '2025-01-01', 'Consola')",
        };
        // The statements contain non-ASCII text ('Nº'), so they have to be read as UTF-8.
        for (const char *sql : filas)
            testdb::ejecutar(sesion, QString::fromUtf8(sql));
    }

    QStringList filas(const Sentencia &s)
    {
        QStringList r;
        // An empty statement counts as no rows, which lets a kind without totals or breakdown be
        // compared with an empty list.
        if (s.vacia())
            return r;
        auto q = conexion->select(s.sql, s.params);
        if (!q) {
            // ASSERT macros need a function that returns void, so the failure is recorded by hand.
            // Without it a failing statement would pass wherever no rows are expected.
            ADD_FAILURE() << s.sql.toStdString() << ": " << conexion->lastError().toStdString();
            return r;
        }
        while (q->next()) {
            QStringList v;
            for (int i = 0; i < q->record().count(); ++i)
                v << texto(q->value(i));
            // NULL becomes nothing between the bars, so a row of four NULLs reads "|||". A single
            // NULL column gives a list holding one empty string, which differs from an empty list.
            r << v.join(u'|');
        }
        return r;
    }

    // Members are destroyed in reverse order, so the connection goes first, then the session, and
    // the folder last. Keep this order when adding members.
    TempProgramFolder folder;
    Sesion sesion;
    std::optional<db::Connection> conexion;
};

// Filters as typed in the boxes, wide enough to admit every code and all of 2026. A case then
// changes just the box it is about.
Filtros periodo()
{
    Filtros f;
    f.FechaIni = "01/01/2026";
    f.FechaFin = "31/12/2026";
    f.CodigoIni = "0";
    f.CodigoFin = "99999999";
    f.CantIni = "3005.06";
    f.CantFin = "999999999.99";
    f.Trimestre = f.SujetoPasivo = "Indiferente";
    return f;
}

Preparacion preparar(const ConjuntoColumnas &c, QList<int> campos, QList<int> cantidades, int orden,
                     bool descendente = false)
{
    Modelo m;
    // Only the Arreglos part of the model is replaced by the column set; its other members keep
    // their initial values.
    static_cast<Arreglos &>(m) = c;
    // Set here so that the sets taken from Conjunto() run with it on as well, not just those made
    // by conjunto().
    m.Totales_en_Columnas = true;
    Marcas mk;
    mk.captionsCampos = c.Campo;
    mk.captionsCantidades = c.Cantidades;
    // The numbers are positions in the column set: {0, 3} on ventas() would tick Codigo and
    // Cliente. The sort is a position among the fields too.
    for (int i : campos)
        mk.campos[i] = true;
    for (int j : cantidades)
        mk.cantidades[j] = true;
    mk.orden = orden;
    mk.descendente = descendente;
    return Preparar_Columnas(m, mk);
}

// Checks the rows, their order, the totals, the tax breakdown and the condition text of each case
// against the database.
TEST_F(StatementsDb, EveryKindListsItsRowsTotalsAndVatBreakdown)
{
    struct Caso {
        const char *tipo;
        // A pointer because Conjunto() returns one for the program's own sets; the loop checks it
        // for null before use.
        const ConjuntoColumnas *conjunto;
        QList<int> campos, cantidades;
        int orden;
        bool descendente;
        // Edits a fresh copy of periodo() before the statements are built.
        std::function<void(Filtros &)> filtro;
        // Rows as filas() joins them, in the expected order. The iva rows hold rate, base, tax and
        // total, and "|||" comes from a header without lines. An aggregate over no rows still
        // returns one row, so a customer without matches expects totals of "|" or "" rather than
        // an empty list.
        QStringList filas, totales, iva;
        // The condition quotes the boxes as typed: " 2 " selects customer 2 but keeps its spaces
        // in the text.
        const char *condicion;
    };
    const auto nada = [](Filtros &) {};
    // For the first FICOMP case the base is 30 + 200 + 3000 = 3230, and at rate 21 it is 100 + 30
    // + 3000 = 3130 with a tax of 657.3; the RETENCION and REQ of invoice 3 change nothing.
    // FICANTIDAD includes its upper limit, since 3630,00 still admits BEA. LIBROGI leaves out the
    // entry with a NULL description even when no text is typed, hence an income of 100 and not
    // 105. SERVICIOTECNICO applies the period although its condition does not mention it.
    const Caso casos[] = {
        // The master files ignore the dates, even when they are no dates.
        {"CLIENTES", Conjunto("Cargar_Campos_Clientes"), {0, 1}, {}, 1, false, [](Filtros &f) { f.FechaIni = "zz"; },
         {"1|ANA", "2|BEA"}, {}, {}, "Completo"},
        {"PROVEEDORES", Conjunto("Cargar_Campos_Proveedores"), {0, 8}, {}, 8, true, nada,
         {"1|Proveedor", "2|Acreedor"}, {}, {}, "Completo"},
        // One row per customer name; the invoice of a deleted customer has
        // none, the header without lines counts nothing.
        {"FICOMP", &ventas(), {3}, {0, 1, 2}, 3, false, nada,
         {"|30|6,3|36,3", "ANA|200|31|231", "BEA|3000|630|3630"},
         {"3230|667,3|3897,3"},
         {"|||", "10|100|10|110", "21|3130|657,3|3787,3"},
         "Completo Desde 01/01/2026 a 31/12/2026"},
        {"FICOMP", &ventas(), {0}, {0, 2}, 0, true, nada,
         {"5|3000|3630", "3|30|36,3", "2||", "1|200|231"}, {"3230|3897,3"},
         {"|||", "10|100|10|110", "21|3130|657,3|3787,3"}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"FICLIENTE", &ventas(), {0}, {0, 2}, 0, false, [](Filtros &f) { f.Cliente = "1"; },
         {"1|200|231"}, {"200|231"}, {"10|100|10|110", "21|100|21|121"}, "Del Cliente: 1 Desde 01/01/2026 a 31/12/2026"},
        // An empty customer box matches nothing.
        {"FICLIENTE", &ventas(), {0}, {0, 2}, 0, false, nada, {}, {"|"}, {}, "Del Cliente:  Desde 01/01/2026 a 31/12/2026"},
        {"PRESCOMP", &ventas(), {0}, {0, 1, 2}, 0, false, nada, {"1|20|4,2|24,2"}, {"20|4,2|24,2"},
         {"21|20|4,2|24,2"}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"PRESCLIENTE", &ventas(), {0}, {2}, 0, false, [](Filtros &f) { f.Cliente = "2"; }, {}, {""}, {},
         "Del Cliente: 2 Desde 01/01/2026 a 31/12/2026"},
        {"ALBCOMP", &ventas(), {0}, {2}, 0, false, nada, {"1|5,5", "2|8,47"}, {"13,97"},
         {"10|5|0,5|5,5", "21|7|1,47|8,47"}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"ALBCLIENTE", &ventas(), {0}, {0, 1, 2}, 0, false, [](Filtros &f) { f.Cliente = " 2 "; },
         {"2|7|1,47|8,47"}, {"7|1,47|8,47"}, {"21|7|1,47|8,47"}, "Del Cliente:  2  Desde 01/01/2026 a 31/12/2026"},
        {"TICKETS", &tickets(), {0}, {0}, 0, false, nada, {"1|10,89", "2|"}, {"10,89"}, {"|||", "21|9|1,89|10,89"},
         "Completo Desde 01/01/2026 a 31/12/2026"},
        // The period's purchases, with a header without lines and a deleted supplier.
        {"FCCOMP", &compras(), {0, 1}, {0, 1}, 0, false, nada,
         {"1|PROV UNO|100|121", "2|ACREEDOR DOS|200|190", "3|||"}, {"300|311"},
         {"10|200|20|220", "21|100|21|121"}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"FCCOMP", &compras(), {0}, {1}, 0, false, [](Filtros &f) { f.SujetoPasivo = "Si"; }, {"2|190"}, {"190"},
         {"10|200|20|220"}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"FCCOMP", &compras(), {0}, {1}, 0, false, [](Filtros &f) { f.SujetoPasivo = "No"; }, {"1|121", "3|"},
         {"121"}, {"21|100|21|121"}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"FCCOMP", &compras(), {0}, {1}, 0, false, [](Filtros &f) { f.Trimestre = "2"; }, {"2|190"}, {"190"},
         {"10|200|20|220"}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"FCCOMP", &compras(), {0}, {1}, 0, false, [](Filtros &f) { f.CodigoIni = "2"; f.CodigoFin = "3"; },
         {"2|190", "3|"}, {"190"}, {"10|200|20|220"}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"FCPROVEEDOR", &compras(), {0}, {0, 1}, 0, false, [](Filtros &f) { f.Proveedor = "1"; }, {"1|100|121"},
         {"100|121"}, {"21|100|21|121"}, "Del Proveedor: 1 Desde 01/01/2026 a 31/12/2026"},
        // Customers of at least 3005,06 by name, whatever the sort.
        {"FICANTIDAD", &porCantidad(), {0, 1}, {0, 1, 2}, 1, true, nada, {"BEA|2B|3000|630|3630"}, {"3000|630|3630"},
         {}, "Con Totales entre 3005.06 € y 999999999.99 € Desde 01/01/2026 a 31/12/2026"},
        {"FICANTIDAD", &porCantidad(), {0, 1}, {0, 1, 2}, 1, true,
         [](Filtros &f) { f.CantIni = "30"; f.CantFin = "3630,00"; },
         {"||30|6,3|36,3", "ANA|1A|200|31|231", "BEA|2B|3000|630|3630"}, {"3230|667,3|3897,3"}, {},
         "Con Totales entre 30 € y 3630,00 € Desde 01/01/2026 a 31/12/2026"},
        {"LIBROGI", &libro(), {1}, {0, 1, 2}, 1, false, [](Filtros &f) { f.Cliente = "FACTURA"; },
         {"FACTURA Nº 1 - ANA"}, {"100|0|100"}, {}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"LIBROGI", &libro(), {0, 1}, {0, 1, 2}, 1, false, nada,
         {"05/02/2026|Compra material", "05/01/2026|FACTURA Nº 1 - ANA"}, {"100|30,5|69,5"}, {},
         "Completo Desde 01/01/2026 a 31/12/2026"},
        // "%" typed acts as in the original: any run of characters.
        {"LIBROGI", &libro(), {1}, {2}, 1, false, [](Filtros &f) { f.Cliente = "C%ANA"; }, {"FACTURA Nº 1 - ANA"},
         {"100"}, {}, "Completo Desde 01/01/2026 a 31/12/2026"},
        {"SERVICIOTECNICO", &taller(), {2}, {}, 2, false, nada, {"Movil", "Tablet"}, {}, {}, "Completo"},
        {"SERVICIOTECNICO", &taller(), {0}, {}, 0, true, nada, {"3", "2", "1"}, {}, {}, "Completo"},
    };
    for (const Caso &c : casos) {
        // Several cases share a kind, so the expected rows are added to tell them apart in a
        // failure message.
        SCOPED_TRACE(std::string(c.tipo) + " " + c.filas.join(',').toStdString());
        ASSERT_NE(c.conjunto, nullptr);
        Filtros f = periodo();
        c.filtro(f);
        const auto r = Construir_Sentencias(c.tipo, preparar(*c.conjunto, c.campos, c.cantidades, c.orden, c.descendente), f);
        // The message is evaluated only when the assertion fails, that is, when the variant does
        // hold an ErrorEntrada, so std::get does not throw here.
        ASSERT_TRUE(std::holds_alternative<Sentencias>(r)) << std::get<ErrorEntrada>(r).mensaje.toStdString();
        const Sentencias &s = std::get<Sentencias>(r);
        // The lists are compared position by position, so this also checks the sort, including
        // that the row without a name comes first in ascending order.
        EXPECT_EQ(filas(s.principal), c.filas);
        EXPECT_EQ(filas(s.totales), c.totales);
        EXPECT_EQ(filas(s.desglose), c.iva);
        // Totals are expected even when no row matches, because the case then lists one row of
        // NULLs.
        EXPECT_EQ(s.conTotales, !c.totales.isEmpty());
        EXPECT_EQ(s.Condition, QString::fromUtf8(c.condicion));
        // Listing twice gives the same rows.
        EXPECT_EQ(filas(s.principal), c.filas);
    }
}

// The cents rounding that the listings' sums go through: half away from
// zero on the decimal value, the same on both engines.
TEST_F(StatementsDb, CentimosRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    // As binary doubles 2.675 and 1.005 lie slightly below the written value, so rounding them
    // naively would give 2.67 and 1.00. The negative case must move away from zero to -0.01, NULL
    // must stay NULL, and 3000 * 0.125 is exactly 375. Invoice 5 has a single line, so one row
    // comes back.
    EXPECT_EQ(filas({"SELECT CENTIMOS(CAST(2.675 AS DOUBLE PRECISION)), CENTIMOS(CAST(1.005 AS DOUBLE PRECISION)), "
                     "CENTIMOS(CAST(-0.005 AS DOUBLE PRECISION)), CENTIMOS(CAST(NULL AS DOUBLE PRECISION)), "
                     "CENTIMOS(PREUNID * 0.125) FROM T_ARTFACTVENT WHERE COD_ART = 5",
                     {}}),
              QStringList{"2,68|1,01|-0,01||375"});
    // 3000 / 7 is 428.5714..., so this shows that the division keeps its fraction and that the
    // result is rounded down when it should be.
    EXPECT_EQ(filas({"SELECT CENTIMOS(PREUNID * UNID / 7) FROM T_ARTFACTVENT WHERE COD_ART = 5", {}}),
              QStringList{"428,57"});
}

// Works on the outcome of Construir_Sentencias() alone: first the titles, then the box named when
// an input is refused, then kinds that are refused altogether.
TEST_F(StatementsDb, TitlesAndTheBoxesCheckedBeforeAnyStatement)
{
    struct Titulo {
        const char *tipo, *titulo;
    };
    for (const Titulo &t : {Titulo{"ARTICULOS", "LISTADO DE ARTICULOS"}, Titulo{"TICKETS", "LISTADO DE FACTURAS SIMPLIFICADAS"},
                            Titulo{"LIBROGI", "LISTADO DEL LIBRO DE GASTOS E INGRESOS"},
                            Titulo{"SERVICIOTECNICO", "LISTADO SERVICIO TECNICO"}}) {
        // The book's column set serves for all four kinds, since only the title is read and the
        // statements are not run.
        const auto r = Construir_Sentencias(t.tipo, preparar(libro(), {0}, {0}, 0), periodo());
        ASSERT_TRUE(std::holds_alternative<Sentencias>(r)) << t.tipo;
        EXPECT_EQ(std::get<Sentencias>(r).Title, QString::fromLatin1(t.titulo));
    }
    struct Caso {
        const char *tipo;
        const ConjuntoColumnas *conjunto;
        QList<int> campos, cantidades;
        std::function<void(Filtros &)> filtro;
        // Name of the box that the error must point to.
        const char *caja;
    };
    // Each case spoils one input and leaves the rest valid, so the box reported can only come from
    // that input. 31/02/2026 has the right shape but is no real date, and codes must be whole
    // numbers. Amounts accept a point or a comma as decimal mark, as 3005.06 and 3630,00 do in the
    // other test, but not both together as in 3.005,06.
    const Caso casos[] = {
        {"FICOMP", &ventas(), {}, {0}, [](Filtros &) {}, "Campo_0"},
        {"FICOMP", &ventas(), {0}, {}, [](Filtros &) {}, "Cantidades_0"},
        {"FICOMP", &ventas(), {0}, {0}, [](Filtros &f) { f.FechaIni = ""; }, "TxtFechaIni"},
        {"TICKETS", &tickets(), {0}, {0}, [](Filtros &f) { f.FechaFin = "31/02/2026"; }, "TxtFechaFin"},
        {"FICLIENTE", &ventas(), {0}, {0}, [](Filtros &f) { f.Cliente = "1; DROP TABLE T_CLIENTES"; }, "TxtCliente"},
        {"FCPROVEEDOR", &compras(), {0}, {0}, [](Filtros &f) { f.Proveedor = "1.5"; }, "TxtProveedor"},
        {"FCCOMP", &compras(), {0}, {0}, [](Filtros &f) { f.CodigoFin = "9,5"; }, "TxtCodigoFinal"},
        {"FICANTIDAD", &porCantidad(), {0}, {0}, [](Filtros &f) { f.CantIni = "3.005,06"; }, "TxtCantIni"},
        {"FICANTIDAD", &porCantidad(), {0}, {0}, [](Filtros &f) { f.CantFin = "mucho"; }, "TxtCantFin"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caja);
        Filtros f = periodo();
        c.filtro(f);
        const auto r = Construir_Sentencias(c.tipo, preparar(*c.conjunto, c.campos, c.cantidades, 0), f);
        // Fatal, because the std::get calls below would throw if statements had been built.
        ASSERT_TRUE(std::holds_alternative<ErrorEntrada>(r));
        EXPECT_EQ(std::get<ErrorEntrada>(r).caja, QString::fromLatin1(c.caja));
        EXPECT_FALSE(std::get<ErrorEntrada>(r).mensaje.isEmpty());
    }
    // Kinds nothing can open are not built.
    for (const char *tipo : {"FCCANTIDADES", "BIENESINVERSION", "FCCOMP_COPIA DE SEGURIDAD"})
        EXPECT_TRUE(std::holds_alternative<ErrorEntrada>(Construir_Sentencias(tipo, preparar(ventas(), {0}, {0}, 0), periodo())));
    // The two customers inserted by SetUp must still be there after the refused inputs.
    EXPECT_EQ(testdb::valor(sesion, "SELECT count(*) FROM T_CLIENTES").toInt(), 2);
}

}  // namespace
