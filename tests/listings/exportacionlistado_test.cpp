// The export of a listing, read back by another program (openpyxl): cell
// places, values of their own kinds and number formats, for a table of
// layouts, and the file handling.
#include "listings/exportacionlistado.h"
#include "listings/frmlistados.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/python.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Listados;

namespace {

using testdb::leerHoja;

// Makes a visible column by hand, without going through a field model. The class decides whether
// its cells are checked as text, number or date; alignment and format keep their defaults.
ColumnaGrid columna(const char *cabecera, const char *campo, Clase clase)
{
    ColumnaGrid c;
    c.Cabecera = QString::fromLatin1(cabecera);
    c.Campo = QString::fromLatin1(campo);
    c.Ancho = 1000;
    c.clase = clase;
    c.Oculta = false;
    return c;
}

// Each test gets a fresh program folder and firm with the same few rows, so files and data from
// one test never reach another.
class ListingExportDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper; this wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        // The connection can be made only once the firm is open, which is why the member is an
        // optional.
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
        // One row for each risk: a code with leading zeros that must stay text, a price that is
        // NULL, and a plain whole number.
        testdb::ejecutar(sesion, "INSERT INTO T_ALMACEN (COD_ART, PVD_ART) VALUES ('0012', 1234.5), ('A2', NULL), "
                                 "('A3', 7)");
        testdb::ejecutar(sesion, "INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-02-10', 1)");
    }

    // The base listing that tests change as they need. Its two columns match the two fields of the
    // select, in the same order.
    DatosListado articulos()
    {
        DatosListado d;
        d.Title = "LISTADO DE ARTICULOS";
        d.Condition = "Completo";
        d.Columnas = {columna("Codigo", "COD_ART", Clase::Texto), columna("P.Compra", "PVD_ART", Clase::Numero)};
        // The sort fixes the cell places: 0012, A2 and A3 go to rows 5, 6 and 7.
        d.Listado = {"Select distinct COD_ART , PVD_ART from T_ALMACEN order by COD_ART ASC", {}};
        return d;
    }

    // Declared first and so destroyed last, after the connection to the database has been closed.
    TempProgramFolder folder;
    Sesion sesion;
    std::optional<db::Connection> conexion;
    // One format per column; the empty one must come out as Excel's General.
    const QStringList formatos{"", "###,###,##0.00"};
};

TEST_F(ListingExportDb, CellsFormatsAndTheBlocksBelowTheRows)
{
    struct Caso {
        const char *nombre;
        bool iva;
        // The numbers of the totals shown. They also set the sheet column, so total 2 goes to
        // column C even when total 1 is missing.
        QList<int> totales;
        std::map<QString, QString> celdas;  // cell -> value as JSON text
        int ultimaFila;
    };
    // The title is in row 1, the condition in row 2, the headings in row 4 and the data in rows 5
    // to 7. The next block starts three rows below the data, at row 10. With the VAT table there,
    // its rates fill rows 12 and 13 and the totals move down to rows 17 and 18.
    const Caso casos[] = {
        {"plain", false, {}, {{"A4", "\"CODIGO\""}, {"B4", "\"P.COMPRA\""}, {"A5", "\"0012\""}, {"B5", "1234.5"},
                              {"A7", "\"A3\""}, {"B7", "7"}}, 7},
        {"totals", false, {0, 1}, {{"A10", "\"Suma 0\""}, {"B10", "\"Suma 1\""}, {"A11", "1241.5"}, {"B11", "3"}}, 11},
        {"vat", true, {0, 2}, {{"A10", "\"% IVA\""}, {"D10", "\"TOTAL\""}, {"A12", "10"}, {"B12", "100"},
                               {"A13", "21"}, {"D13", "121"}, {"A17", "\"Suma 0\""}, {"C17", "\"Suma 2\""},
                               {"A18", "1241.5"}, {"C18", "4"}}, 18},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosListado d = articulos();
        d.ConDesglose = c.iva;
        // A query over constants, so the VAT table does not depend on the firm's data. The order
        // puts 10 % before 21 %.
        d.Desglose = {"SELECT 10 AS IVA, 100 AS S_BASE, 10 AS S_IVA, 110 AS S_TOTAL UNION ALL "
                      "SELECT 21, 100, 21, 121 ORDER BY 1",
                      {}};
        d.ConTotales = !c.totales.isEmpty();
        // Total 0 is given as Spanish text, "1.241,50", and must reach the sheet as the number
        // 1241.5, the sum of 1234.5 and 7. Total t of the others holds t + 2, so total 2 reads 4.
        for (int t : c.totales)
            d.Totales[t] = TotalImpreso{QStringLiteral("Suma %1").arg(t), t == 0 ? "1.241,50" : QString::number(t + 2)};
        const QString fichero = folder.file(QStringLiteral("%1.xlsx").arg(c.nombre));
        QString error;
        ASSERT_TRUE(Exportar_Listado(*conexion, d, formatos, fichero, &error)) << error.toStdString();
        // The sheet comes back as an object: each filled cell maps to its value and number format,
        // and max_row holds the last row. Empty cells have no entry.
        const QJsonObject hoja = leerHoja(fichero);
        EXPECT_EQ(hoja["B1"].toArray()[0].toString(), "LISTADO DE ARTICULOS");
        EXPECT_EQ(hoja["B2"].toArray()[0].toString(), "Completo");
        EXPECT_FALSE(hoja.contains("A1") || hoja.contains("A3") || hoja.contains("B6"));  // B6: the NULL price
        EXPECT_EQ(hoja["max_row"].toInt(), c.ultimaFila);
        for (const auto &[celda, valor] : c.celdas) {
            ASSERT_TRUE(hoja.contains(celda)) << celda.toStdString();
            // Compared as JSON text, so that the string "0012" cannot pass for a number. The array
            // around the value is there because a JSON document has to be an array or an object.
            EXPECT_EQ(QJsonDocument(QJsonArray{hoja[celda].toArray()[0]}).toJson(QJsonDocument::Compact),
                      "[" + valor.toUtf8() + "]")
                << celda.toStdString();
        }
        // The column's format on its values; the VAT and totals cells their own.
        EXPECT_EQ(hoja["B5"].toArray()[1].toString(), "###,###,##0.00");
        EXPECT_EQ(hoja["A5"].toArray()[1].toString(), "General");
        if (c.iva) {
            EXPECT_EQ(hoja["B12"].toArray()[1].toString(), "##,###0.00");
            EXPECT_FALSE(hoja.contains("B18"));  // total 1 hidden: its column stays empty
        }
        if (!c.totales.isEmpty()) {
            // The totals' values are in the last row of the sheet, whether or not a VAT table
            // comes before them.
            EXPECT_EQ(hoja[QStringLiteral("A%1").arg(c.ultimaFila)].toArray()[1].toString(), "##,###0.00");
        }
    }
}

TEST_F(ListingExportDb, DatesAreDatesAndAnEmptyListingKeepsItsFrame)
{
    DatosListado d;
    d.Title = "LISTADO DE FACTURAS DE INGRESOS";
    d.Condition = "Completo Desde 01/01/2026 a 31/12/2026";
    d.Columnas = {columna("Codigo", "COD_FACTV", Clase::Numero), columna("Fecha", "FECHA", Clase::Fecha)};
    d.Listado = {"SELECT COD_FACTV, FECHA FROM T_FACTVENTAS order by 1", {}};
    const QString fichero = folder.file("fechas.xlsx");
    // A null error pointer is accepted by callers that do not want the message.
    ASSERT_TRUE(Exportar_Listado(*conexion, d, {"", "dd/MM/yyyy"}, fichero, nullptr));
    QJsonObject hoja = leerHoja(fichero);
    // The reader marks real dates with "date:", so a date stored as text would fail here.
    EXPECT_EQ(hoja["B5"].toArray()[0].toString(), "date:2026-02-10");
    EXPECT_EQ(hoja["B5"].toArray()[1].toString(), "dd/MM/yyyy");
    EXPECT_EQ(hoja["A5"].toArray()[0].toDouble(), 1);

    // No invoice has number 99, so the listing has no rows. The export goes to the same file and
    // replaces the earlier sheet.
    d.Listado = {"SELECT COD_FACTV, FECHA FROM T_FACTVENTAS WHERE COD_FACTV = 99 order by 1", {}};
    d.ConTotales = true;
    // A total with an empty text stands beside one of "0,00", which must still be written as the
    // number 0.
    d.Totales[0] = TotalImpreso{"Total", ""};
    d.Totales[1] = TotalImpreso{"Base", "0,00"};
    ASSERT_TRUE(Exportar_Listado(*conexion, d, {"", "dd/MM/yyyy"}, fichero, nullptr));
    hoja = leerHoja(fichero);
    EXPECT_EQ(hoja["A4"].toArray()[0].toString(), "CODIGO");
    EXPECT_EQ(hoja["B4"].toArray()[0].toString(), "FECHA");
    // With no data the headings in row 4 are the last row, so the labels go three below, to row 7,
    // and the values to row 8.
    EXPECT_EQ(hoja["A7"].toArray()[0].toString(), "Total");
    EXPECT_EQ(hoja["B8"].toArray()[0].toDouble(), 0);
    EXPECT_EQ(hoja["max_row"].toInt(), 8);
}

// A file that cannot be written is reported and the earlier one stays; a
// name without extension gets ".xlsx".
TEST_F(ListingExportDb, FailuresAreReportedAndNeverHalfWrite)
{
    EXPECT_EQ(Nombre_Hoja("/tmp/listado"), "/tmp/listado.xlsx");
    EXPECT_EQ(Nombre_Hoja("/tmp/listado.xlsx"), "/tmp/listado.xlsx");
    const QString fichero = folder.file("previo.xlsx");
    // The earlier content is not even a workbook, so any write to the file would show.
    folder.write("previo.xlsx", "lo de antes");
    DatosListado d = articulos();
    // The column does not exist, so the query itself fails and the existing file must keep its
    // content.
    d.Listado.sql = "Select NO_HAY from T_ALMACEN";
    QString error;
    EXPECT_FALSE(Exportar_Listado(*conexion, d, formatos, fichero, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(folder.read("previo.xlsx"), "lo de antes");
    // Cleared so that the message checked next can come only from the second failure.
    error.clear();
    // Here the query is good but the folder is missing, so it is the writing that fails; the
    // message has to name the file.
    EXPECT_FALSE(Exportar_Listado(*conexion, articulos(), formatos, folder.file("no/existe/x.xlsx"), &error));
    EXPECT_TRUE(error.contains("x.xlsx")) << error.toStdString();
    // Hidden files are listed too, so a temporary file left behind by either failure would be
    // found.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.xlsx", "*.tmp"}, QDir::Files | QDir::Hidden),
              QStringList{"previo.xlsx"});
}

// The export button: the file asked first; cancel writes nothing.
TEST_F(ListingExportDb, TheButtonAsksForTheFileFirst)
{
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    // The window works on the fixture's session and so sees the same articles.
    padre.sesion = sesion;
    FrmListados &v = FrmListados::Instancia(padre);
    Preparacion p;
    p.NumColumnas = 2;
    p.Columnas[0] = columna("Codigo", "COD_ART", Clase::Texto);
    p.Columnas[1] = columna("P.Compra", "PVD_ART", Clase::Numero);
    // The print formats are empty and the Excel ones are not, so the format read at the end shows
    // which list the export used.
    v.Preparar_Grid(p, {"", ""}, formatos);
    ASSERT_TRUE(v.Fijar_Listado(articulos().Listado));
    v.Title = "LISTADO DE ARTICULOS";
    // The answer is queued before the click, because the dialog takes it while the handler runs.
    dialogs.thenCancel();
    EXPECT_FALSE(v.CmdExportarExcel_Click());
    EXPECT_EQ(dialogs.last().defaultText, "Archivos de Hoja de Calculo xlsx (*.xlsx)");
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.xlsx"}).isEmpty());
    // The name is given without extension, and the file is then looked for as articulos.xlsx.
    dialogs.thenText(folder.file("articulos"));
    ASSERT_TRUE(v.CmdExportarExcel_Click());
    const QJsonObject hoja = leerHoja(folder.file("articulos.xlsx"));
    EXPECT_EQ(hoja["B1"].toArray()[0].toString(), "LISTADO DE ARTICULOS");
    EXPECT_EQ(hoja["B5"].toArray()[1].toString(), "###,###,##0.00");
}

}  // namespace
