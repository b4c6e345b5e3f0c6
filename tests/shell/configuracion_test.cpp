/*
 * Checks the Configuracion helpers against a real data base, plain text values and drawing
 * surfaces. The data base tests share a fixture that makes a link file with one table and names it
 * in a session; they act through that session and read the result back by a connection taken from
 * it. The text helpers are checked with tables of inputs and expected results. Printed text is
 * checked twice: by the coordinates a recording surface keeps, and by the word boxes that the
 * external program pdftotext finds in a real PDF.
 */
#include "platform/db/datalink.h"
#include "platform/print/paintersurface.h"
#include "platform/print/recordingsurface.h"
#include "shell/configuracion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Configuracion;

namespace {

// An open firm: "EMP1.udl" names a data base of the engine under test.
class FirmaAbiertaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This connection is local to SetUp, so it is gone before a test asks for its own through
        // the session.
        db::Connection crear(testdb::freshLinkFile(QStringLiteral("EMP1.udl"), QStringLiteral("EMP1.mdb")));
        ASSERT_TRUE(crear.exec(QStringLiteral("CREATE TABLE T_X (A INTEGER, B VARCHAR(10))")));
        sesion.DB_FILE = QStringLiteral("EMP1.udl");
        sesion.CFG_FILE = QStringLiteral("1.CFG");
    }
    // Takes a connection from the session at each call and drops it on return, so a test reads
    // what the statement left stored and holds nothing open between steps.
    QVariant consulta(const QString &sql)
    {
        db::Connection c = Conexion_Empresa(sesion);
        return c.scalar(sql);
    }
    TempProgramFolder folder;
    Sesion sesion;
};

TEST_F(FirmaAbiertaDb, EjecutarSqlRunsOneStatementWithItsParameters)
{
    // The apostrophe in the value goes in as a parameter. Built into the statement as text, it
    // would close the literal early and the insert would fail.
    EXPECT_TRUE(Ejecutar_SQL(sesion, QStringLiteral("INSERT INTO T_X (A, B) VALUES (?, ?)"), {7, QStringLiteral("o'k")}));
    EXPECT_EQ(consulta(QStringLiteral("SELECT B FROM T_X WHERE A = 7")).toString(), QStringLiteral("o'k"));
    // A statement that fails says so and changes nothing.
    EXPECT_FALSE(Ejecutar_SQL(sesion, QStringLiteral("INSERT INTO T_NADA VALUES (1)")));
}

TEST(EjecutarSql, WithNoFirmOpenReturnsQuietly)
{
    TempProgramFolder folder;
    Sesion sesion;
    // Two ways of having no firm: first the session names no link file at all, then it names one
    // that does not exist. Both must return false without throwing.
    EXPECT_FALSE(Ejecutar_SQL(sesion, QStringLiteral("DELETE FROM T_X")));
    sesion.DB_FILE = QStringLiteral("GONE.udl");
    EXPECT_FALSE(Ejecutar_SQL(sesion, QStringLiteral("DELETE FROM T_X")));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("GONE.mdb"))));  // no empty data base made
}

TEST_F(FirmaAbiertaDb, CrearTablaEjercicioMakesTheJournalTableWithItsColumnsInOrder)
{
    Crear_Tabla_Ejercicio(sesion, QStringLiteral("T_2017"));
    db::Connection c = Conexion_Empresa(sesion);
    auto vacia = c.select(QStringLiteral("SELECT * FROM T_2017"));
    ASSERT_TRUE(vacia);
    const QSqlRecord columns = vacia->record();
    QStringList names;
    for (int i = 0; i < columns.count(); ++i)
        names << columns.fieldName(i).toUpper();  // a server may give them in lower case
    EXPECT_EQ(names, QStringList({"ID", "ASIENTO", "L_ASIENTO", "FECHA", "CUENTA", "DESCRIPCION", "DEBE", "HABER",
                                  "S_DEUDOR", "S_ACREEDOR"}));
    // Ends the query that was opened only to read the column names. A SELECT still active can keep
    // the table locked in some engines and disturb the inserts below on the same connection.
    vacia.reset();
    // Lines are read by account (in entry order) and by entry number.
    EXPECT_TRUE(c.indexExists(QStringLiteral("IX_T_2017_CUENTA_ASIENTO")));
    EXPECT_TRUE(c.indexExists(QStringLiteral("IX_T_2017_ASIENTO")));
    // The data base numbers the rows.
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_2017 (Asiento, Cuenta, Debe) VALUES (1, '430000001', 12.5)")));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_2017 (Asiento, Cuenta, Haber) VALUES (1, '700000000', 12.5)")));
    // Neither insert gives an ID, so a maximum of 2 shows that the numbering starts at 1 and rises
    // by one.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT max(ID) FROM T_2017")).toInt(), 2);
}

TEST_F(FirmaAbiertaDb, CrearTablaEjercicioFailsOnAnExistingYearAndLeavesIt)
{
    Crear_Tabla_Ejercicio(sesion, QStringLiteral("T_2017"));
    ASSERT_TRUE(Ejecutar_SQL(sesion, QStringLiteral("INSERT INTO T_2017 (Asiento) VALUES (5)")));
    // The row with entry 5 must survive the exception; dropping and remaking the table would lose
    // it.
    EXPECT_THROW(Crear_Tabla_Ejercicio(sesion, QStringLiteral("T_2017")), std::runtime_error);
    EXPECT_EQ(consulta(QStringLiteral("SELECT Asiento FROM T_2017")).toInt(), 5);
}

// Fault guarded: the table name becomes part of the statement, so only a year's
// journal name may be used.
TEST_F(FirmaAbiertaDb, CrearTablaEjercicioRefusesAnyOtherName)
{
    // A year of two digits, a valid name with more SQL behind it, and a table that exists but is
    // no journal. The second shows that the whole name must match, not just its beginning.
    for (const char *name : {"T_17", "T_2017 (A int); DROP TABLE T_X; --", "T_X"})
        EXPECT_THROW(Crear_Tabla_Ejercicio(sesion, QString::fromLatin1(name)), std::runtime_error) << name;
    EXPECT_EQ(consulta(QStringLiteral("SELECT count(*) FROM T_X")).toInt(), 0);
}

TEST(CrearTablaEjercicio, WithoutADataBaseReachesTheCaller)
{
    TempProgramFolder folder;
    Sesion sesion;
    sesion.DB_FILE = QStringLiteral("EMP9.udl");
    // Unlike Ejecutar_SQL, which answers false when there is no data base, this one throws.
    EXPECT_THROW(Crear_Tabla_Ejercicio(sesion, QStringLiteral("T_2017")), std::runtime_error);
}

TEST(FechaSql, ValidDatesBecomeLiteralsAndOtherTextNothing)
{
    // The text is read as day, month, year: 05/03 becomes 03-05, the fifth of March. The quotes
    // are part of the result.
    EXPECT_EQ(Fecha_SQL(QStringLiteral("05/03/2017")), QStringLiteral("'2017-03-05'"));
    EXPECT_EQ(Fecha_SQL(QStringLiteral("31/12/2017")), QStringLiteral("'2017-12-31'"));
    // "31/02/2017" has the right shape but names no real day, so checking the pattern alone would
    // not be enough.
    for (const char *notDate : {"", "mañana", "31/02/2017", "2017/12/31'); DROP TABLE T_X; --"})
        EXPECT_FALSE(Fecha_SQL(QString::fromUtf8(notDate))) << notDate;
}

TEST(ValorLineaConfig, TakesWhatFollowsTheFirstEqualsLessTheClosingQuote)
{
    // With no "=" the whole line counts as the value, so "SIN IGUAL" keeps its opening quote and
    // loses only the last one. The blank after "CONTROL_STOCK=" belongs to the value.
    const std::pair<const char *, const char *> cases[] = {
        {"\"LOGOTIPO=logo.jpg\"", "logo.jpg"},
        {"\"LOGOTIPO=\"", ""},
        {"\"PIE_PAGINAF1=A=B\"", "A=B"},
        {"\"CONTROL_STOCK= 1\"", " 1"},
        {"\"SIN IGUAL\"", "\"SIN IGUAL"},
        {"\"VERSION=17.05.14\"", "17.05.14"},
    };
    for (const auto &[line, value] : cases)
        EXPECT_EQ(Valor_Linea_Config(QString::fromLatin1(line)), QString::fromLatin1(value)) << line;
    EXPECT_THROW(Valor_Linea_Config(QString()), std::invalid_argument);
    // Nothing follows the "=", so there is no closing character to take off. The quoted
    // "LOGOTIPO=" above still has its quote to lose and gives an empty value.
    EXPECT_THROW(Valor_Linea_Config(QStringLiteral("LOGOTIPO=")), std::invalid_argument);
}

TEST(LetraNif, FollowsTheTableOfTwentyThreeLetters)
{
    EXPECT_EQ(Letra_NIF(0), QStringLiteral("T"));
    EXPECT_EQ(Letra_NIF(1), QStringLiteral("R"));
    EXPECT_EQ(Letra_NIF(22), QStringLiteral("E"));
    // 12345678 leaves 14 when divided by 23, and position 14, counting from 0, holds the Z.
    EXPECT_EQ(Letra_NIF(12345678 % 23), QStringLiteral("Z"));  // the well-known 12345678Z
    // Remainders run from 0 to 22; a number on either side gives an empty text.
    EXPECT_EQ(Letra_NIF(23), QString());
    EXPECT_EQ(Letra_NIF(-1), QString());
}

}  // namespace

namespace {

// Where the text lands for each alignment code: its left edge and top.
TEST(ImprimirTexto, AlignsOnTheGivenPoint)
{
    print::RecordingSurface impresora;
    impresora.setFont({QStringLiteral("Arial"), 12, true, false});
    const QString texto = QStringLiteral("Total: 1.234,50");
    const double ancho = impresora.textWidth(texto);
    const double alto = impresora.textHeight(texto);
    // With a width near zero the three horizontal codes would land on the same point and the cases
    // could not tell them apart.
    ASSERT_GT(ancho, 10.0);

    // Horizontal 0 ends the text at the point, 1 centres it and 2 starts it there: a text 30 wide
    // at 200 begins at 170, 185 or 200. Vertical 1 centres the height on the point and 4 puts the
    // bottom there; the other codes tried put the top there.
    struct Caso {
        int horizontal, vertical;
        double x, y;
    } const casos[] = {
        {0, 0, 200 - ancho, 50},     {1, 0, 200 - ancho / 2, 50}, {2, 0, 200, 50},
        {2, 1, 200, 50 - alto / 2},  {2, 4, 200, 50 - alto},      {2, 2, 200, 50},
        {-1, 3, 200, 50},
    };
    for (const Caso &c : casos) {
        Imprimir_Texto(impresora, 200, 50, texto, c.horizontal, c.vertical);
        const auto item = impresora.texts().back();
        EXPECT_DOUBLE_EQ(item.x, c.x) << c.horizontal << "/" << c.vertical;
        EXPECT_DOUBLE_EQ(item.y, c.y) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(item.text, texto);
        EXPECT_TRUE(item.font.bold);  // the current font is used and kept
    }
    EXPECT_DOUBLE_EQ(impresora.currentX(), 200 + ancho);  // the position is left after the text
}

TEST(ImprimirTexto, RightAlignedTextEndsAtItsPointOnPaper)
{
    TempProgramFolder folder;
    const QString pdf = folder.file(QStringLiteral("alineado.pdf"));
    {
        // The surface lives only in this block, so the document is finished and released before
        // pdftotext reads it.
        auto impresora = print::PainterSurface::forPdf(pdf);
        impresora->setFont({QStringLiteral("Arial"), 10, false, false});
        Imprimir_Texto(*impresora, 190, 40, QStringLiteral("DERECHA"), 0, 0);
        Imprimir_Texto(*impresora, 105, 60, QStringLiteral("CENTRO"), 1, 0);
        Imprimir_Texto(*impresora, 20, 80, QStringLiteral("IZQUIERDA"), 2, 0);
        ASSERT_TRUE(impresora->endDoc());
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Also fails when pdftotext is not installed, since a process that never started cannot
    // finish.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // <word xMin="..." yMin="..." xMax="..." yMax="...">TEXT</word>, in points
    auto caja = [&](const QString &palabra) {
        const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                                                   "yMax=\"[0-9.]+\">%1<").arg(palabra));
        const auto m = re.match(html);
        EXPECT_TRUE(m.hasMatch()) << palabra.toStdString();
        // PDF points are 1/72 of an inch, so the right edge expected at 190 mm is found near 538.6
        // points.
        const double mm = 25.4 / 72.0;
        return std::pair{m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm};
    };
    EXPECT_NEAR(caja(QStringLiteral("DERECHA")).second, 190.0, 0.5);
    const auto centro = caja(QStringLiteral("CENTRO"));
    EXPECT_NEAR((centro.first + centro.second) / 2, 105.0, 0.5);
    EXPECT_NEAR(caja(QStringLiteral("IZQUIERDA")).first, 20.0, 0.5);
}

}  // namespace
