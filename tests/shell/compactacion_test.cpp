/*
 * Checks that compacting a firm's data base shrinks its file without losing rows, and that it is
 * refused, with the file left as it was, while the data base is in use. The fixture builds a file
 * with much dead space. Some tests call Compactar_Base directly with a temporary file name; others
 * click Command5 in the firm selection window and read the recorded dialogs. Use is detected in
 * two ways: by a connection open on the file, and by the state kept in the firm catalogue.
 */
#include "platform/db/connection.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/compactacion.h"
#include "shell/empresas.h"
#include "shell/frmabrirempresa.h"
#include "shell/frmpadre.h"
#include "shell/inicio.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"

#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Firm 1 with a table that had many rows, most of them deleted.
class Compactar : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        // Local to SetUp, so it is closed before a test begins; a connection still open here would
        // make the compaction be refused.
        db::Connection c = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
        ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE T_X (N INTEGER, TEXTO VARCHAR(200))")));
        // One transaction for all the inserts: SQLite would otherwise commit each of the 8000 rows
        // separately, which is far slower.
        db::Transaction t(c);
        for (int i = 0; i < 8000; ++i)
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_X VALUES (?, ?)"), {i, QString(150, u'x')}));
        ASSERT_TRUE(t.commit());
        // Rows 0 to 9 stay. SQLite by default keeps the emptied pages inside the file, so the file
        // does not shrink until it is compacted.
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_X WHERE N >= 10")));
    }
    // Builds a new QFileInfo on each call, so a size cached before the compaction is not returned.
    qint64 tamano() const { return QFileInfo(folder.file(QStringLiteral("1.mdb"))).size(); }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
};

TEST_F(Compactar, TheFirmFileGetsSmallerAndKeepsEveryRow)
{
    // Not a data base at all: a leftover under the temporary name must neither stop the compaction
    // nor remain afterwards.
    folder.write(QStringLiteral("TEMPDB.mdb"), "left over by an earlier run");
    const qint64 antes = tamano();
    QString error;
    // The name is given in capitals while the file is 1.mdb, so the lookup must not depend on
    // case.
    ASSERT_TRUE(Compactacion::Compactar_Base(QStringLiteral("1.MDB"), QStringLiteral("TEMPDB.mdb"), &error))
        << error.toStdString();
    // The 2,990 deleted rows held 150 characters each: their space is given
    // back, whatever the size of the firm's empty tables.
    EXPECT_LT(tamano(), antes - 2990 * 150 * 9 / 10);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("TEMPDB.mdb"))));
    db::Connection c = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_X")).toInt(), 10);
    // The surviving rows add up to 0 + 1 + ... + 9 = 45, so this checks which rows were kept,
    // where the count checks only how many.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT sum(N) FROM T_X")).toInt(), 45);
    EXPECT_TRUE(c.tableExists(QStringLiteral("T_BLOQUEO")));
}

// Fault guarded: compacting a data base another station was writing to lost
// that station's work (or left the firm only in the temporary file).
TEST_F(Compactar, ADataBaseInUseIsRefusedAndLeftAlone)
{
    db::Connection estacion = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the compaction meets a station with a
    // transaction under way.
    ASSERT_TRUE(estacion.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(estacion.exec(QStringLiteral("INSERT INTO T_X VALUES (99999, 'pendiente')")));
    QString error;
    EXPECT_FALSE(Compactacion::Compactar_Base(QStringLiteral("1.mdb"), QStringLiteral("TEMPDB.mdb"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("en uso")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("TEMPDB.mdb"))));
    // The refused attempt must not disturb the station: its pending row can still be committed and
    // read back.
    ASSERT_TRUE(estacion.exec(QStringLiteral("COMMIT")));
    EXPECT_EQ(estacion.scalar(QStringLiteral("SELECT count(*) FROM T_X WHERE N = 99999")).toInt(), 1);
}

// Fault guarded: a data base that a multi-user station had open, idle, was
// compacted under it.
TEST_F(Compactar, ADataBaseOpenAtAnIdleStationIsRefusedAndLeftAlone)
{
    // Whole contents are compared, not the size, since a rewritten file could happen to have the
    // same length.
    const QByteArray antes = folder.read(QStringLiteral("1.mdb"));
    db::Connection estacion = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
    QString error;
    EXPECT_FALSE(Compactacion::Compactar_Base(QStringLiteral("1.mdb"), QStringLiteral("TEMPDB.mdb"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("en uso"))) << error.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("1.mdb")), antes);

    // The station's connection is still open here, so the window's button must refuse as well,
    // although the catalogue was not marked as in use.
    FrmPadre padre;
    Iniciar_Programa(padre);
    auto *ventana = qobject_cast<FrmAbrirEmpresa *>(padre.ventanaSeleccion());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    ventana->Command5->click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Empresa en Uso o bloqueada"));
    EXPECT_EQ(folder.read(QStringLiteral("1.mdb")), antes);
}

TEST_F(Compactar, TheButtonRefusesAFirmInUseAndReportsTheOutcome)
{
    FrmPadre padre;
    Iniciar_Programa(padre);
    auto *ventana = qobject_cast<FrmAbrirEmpresa *>(padre.ventanaSeleccion());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    {
        // The inner block closes the catalogue connection before the window is used again.
        db::Connection c = Empresas::Catalogo();
        ASSERT_TRUE(c.exec(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = 'EN USO'")));
    }
    // The catalogue was changed from outside the window, so the window is refreshed before the
    // click.
    ventana->Refrescar();
    const qint64 antes = tamano();
    ventana->Command5->click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("La empresa se encuentra bloqueada o en Uso. Librere primero la empresa."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Empresa en Uso o bloqueada"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(tamano(), antes);

    {
        db::Connection c = Empresas::Catalogo();
        ASSERT_TRUE(c.exec(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = ''")));
    }
    ventana->Refrescar();
    ventana->Command5->click();
    // Looks at the last dialog only, because the earlier refusal is still in the record.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("La base de datos ha sido compactada correctamente."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Compactar Empresa"));
    EXPECT_LT(tamano(), antes);

    // A failure: the reason first, then the outcome.
    QFile::remove(folder.file(QStringLiteral("1.mdb")));
    // Empties the record so that the count of two below belongs to the failed attempt alone. The
    // firm's state is still blank, so the click gets past the in-use check and fails on the
    // missing file.
    dialogs.clear();
    ventana->Command5->click();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("1.mdb")));
    EXPECT_EQ(dialogs.asked()[0].icon, ui::Icon::Exclamation);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Mostrador"));
    EXPECT_EQ(dialogs.asked()[1].text, QStringLiteral("No se ha podido compactar la base de datos."));
    EXPECT_EQ(dialogs.asked()[1].icon, ui::Icon::Critical);
}

}  // namespace
