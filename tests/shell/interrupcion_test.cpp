// Data bases copied while a writer is killed half-way or still writing: every
// copy the program makes is a sound data base holding all or none of a write.

#include "platform/db/connection.h"
#include "platform/os/archives.h"
#include "shell/compactacion.h"
#include "shell/copias.h"
#include "shell/empresas.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Clave = QStringLiteral("clave de copias");
constexpr int FilasIniciales = 100;

// The writer of tests/support/escritor.cpp on one data base, running until it
// is killed (or the object goes away).
class Escritor {
public:
    ::testing::AssertionResult empezar(const QString &base, const char *modo)
    {
        proceso_.start(QStringLiteral(ESCRITOR), {base, QString::fromLatin1(modo)});
        while (proceso_.waitForReadyRead(20000)) {
            if (proceso_.readAllStandardOutput().contains("escribiendo"))
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the writer did not start: " << proceso_.readAllStandardError().toStdString();
    }
    void matar()
    {
        proceso_.kill();
        proceso_.waitForFinished(5000);
    }
    ~Escritor()
    {
        if (proceso_.state() != QProcess::NotRunning)
            matar();
    }

private:
    QProcess proceso_;
};

// Firm 1 with an import table of 100 rows, and firm 2.
class Interrumpida : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        Empresas::Empresa segunda;
        segunda.COD_EMP = 2;
        segunda.NOMBRE_EMP = QStringLiteral("SEGUNDA");
        segunda.ESTADO = Empresas::Libre;
        ASSERT_TRUE(Empresas::Crear(segunda, &error)) << error.toStdString();
        db::Connection c = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
        ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE T_IMPORTACION (N INTEGER, DATOS BLOB)")));
        ASSERT_TRUE(c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                          "INSERT INTO T_IMPORTACION SELECT 0, randomblob(2000) FROM n"),
                           {FilasIniciales}));
    }
    // A writer killed half-way through a large write into `base`: the file
    // holds part of it and its journal is left beside it.
    void interrumpir(const QString &base)
    {
        Escritor escritor;
        ASSERT_TRUE(escritor.empezar(folder.file(base), "interrumpir"));
        escritor.matar();
        ASSERT_TRUE(QFile::exists(folder.file(base + QStringLiteral("-journal"))));
    }
    // Sound, with no journal beside it, and none of the interrupted write.
    void comprobar(const QString &base)
    {
        EXPECT_EQ(testdb::integrity(base), QStringLiteral("ok"));
        EXPECT_FALSE(QFile::exists(folder.file(base + QStringLiteral("-journal"))));
        db::Connection c = db::Connection::sqliteFile(base);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_IMPORTACION")).toInt(), FilasIniciales);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT max(N) FROM T_IMPORTACION")).toInt(), 0);
    }
    // Firm 1's data base as its backup archive holds it, unpacked.
    QString desempaquetada()
    {
        const QString destino = copia.filePath(QStringLiteral("1.mdb"));
        QString error;
        EXPECT_TRUE(os::unzipEntry(folder.file(Copias::Archivo(1)), QStringLiteral("1.mdb"), destino, Clave, &error))
            << error.toStdString();
        return destino;
    }
    TempProgramFolder folder;
    QTemporaryDir copia;
};

// Fault guarded: the release copied the half-done import of a killed session
// into the firm's data base as raw bytes, and left the journal in the slot.
TEST_F(Interrumpida, TheReleaseKeepsTheLastCommittedWork)
{
    ASSERT_EQ(Empresas::Abrir(1).resultado, Empresas::Apertura::Resultado::Abierta);
    interrumpir(QStringLiteral("EMP01.MDB"));
    EXPECT_EQ(Empresas::Abrir(1).resultado, Empresas::Apertura::Resultado::Abandonada);
    QString error;
    ASSERT_TRUE(Empresas::Liberar(1, &error)) << error.toStdString();
    comprobar(QStringLiteral("1.mdb"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("EMP01.MDB-journal"))));
}

// Fault guarded: a journal left in a slot was rolled into the copy of the next
// firm opened there, corrupting a second firm.
TEST_F(Interrumpida, ALeftoverJournalNeverReachesTheNextFirmInTheSlot)
{
    ASSERT_EQ(Empresas::Abrir(1).resultado, Empresas::Apertura::Resultado::Abierta);
    interrumpir(QStringLiteral("EMP01.MDB"));
    {  // freed in the catalogue only, journal and all
        db::Connection c = Empresas::Catalogo();
        ASSERT_TRUE(c.exec(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = 'NO_FILE'")));
        ASSERT_TRUE(c.exec(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = 'LIBRE'")));
    }
    const Empresas::Apertura a = Empresas::Abrir(2);
    ASSERT_EQ(a.resultado, Empresas::Apertura::Resultado::Abierta) << a.error.toStdString();
    ASSERT_EQ(a.F_ACCESS, QStringLiteral("EMP01.udl"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("EMP01.MDB-journal"))));
    EXPECT_EQ(testdb::integrity(QStringLiteral("EMP01.MDB")), QStringLiteral("ok"));
    EXPECT_EQ(testdb::sqliteContents(QStringLiteral("EMP01.MDB")), testdb::sqliteContents(QStringLiteral("2.mdb")));
}

TEST_F(Interrumpida, BackupAndCompactionTakeTheLastCommittedWork)
{
    interrumpir(QStringLiteral("1.mdb"));
    QString error;
    ASSERT_TRUE(Copias::Empaquetar(1, Clave, &error)) << error.toStdString();
    comprobar(desempaquetada());

    interrumpir(QStringLiteral("1.mdb"));
    ASSERT_TRUE(Compactacion::Compactar_Base(QStringLiteral("1.mdb"), QStringLiteral("TEMPDB.mdb"), &error))
        << error.toStdString();
    comprobar(QStringLiteral("1.mdb"));
}

// Fault guarded: a backup taken while another station wrote archived a data
// base that failed its integrity check, and it was reported as sent.
TEST_F(Interrumpida, ABackupWhileAnotherStationWritesIsASoundPicture)
{
    Escritor escritor;
    ASSERT_TRUE(escritor.empezar(folder.file(QStringLiteral("1.mdb")), "continuo"));
    for (int vez = 0; vez < 5; ++vez) {
        QString error;
        ASSERT_TRUE(Copias::Empaquetar(1, Clave, &error)) << error.toStdString();
        const QString base = desempaquetada();
        EXPECT_EQ(testdb::integrity(base), QStringLiteral("ok"));
        db::Connection c = db::Connection::sqliteFile(base);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_IMPORTACION")).toInt(), FilasIniciales);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(DISTINCT N) FROM T_IMPORTACION")).toInt(), 1)
            << "a piece of work was archived half-done";
    }
}

}  // namespace
