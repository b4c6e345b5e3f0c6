/*
 * Exercises record locks kept as rows of T_BLOQUEO, each made of a zone and a record name, and the
 * pass that gives a firm's data base the tables and indexes it lacks. The fixture prepares the
 * program folder and the firm's data base, then leaves its file names in a session, and every lock
 * call finds the data base through that session. Single-threaded cases check taking, testing,
 * pattern matching and release; threaded ones run stations side by side, each on its own copy of
 * the session, and compare what the calls returned with the rows stored. The last test works
 * without the fixture, on an older data base built by hand.
 */
#include "platform/ui/scripteddialogs.h"
#include "shell/bloqueos.h"
#include "shell/configuracion.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace BLOQUEOS;

namespace {

// The example firm opened in place, as the multi-user mode does, on the
// engine under test.
class BloqueosDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        db::Connection firma(testdb::freshLinkFile(QStringLiteral("1.UDL"), QStringLiteral("1.mdb")));
        // Completar_Base adds T_BLOQUEO where it is missing; the lock calls and filas() below
        // depend on that table.
        ASSERT_TRUE(Instalacion::Completar_Base(firma, &error)) << error.toStdString();
        sesion.DB_FILE = QStringLiteral("1.UDL");
        sesion.CFG_FILE = QStringLiteral("1.CFG");
    }
    // Counts the locks of all zones together, through a connection of its own, so it sees what is
    // stored and not what a lock call reported.
    int filas()
    {
        db::Connection c = Configuracion::Conexion_Empresa(sesion);
        return c.scalar(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt();
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    // Must stay declared after dialogs: it refers to that object, and members are destroyed in
    // reverse order, so the provider goes first.
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
};

TEST_F(BloqueosDb, TakeTestAndRelease)
{
    const QString facturas = QStringLiteral("FACTURAS");
    EXPECT_FALSE(Registro_Bloqueado(sesion, facturas, QStringLiteral("20170001"), true));
    EXPECT_TRUE(Bloquear_Registro(sesion, facturas, QStringLiteral("20170001")));
    // Held: a second take fails instead of adding a second row.
    EXPECT_FALSE(Bloquear_Registro(sesion, facturas, QStringLiteral("20170001")));
    EXPECT_EQ(filas(), 1);

    EXPECT_TRUE(Registro_Bloqueado(sesion, facturas, QStringLiteral("20170001"), false));
    // Covers two silent cases: the free record tested with the message switched on, and the held
    // record tested with it off. Only held and switched on together ask.
    EXPECT_EQ(dialogs.asked().size(), 0u);
    EXPECT_TRUE(Registro_Bloqueado(sesion, facturas, QStringLiteral("20170001"), true));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("El registro esta en uso actualmente por otro usuario, espere a que sea liberado"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Registro en uso"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);

    // Zones are apart: the quotation of the same number is free; patterns match.
    EXPECT_FALSE(Registro_Bloqueado(sesion, QStringLiteral("PRESUPUESTOS"), QStringLiteral("20170001"), false));
    EXPECT_TRUE(Bloquear_Registro(sesion, QStringLiteral("PRESUPUESTOS"), QStringLiteral("20170001")));
    // Zone and record both accept SQL LIKE patterns: the percent sign takes in both zones and
    // 2017% takes in 20170001.
    EXPECT_TRUE(Registro_Bloqueado(sesion, QStringLiteral("%"), QStringLiteral("2017%"), false));
    // No match: the pattern needs nine characters ending in 0, while 20170001 has eight and ends
    // in 1.
    EXPECT_FALSE(Registro_Bloqueado(sesion, facturas, QStringLiteral("2017000_0"), false));

    Liberar_Bloqueo(sesion, facturas, QStringLiteral("20170001"));
    EXPECT_FALSE(Registro_Bloqueado(sesion, facturas, QStringLiteral("20170001"), false));
    // The release named one zone, so the same number in the other zone stays held.
    EXPECT_TRUE(Registro_Bloqueado(sesion, QStringLiteral("PRESUPUESTOS"), QStringLiteral("20170001"), false));
    EXPECT_TRUE(Bloquear_Registro(sesion, facturas, QStringLiteral("20170001")));  // free again
}

TEST_F(BloqueosDb, WithoutTheDataBaseTheFailureReachesTheCaller)
{
    // The fixture made no such link file. A failure has to be thrown, because the boolean results
    // have no room for it: false from Bloquear_Registro means already held, and false from
    // Registro_Bloqueado means free.
    sesion.DB_FILE = QStringLiteral("9.UDL");
    EXPECT_THROW(Bloquear_Registro(sesion, QStringLiteral("FACTURAS"), QStringLiteral("1")), std::runtime_error);
    EXPECT_THROW(Registro_Bloqueado(sesion, QStringLiteral("FACTURAS"), QStringLiteral("1"), true), std::runtime_error);
    EXPECT_THROW(Liberar_Bloqueo(sesion, QStringLiteral("%"), QStringLiteral("%")), std::runtime_error);
}

// Fault guarded: testing and then taking were two steps, so two stations
// could both find a number free and both take it.
TEST_F(BloqueosDb, TwoStationsRacingForALockNeverBothWin)
{
    constexpr int Vueltas = 150;
    std::atomic<int> ganadas[2] = {0, 0};
    std::atomic<int> dobles = 0;
    // Sized before the threads start, so it never reallocates under them. Each station writes only
    // its own bool of a pair, and those are separate memory locations, so no mutex is needed.
    std::vector<std::array<bool, 2>> resultado(Vueltas);
    auto estacion = [&](int cual) {
        Sesion propia = sesion;  // each station has its own session and connections
        for (int i = 0; i < Vueltas; ++i) {
            // Both stations walk the same record names in the same order, which keeps them
            // competing for the same lock.
            const bool gana = Bloquear_Registro(propia, QStringLiteral("FACTURAS"), QString::number(i));
            resultado[i][cual] = gana;
            if (gana)
                ++ganadas[cual];
        }
    };
    std::thread a(estacion, 0), b(estacion, 1);
    a.join();
    b.join();
    for (int i = 0; i < Vueltas; ++i) {
        // Unequal results rule out two winners and also no winner, as when both stations fail on a
        // lock that was free.
        EXPECT_NE(resultado[i][0], resultado[i][1]) << "lock " << i;  // exactly one winner
        if (resultado[i][0] && resultado[i][1])
            ++dobles;
    }
    EXPECT_EQ(ganadas[0] + ganadas[1], Vueltas);
    EXPECT_EQ(dobles, 0);
    // Nothing is released during the race, so 150 names must leave 150 rows; a double take would
    // leave more.
    EXPECT_EQ(filas(), Vueltas);

    // Releasing lets the other take it.
    Liberar_Bloqueo(sesion, QStringLiteral("FACTURAS"), QStringLiteral("7"));
    // Lock 7 belonged to whichever station won it, yet this third session could release it: a
    // release goes by zone and record, not by who took the lock.
    EXPECT_TRUE(Bloquear_Registro(sesion, QStringLiteral("FACTURAS"), QStringLiteral("7")));
}

// Stations writing at the same moment wait for each other: nothing is lost.
TEST_F(BloqueosDb, ConcurrentStationsLoseNoStatement)
{
    // Created before any thread starts, so the stations only insert.
    ASSERT_TRUE(Configuracion::Ejecutar_SQL(sesion, QStringLiteral("CREATE TABLE T_PRUEBA (ESTACION INTEGER, N INTEGER)")));
    constexpr int Filas = 200;
    std::atomic<int> fallos = 0;
    auto estacion = [&](int cual) {
        Sesion propia = sesion;
        for (int i = 0; i < Filas; ++i) {
            // Failures are counted and the loop goes on; the total is checked in the main thread
            // after the joins.
            if (!Configuracion::Ejecutar_SQL(propia, QStringLiteral("INSERT INTO T_PRUEBA VALUES (?, ?)"), {cual, i}))
                ++fallos;
        }
    };
    std::thread a(estacion, 0), b(estacion, 1), c(estacion, 2);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(fallos, 0);
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    // Three stations of 200 rows make 600. The count also catches an insert that reported success
    // but was not stored, which fallos would miss.
    EXPECT_EQ(conexion.scalar(QStringLiteral("SELECT count(*) FROM T_PRUEBA")).toInt(), 3 * Filas);
}

TEST(CompletarBaseDb, AnOlderFirmDataBaseGetsTheTablesItLacks)
{
    TempProgramFolder folder;
    db::Connection vieja(testdb::fresh(QStringLiteral("7.mdb")));
    ASSERT_TRUE(vieja.exec(QStringLiteral("CREATE TABLE T_OTRA (A INTEGER)")));
    // A customer file from before its list had an index.
    ASSERT_TRUE(vieja.createTable(QStringLiteral("CREATE TABLE T_CLIENTES (COD_CLI int not null primary key, "
                                                 "NOMBRE varchar(35), DNI varchar(9), DOMICILIO varchar(45), CP varchar(5), "
                                                 "POBLACION varchar(40), TELE1 varchar(12), TELE2 varchar(12), "
                                                 "FAX varchar(12), CUENTA varchar(9), RE bit)")));
    // This row must outlive the pass, which shows that the customer table is indexed in place and
    // not built anew.
    ASSERT_TRUE(vieja.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (1, 'Ana')")));
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(vieja, &error)) << error.toStdString();
    EXPECT_TRUE(vieja.tableExists(QStringLiteral("T_BLOQUEO")));
    EXPECT_TRUE(vieja.indexExists(QStringLiteral("IX_CLIENTES_NOMBRE")));
    EXPECT_TRUE(vieja.indexExists(QStringLiteral("IX_ALMACEN_DESCRIPCION")));
    EXPECT_EQ(vieja.scalar(QStringLiteral("SELECT NOMBRE FROM T_CLIENTES")).toString(), QStringLiteral("Ana"));
    // A mark for the second pass: if T_BLOQUEO were created again, this row would be gone and the
    // count would be 0.
    ASSERT_TRUE(vieja.exec(QStringLiteral("INSERT INTO T_BLOQUEO VALUES ('A', '1')")));
    // A second pass changes nothing.
    ASSERT_TRUE(Instalacion::Completar_Base(vieja, &error)) << error.toStdString();
    EXPECT_EQ(vieja.scalar(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt(), 1);
}

}  // namespace
