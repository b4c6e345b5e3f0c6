/*
 * Runs the article export and import of Intercambio against a fresh database and a temporary
 * program folder, and judges them by what T_ALMACEN holds afterwards. Each test gets its own
 * connection and folder from the fixture, whose helpers insert articles, write a sheet to import
 * and dump the table as text. Export and import take only the connection, so the workbooks travel
 * through fixed names in that folder. Successful imports are checked field by field or by
 * comparing dumps. Refused ones must leave the dump identical and give a message that names the
 * file.
 */
#include "masterfiles/intercambio.h"
#include "platform/db/money.h"
#include "platform/spreadsheet/xlsx.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Column order shared by the insert, the dump and the sheet: position 0 is sheet column A and
// position 13 is column N. Changing the order here also shifts the positions used in the rows and
// checks below.
const QString Campos = QStringLiteral(
    "COD_ART, DES_ART, FAM_ART, PRO_ART, PVD_ART, MAR1_ART, MAR2_ART, PVP1_ART, PVP2_ART, "
    "STK_ART, STKM_ART, GAR_ART, IMG_ART, IVA_ART");

// Holds the folder and the open database that a test works on. GoogleTest builds a new fixture
// object for each test, so no articles or workbooks carry over from one to the next.
class IntercambioDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection can only be made here because it needs the database file first. If
        // completing the schema fails, the assertion in SetUp keeps the test body from running.
        c.emplace(testdb::fresh(QStringLiteral("1.mdb")));
        QString error;
        ASSERT_TRUE(Instalacion::Completar_Base(*c, &error)) << error.toStdString();
    }

    // Needs exactly fourteen values in the order of Campos, one for each placeholder. An invalid
    // QVariant is stored as NULL.
    void alta(const QVariantList &valores)
    {
        ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_ALMACEN (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(Campos),
                            valores))
            << c->lastError().toStdString();
    }

    // The whole article file, one text per article, every column shown with
    // its null-ness, in code order.
    QStringList contenido()
    {
        QStringList filas;
        auto q = c->select(QStringLiteral("SELECT %1 FROM T_ALMACEN ORDER BY COD_ART").arg(Campos));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns a list. If the select fails, the loop is skipped and the list comes back empty.
        EXPECT_TRUE(q);
        while (q && q->next()) {
            QStringList campos;
            for (int j = 0; j < 14; ++j) {
                const QVariant v = q->value(j);
                // Marking NULL keeps it apart from an empty text, which toString would render the
                // same way. Without it, an import that turned NULL into "" would pass as
                // unchanged.
                campos << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
            }
            filas << campos.join(u'|');
        }
        return filas;
    }

    // Writes the import file from sheet rows (row 1 first).
    void importar(const QVector<QVector<QVariant>> &filas, const QString &nombre = QStringLiteral("IMPORTAR.xlsx"))
    {
        xlsx::Hoja hoja;
        hoja.filas = filas;
        QString error;
        ASSERT_TRUE(xlsx::escribirXlsx(folder.file(nombre), hoja, &error)) << error.toStdString();
    }

    // A valid article row in sheet order, from which the tests vary one thing at a time. The
    // selling price fits the defaults, 10.5 × 1.20 × 1.21 = 15.246, and is not recalculated when
    // another pvd is passed.
    static QVector<QVariant> fila(const QString &codigo, const QVariant &pvd = 10.5, const QVariant &stock = 3)
    {
        return {codigo, QStringLiteral("Articulo %1").arg(codigo), QStringLiteral("VARIOS"), QVariant(), pvd,
                20.0, 0.0, 15.246, 0.0, stock, 1, QVariant(), QVariant(), 21.0};
    }

    // Declared before the connection so that it is built first and destroyed last: the database is
    // closed before its folder goes away.
    TempProgramFolder folder;
    std::optional<db::Connection> c;
};

// Three hundred varied articles go out and come back with the same fourteen
// columns, through a file found under another letter case.
TEST_F(IntercambioDb, ExportedArticlesImportBackUnchanged)
{
    // Every seventh article has its optional fields NULL. For i = 7 the code is 100021, pvd is
    // 7.0007 (the remainder padded to four digits), the first selling price 49.0125, stock -143
    // and minimum stock 32760. The description carries accents and the XML special characters,
    // which must survive the sheet.
    for (int i = 0; i < 300; ++i) {
        const bool vacios = i % 7 == 0;
        alta({QStringLiteral("%1").arg(100000 + i * 3), QStringLiteral("Artículo ñandú nº %1 <\"&\">").arg(i),
              vacios ? QVariant() : QVariant(QStringLiteral("FAMILIA %1").arg(i % 5)),
              vacios ? QVariant() : QVariant(QStringLiteral("PROV")),
              QStringLiteral("%1.%2").arg(i).arg(i % 10000, 4, 10, QChar(u'0')),  // four decimals, exact
              QStringLiteral("%1.3333").arg(33 + i).toDouble(), -12.5, QStringLiteral("%1.0125").arg(i * 7), vacios ? QVariant() : QVariant(0),
              i - 150, 32767 - i, vacios ? QVariant() : QVariant(QStringLiteral("2 AÑOS")),
              vacios ? QVariant() : QVariant(QStringLiteral("/fotos/%1.jpg").arg(i)), i % 2 ? 21.0 : 10.0});
    }
    // Margins are numbers as typed: the file keeps sixteen significant digits.
    alta({QStringLiteral("ABC-1"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
          QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    const QStringList antes = contenido();
    ASSERT_EQ(antes.size(), 301);

    QString error;
    ASSERT_TRUE(Intercambio::Exportar_Articulos(*c, &error)) << error.toStdString();
    // The copy differs from the name used elsewhere only in letter case, so the import has to find
    // it without matching case exactly.
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("EXPORTADO.xlsx")), folder.file(QStringLiteral("importar.XLSX"))));
    // Passing true empties the table first. Without that, the exported codes would clash with the
    // articles still present and the import would be refused.
    ASSERT_TRUE(Intercambio::Importar_Articulos(*c, true, &error)) << error.toStdString();
    EXPECT_EQ(contenido(), antes);
}

TEST_F(IntercambioDb, AnotherProgramReadsTheExportAndAnEmptyFileGivesTheHeadings)
{
    QString error;
    ASSERT_TRUE(Intercambio::Exportar_Articulos(*c, &error)) << error.toStdString();
    const auto vacia = xlsx::leerXlsx(folder.file(QStringLiteral("EXPORTADO.xlsx")), &error);
    ASSERT_TRUE(vacia) << error.toStdString();
    // With no articles the sheet ends at the heading row; the blank second row only counts once an
    // article follows it.
    ASSERT_EQ(vacia->filas.size(), 1);
    QStringList cabeceras;
    for (const QVariant &v : vacia->filas[0])
        cabeceras << v.toString();
    EXPECT_EQ(cabeceras, QStringList({"CODIGO", "DESCRIPCION", "FAMILIA", "PROVEEDOR", "PVD", "MARGEN_1", "MARGEN_2",
                                      "PVP_1", "PVP_2", "STOCK", "STOCK MINIMO", "GARANTIA", "IMAGEN", "IVA"}));

    alta({QStringLiteral("100001"), QStringLiteral("Tornillo"), QVariant(), QVariant(), QStringLiteral("0.1234"),
          25.0, 0.0, QStringLiteral("1.51"), 0, 7, 2, QVariant(), QVariant(), 21.0});
    ASSERT_TRUE(Intercambio::Exportar_Articulos(*c, &error)) << error.toStdString();
    QProcess p;
    // Reading with openpyxl checks the file independently of the project's own reader, which could
    // share a mistake with the writer. The script prints the row count, the headings and sheet row
    // 3, where the first article stands.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json, sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                            "print(json.dumps([ws.max_row, [c.value for c in ws[1]], [c.value for c in ws[3]]]))\n"),
             folder.file(QStringLiteral("EXPORTADO.xlsx"))});
    // The limit is in milliseconds. The exit code and output are only meaningful once the process
    // has finished, so this check comes first.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonArray r = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].toInt(), 3);
    EXPECT_EQ(r[1].toArray()[13].toString(), QStringLiteral("IVA"));
    const QJsonArray articulo = r[2].toArray();
    EXPECT_EQ(articulo[0].toString(), QStringLiteral("100001"));  // a code stays text
    EXPECT_TRUE(articulo[2].isNull());
    // Prices must arrive as numeric cells, although this one was inserted as the text "0.1234". A
    // text cell would fail isDouble.
    EXPECT_TRUE(articulo[4].isDouble());
    EXPECT_EQ(articulo[4].toDouble(), 0.1234);
    EXPECT_EQ(articulo[7].toDouble(), 1.51);
    EXPECT_EQ(articulo[9].toDouble(), 7.0);
    EXPECT_EQ(articulo[13].toDouble(), 21.0);
}

// Cells are taken by position from row 3; rows 1 and 2 and columns after N
// are not read; amounts and numbers typed as text the Spanish way count.
TEST_F(IntercambioDb, ImportAddsTheSheetRowsToTheArticles)
{
    alta({QStringLiteral("EXISTENTE"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
          QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // Sheet row 4, with types mixed on purpose: a numeric code, numbers typed as text, a number in
    // the text column for the guarantee, and a fifteenth value in column O that must be ignored.
    QVector<QVariant> comoTexto = {100002.0, QStringLiteral("Tuerca"), QVariant(), QVariant(), QStringLiteral("1.234,5 €"),
                                   QStringLiteral("12,5"), QVariant(), 3, QVariant(), QStringLiteral("-4"), QVariant(),
                                   2.5, QVariant(), QStringLiteral("21"), QStringLiteral("sobra")};
    importar({{QStringLiteral("no"), QStringLiteral("se lee")}, fila(QStringLiteral("FILA2")), fila(QStringLiteral("A1")),
              comoTexto});
    QString error;
    ASSERT_TRUE(Intercambio::Importar_Articulos(*c, false, &error)) << error.toStdString();
    const QStringList articulos = contenido();
    // Two sheet rows plus the existing article make three. FILA2 would be a valid article, so a
    // fourth entry would mean that row 2 had been read.
    ASSERT_EQ(articulos.size(), 3) << articulos.join(u'\n').toStdString();
    EXPECT_EQ(articulos[2].section(u'|', 0, 0), QStringLiteral("EXISTENTE"));
    EXPECT_EQ(articulos[1].section(u'|', 0, 2), QStringLiteral("A1|Articulo A1|VARIOS"));

    // A column name cannot be a bound parameter, so it is put into the SQL text, while the code is
    // bound. Finding the row by "100002" also shows that the numeric cell 100002.0 became a code
    // without decimals.
    auto campo = [&](const char *columna) {
        return c->scalar(QStringLiteral("SELECT %1 FROM T_ALMACEN WHERE COD_ART = ?").arg(QString::fromLatin1(columna)),
                         {QStringLiteral("100002")});
    };
    EXPECT_EQ(campo("DES_ART").toString(), QStringLiteral("Tuerca"));
    EXPECT_TRUE(campo("FAM_ART").isNull());
    // The dot groups thousands, the comma marks decimals and the euro sign is dropped, so "1.234,5
    // €" becomes 1234.5.
    EXPECT_EQ(db::Money::fromVariant(campo("PVD_ART")), db::Money::fromDecimalText(QStringLiteral("1234.5")));
    EXPECT_EQ(db::Money::fromVariant(campo("PVP1_ART")), db::Money::fromInt(3));
    EXPECT_TRUE(campo("PVP2_ART").isNull());
    EXPECT_EQ(campo("MAR1_ART").toDouble(), 12.5);
    EXPECT_EQ(campo("STK_ART").toInt(), -4);
    // A number in a text column is written with a decimal comma, so 2.5 is stored as "2,5".
    EXPECT_EQ(campo("GAR_ART").toString(), QStringLiteral("2,5"));
    EXPECT_EQ(campo("IVA_ART").toDouble(), 21.0);

    // Headings alone add nothing.
    QVector<QVariant> cabeceras;
    for (const QString &t : Intercambio::Cabeceras())
        cabeceras << t;
    importar({cabeceras});
    ASSERT_TRUE(Intercambio::Importar_Articulos(*c, false, &error)) << error.toStdString();
    EXPECT_EQ(contenido(), articulos);
}

// Fault: an import file with one cell in column XFD on every row ran the
// program out of memory and ended it, leaving the firm in use.
TEST_F(IntercambioDb, AFarRightCellOnEveryRowIsNotRead)
{
    QProcess p;
    // Builds the workbook by hand, with only the parts needed to reach one sheet. XFD is column
    // 16384, so filling the 20000 rows out to it would mean about 327 million cells. The rows
    // start at 3 and rows 1 and 2 are absent, so position must come from the cell references.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, zipfile
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
P = 'http://schemas.openxmlformats.org/package/2006/relationships'
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('_rels/.rels', '<Relationships xmlns="' + P + '"><Relationship Id="rId1" Type="' + R +
           '/officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<workbook xmlns:r="' + R + '"><sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="' + P + '"><Relationship Id="rId1" Type="' + R +
           '/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
filas = ['<row r="%d"><c r="A%d" t="inlineStr"><is><t>%d</t></is></c><c r="N%d"><v>21</v></c><c r="XFD%d"><v>1</v></c></row>'
         % (f, f, 100000 + f, f, f) for f in range(3, 20003)]
z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData>' + ''.join(filas) + '</sheetData></worksheet>')
z.close()
)PY"),
             folder.file(QStringLiteral("IMPORTAR.xlsX"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    QString error;
    ASSERT_TRUE(Intercambio::Importar_Articulos(*c, true, &error)) << error.toStdString();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_ALMACEN")).toInt(), 20000);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM T_ALMACEN WHERE IVA_ART = 21")).toInt(), 20000);
    // Rows 3 to 20002 give codes 100003 to 120002. All have six digits, so the greatest text is
    // also the greatest number, and finding it shows that the last row was read.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT max(COD_ART) FROM T_ALMACEN")).toString(), QStringLiteral("120002"));
}

// Whatever is wrong, the article file stays as it was, even when the user
// asked to empty it first, and the message names the file and the row.
TEST_F(IntercambioDb, AFaultyFileLeavesTheArticlesUntouched)
{
    alta({QStringLiteral("A1"), QStringLiteral("ya estaba"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
          QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    const QStringList antes = contenido();

    // Replaces one cell of a valid row, so that cell is the only fault. The column counts from 0:
    // 4 is E, 9 is J and 13 is N.
    auto con = [](int col, const QVariant &v) {
        auto f = fila(QStringLiteral("B2"));
        f[col] = v;
        return f;
    };
    const QVector<QVariant> cabecera{QStringLiteral("CODIGO")};
    // One faulty sheet and the text its message must contain. The row number there is the sheet's
    // own: the heading is row 1, the empty row is row 2 and the first article is row 3.
    struct Caso {
        const char *que;
        QVector<QVector<QVariant>> filas;
        const char *esperado;
        bool soloAnadiendo = false;  // only a fault when the current articles stay
    };
    // Faults in a cell name row and column, while clashes of codes name only the row, hence "fila
    // 4:". Codes clash regardless of letter case, as x1 does with X1. In the last case row 4 is
    // already refused, yet the message must name the bad stock in row 6.
    const std::vector<Caso> casos = {
        {"blank row between articles", {cabecera, {}, fila("X1"), {}, fila("X2")}, "fila 4, columna A"},
        {"amount that is not one", {cabecera, {}, fila("X1"), fila("X2"), con(4, QStringLiteral("diez"))}, "fila 5, columna E"},
        {"stock with decimals", {cabecera, {}, fila("X1"), con(9, 5.5)}, "fila 4, columna J"},
        {"stock out of range", {cabecera, {}, con(10, 40000)}, "fila 3, columna K"},
        {"yes/no cell", {cabecera, {}, con(13, true)}, "fila 3, columna N"},
        {"description too long", {cabecera, {}, con(1, QString(120, u'x'))}, "fila 3, columna B"},
        {"code already in the file", {cabecera, {}, fila("X1"), fila("A1")}, "fila 4:", true},
        {"code twice in the sheet", {cabecera, {}, fila("X1"), fila("X2"), fila("x1")}, "fila 5:"},
        // The whole file is checked: a fault further down outweighs a refused row.
        {"refused row, then a bad cell", {cabecera, {}, fila("X1"), fila("x1"), fila("X2"), con(9, 5.5)}, "fila 6, columna J"},
    };
    for (const Caso &caso : casos) {
        importar(caso.filas);
        for (bool borrar : {true, false}) {
            // Emptying the table first removes the old A1, so the same sheet would then import
            // without a clash.
            if (borrar && caso.soloAnadiendo)
                continue;
            QString error;
            EXPECT_FALSE(Intercambio::Importar_Articulos(*c, borrar, &error)) << caso.que;
            EXPECT_TRUE(error.contains(QStringLiteral("IMPORTAR.xlsx")) && error.contains(QString::fromLatin1(caso.esperado)))
                << caso.que << ": " << error.toStdString();
            // Comparing after each attempt also guarantees that the next mode and the next case
            // start from the same articles.
            EXPECT_EQ(contenido(), antes) << caso.que;
        }
    }

    // A sheet that breaks off after many articles were read.
    QVector<QVector<QVariant>> muchas = {cabecera, {}};
    for (int i = 0; i < 500; ++i)
        muchas << fila(QStringLiteral("R%1").arg(i));
    importar(muchas);
    QProcess p;
    // Rewrites the archive with the sheet part cut to four fifths of its bytes. The zip itself
    // stays valid, so the damage only shows when the XML ends early, after many good rows have
    // gone by.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile\n"
                            "a = zipfile.ZipFile(sys.argv[1]); d = {n: a.read(n) for n in a.namelist()}; a.close()\n"
                            "b = zipfile.ZipFile(sys.argv[1], 'w')\n"
                            "for n, v in d.items():\n"
                            "    b.writestr(n, v[:len(v) * 4 // 5] if 'worksheets/' in n else v)\n"
                            "b.close()\n"),
             folder.file(QStringLiteral("IMPORTAR.xlsx"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (bool borrar : {true, false}) {
        QString error;
        EXPECT_FALSE(Intercambio::Importar_Articulos(*c, borrar, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("IMPORTAR.xlsx")) && error.contains(QStringLiteral("dañada")))
            << error.toStdString();
        EXPECT_EQ(contenido(), antes);
    }

    // A missing file and a file that is not a workbook.
    QFile::remove(folder.file(QStringLiteral("IMPORTAR.xlsx")));
    QString error;
    EXPECT_FALSE(Intercambio::Importar_Articulos(*c, true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("IMPORTAR.xlsX"))) << error.toStdString();
    EXPECT_EQ(contenido(), antes);
    // Starts with the signature of a zip entry but holds no archive, so a look at the first bytes
    // is not enough to refuse it. The message must give the name as found in the folder.
    folder.write(QStringLiteral("Importar.xlsx"), "PK\x03\x04 esto no es un libro");
    EXPECT_FALSE(Intercambio::Importar_Articulos(*c, true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Importar.xlsx"))) << error.toStdString();
    EXPECT_EQ(contenido(), antes);
}

}  // namespace
