// Entry numbers at two stations, the closing and the renumbering while an
// entry is typed, and the widths of the journal's texts on every engine.
#include "diariodb.h"
#include "journal/cierre.h"
#include "journal/diario.h"
#include "journal/frmherramientas.h"
#include "journal/frmlibrodiario.h"
#include "journal/herramientas.h"
#include "platform/os/reloj.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Two stations on one firm: `padre` and `otra`, each with its journal
// window.
class AsientosDb : public DiarioDb {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DiarioDb::SetUp());
        otra.sesion = padre.sesion;
        Journal::Registrar_Ventanas(otra);
        otra.resize(1024, 768);
        otra.show();
    }
    void multiusuario(bool si) { padre.sesion.MULTIUSER = otra.sesion.MULTIUSER = si; }
    static FrmLibroDiario *abrir(FrmPadre &estacion)
    {
        estacion.accion(QStringLiteral("LibroDiario"))->trigger();
        return estacion.hija<FrmLibroDiario>();
    }
    static void pulsar(FrmLibroDiario *w, int boton) { QTest::mouseClick(w->CmdCliente[boton], Qt::LeftButton); }
    // Starts a line and gives the entry number the window proposes.
    static QString empezar(FrmLibroDiario *w)
    {
        pulsar(w, 0);
        return w->estado() == FrmLibroDiario::Estado::Agregando ? w->TxtAsiento->text() : QString();
    }
    // Fills the started line and saves it; false when it stayed in edit.
    static bool guardar(FrmLibroDiario *w, const char *cuenta, const char *debe, const char *haber,
                        const char *descripcion)
    {
        w->TxtCuenta->setText(QString::fromLatin1(cuenta));
        w->TxtDescripcion->setText(QString::fromLatin1(descripcion));
        w->TxtDebe->setText(QString::fromLatin1(debe));
        w->TxtHaber->setText(QString::fromLatin1(haber));
        pulsar(w, 2);
        return w->estado() == FrmLibroDiario::Estado::Navegando;
    }
    // Each entry number with the descriptions of its lines, "1:A,A".
    QStringList asientos()
    {
        QStringList filas;
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        auto q = c.select(QStringLiteral("SELECT Asiento, Descripcion FROM T_2024 ORDER BY Asiento, ID"));
        EXPECT_TRUE(q) << c.lastError().toStdString();
        while (q && q->next()) {
            const QString n = q->value(0).toString();
            if (!filas.isEmpty() && filas.last().startsWith(n + u':'))
                filas.last() += u',' + q->value(1).toString();
            else
                filas << n + u':' + q->value(1).toString();
        }
        return filas;
    }
    FrmPadre otra;
};

// Fault guarded: the window proposed the highest entry while it was
// unbalanced, whoever was typing it, so two stations wrote into one entry.
TEST_F(AsientosDb, TwoWindowsTypingAtOnceNeverShareAnEntry)
{
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-user" : "single-user");
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024"));
        multiusuario(multi);
        FrmLibroDiario *a = abrir(padre);
        FrmLibroDiario *b = abrir(otra);
        ASSERT_TRUE(a && b);
        // Both start before either has written a line.
        EXPECT_EQ(empezar(a), QStringLiteral("1"));
        EXPECT_EQ(empezar(b), QStringLiteral("2"));
        ASSERT_TRUE(guardar(b, "572000000", "50", "0", "B"));
        ASSERT_TRUE(guardar(a, "572000000", "100", "0", "A"));
        // Each goes on with its own unbalanced entry.
        EXPECT_EQ(empezar(a), QStringLiteral("1"));
        EXPECT_EQ(empezar(b), QStringLiteral("2"));
        ASSERT_TRUE(guardar(a, "430000001", "0", "60", "A"));
        ASSERT_TRUE(guardar(b, "430000001", "0", "50", "B"));
        EXPECT_EQ(empezar(b), QStringLiteral("3"));  // its entry balanced
        EXPECT_EQ(empezar(a), QStringLiteral("1"));
        ASSERT_TRUE(guardar(a, "430000002", "0", "40", "A"));
        ASSERT_TRUE(guardar(b, "600000000", "10", "0", "B"));
        EXPECT_EQ(empezar(a), QStringLiteral("4"));
        pulsar(a, 9);
        EXPECT_EQ(asientos(), (QStringList{"1:A,A,A", "2:B,B", "3:B"}));
        FrmLibroDiario::Cerrar(padre);
        FrmLibroDiario::Cerrar(otra);
        EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt(), 0);
    }
}

// Fault guarded: after a station was killed (or closed its window) with an
// entry half typed, every later entry of any station was given that entry's
// number.
TEST_F(AsientosDb, AnEntryLeftUnbalancedIsNotContinuedByLaterWindows)
{
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-user" : "single-user");
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024"));
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_BLOQUEO"));
        multiusuario(multi);
        // A window that wrote one line of entry 1 and was closed.
        FrmLibroDiario *w = abrir(padre);
        ASSERT_EQ(empezar(w), QStringLiteral("1"));
        ASSERT_TRUE(guardar(w, "572000000", "100", "0", "dejado"));
        FrmLibroDiario::Cerrar(padre);
        // A station killed after taking entry 2, before writing it: its lock stays.
        if (multi)
            testdb::ejecutar(padre.sesion,
                             QStringLiteral("INSERT INTO T_BLOQUEO (ZONA, REGISTRO) VALUES ('ASIENTOS T_2024', '2')"));
        for (FrmPadre *estacion : {&padre, &otra}) {
            w = abrir(*estacion);
            const QString n = empezar(w);
            ASSERT_TRUE(guardar(w, "572000000", "5", "0", "nuevo"));
            EXPECT_EQ(empezar(w), n);
            ASSERT_TRUE(guardar(w, "430000001", "0", "5", "nuevo"));
            FrmLibroDiario::Cerrar(*estacion);
        }
        EXPECT_EQ(asientos(), multi ? QStringList({"1:dejado", "3:nuevo,nuevo", "4:nuevo,nuevo"})
                                    : QStringList({"1:dejado", "2:nuevo,nuevo", "3:nuevo,nuevo"}));
    }
}

// The highest entry number the column holds: a new entry above it is
// refused with a message, and the window stays browsing.
TEST_F(AsientosDb, NoEntryNumberIsGivenPastTheLargest)
{
    apunte(2147483646, "2024-05-01", "572000000", "1", "1");
    FrmLibroDiario *w = abrir(padre);
    EXPECT_EQ(empezar(w), QStringLiteral("2147483647"));
    ASSERT_TRUE(guardar(w, "572000000", "1", "1", "ultimo"));
    EXPECT_EQ(empezar(w), QString());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No quedan numeros de asiento en el ejercicio 2024"));
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
}

// Two connections reserving, writing and letting go entry numbers as fast
// as they can: each entry holds one station's lines only.
TEST_F(AsientosDb, TwoConnectionsNumberingAtOnceNeverMixAnEntry)
{
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-user" : "single-user");
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024"));
        multiusuario(multi);
        constexpr int Vueltas = 25;
        std::atomic<int> fallos = 0;
        auto estacion = [&](const char *quien) {
            Sesion propia = padre.sesion;
            db::Connection c = Configuracion::Conexion_Empresa(propia);
            for (int i = 0; i < Vueltas; ++i) {
                QString error;
                const auto n = Diario::Reservar_Asiento(propia, c, QStringLiteral("T_2024"), &error);
                if (!n) {
                    ++fallos;
                    continue;
                }
                for (int l = 0; l < 2; ++l) {
                    Diario::Linea linea{*n, QDate(2024, 5, 1), QStringLiteral("572000000"), QString::fromLatin1(quien),
                                        db::Money(), db::Money()};
                    if (!Diario::Insertar(c, QStringLiteral("T_2024"), linea, &error))
                        ++fallos;
                }
                if (!Diario::Liberar_Asiento(propia, c, QStringLiteral("T_2024"), *n))
                    ++fallos;
            }
        };
        std::thread x(estacion, "X"), y(estacion, "Y");
        x.join();
        y.join();
        EXPECT_EQ(fallos, 0);
        const QStringList filas = asientos();
        EXPECT_EQ(filas.size(), 2 * Vueltas);
        for (const QString &f : filas)
            EXPECT_TRUE(f.endsWith(QStringLiteral(":X,X")) || f.endsWith(QStringLiteral(":Y,Y"))) << f.toStdString();
        EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt(), 0);
    }
}

// Fault guarded: a closing while another station typed an entry split that
// entry around the closing's numbers.
TEST_F(AsientosDb, AClosingWhileAnotherStationTypesLeavesEveryEntryWhole)
{
    for (const char *c : {"129000000", "120000000"}) {
        if (testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA = ?"),
                          {QString::fromLatin1(c)})
                .toInt() == 0)
            cuenta(c, "RESULTADO");
    }
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-user" : "single-user");
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024"));
        multiusuario(multi);
        apunte(1, "2024-03-01", "600000001", "900", "0", "compra");
        apunte(1, "2024-03-01", "572000000", "0", "900", "compra");
        FrmLibroDiario *b = abrir(otra);
        ASSERT_EQ(empezar(b), QStringLiteral("2"));  // held, nothing written yet
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        Cierre::Resultado r = Cierre::Cierre_de_Ejercicio(padre.sesion, c, QStringLiteral("T_2024"));
        EXPECT_EQ(r.fin, Cierre::Resultado::Fin::Hecho) << r.error.toStdString();
        ASSERT_TRUE(guardar(b, "572000000", "30", "0", "B"));
        EXPECT_EQ(empezar(b), QStringLiteral("2"));
        ASSERT_TRUE(guardar(b, "700000001", "0", "30", "B"));
        EXPECT_EQ(empezar(b), QStringLiteral("5"));
        pulsar(b, 9);
        const QString cierre = QStringLiteral("Asiento de Cierre");
        EXPECT_EQ(asientos(), (QStringList{"1:compra,compra", "2:B,B", "3:" + cierre + u',' + cierre,
                                           "4:" + cierre + u',' + cierre}));

        // With the typed entry half written the year does not balance: the
        // closing writes nothing and names it.
        ASSERT_EQ(empezar(b), QStringLiteral("5"));
        ASSERT_TRUE(guardar(b, "600000001", "12", "0", "B"));
        r = Cierre::Cierre_de_Ejercicio(padre.sesion, c, QStringLiteral("T_2024"));
        EXPECT_EQ(r.fin, Cierre::Resultado::Fin::Descuadrado);
        EXPECT_TRUE(r.error.contains(QStringLiteral("El asiento 5 esta descuadrado"))) << r.error.toStdString();
        ASSERT_EQ(empezar(b), QStringLiteral("5"));
        ASSERT_TRUE(guardar(b, "572000000", "0", "12", "B"));
        r = Cierre::Cierre_de_Ejercicio(padre.sesion, c, QStringLiteral("T_2024"));
        EXPECT_EQ(r.fin, Cierre::Resultado::Fin::Hecho) << r.error.toStdString();
        EXPECT_EQ(asientos().mid(4), (QStringList{"5:B,B", "6:" + cierre + u',' + cierre,
                                                  "7:" + cierre + u',' + cierre, "8:" + cierre + u',' + cierre}));
        FrmLibroDiario::Cerrar(otra);
    }
}

// Fault guarded: a 10,000-character description or a 20-digit account was
// stored whole on SQLite and refused with the engine's own text on
// PostgreSQL.
TEST_F(AsientosDb, TextsLongerThanTheirColumnsGetTheBoxsMessageOnEveryEngine)
{
    struct Caso {
        QString cuenta, descripcion;
        const char *caja;  // nullptr: stored
    };
    const Caso casos[] = {
        {QStringLiteral("123456789"), QString(50, u'ñ'), nullptr},
        {QStringLiteral("1234567890"), QStringLiteral("x"), "TxtCuenta"},
        {QString(20, u'4'), QStringLiteral("x"), "TxtCuenta"},
        {QStringLiteral("572000000"), QString(51, u'a'), "TxtDescripcion"},
        {QStringLiteral("572000000"), QString(10000, u'a'), "TxtDescripcion"},
    };
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    FrmLibroDiario *w = abrir(padre);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.cuenta.size() * 100000 + caso.descripcion.size());
        // Written by the journal's own code.
        QString error;
        Diario::Linea linea{7, QDate(2024, 5, 1), caso.cuenta, caso.descripcion, db::Money(), db::Money()};
        const auto id = Diario::Insertar(c, QStringLiteral("T_2024"), linea, &error);
        QString caja;
        const QString mensaje = Diario::Texto_Largo(caso.cuenta, caso.descripcion, &caja);
        EXPECT_EQ(id.has_value(), caso.caja == nullptr);
        EXPECT_EQ(caja, QString::fromLatin1(caso.caja));
        EXPECT_EQ(error, mensaje);
        // Put into the window's boxes from elsewhere: kept whole, refused on Save.
        dialogs.clear();
        pulsar(w, 0);
        w->TxtCuenta->setText(caso.cuenta);
        w->TxtDescripcion->setText(caso.descripcion);
        w->TxtDebe->setText(QStringLiteral("1"));
        EXPECT_EQ(w->TxtCuenta->text(), caso.cuenta);
        EXPECT_EQ(w->TxtDescripcion->text(), caso.descripcion);
        pulsar(w, 2);
        if (caso.caja) {
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_EQ(dialogs.last().text, mensaje);
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
            EXPECT_TRUE(w->findChild<QLineEdit *>(QString::fromLatin1(caso.caja))->hasFocus());
            pulsar(w, 9);
        } else {
            EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
        }
        // Written past the program: the engine refuses it too.
        EXPECT_EQ(c.exec(QStringLiteral("INSERT INTO T_2024 (Asiento, Cuenta, Descripcion) VALUES (8, ?, ?)"),
                         {caso.cuenta, caso.descripcion}),
                  caso.caja == nullptr);
    }
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_2024")).toInt(), 3);

    // Typing stops at the column's width.
    pulsar(w, 0);
    w->TxtCuenta->clear();
    QTest::keyClicks(w->TxtCuenta, QStringLiteral("12345678901234"));
    EXPECT_EQ(w->TxtCuenta->text(), QStringLiteral("123456789"));
    w->TxtDescripcion->clear();
    QTest::keyClicks(w->TxtDescripcion, QString(60, u'd'));
    EXPECT_EQ(w->TxtDescripcion->text(), QString(50, u'd'));
}

// Fault guarded: with entries 1 and 2 balanced, two windows started entries
// 3 and 4; the renumbering moved their first lines to 1 and 2, and the
// windows then finished them as 5 and 6: four unbalanced one-line entries.
TEST_F(AsientosDb, RenumberingRefusesWhileEntriesAreBeingTyped)
{
    // The windows' lines are dated 10/03, before entries 1 and 2.
    os::RelojFijo reloj(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-user" : "single-user");
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024"));
        multiusuario(multi);
        apunte(1, "2024-06-01", "572000000", "10", "0", "uno");
        apunte(1, "2024-06-01", "700000000", "0", "10", "uno");
        apunte(2, "2024-06-02", "572000000", "20", "0", "dos");
        apunte(2, "2024-06-02", "700000000", "0", "20", "dos");
        // Window A at this station, window B at the other.
        FrmLibroDiario *a = abrir(padre);
        FrmLibroDiario *b = abrir(otra);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(empezar(a), QStringLiteral("3"));
        ASSERT_TRUE(guardar(a, "572000000", "100", "0", "A"));
        ASSERT_EQ(empezar(b), QStringLiteral("4"));
        ASSERT_TRUE(guardar(b, "572000000", "50", "0", "B"));
        const QStringList antes = asientos();

        padre.accion(QStringLiteral("ReorganizarAsientos"))->trigger();
        FrmHerramientas *h = padre.hija<FrmHerramientas>();
        ASSERT_TRUE(h);
        dialogs.clear();
        QTest::mouseClick(h->CmdEmpezar, Qt::LeftButton);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("No se pueden reorganizar los asientos: se estan escribiendo los "
                                                      "asientos 3, 4. Terminelos antes."));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Reorganizar Asientos"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
        EXPECT_EQ(asientos(), antes);

        // Both finish their entries under their own numbers; then the
        // renumbering runs.
        ASSERT_EQ(empezar(a), QStringLiteral("3"));
        ASSERT_TRUE(guardar(a, "430000001", "0", "100", "A"));
        ASSERT_EQ(empezar(b), QStringLiteral("4"));
        ASSERT_TRUE(guardar(b, "430000001", "0", "50", "B"));
        dialogs.clear();
        QTest::mouseClick(h->CmdEmpezar, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{"El proceso de reorganizacion de asientos finalizo con exito"});
        EXPECT_EQ(asientos(), (QStringList{"1:A,A", "2:B,B", "3:uno,uno", "4:dos,dos"}));
        FrmLibroDiario::Cerrar(padre);
        FrmLibroDiario::Cerrar(otra);
        h->close();
    }
}

// Fault guarded: a window could take an entry number between the
// renumbering's look at the held numbers and its end, and was then given a
// number the renumbering wrote onto an entry.
TEST_F(AsientosDb, NoEntryNumberIsTakenWhileTheRenumberingRuns)
{
    using namespace std::chrono_literals;
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-user" : "single-user");
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024"));
        multiusuario(multi);
        // Entry 1 on two dates with entry 2 between them: three entries after.
        apunte(1, "2024-01-01", "572000000", "10", "0", "uno");
        apunte(2, "2024-02-01", "572000000", "5", "5", "dos");
        apunte(1, "2024-03-01", "700000000", "0", "10", "uno");
        const Sesion otraSesion = otra.sesion;
        std::optional<qint32> tomado;
        QString error;
        std::thread estacion;
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        const auto r = Herramientas::Reorganizar_Asientos(padre.sesion, c, QStringLiteral("T_2024"),
                                                          [&](const Herramientas::Progreso &) {
                                                              if (estacion.joinable())
                                                                  return;
                                                              // The other station asks for a number now.
                                                              estacion = std::thread([&] {
                                                                  db::Connection o =
                                                                      Configuracion::Conexion_Empresa(otraSesion);
                                                                  tomado = Diario::Reservar_Asiento(
                                                                      otraSesion, o, QStringLiteral("T_2024"), &error);
                                                              });
                                                              std::this_thread::sleep_for(300ms);
                                                          });
        ASSERT_TRUE(estacion.joinable());
        estacion.join();
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(asientos(), (QStringList{"1:uno", "2:dos", "3:uno"}));
        if (multi) {
            // It waited for the end, and took the first number after it.
            EXPECT_EQ(tomado, 4) << error.toStdString();
            Diario::Liberar_Asiento(otraSesion, c, QStringLiteral("T_2024"), 4);
        } else {
            EXPECT_FALSE(tomado);
            EXPECT_EQ(error, QStringLiteral("Los numeros de ASIENTOS T_2024 se estan reorganizando: vuelva a "
                                            "intentarlo cuando termine."));
        }
        // Once it has ended, numbers are given again.
        const auto despues = Diario::Reservar_Asiento(otraSesion, c, QStringLiteral("T_2024"), &error);
        EXPECT_EQ(despues, 4) << error.toStdString();
        Diario::Liberar_Asiento(otraSesion, c, QStringLiteral("T_2024"), 4);
    }
}

}  // namespace
