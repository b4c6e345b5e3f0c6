#include "shell/configempresa.h"
#include "platform/os/secrets.h"
#include "support/program_folder.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace ConfigEmpresa;

namespace {

// The keys as the file format fixes them, written out here on purpose so the
// program's own table is checked against them.
const std::array<QString, NumLineas> kClaves = {
    "LOGOTIPO=", "ANCHO_LOGO=", "ALTO_LOGO=", "FORMATO=", "ANCHO_FOR=", "ALTO_FOR=",
    "PIE_PAGINAF1=", "PIE_PAGINAF2=", "PIE_PAGINAP1=", "PIE_PAGINAP2=", "PIE_PAGINAT1=", "PIE_PAGINAT2=",
    "IMP_COLOR=", "NOM_EMP=", "ACT_EMP=", "CIF_EMP=", "DIR_EMP=", "POB_EMP=",
    "TEL_EMP=", "CONTROL_GARANTIA=", "IMP_CODBARRAS=", "LEYPD=", "PRINTERDEFAULT=", "PRINTERDEFAULTTICKETS=",
    "FTP_USER=", "FTP_PASSWORD=", "IVA_DEFAULT=", "CODIGO_CAJON=", "TPVTACTIL_INICIO=", "LINEAS_AL_FINAL_TICKETS=",
    "USAR_IMPRESORA_TICKETS_FACTURAS=", "SECUENCIA APERTURA CAJON=", "CONTROL_STOCK= ", "PARCHEAR_PUERTO=",
    "PRECIOS_IVAINCLUIDO_EN_TICKETS=", "IMPRESORA_PDF=", "LOGO_EN_TICKETS=", "ANCHO_LOGO_EN_TICKETS=",
    "ALTO_LOGO_EN_TICKETS=", "FUENTE_USADA_TICKETS=", "TAMANO_FUENTE_TICKETS=", "AUTOMATIZAR_TICKETS=",
    "INDICAR_UNIDADES_TPVBAR=", "LOGOFINAL_EN_TICKETS=", "ANCHO_LOGOFINAL_EN_TICKETS=", "ALTO_LOGOFINAL_EN_TICKETS=",
    "RECIBOS_EN_IMPRESORA_TICKETS=", "IMPRIMIR_TICKETS_MINI=",
};

// The session member each line fills, read and written as text (numbers in
// decimal, the colour switch as "TRUE"/"FALSE"). Line 33 fills none.
struct Miembro {
    const char *nombre = nullptr;
    std::function<QString(const Sesion &)> leer;
    std::function<void(Sesion &, const QString &)> poner;
};

#define TEXTO(m) Miembro{#m, [](const Sesion &s) { return s.m; }, [](Sesion &s, const QString &v) { s.m = v; }}
#define NUMERO(m)                                                                                                     \
    Miembro{#m, [](const Sesion &s) { return QString::number(s.m); },                                                 \
            [](Sesion &s, const QString &v) { s.m = qint16(v.toInt()); }}

const std::array<Miembro, NumLineas> &miembros()
{
    static const std::array<Miembro, NumLineas> tabla = {
        TEXTO(Logo), NUMERO(AnchoLogo), NUMERO(AltoLogo), TEXTO(formato), NUMERO(AnchoFormato), NUMERO(AltoFormato),
        TEXTO(Pie_Pagina1), TEXTO(Pie_Pagina2), TEXTO(Pie_PaginaP1), TEXTO(Pie_PaginaP2), TEXTO(Pie_PaginaT1),
        TEXTO(Pie_PaginaT2),
        Miembro{"Imp_Color", [](const Sesion &s) { return QString(s.Imp_Color ? "TRUE" : "FALSE"); },
                [](Sesion &s, const QString &v) { s.Imp_Color = v == QLatin1String("TRUE"); }},
        TEXTO(Empresa), TEXTO(Actividad), TEXTO(CIF), TEXTO(Direccion), TEXTO(Poblacion), TEXTO(Telefono),
        TEXTO(ControlGarantia), TEXTO(ImprimirCodigoBarras), TEXTO(LeyPD), TEXTO(ImpresoraDefault),
        TEXTO(ImpresoraTickets), TEXTO(FTP_USER), TEXTO(FTP_PASSWORD), NUMERO(IVA_DEFAULT), TEXTO(APERTURA_CAJON),
        TEXTO(TPVTACTIL_INICIO), NUMERO(NUMLINEAS_FINAL_TICKETS), TEXTO(USAR_IMPRESORA_TICKETS_EN_FACTURAS),
        TEXTO(SECUENCIA_APERTURA_CAJON), TEXTO(CONTROL_STOCK), Miembro{},
        TEXTO(PRECIOIVA_INCLUIDO_EN_TICKETS), TEXTO(IMPRESORA_PDF), TEXTO(LOGOTICKETS), NUMERO(ANCHOLOGOTICKETS),
        NUMERO(ALTOLOGOTICKETS), TEXTO(FUENTETICKETS), NUMERO(TAMANOFUENTETICKETS), TEXTO(AUTOMATIZARTICKETS),
        TEXTO(INDICARUNIDADESTPVBAR), TEXTO(LOGOFINALTICKETS), NUMERO(ANCHOLOGOFINALTICKETS),
        NUMERO(ALTOLOGOFINALTICKETS), TEXTO(USAR_IMPRESORA_TICKETS_EN_RECIBOS), TEXTO(Imprimir_Ticket_Mini),
    };
    return tabla;
}

// A firm's configuration, as written after each key, with texts in both
// code-page ranges, a quote and an "=" inside values, and numbers at both ends
// of the 16-bit range.
Valores ejemplo()
{
    return {
        "logo.bmp", "120", "-45", "formato.jpg", "32767", "-32768",
        "Total en € sin recargo ", "Cuenta: A=B", "Presupuesto válido 30 días", "Diga \"gracias\"",
        "Vuelva pronto", "", "TRUE", "Ferretería Peña S.L.", "Ferretería y menaje", "B12345678",
        "C/ Núñez de Balboa, 3", "28001 - Madrid - Madrid", "910000000 - 910000001", "1", "0",
        "Sus datos se tratarán según la ley", "Láser Oficina", "TM-T20", "copias", "clave€ñ",
        "21", "LPT1", "0", "5", "1", "Epson", "1", "0",
        "1", "PDF Creator", "ticket.bmp", "200", "80", "Courier New",
        "10", "1", "0", "final.bmp", "150", "60", "1", "0",
    };
}

// Windows-1252 bytes of the test texts (all of them are Latin-1 or "€").
QByteArray cp1252(const QString &texto)
{
    QByteArray bytes;
    for (const QChar c : texto) {
        if (c == u'€') {
            bytes += '\x80';
        } else {
            EXPECT_LT(c.unicode(), 256) << "test text outside the code page";
            bytes += char(c.unicode());
        }
    }
    return bytes;
}

// The value a line yields: what follows the first "=", so line 32 starts with
// the blank that ends its key.
QString leido(int n, const Valores &v) { return n == 32 ? u' ' + v[n] : v[n]; }

QByteArray linea(int n, const QString &valor) { return '"' + cp1252(kClaves[n] + valor) + '"'; }

QList<QByteArray> lineasDe(const Valores &v)
{
    QList<QByteArray> lineas;
    for (int n = 0; n < NumLineas; ++n)
        lineas << linea(n, v[n]);
    return lineas;
}

QByteArray fichero(const QList<QByteArray> &lineas)
{
    QByteArray bytes;
    for (const QByteArray &l : lineas)
        bytes += l + "\r\n";
    return bytes;
}

QString anoEnCurso() { return QStringLiteral("T_%1").arg(QDate::currentDate().year()); }

// What every member held before the load: values no file of these tests has.
Sesion previa()
{
    Sesion s;
    for (int n = 0; n < NumLineas; ++n) {
        if (miembros()[n].poner)
            miembros()[n].poner(s, n == 12 ? QStringLiteral("FALSE") : QString::number(1000 + n));
    }
    s.AnoActual = QStringLiteral("T_2016");
    s.CFG_FILE = QStringLiteral("8.CFG");
    return s;
}

// Lines before `hasta` were loaded with `valores`; the others kept what they held.
void esperaCargadasHasta(const Sesion &s, const Valores &valores, int hasta)
{
    const Sesion antes = previa();
    for (int n = 0; n < NumLineas; ++n) {
        const Miembro &m = miembros()[n];
        if (!m.leer)
            continue;
        SCOPED_TRACE(testing::Message() << "line " << n << " (" << m.nombre << ")");
        EXPECT_EQ(m.leer(s), n < hasta ? leido(n, valores) : m.leer(antes));
    }
    EXPECT_EQ(s.AnoActual, anoEnCurso());
}

bool esperar(const std::function<bool()> &condicion, int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion()) {
        if (reloj.elapsed() > ms)
            return false;
        QThread::msleep(25);
    }
    return true;
}

class ConfigEmpresaCarga : public ::testing::Test {
protected:
    Sesion cargar(const QList<QByteArray> &lineas)
    {
        folder.write(QStringLiteral("8.CFG"), fichero(lineas));
        Sesion s = previa();
        Cargar_Valores(s);
        return s;
    }
    TempProgramFolder folder;
};

TEST_F(ConfigEmpresaCarga, FullFileFillsEveryMemberWithItsConversion)
{
    const Valores v = ejemplo();
    const Sesion s = cargar(lineasDe(v));
    esperaCargadasHasta(s, v, NumLineas);

    // The same, spelled out for the conversions that matter most.
    EXPECT_EQ(s.Pie_Pagina1, QString("Total en € sin recargo "));
    EXPECT_EQ(s.Empresa, QString("Ferretería Peña S.L."));
    EXPECT_EQ(s.Pie_Pagina2, QString("Cuenta: A=B"));
    EXPECT_EQ(s.Pie_PaginaP2, QString("Diga \"gracias\""));
    EXPECT_EQ(s.AnchoFormato, 32767);
    EXPECT_EQ(s.AltoFormato, -32768);
    EXPECT_EQ(s.AltoLogo, -45);
    EXPECT_TRUE(s.Imp_Color);
    EXPECT_EQ(s.CONTROL_STOCK, QString(" 1"));
    EXPECT_EQ(s.FTP_PASSWORD, QString("clave€ñ"));  // clear, as an older file holds it
    EXPECT_EQ(s.AnoActual, anoEnCurso());
    EXPECT_NE(anoEnCurso(), QString("T_2016"));
}

TEST_F(ConfigEmpresaCarga, ColourLineTakesTruthValuesAndNumbers)
{
    const struct {
        const char *valor;
        bool color;
    } casos[] = {{"TRUE", true}, {"true", true}, {"False", false}, {"FALSE", false}, {"0", false}, {"-1", true},
                 {"1", true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.valor);
        Valores v = ejemplo();
        v[12] = caso.valor;
        const Sesion s = cargar(lineasDe(v));
        EXPECT_EQ(s.Imp_Color, caso.color);
        EXPECT_EQ(s.Imprimir_Ticket_Mini, v[47]);  // the load went on
    }
}

TEST_F(ConfigEmpresaCarga, ValueThatDoesNotConvertStopsTheLoadAtItsLine)
{
    const struct {
        int linea;
        const char *valor;
    } casos[] = {
        {1, "abc"}, {2, "12a"}, {4, ""}, {26, "32768"}, {29, "-32769"}, {40, ""}, {45, "diez"}, {12, "SI"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(testing::Message() << "line " << caso.linea << " = \"" << caso.valor << "\"");
        Valores v = ejemplo();
        v[caso.linea] = caso.valor;
        esperaCargadasHasta(cargar(lineasDe(v)), v, caso.linea);
    }
}

TEST_F(ConfigEmpresaCarga, EmptyLineStopsTheLoadAtItsLine)
{
    const Valores v = ejemplo();
    for (const int n : {0, 20, 47}) {
        SCOPED_TRACE(n);
        QList<QByteArray> lineas = lineasDe(v);
        lineas[n] = "";
        esperaCargadasHasta(cargar(lineas), v, n);
    }
}

TEST_F(ConfigEmpresaCarga, ShortFileLoadsItsLinesAndLongFileIgnoresTheExtra)
{
    const Valores v = ejemplo();
    esperaCargadasHasta(cargar(lineasDe(v).mid(0, 30)), v, 30);

    // Lines past 47, even ones that would not convert, change nothing.
    esperaCargadasHasta(cargar(lineasDe(v) << "\"ANCHO_LOGO=abc\"" << ""), v, NumLineas);

    // The last line may lack its line end.
    folder.write(QStringLiteral("8.CFG"), fichero(lineasDe(v)).chopped(2));
    Sesion s = previa();
    Cargar_Valores(s);
    esperaCargadasHasta(s, v, NumLineas);
}

TEST_F(ConfigEmpresaCarga, MissingFileChangesNothingButTheYear)
{
    Sesion s = previa();
    s.CFG_FILE = QStringLiteral("99.CFG");
    Cargar_Valores(s);
    esperaCargadasHasta(s, ejemplo(), 0);

    s = previa();
    s.CFG_FILE.clear();
    Cargar_Valores(s);
    esperaCargadasHasta(s, ejemplo(), 0);
}

TEST_F(ConfigEmpresaCarga, LinesAreReadByPositionWithTheValueRule)
{
    QList<QByteArray> lineas = lineasDe(ejemplo());
    lineas[1] = "\"OTRA_CLAVE=5\"";                // the key is never compared
    lineas[0] = "\"logo.bmp\"";                    // no "=": the line less its last character
    lineas[6] = "\"PIE_PAGINAF1=1=2 \"=\"\"";      // everything after the first "="
    lineas[13] = cp1252("NOM_EMP=Peña");           // unquoted: still loses its last character
    const Sesion s = cargar(lineas);
    EXPECT_EQ(s.AnchoLogo, 5);
    EXPECT_EQ(s.Logo, QString("\"logo.bmp"));
    EXPECT_EQ(s.Pie_Pagina1, QString("1=2 \"=\""));
    EXPECT_EQ(s.Empresa, QString("Peñ"));
    EXPECT_EQ(s.Imprimir_Ticket_Mini, ejemplo()[47]);
}

// Line 33: "1" starts the port patch script of the program folder.
class ConfigEmpresaParcheo : public ConfigEmpresaCarga {
protected:
    // A script that leaves one line in parcheo.log each time it runs.
    void conScript() { folder.write(QStringLiteral("parcheo.bat"), "echo corrido >> parcheo.log\n"); }
    int ejecuciones() const { return folder.read(QStringLiteral("parcheo.log")).count('\n'); }
    Sesion cargarCon(const QString &valor)
    {
        Valores v = ejemplo();
        v[33] = valor;
        return cargar(lineasDe(v));
    }
};

TEST_F(ConfigEmpresaParcheo, OneStartsTheScriptAtEveryLoadAndGoesOn)
{
    conScript();
    esperaCargadasHasta(cargarCon("1"), ejemplo(), NumLineas);
    ASSERT_TRUE(esperar([&] { return ejecuciones() == 1; }, 5000));
    cargarCon("1");
    ASSERT_TRUE(esperar([&] { return ejecuciones() == 2; }, 5000));
}

TEST_F(ConfigEmpresaParcheo, AnyOtherValueStartsNothing)
{
    conScript();
    for (const char *valor : {"0", " 1", "1 ", "01", "", "SI"}) {
        SCOPED_TRACE(valor);
        esperaCargadasHasta(cargarCon(valor), ejemplo(), NumLineas);
    }
    // A final load that does start it: once its run shows, any earlier start
    // would have shown too.
    cargarCon("1");
    ASSERT_TRUE(esperar([&] { return ejecuciones() >= 1; }, 5000));
    QThread::msleep(300);
    EXPECT_EQ(ejecuciones(), 1);
}

TEST_F(ConfigEmpresaParcheo, MissingScriptStopsTheLoadAtItsLine)
{
    Valores v = ejemplo();
    v[33] = "1";
    esperaCargadasHasta(cargar(lineasDe(v)), v, 34);
}

class ConfigEmpresaGrabar : public ::testing::Test {
protected:
    TempProgramFolder folder;
};

TEST_F(ConfigEmpresaGrabar, KeysAreThoseOfTheFormat)
{
    for (int n = 0; n < NumLineas; ++n)
        EXPECT_EQ(Claves()[n], kClaves[n]) << "line " << n;
}

TEST_F(ConfigEmpresaGrabar, NormalizarFillsOnlyTheEmptySizeAndVatValues)
{
    Valores v;  // every value empty
    v[2] = "15";
    v[5] = "  ";  // blanks are not empty
    Normalizar(v);

    Valores esperado;
    for (const int n : {1, 4, 29, 37, 38, 44, 45})
        esperado[n] = "0";
    esperado[2] = "15";
    esperado[5] = "  ";
    esperado[26] = "21";
    for (int n = 0; n < NumLineas; ++n)
        EXPECT_EQ(v[n], esperado[n]) << "line " << n;  // line 40 stays empty too
}

TEST_F(ConfigEmpresaGrabar, WritesFortyEightQuotedLinesWithThePasswordSealed)
{
    // An earlier, longer file is replaced as a whole.
    folder.write(QStringLiteral("8.CFG"), fichero(lineasDe(ejemplo()) << "\"SOBRA=1\"" << "\"SOBRA=2\""));
    Valores v = ejemplo();
    v[12] = "FALSE";  // no control edits it: the file always says TRUE
    QString error;
    ASSERT_TRUE(Grabar(QStringLiteral("8.CFG"), v, &error)) << error.toStdString();

    const QByteArray bytes = folder.read(QStringLiteral("8.CFG"));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lineas = bytes.chopped(2).split('\n');
    ASSERT_EQ(lineas.size(), NumLineas);
    Valores esperado = ejemplo();
    esperado[12] = "TRUE";
    for (int n = 0; n < NumLineas; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(n == NumLineas - 1 || lineas[n].endsWith('\r'));
        const QByteArray l = n == NumLineas - 1 ? lineas[n] : lineas[n].chopped(1);
        if (n != 25) {
            EXPECT_EQ(l, linea(n, esperado[n]));
        }
    }
    EXPECT_EQ(lineas[32], "\"CONTROL_STOCK= 1\"\r");

    // Line 25: its key, then printable text that is not the password.
    const QByteArray clave = lineas[25].chopped(1);
    ASSERT_TRUE(clave.startsWith("\"FTP_PASSWORD=") && clave.endsWith('"'));
    const QByteArray sellada = clave.mid(14, clave.size() - 15);
    EXPECT_FALSE(sellada.isEmpty());
    EXPECT_FALSE(sellada.contains("clave"));
    for (const char c : sellada) {
        EXPECT_TRUE(c > ' ' && c < 127) << "byte " << int(uchar(c));
    }

    // The readers give the password back.
    const auto leidos = Leer(QStringLiteral("8.CFG"));
    ASSERT_TRUE(leidos);
    EXPECT_EQ((*leidos)[25], QString("clave€ñ"));
    Sesion s;
    s.CFG_FILE = QStringLiteral("8.CFG");
    Cargar_Valores(s);
    EXPECT_EQ(s.FTP_PASSWORD, QString("clave€ñ"));
}

TEST_F(ConfigEmpresaGrabar, ClearPasswordOfAnOlderFileIsTakenAsIs)
{
    for (const char *clave : {"vieja=Clave", ""}) {
        SCOPED_TRACE(clave);
        Valores v = ejemplo();
        v[25] = clave;
        folder.write(QStringLiteral("8.CFG"), fichero(lineasDe(v)));
        Sesion s;
        s.CFG_FILE = QStringLiteral("8.CFG");
        s.FTP_PASSWORD_SIN_ABRIR = true;
        Cargar_Valores(s);
        EXPECT_EQ(s.FTP_PASSWORD, QString(clave));
        EXPECT_FALSE(s.FTP_PASSWORD_SIN_ABRIR);
        EXPECT_EQ(s.Imprimir_Ticket_Mini, v[47]);
        const auto leidos = Leer(QStringLiteral("8.CFG"));
        ASSERT_TRUE(leidos);
        EXPECT_EQ((*leidos)[25], QString(clave));
    }
}

// Fault guarded: a sealed password whose key file was missing or unreadable
// was taken as the password itself, and the backup sent the sealed text.
TEST_F(ConfigEmpresaGrabar, SealedPasswordThatCannotBeOpenedIsNeverThePassword)
{
    ASSERT_TRUE(Grabar(QStringLiteral("8.CFG"), ejemplo()));
    const QString claveFichero = os::secretKeyFile();
    const QString apartado = claveFichero + QStringLiteral(".apartada");
    ASSERT_TRUE(QFile::rename(claveFichero, apartado));
    const auto devolver = qScopeGuard([&] {
        QFile::remove(claveFichero);
        QFile::rename(apartado, claveFichero);
    });

    const auto sinAbrir = [&](const char *caso) {
        SCOPED_TRACE(caso);
        Sesion s = previa();
        Cargar_Valores(s);
        EXPECT_TRUE(s.FTP_PASSWORD.isEmpty());
        EXPECT_TRUE(s.FTP_PASSWORD_SIN_ABRIR);
        EXPECT_EQ(s.Imprimir_Ticket_Mini, ejemplo()[47]);  // the load went on
        const auto leidos = Leer(QStringLiteral("8.CFG"));
        ASSERT_TRUE(leidos);
        EXPECT_TRUE((*leidos)[25].isEmpty());
    };
    sinAbrir("no key file");

    QFile otra(claveFichero);  // a key that did not seal it
    ASSERT_TRUE(otra.open(QIODevice::WriteOnly));
    otra.write(QByteArray(32, 'k'));
    otra.close();
    sinAbrir("another key");

    for (const char *sellada : {"SB1:AAAA", "SB1:no es base64"}) {
        Valores v = ejemplo();
        v[25] = sellada;
        folder.write(QStringLiteral("8.CFG"), fichero(lineasDe(v)));
        sinAbrir(sellada);
    }
}

// Fault guarded: a value holding line breaks (a data-protection text pasted
// from a document) wrote more than 48 lines and shifted every later line.
TEST_F(ConfigEmpresaGrabar, LineBreaksInsideValuesAreWrittenAsBlanks)
{
    Valores v = ejemplo();
    v[13] = "Ferretería\nPeña";
    v[21] = "Sus datos\r\nse tratarán\rsegún\u2029la ley\n";
    v[25] = "clave\ncon salto";
    ASSERT_TRUE(Grabar(QStringLiteral("8.CFG"), v));
    EXPECT_EQ(folder.read(QStringLiteral("8.CFG")).count("\r\n"), NumLineas);
    EXPECT_EQ(folder.read(QStringLiteral("8.CFG")).count('\n'), NumLineas);
    EXPECT_EQ(folder.read(QStringLiteral("8.CFG")).count('\r'), NumLineas);

    v[12] = "TRUE";
    v[13] = "Ferretería Peña";
    v[21] = "Sus datos se tratarán según la ley ";
    Sesion s = previa();
    Cargar_Valores(s);
    esperaCargadasHasta(s, v, NumLineas);  // printers, account and VAT where they belong
}

TEST_F(ConfigEmpresaGrabar, SavedValuesComeBackThroughBothReaders)
{
    Valores v = ejemplo();
    v[0] = " logo con blancos.bmp ";
    v[3] = "";
    v[25] = "p\"a=ss €ñ ";
    v[12] = "";
    v[32] = "0";
    v[33] = "0";
    v[40] = "-7";
    ASSERT_TRUE(Grabar(QStringLiteral("8.CFG"), v));
    v[12] = "TRUE";

    Sesion s = previa();
    Cargar_Valores(s);
    esperaCargadasHasta(s, v, NumLineas);

    const auto leidos = Leer(QStringLiteral("8.CFG"));
    ASSERT_TRUE(leidos);
    for (int n = 0; n < NumLineas; ++n)
        EXPECT_EQ((*leidos)[n], leido(n, v)) << "line " << n;
}

TEST_F(ConfigEmpresaGrabar, UnwritableOrMissingFilesAreReported)
{
    QString error;
    EXPECT_FALSE(Grabar(QStringLiteral("falta/8.CFG"), ejemplo(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("falta"))));
    EXPECT_FALSE(Leer(QStringLiteral("99.CFG")));
}

}  // namespace
