/*
 * Exercises the life of a firm against real SQLite files in a temporary folder: installing,
 * opening into a working slot, closing and releasing. The state shared by these steps is in two
 * catalogue tables. T_EMPRESAS.ESTADO says whether a firm is free, and T_ACCESOS.DB_FILE says
 * which firm holds a slot, with NO_FILE for a free one. Opening copies 1.mdb to a slot such as
 * EMP01.MDB and marks both rows; closing or releasing copies it back and frees both. Tables and
 * files are checked together, because a half-done change would lose work or strand a slot.
 */
#include "platform/db/connection.h"
#include "platform/text/linefiles.h"
#include "shell/empresas.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <functional>
#include <thread>

using Empresas::Apertura;

namespace {

// A program folder with fresh installation data: ten free slots and the
// example firm 1.
class Instalada : public ::testing::Test {
protected:
    // The folder member is built before SetUp runs, so Preparar already finds the temporary folder
    // in place. A failed assertion here makes gtest skip the test body.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
    }
    // The connection lives for one call, so a check leaves none of its own open on the catalogue
    // while Abrir or Cerrar works.
    QVariant catalogo(const QString &sql, const QVariantList &params = {})
    {
        db::Connection c = Empresas::Catalogo();
        return c.scalar(sql, params);
    }
    // A failed ASSERT leaves just this helper: the test is marked as failed but its next line
    // still runs.
    void ejecutar(const QString &sql, const QVariantList &params = {})
    {
        db::Connection c = Empresas::Catalogo();
        ASSERT_TRUE(c.exec(sql, params)) << c.lastError().toStdString();
    }
    QString estado(int codigo)
    {
        return catalogo(QStringLiteral("SELECT ESTADO FROM T_EMPRESAS WHERE COD_EMP = ?"), {codigo}).toString();
    }
    // A slot counts as free by the exact text NO_FILE; one that names any firm, even a closed one,
    // counts as taken.
    int accesosLibres() { return catalogo(QStringLiteral("SELECT count(*) FROM T_ACCESOS WHERE DB_FILE = 'NO_FILE'")).toInt(); }
    // gtest builds a new fixture object for each test, so no catalogue or slot state carries over
    // from one test to the next.
    TempProgramFolder folder;
};

TEST_F(Instalada, FirstStartCreatesACatalogueTemplatesAndAnExampleFirm)
{
    EXPECT_EQ(catalogo(QStringLiteral("SELECT count(*) FROM T_ACCESOS")).toInt(), Instalacion::NumAccesos);
    EXPECT_EQ(accesosLibres(), Instalacion::NumAccesos);
    // Every slot's data-link file names the working copy of its own stem.
    db::Connection c = Empresas::Catalogo();
    auto q = c.select(QStringLiteral("SELECT F_ACCESS, DB_TRABAJO FROM T_ACCESOS"));
    ASSERT_TRUE(q);
    // With an empty table this loop would check nothing; the count at the top of the test rules
    // that out.
    while (q->next()) {
        const QString acceso = q->value(0).toString();
        // Cutting the four characters of ".udl" leaves the stem: EMP01.udl gives EMP01, so the
        // file must point to EMP01.MDB.
        EXPECT_EQ(acceso.left(acceso.size() - 4), q->value(1).toString());
        EXPECT_EQ(folder.read(acceso), QByteArray("Provider=SQLite;Data Source=") + q->value(1).toString().toLatin1() +
                                           ".MDB\r\n");
    }
    EXPECT_EQ(estado(1), QStringLiteral("LIBRE"));
    EXPECT_TRUE(folder.read(QStringLiteral("1.mdb")).size() > 0);
    const auto config = text::readLines(folder.file(QStringLiteral("CONFIG.CFG")));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->size(), 48);
    // Indexes start at 0, so this is the 41st line. The double quotes belong to the stored line.
    EXPECT_EQ(config->at(40), QStringLiteral("\"TAMANO_FUENTE_TICKETS=5\""));
    EXPECT_EQ(config->at(12), QStringLiteral("\"IMP_COLOR=TRUE\""));
    EXPECT_TRUE(db::Connection::sqliteFile(Instalacion::Plantilla).isOpen());
}

// Runs the sqlite3 shell on `fichero` with `ordenes` as its input; gives what
// it wrote, standard output then standard error.
QString sqlite3(const QString &fichero, const QString &ordenes)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), fichero});
    p.write(ordenes.toUtf8());
    // Closing the channel gives the shell its end of input. Without it the shell would wait for
    // more orders and the wait below would run out.
    p.closeWriteChannel();
    // The failure comes back as text because an ASSERT needs a function that returns void; the
    // callers' comparisons then fail and can show it. A shell that cannot be started ends here
    // too.
    if (!p.waitForFinished(30000))
        return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Fault: the standard SQLite tools could not read a firm's data base: its
// integrity check and any query on a text column failed with "no such
// collation sequence: ES".
TEST_F(Instalada, TheSqliteShellReadsAFirmWithTheCollationExtension)
{
    {
        // The block closes this connection before the shell opens the same file.
        db::Connection c = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
        ASSERT_TRUE(c.isOpen()) << c.lastError().toStdString();
        // Mixed case, accents and Ñ, in no useful order: a plain byte comparison would put PEÑA
        // and Zoe first and Álamo and ÑANDÚ last, so it cannot pass for the Spanish order expected
        // below.
        for (const char *codigo : {"PEÑA", "camion", "ÑANDÚ", "Zoe", "nube", "Álamo"})
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART) VALUES (?, ?)"),
                               {QString::fromUtf8(codigo), QStringLiteral("Articulo %1").arg(QString::fromUtf8(codigo))}))
                << c.lastError().toStdString();
    }
    const QString firma = folder.file(QStringLiteral("1.mdb"));
    // The plain shell has to fail first. This proves that the firm's data base really uses the ES
    // collation, so the success below comes from the extension.
    EXPECT_TRUE(sqlite3(firma, QStringLiteral("PRAGMA integrity_check;\n")).contains(QStringLiteral("no such collation sequence: ES")));

    // The extension's path is a string literal joined in at compile time. It must be loaded before
    // the first query that needs ES. The prefixes igual, como and orden tell the answers apart.
    const QString salida = sqlite3(firma, QStringLiteral(
        ".load " MOSTRADOR_ES_EXTENSION "\n"
        "PRAGMA integrity_check;\n"
        "SELECT 'igual:' || COD_ART FROM T_ALMACEN WHERE COD_ART = 'ñandú';\n"
        "SELECT 'como:' || group_concat(COD_ART, ',') FROM (SELECT COD_ART FROM T_ALMACEN WHERE DES_ART LIKE '%ÑA%' ORDER BY COD_ART);\n"
        "SELECT 'orden:' || group_concat(COD_ART, ',') FROM (SELECT COD_ART FROM T_ALMACEN ORDER BY COD_ART);\n"));
    // "ok" is the integrity check. Equality ignores case, so 'ñandú' finds ÑANDÚ; the pattern %ÑA%
    // matches the descriptions of ÑANDÚ and PEÑA; and Ñ sorts after N and before P, with Á among
    // the A's. An error message would add a piece to the list and fail the comparison.
    EXPECT_EQ(salida.split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("ok"), QStringLiteral("igual:ÑANDÚ"), QStringLiteral("como:ÑANDÚ,PEÑA"),
                           QStringLiteral("orden:Álamo,camion,nube,ÑANDÚ,PEÑA,Zoe")}))
        << salida.toStdString();
}

TEST_F(Instalada, StartingAgainNeverRecreatesOrOverwrites)
{
    // The example firm is removed so that a second start which added it again would show as a
    // count of 1.
    ejecutar(QStringLiteral("DELETE FROM T_EMPRESAS"));
    folder.write(QStringLiteral("CONFIG.CFG"), "mine");
    const QByteArray plantilla = folder.read(Instalacion::Plantilla);
    QString error;
    ASSERT_TRUE(Instalacion::Preparar(&error));
    EXPECT_EQ(catalogo(QStringLiteral("SELECT count(*) FROM T_EMPRESAS")).toInt(), 0);
    EXPECT_EQ(folder.read(QStringLiteral("CONFIG.CFG")), QByteArray("mine"));
    EXPECT_EQ(folder.read(Instalacion::Plantilla), plantilla);
}

TEST_F(Instalada, OpeningCopiesIntoTheFirstFreeSlotAndClosingCopiesBack)
{
    const Apertura a = Empresas::Abrir(1);
    ASSERT_EQ(a.resultado, Apertura::Resultado::Abierta) << a.error.toStdString();
    EXPECT_EQ(a.F_ACCESS, QStringLiteral("EMP01.udl"));
    // Compared before anything is written to the working copy, while the two must still hold the
    // same.
    EXPECT_EQ(testdb::sqliteContents(QStringLiteral("EMP01.MDB")), testdb::sqliteContents(QStringLiteral("1.mdb")));
    EXPECT_EQ(estado(1), QStringLiteral("EN USO"));
    EXPECT_EQ(catalogo(QStringLiteral("SELECT DB_FILE FROM T_ACCESOS WHERE F_ACCESS = 'EMP01.udl'")).toString(),
              QStringLiteral("1.MDB"));

    {  // the session keeps its working copy open and works in it
        // ESTADO is EN USO both with and without this connection. What turns the answer from EnUso
        // to Abandonada is whether somebody still has the working copy open.
        db::Connection trabajo = db::Connection::fromDataLinkFile(QStringLiteral("EMP01.udl"));
        EXPECT_EQ(Empresas::Abrir(1).resultado, Apertura::Resultado::EnUso);
        // The new table marks the working copy; finding it in 1.mdb after closing proves that the
        // copy back took place.
        ASSERT_TRUE(trabajo.exec(QStringLiteral("CREATE TABLE T_TRABAJO (A INTEGER)")));
    }
    // With the session gone (the program was killed) the firm was left open.
    EXPECT_EQ(Empresas::Abrir(1).resultado, Apertura::Resultado::Abandonada);
    QString error;
    // The refused attempts above must have left the slot and the state as they were, or this
    // closing would have nothing to copy back.
    ASSERT_TRUE(Empresas::Cerrar(QStringLiteral("EMP01.udl"), QStringLiteral("1.CFG"), &error)) << error.toStdString();
    EXPECT_TRUE(db::Connection::sqliteFile(QStringLiteral("1.mdb")).tableExists(QStringLiteral("T_TRABAJO")));
    EXPECT_EQ(estado(1), QStringLiteral("LIBRE"));
    EXPECT_EQ(accesosLibres(), Instalacion::NumAccesos);
}

TEST_F(Instalada, ASlotThatStillNamesTheFirmIsTakenBeforeAFreeOne)
{
    // The firm is LIBRE but slot 5 still carries its name. EMP01 to EMP04 are free and must be
    // passed over, or two slots would name the same firm.
    ejecutar(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = '1.MDB' WHERE F_ACCESS = 'EMP05.udl'"));
    EXPECT_EQ(Empresas::Abrir(1).F_ACCESS, QStringLiteral("EMP05.udl"));
    EXPECT_EQ(catalogo(QStringLiteral("SELECT count(*) FROM T_ACCESOS WHERE DB_FILE = '1.MDB'")).toInt(), 1);
}

TEST_F(Instalada, OnlyAFirmExactlyLibreOpens)
{
    // Lower case, a trailing space, an empty text and a null: a near match with LIBRE is refused
    // as in use, and no slot is taken for it.
    for (const QVariant &valor : {QVariant(QStringLiteral("libre")), QVariant(QStringLiteral("LIBRE ")),
                                  QVariant(QString()), QVariant(QMetaType(QMetaType::QString))}) {
        ejecutar(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = ? WHERE COD_EMP = 1"), {valor});
        EXPECT_EQ(Empresas::Abrir(1).resultado, Apertura::Resultado::EnUso) << valor.toString().toStdString();
        EXPECT_EQ(accesosLibres(), Instalacion::NumAccesos);
    }
}

TEST_F(Instalada, WithEverySlotTakenNothingChanges)
{
    // All slots name another firm, so there is neither a free one nor one left over from firm 1.
    ejecutar(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = '9.MDB'"));
    EXPECT_EQ(Empresas::Abrir(1).resultado, Apertura::Resultado::SinAccesos);
    EXPECT_EQ(estado(1), QStringLiteral("LIBRE"));
}

// Faults guarded: a firm whose data base is missing was opened on whatever the
// working slot held, and closing then wrote that over the firm; one whose data
// base was not a data base was opened and failed only after the main window showed.
TEST_F(Instalada, AFailedCopyIntoTheSlotChangesNothing)
{
    const QString base = folder.file(QStringLiteral("1.mdb"));
    // The cases run one after another in the same folder, each putting its own bad 1.mdb in place.
    const std::pair<const char *, std::function<void()>> casos[] = {
        {"missing", [&] { QFile::remove(base); }},
        {"junk", [&] { folder.write(QStringLiteral("1.mdb"), QByteArray(8192, 'x')); }},
        {"link to a folder",
         [&] {
             // QFile::link does not replace an existing file, so the name has to be cleared first.
             QFile::remove(base);
             QDir(folder.path()).mkdir(QStringLiteral("otra"));
             QFile::link(folder.file(QStringLiteral("otra")), base);
         }},
    };
    for (const auto &[nombre, preparar] : casos) {
        preparar();
        const Apertura a = Empresas::Abrir(1);
        EXPECT_EQ(a.resultado, Apertura::Resultado::Error) << nombre;
        EXPECT_TRUE(a.error.contains(QStringLiteral("1.MDB"))) << nombre << ": " << a.error.toStdString();
        EXPECT_EQ(estado(1), QStringLiteral("LIBRE")) << nombre;
        EXPECT_EQ(accesosLibres(), Instalacion::NumAccesos) << nombre;
        // Takes away the file or the link, not the folder it points to, so the next case starts
        // without a data base.
        QFile::remove(base);
    }
}

// Fault guarded: a failed copy back at closing freed the firm and lost the work.
TEST_F(Instalada, AFailedCopyBackKeepsTheFirmInUseWithItsSlot)
{
    ASSERT_EQ(Empresas::Abrir(1).resultado, Apertura::Resultado::Abierta);
    // With the working copy gone there is nothing to copy back, which makes the closing fail.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("EMP01.MDB"))));
    QString error;
    EXPECT_FALSE(Empresas::Cerrar(QStringLiteral("EMP01.udl"), QStringLiteral("1.CFG"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(estado(1), QStringLiteral("EN USO"));
    // One fewer than all: EMP01 still belongs to the firm, in step with its EN USO state.
    EXPECT_EQ(accesosLibres(), Instalacion::NumAccesos - 1);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("1.mdb"))));
}

TEST_F(Instalada, ReleaseRecoversTheWorkingCopyOfAFirmLeftInUse)
{
    ASSERT_EQ(Empresas::Abrir(1).resultado, Apertura::Resultado::Abierta);
    {
        db::Connection trabajo = db::Connection::fromDataLinkFile(QStringLiteral("EMP01.udl"));
        ASSERT_TRUE(trabajo.exec(QStringLiteral("CREATE TABLE T_TRABAJO (A INTEGER)")));
    }
    // The program ended without closing: release.
    QString error;
    // Liberar gets the firm's code and no slot name, unlike Cerrar, yet the table made in EMP01
    // must reach 1.mdb.
    ASSERT_TRUE(Empresas::Liberar(1, &error)) << error.toStdString();
    EXPECT_EQ(estado(1), QStringLiteral("LIBRE"));
    EXPECT_EQ(accesosLibres(), Instalacion::NumAccesos);
    EXPECT_TRUE(db::Connection::sqliteFile(QStringLiteral("1.mdb")).tableExists(QStringLiteral("T_TRABAJO")));

    // A free firm is left alone.
    ejecutar(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = '1.mdb' WHERE F_ACCESS = 'EMP03.udl'"));
    // Releasing a LIBRE firm succeeds without doing anything: slot 3 keeps its name, so one slot
    // fewer is free.
    ASSERT_TRUE(Empresas::Liberar(1, &error));
    EXPECT_EQ(accesosLibres(), Instalacion::NumAccesos - 1);
}

// Fault guarded: two stations reading "LIBRE" at the same moment both opened
// the firm.
TEST_F(Instalada, TwoStationsNeverBothOpenTheSameFirm)
{
    // The outcome depends on timing, so the race is run ten times.
    for (int vuelta = 0; vuelta < 10; ++vuelta) {
        Apertura primera, segunda;
        std::thread a([&] { primera = Empresas::Abrir(1); });
        std::thread b([&] { segunda = Empresas::Abrir(1); });
        // Both threads must have ended before their results are read.
        a.join();
        b.join();
        // Each comparison adds 0 or 1. A sum of 2 means both stations got the firm, 0 that neither
        // did.
        const int abiertas = (primera.resultado == Apertura::Resultado::Abierta) +
                             (segunda.resultado == Apertura::Resultado::Abierta);
        ASSERT_EQ(abiertas, 1) << primera.error.toStdString() << " / " << segunda.error.toStdString();
        const Apertura &ganadora = primera.resultado == Apertura::Resultado::Abierta ? primera : segunda;
        QString error;
        // Closing through the winner's slot makes the firm LIBRE again, so the next round starts
        // from the same state.
        ASSERT_TRUE(Empresas::Cerrar(ganadora.F_ACCESS, QStringLiteral("1.CFG"), &error)) << error.toStdString();
    }
    // A loser that had kept a slot in any round would leave this count short.
    EXPECT_EQ(accesosLibres(), Instalacion::NumAccesos);
}

}  // namespace
