#include "platform/db/connection.h"
#include "platform/ui/scripteddialogs.h"
#include "platform/ui/grid.h"
#include "shell/bloqueos.h"
#include "shell/configuracion.h"
#include "shell/empresas.h"
#include "shell/frmabrirempresamultiuser.h"
#include "shell/frmpadre.h"
#include "shell/inicio.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QAction>
#include <QDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// An installed program folder started in multi-user mode, the example firm's
// data-link file naming a data base of the engine under test.
class MultiUsuarioDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        testdb::freshLinkFile(QStringLiteral("1.UDL"), QStringLiteral("1.mdb"));
        folder.write(QStringLiteral("MULTIUSER.DAT"), "YES\r\n");
    }
    FrmAbrirEmpresaMultiUser *iniciar(FrmPadre &padre)
    {
        Iniciar_Programa(padre);
        auto *ventana = qobject_cast<FrmAbrirEmpresaMultiUser *>(padre.ventanaSeleccion());
        EXPECT_NE(ventana, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana));
        return ventana;
    }
    QString estado()
    {
        db::Connection c = Empresas::Catalogo();
        return c.scalar(QStringLiteral("SELECT ESTADO FROM T_EMPRESAS WHERE COD_EMP = 1")).toString();
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
};

TEST_F(MultiUsuarioDb, TheReleaseButtonIsNotShown)
{
    FrmPadre padre;
    auto *ventana = iniciar(padre);
    EXPECT_FALSE(ventana->Command2->isVisible());
    QList<QToolButton *> visibles;
    for (QToolButton *b : {ventana->Command1, ventana->Command3, ventana->Command5, ventana->Command6,
                           ventana->Command7, ventana->Command4})
        EXPECT_TRUE(b->isVisible());
    EXPECT_LT(ventana->Command3->x(), ventana->Command5->x());
    EXPECT_LT(ventana->Command7->x(), ventana->Command4->x());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("version.txt"))));  // no version file in this mode
}

TEST_F(MultiUsuarioDb, TwoStationsOpenTheSameFirmInPlace)
{
    {  // a single-user station left the firm marked in use: it opens all the same
        db::Connection c = Empresas::Catalogo();
        ASSERT_TRUE(c.exec(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = 'EN USO'")));
    }
    const QByteArray catalogo = folder.read(QStringLiteral("EMPRESAS.MDB"));
    FrmPadre primera, segunda;
    iniciar(primera)->Command1_Click();
    iniciar(segunda)->Command1_Click();
    for (FrmPadre *p : {&primera, &segunda}) {
        EXPECT_EQ(p->sesion.DB_FILE, QStringLiteral("1.UDL"));
        EXPECT_EQ(p->sesion.CFG_FILE, QStringLiteral("1.CFG"));
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Mostrador >> EMPRESA DE EJEMPLO <<"));
        EXPECT_TRUE(p->MnuLiberarBloqueos->isVisible());
    }
    EXPECT_EQ(estado(), QStringLiteral("EN USO"));
    EXPECT_EQ(folder.read(QStringLiteral("EMPRESAS.MDB")), catalogo);  // the catalogue is not touched

    // Each station sees what the other writes.
    ASSERT_TRUE(BLOQUEOS::Bloquear_Registro(primera.sesion, QStringLiteral("FACTURAS"), QStringLiteral("20260001")));
    EXPECT_TRUE(BLOQUEOS::Registro_Bloqueado(segunda.sesion, QStringLiteral("FACTURAS"), QStringLiteral("20260001"), false));
    EXPECT_FALSE(BLOQUEOS::Bloquear_Registro(segunda.sesion, QStringLiteral("FACTURAS"), QStringLiteral("20260001")));
    ASSERT_TRUE(BLOQUEOS::Bloquear_Registro(segunda.sesion, QStringLiteral("ALBARANES"), QStringLiteral("5")));

    // "Liberar Bloqueos" removes every lock of every station, silently.
    primera.accion(QStringLiteral("MnuLiberarBloqueos"))->trigger();
    EXPECT_FALSE(BLOQUEOS::Registro_Bloqueado(segunda.sesion, QStringLiteral("%"), QStringLiteral("%"), false));
    EXPECT_EQ(dialogs.asked().size(), 0u);

    // Closing changes no file and no catalogue row.
    QStringList antes = QDir(folder.path()).entryList(QDir::Files);
    const QByteArray base = folder.read(QStringLiteral("1.mdb"));
    primera.close();
    segunda.close();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), antes);
    EXPECT_EQ(folder.read(QStringLiteral("1.mdb")), base);
    EXPECT_EQ(estado(), QStringLiteral("EN USO"));
}

}  // namespace

namespace {

// A firm created in "Area de Empresas" whose data-link file names a server
// data base gets its tables there, and opens and works like any other.
TEST_F(MultiUsuarioDb, ANewFirmLivesWhereItsDataLinkSays)
{
    if (testdb::postgres())
        testdb::freshLinkFile(QStringLiteral("8.UDL"), QString());
    Empresas::Empresa nueva;
    nueva.COD_EMP = 8;
    nueva.NOMBRE_EMP = QStringLiteral("FERRETERIA PEÑA");
    nueva.ESTADO = Empresas::Libre;
    nueva.DECIMALES = 3;
    QString error;
    ASSERT_TRUE(Empresas::Crear(nueva, &error)) << error.toStdString();
    EXPECT_EQ(QFile::exists(folder.file(QStringLiteral("8.mdb"))), !testdb::postgres());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("8.CFG"))));

    FrmPadre padre;
    auto *ventana = iniciar(padre);
    ui::setCurrentRow(ventana->DTA_Empresas, 1);  // firms by code: 1, 8
    ventana->Command1_Click();
    EXPECT_EQ(padre.sesion.DB_FILE, QStringLiteral("8.UDL"));
    EXPECT_EQ(padre.sesion.Decimales, 3);
    EXPECT_EQ(padre.windowTitle(), QStringLiteral("Mostrador >> FERRETERIA PEÑA <<"));
    EXPECT_TRUE(BLOQUEOS::Bloquear_Registro(padre.sesion, QStringLiteral("FACTURAS"), QStringLiteral("1")));
    db::Connection base = Configuracion::Conexion_Empresa(padre.sesion);
    EXPECT_EQ(base.engine(), testdb::engine());
    EXPECT_TRUE(base.tableExists(padre.sesion.AnoActual));
    padre.close();
}

}  // namespace

namespace {

// Fault guarded: a firm whose data base could not be opened was opened all the
// same, and failed only once the main window showed.
TEST_F(MultiUsuarioDb, AFirmWhoseDataBaseCannotBeOpenedIsRefusedBeforeTheMainWindow)
{
    folder.write(QStringLiteral("1.UDL"), "Provider=SQLite;Data Source=1.mdb\r\n");
    folder.write(QStringLiteral("1.mdb"), QByteArray(8192, 'x'));
    FrmPadre padre;
    iniciar(padre)->Command1_Click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("1.mdb"))) << dialogs.last().text.toStdString();
    EXPECT_FALSE(padre.isVisible());
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());
}

// Fault guarded: a station with the firm open and idle did not stop another
// from compacting the data base under it.
TEST_F(MultiUsuarioDb, AStationWithTheFirmOpenStopsTheCompaction)
{
    folder.write(QStringLiteral("1.UDL"), "Provider=SQLite;Data Source=1.mdb\r\n");
    FrmPadre abierta, otra;
    iniciar(abierta)->Command1_Click();
    ASSERT_EQ(abierta.sesion.CFG_FILE, QStringLiteral("1.CFG"));
    const QByteArray base = folder.read(QStringLiteral("1.mdb"));
    iniciar(otra)->Command5_Click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Empresa en Uso o bloqueada"));
    EXPECT_EQ(folder.read(QStringLiteral("1.mdb")), base);

    // Once it has changed firm, the data base is free again.
    abierta.accion(QStringLiteral("ConfigurarEmpresa"))->trigger();
    otra.ventanaSeleccion()->Command5_Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("La base de datos ha sido compactada correctamente."));
}

}  // namespace
