#include "platform/spreadsheet/xlsx.h"
#include "support/program_folder.h"
#include "support/python.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using xlsx::Hoja;

// Runs a Python snippet with `args`; gives its standard output, or fails the test.
using testdb::python;

Hoja muestra()
{
    Hoja h;
    h.filas = {
        {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QVariant(), QStringLiteral("PVD")},
        {},
        {QStringLiteral("100001"), QStringLiteral("Caña <de> pescar & \"señuelo\""), 12, 1234.5625},
        {QStringLiteral(" con blancos "), QVariant(), -0.1, true},
        {QVariant(), QString(), qint64(9007199254740991LL), false},
    };
    return h;
}

TEST(Xlsx, WrittenSheetReadsBackWithTheSameValues)
{
    TempProgramFolder folder;
    QString error;
    ASSERT_TRUE(xlsx::escribirXlsx(folder.file(QStringLiteral("a.xlsx")), muestra(), &error)) << error.toStdString();
    const auto leida = xlsx::leerXlsx(folder.file(QStringLiteral("a.xlsx")), &error);
    ASSERT_TRUE(leida) << error.toStdString();

    // Numbers come back as doubles, texts as texts; empty cells and empty
    // texts are nothing, and rows end at their last value.
    const QVector<QVector<QVariant>> esperado = {
        {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QVariant(), QStringLiteral("PVD")},
        {},
        {QStringLiteral("100001"), QStringLiteral("Caña <de> pescar & \"señuelo\""), 12.0, 1234.5625},
        {QStringLiteral(" con blancos "), QVariant(), -0.1, true},
        {QVariant(), QVariant(), 9007199254740991.0, false},
    };
    ASSERT_EQ(leida->filas.size(), esperado.size());
    for (int f = 0; f < esperado.size(); ++f) {
        ASSERT_EQ(leida->filas[f].size(), esperado[f].size()) << "row " << f + 1;
        for (int c = 0; c < esperado[f].size(); ++c) {
            const QVariant &v = leida->filas[f][c];
            EXPECT_EQ(v.typeId(), esperado[f][c].typeId()) << "row " << f + 1 << " column " << c;
            EXPECT_EQ(v, esperado[f][c]) << "row " << f + 1 << " column " << c;
        }
    }
    EXPECT_EQ(leida->celda(QStringLiteral("c3")), QVariant(12.0));
    EXPECT_FALSE(leida->celda(QStringLiteral("Z99")).isValid());

    // Writing again replaces the file whole.
    Hoja otra;
    otra.filas = {{QStringLiteral("solo")}};
    ASSERT_TRUE(xlsx::escribirXlsx(folder.file(QStringLiteral("a.xlsx")), otra, &error));
    EXPECT_EQ(xlsx::leerXlsx(folder.file(QStringLiteral("a.xlsx")))->filas, otra.filas);
}

TEST(Xlsx, AnotherProgramReadsTheWrittenSheet)
{
    TempProgramFolder folder;
    ASSERT_TRUE(xlsx::escribirXlsx(folder.file(QStringLiteral("b.xlsx")), muestra()));
    const QByteArray salida = python(QStringLiteral(
        "import json, sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print(json.dumps([[ws.cell(r, c).value for c in range(1, 5)] for r in range(1, 6)]))\n"),
        {folder.file(QStringLiteral("b.xlsx"))});
    const QJsonArray filas = QJsonDocument::fromJson(salida).array();
    ASSERT_EQ(filas.size(), 5) << salida.toStdString();
    EXPECT_EQ(filas[0].toArray()[0].toString(), QStringLiteral("CODIGO"));
    EXPECT_TRUE(filas[0].toArray()[2].isNull());
    // The code stays a text; amounts are numbers, not texts that look like them.
    EXPECT_TRUE(filas[2].toArray()[0].isString());
    EXPECT_EQ(filas[2].toArray()[1].toString(), QStringLiteral("Caña <de> pescar & \"señuelo\""));
    EXPECT_TRUE(filas[2].toArray()[2].isDouble());
    EXPECT_EQ(filas[2].toArray()[2].toDouble(), 12.0);
    EXPECT_EQ(filas[2].toArray()[3].toDouble(), 1234.5625);
    EXPECT_EQ(filas[3].toArray()[2].toDouble(), -0.1);
    EXPECT_TRUE(filas[3].toArray()[3].isBool());
    EXPECT_TRUE(filas[3].toArray()[3].toBool());
}

// A write that fails part-way, or is given up, leaves the file that was there
// and nothing else beside it.
TEST(Xlsx, AFailedOrUnfinishedWriteLeavesTheOldFile)
{
    TempProgramFolder folder;
    const QString ruta = folder.file(QStringLiteral("c.xlsx"));
    ASSERT_TRUE(xlsx::escribirXlsx(ruta, muestra()));
    const QByteArray antes = folder.read(QStringLiteral("c.xlsx"));

    {
        xlsx::Escritor dejado(ruta);
        for (int f = 0; f < 2000; ++f)
            ASSERT_TRUE(dejado.anadirFila({QStringLiteral("fila %1").arg(f), f}));
    }
    EXPECT_EQ(folder.read(QStringLiteral("c.xlsx")), antes);

    // A text longer than a cell holds, after rows already written.
    xlsx::Escritor escritor(ruta);
    for (int f = 0; f < 2000; ++f)
        ASSERT_TRUE(escritor.anadirFila({QStringLiteral("fila %1").arg(f), f}));
    EXPECT_FALSE(escritor.anadirFila({QString(40000, u'x')}));
    EXPECT_FALSE(escritor.anadirFila({QStringLiteral("despues")}));
    QString error;
    EXPECT_FALSE(escritor.terminar(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede escribir c.xlsx: "))) << error.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("c.xlsx")), antes);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("c.xlsx")});
}

// Fault: an export killed while its workbook was being written left a hidden
// ".<name>.<pid>-<n>.tmp" file of up to half a megabyte in the user's folder
// for ever. The writer is killed the moment anything gets a name in the
// folder: what is there then is the whole workbook or nothing.
TEST(Xlsx, AWriterKilledAtAnyMomentLeavesNothingHalfWritten)
{
    TempProgramFolder folder;
    const QString ruta = folder.file(QStringLiteral("k.xlsx"));
    const int vigia = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(vigia, 0);
    ASSERT_GE(inotify_add_watch(vigia, QFile::encodeName(folder.path()).constData(), IN_CREATE | IN_MOVED_TO), 0);
    constexpr int Filas = 60000;
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        xlsx::Escritor escritor(ruta);
        for (int f = 0; f < Filas; ++f)
            escritor.anadirFila({QStringLiteral("fila %1").arg(f), f, f * 0.25});
        escritor.terminar();
        _exit(0);
    }
    pollfd espera{vigia, POLLIN, 0};
    const int aviso = ::poll(&espera, 1, 120000);
    ::kill(hijo, SIGKILL);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    ::close(vigia);
    ASSERT_EQ(aviso, 1) << "nothing was written";
    const QStringList quedan = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    ASSERT_EQ(quedan, QStringList{QStringLiteral("k.xlsx")});
    int filas = 0;
    QString error;
    EXPECT_TRUE(xlsx::recorrerXlsx(ruta, 3, [&](int, const QVector<QVariant> &) { return ++filas, true; }, &error))
        << error.toStdString();
    EXPECT_EQ(filas, Filas);
}

// A workbook as other programs write it: shared texts with formatted runs and
// phonetic guides, inline texts, cells without references, formulas, error
// and yes/no cells, and a first sheet whose part is not "sheet1.xml".
TEST(Xlsx, ReadsTheFirstSheetOfAWorkbookFromAnotherProgram)
{
    TempProgramFolder folder;
    python(QStringLiteral(R"PY(
import sys, zipfile
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="' + R + '/officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<workbook xmlns="' + M + '" xmlns:rel="' + R + '"><sheets>'
  '<sheet name="Datos" sheetId="2" rel:id="rId7"/><sheet name="Otra" sheetId="1" rel:id="rId1"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="' + R + '/worksheet" Target="worksheets/sheet1.xml"/>'
  '<Relationship Id="rId7" Type="' + R + '/worksheet" Target="/xl/worksheets/datos.xml"/>'
  '<Relationship Id="rId9" Type="' + R + '/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
z.writestr('xl/sharedStrings.xml', '<sst xmlns="' + M + '">'
  '<si><t>Tornillo</t></si>'
  '<si><r><rPr><b/></rPr><t>Tuerca </t></r><r><t xml:space="preserve">M8 </t></r><rPh sb="0" eb="1"><t>X</t></rPh></si></sst>')
z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="' + M + '"><sheetData><row r="1"><c r="A1"><v>99</v></c></row></sheetData></worksheet>')
z.writestr('xl/worksheets/datos.xml', '<worksheet xmlns="' + M + '"><dimension ref="A1:E9"/><sheetData>'
  '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="inlineStr"><is><t>en linea</t></is></c></row>'
  '<row r="3"><c t="s"><v>1</v></c><c><v>1.5E2</v></c><c t="b"><v>0</v></c><c t="e"><v>#N/A</v></c>'
  '<c t="str"><f>A1&amp;"x"</f><v>Tornillox</v></c></row>'
  '<row><c r="B4"><f>B3*2</f><v>300</v></c><c r="D4" s="3"/></row>'
  '<row r="9" s="2"><c r="A9" s="1"/></row>'
  '</sheetData></worksheet>')
z.close()
)PY"),
           {folder.file(QStringLiteral("otro.xlsx"))});

    QString error;
    const auto hoja = xlsx::leerXlsx(folder.file(QStringLiteral("otro.xlsx")), &error);
    ASSERT_TRUE(hoja) << error.toStdString();
    const QVector<QVector<QVariant>> esperado = {
        {QStringLiteral("Tornillo"), QVariant(), QStringLiteral("en linea")},
        {},
        {QStringLiteral("Tuerca M8 "), 150.0, false, QStringLiteral("#N/A"), QStringLiteral("Tornillox")},
        {QVariant(), 300.0},
    };
    EXPECT_EQ(hoja->filas, esperado);  // styled empty cells and rows hold nothing
}

// A workbook of one sheet whose part the rest of the snippet writes through
// `hoja`, a file open for writing (the workbook's path is sys.argv[1]).
const QString UnaHoja = QStringLiteral(R"PY(
import sys, zipfile
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
M = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
P = 'http://schemas.openxmlformats.org/package/2006/relationships'
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=9)
z.writestr('_rels/.rels', '<Relationships xmlns="' + P + '"><Relationship Id="rId1" Type="' + R +
           '/officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<workbook xmlns="' + M + '" xmlns:r="' + R +
           '"><sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="' + P + '"><Relationship Id="rId1" Type="' + R +
           '/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
hoja = z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True)
hoja.write(('<worksheet xmlns="' + M + '"><sheetData>').encode())
)PY");
const QString FinDeHoja = QStringLiteral("hoja.write(b'</sheetData></worksheet>')\nhoja.close()\nz.close()\n");

// Fault: one stray cell in column XFD on every row made the reader grow each
// row to 16,384 cells, and a sheet of 20,000 such rows ended the program.
TEST(Xlsx, CellsRightOfTheColumnsReadAreNeverHeld)
{
    TempProgramFolder folder;
    const QString ruta = folder.file(QStringLiteral("ancha.xlsx"));
    python(UnaHoja + QStringLiteral(
        "for f in range(1, 20001):\n"
        "    hoja.write(('<row r=\"%d\"><c r=\"A%d\" t=\"inlineStr\"><is><t>C%d</t></is></c><c r=\"B%d\"><v>%d</v></c>'\n"
        "                '<c r=\"XFD%d\"><v>1</v></c></row>' % (f, f, f, f, f, f)).encode())\n"
        // A row with a value only far right holds nothing of the columns read.
        "hoja.write(b'<row r=\"20001\"><c r=\"P20001\"><v>7</v></c></row>')\n") + FinDeHoja,
           {ruta});

    int visitadas = 0;
    int mal = 0;
    QString error;
    ASSERT_TRUE(xlsx::recorrerXlsx(ruta, 14, [&](int fila, const QVector<QVariant> &celdas) {
        if (fila != visitadas || celdas != QVector<QVariant>{QStringLiteral("C%1").arg(fila + 1), double(fila + 1)})
            ++mal;
        ++visitadas;
        return true;
    }, &error)) << error.toStdString();
    EXPECT_EQ(visitadas, 20000);
    EXPECT_EQ(mal, 0);

    // A visit that stops ends the reading there, with no message of the reader's.
    visitadas = 0;
    error.clear();
    EXPECT_FALSE(xlsx::recorrerXlsx(ruta, 14, [&](int, const QVector<QVariant> &) { return ++visitadas < 3; }, &error));
    EXPECT_EQ(visitadas, 3);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    // Read whole, every column held, the sheet is refused as too large.
    EXPECT_FALSE(xlsx::leerXlsx(ruta, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ancha.xlsx")) && error.contains(QStringLiteral("demasiado grande")))
        << error.toStdString();
}

// Fault: a sheet that unpacks from a few hundred kilobytes to hundreds of
// megabytes was unpacked whole into memory, or past 512 MB reported as
// "falta la primera hoja".
TEST(Xlsx, ASheetThatUnpacksTooLargeIsRefusedSayingSo)
{
    TempProgramFolder folder;
    const QString ruta = folder.file(QStringLiteral("bomba.xlsx"));
    python(UnaHoja + QStringLiteral("bloque = b'<row/>' * (1 << 17)\nfor i in range(350):\n    hoja.write(bloque)\n") +
               FinDeHoja,
           {ruta});
    ASSERT_LT(QFileInfo(ruta).size(), 1024 * 1024);
    QString error;
    EXPECT_FALSE(xlsx::recorrerXlsx(ruta, 14, [](int, const QVector<QVariant> &) { return true; }, &error));
    EXPECT_EQ(error, QStringLiteral("No se puede leer bomba.xlsx: la primera hoja es demasiado grande para leerla"));
}

TEST(Xlsx, MissingOrBrokenFilesAreReportedByName)
{
    TempProgramFolder folder;
    ASSERT_TRUE(xlsx::escribirXlsx(folder.file(QStringLiteral("bueno.xlsx")), muestra()));
    const QByteArray bueno = folder.read(QStringLiteral("bueno.xlsx"));
    folder.write(QStringLiteral("texto.xlsx"), "CODIGO;DESCRIPCION\r\n1;uno\r\n");
    folder.write(QStringLiteral("cortado.xlsx"), bueno.left(bueno.size() / 2));
    folder.write(QStringLiteral("vacio.xlsx"), "");
    // A zip holding no workbook.
    python(QStringLiteral("import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').writestr('hola.txt', 'hola')\n"),
           {folder.file(QStringLiteral("zip.xlsx"))});
    // A workbook whose sheet is not well-formed.
    python(QStringLiteral("import sys, zipfile\n"
                          "a = zipfile.ZipFile(sys.argv[1]); b = zipfile.ZipFile(sys.argv[2], 'w')\n"
                          "for n in a.namelist():\n"
                          "    d = a.read(n)\n"
                          "    b.writestr(n, d[:len(d)//2] if 'worksheets/' in n else d)\n"
                          "b.close()\n"),
           {folder.file(QStringLiteral("bueno.xlsx")), folder.file(QStringLiteral("hojarota.xlsx"))});

    // Rows going back up the sheet.
    python(UnaHoja + QStringLiteral("hoja.write(b'<row r=\"5\"><c r=\"A5\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c></row>')\n") +
               FinDeHoja,
           {folder.file(QStringLiteral("desordenada.xlsx"))});

    for (const char *nombre :
         {"falta.xlsx", "texto.xlsx", "cortado.xlsx", "vacio.xlsx", "zip.xlsx", "hojarota.xlsx", "desordenada.xlsx"}) {
        QString error;
        EXPECT_FALSE(xlsx::leerXlsx(folder.file(QString::fromLatin1(nombre)), &error)) << nombre;
        EXPECT_TRUE(error.contains(QString::fromLatin1(nombre))) << nombre << ": " << error.toStdString();
    }

    QString error;
    EXPECT_FALSE(xlsx::escribirXlsx(folder.file(QStringLiteral("no/existe/x.xlsx")), muestra(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("x.xlsx"))) << error.toStdString();
}

TEST(Xlsx, CellReferences)
{
    using P = std::pair<int, int>;
    const std::vector<std::pair<const char *, std::optional<P>>> casos = {
        {"A1", P(0, 0)},        {"c3", P(2, 2)},      {"N32768", P(32767, 13)},
        {"AA10", P(9, 26)},     {"XFD1048576", P(1048575, 16383)},
        {"", std::nullopt},     {"A", std::nullopt},  {"12", std::nullopt}, {"3C", std::nullopt},
        {"A0", std::nullopt},   {"A1B", std::nullopt}, {"XFE1", std::nullopt}, {"A1048577", std::nullopt},
        {"Ñ1", std::nullopt},
    };
    for (const auto &[texto, esperado] : casos)
        EXPECT_EQ(xlsx::posicionDe(QString::fromUtf8(texto)), esperado) << texto;
}

}  // namespace
