// Settling a bar table: the ticket's number within the calendar year, what
// its header and lines hold, the stock it moves, and that a settlement is
// stored whole or not at all, also when two stations settle at once.
#include "bartill/cuenta.h"
#include "platform/db/dates.h"
#include "shell/configuracion.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QSet>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The moment passed as the settlement's clock. Its year gives the numbers from 26000001 up, and
// its time is compared to the second in the header test.
const QDateTime Junio2026(QDate(2026, 6, 10), QTime(13, 45, 20));

// Opens a firm for each test and writes tickets, table lines and articles by direct SQL, so a test
// decides exactly what is stored before Cerrar_Cuenta runs. The settlement helpers leave their
// message in ultimoError for the assertions to print.
class CuentaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside openFirm would only return from openFirm; this wrapper ends SetUp
        // too, before a connection is asked of a session that did not open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        // Stock control starts off, so a test that checks stock must set " 1" itself.
        sesion.CONTROL_STOCK = QStringLiteral(" 0");
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
    }
    // ASSERT_TRUE returns from this helper alone: after a failed statement the calling test is
    // marked as failed but runs on.
    void ejecutar(const QString &sql, const QVariantList &valores = {})
    {
        ASSERT_TRUE(conexion->exec(sql, valores)) << conexion->lastError().toStdString() << " " << sql.toStdString();
    }
    // Writes a header without lines. Number and date are independent, which lets a case date
    // 27000001 in 2026.
    void ticket(qint32 numero, const QDate &fecha)
    {
        ejecutar(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, FPAGO_FAC) VALUES (?, ?, 'Contado')"),
                 {numero, db::toDbDate(fecha)});
    }
    // The price is text with a decimal comma, read by Money::parse. The result is dereferenced
    // unchecked, so it must be a valid amount.
    void linea(qint16 mesa, const QString &codigo, const QString &descripcion, double unidades, const char *precio,
               double iva = 10)
    {
        ejecutar(QStringLiteral("INSERT INTO T_PREVENTAS (MESA_PREV, COD_PREV, DES_PREV, UNID_PREV, PVP_PREV, IVA_PREV) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {QString::number(mesa), codigo, descripcion, unidades,
                  db::Money::parse(QString::fromLatin1(precio))->toVariant(), iva});
    }
    // Stock is a QVariant so that a test can store NULL as well as a figure.
    void articulo(const char *codigo, const QVariant &stock)
    {
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART) VALUES (?, 'ART', ?)"),
                 {QString::fromLatin1(codigo), stock});
    }
    // Returned as a QVariant because toInt() would turn NULL into 0, and one test must tell them
    // apart.
    QVariant stock(const char *codigo)
    {
        return conexion->scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"),
                                {QString::fromLatin1(codigo)});
    }
    int cuantas(const QString &sql) { return conexion->scalar(sql).toInt(); }
    // Settles with the list of lines the panel showed, which Cerrar_Cuenta compares with the
    // table's present ones; cerrar leaves that argument out.
    std::optional<Cuenta::Ticket> cerrarMostradas(qint16 mesa, const QList<Preventas::Linea> &mostradas)
    {
        QString error;
        auto t = Cuenta::Cerrar_Cuenta(*conexion, sesion, mesa, QStringLiteral("Contado"), Junio2026, &error,
                                       mostradas);
        ultimoError = error;
        return t;
    }
    // ultimoError is replaced on each call, so it belongs to the latest settlement, not to the
    // latest failure.
    std::optional<Cuenta::Ticket> cerrar(qint16 mesa, const QDateTime &ahora = Junio2026,
                                         const QString &pago = QStringLiteral("Contado"))
    {
        QString error;
        auto t = Cuenta::Cerrar_Cuenta(*conexion, sesion, mesa, pago, ahora, &error);
        ultimoError = error;
        return t;
    }

    // Members are destroyed in reverse order: the connection closes before the session goes, and
    // the folder goes last. Keep this order.
    TempProgramFolder folder;
    Sesion sesion;
    // Optional because it can be made only once SetUp has opened the firm.
    std::optional<db::Connection> conexion;
    QString ultimoError;
};

// The year's highest number plus one, whatever till wrote it; other years'
// tickets never count, however high; both bounds of the year are inside it;
// a number in use by a ticket dated in another year gives way to the next.
TEST_F(CuentaDb, TheNumberFollowsTheHighestTicketOfTheCalendarYear)
{
    // A number is the year's last two digits followed by six digits of count. In the last case no
    // ticket is dated in 2027, so the count would start at 27000001; tickets of 2026 hold that and
    // 27000002, which leaves 27000003.
    const struct {
        const char *caso;
        QDateTime ahora;
        std::vector<std::pair<qint32, QDate>> guardados;
        qint32 esperado;
    } Casos[] = {
        {"year without tickets", Junio2026, {}, 26000001},
        {"after the shop's and the bar's tickets", Junio2026,
         {{26000040, QDate(2026, 2, 1)}, {26000041, QDate(2026, 6, 9)}, {25000900, QDate(2025, 12, 30)}}, 26000042},
        {"a later year's higher number is passed over", Junio2026,
         {{26000040, QDate(2026, 2, 1)}, {27000003, QDate(2027, 1, 5)}, {26000039, QDate(2026, 6, 1)}}, 26000041},
        {"a new year starts again though 2026 numbers are higher", QDateTime(QDate(2027, 1, 1), QTime(0, 0)),
         {{26000041, QDate(2026, 12, 31)}, {31000000, QDate(2026, 11, 2)}}, 27000001},
        {"31/12 counts in its year", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)),
         {{26000041, QDate(2026, 12, 31)}, {26000007, QDate(2026, 1, 1)}}, 26000042},
        {"01/01 counts in the next", QDateTime(QDate(2027, 1, 1), QTime(9, 0)),
         {{27000005, QDate(2027, 1, 1)}, {26000041, QDate(2026, 12, 31)}}, 27000006},
        {"a number in use from another year is skipped", QDateTime(QDate(2027, 1, 2), QTime(9, 0)),
         {{27000001, QDate(2026, 12, 31)}, {27000002, QDate(2026, 12, 31)}}, 27000003},
    };
    for (const auto &c : Casos) {
        SCOPED_TRACE(c.caso);
        ejecutar(QStringLiteral("DELETE FROM T_TICKETS"));
        // The lines must go too: two cases expect 26000042, and the second would otherwise count
        // the first one's line as well.
        ejecutar(QStringLiteral("DELETE FROM T_ARTTICK"));
        for (const auto &[n, fecha] : c.guardados)
            ticket(n, fecha);
        // One line is enough, and the settlement takes it off table 5, so the next case starts
        // with that table empty.
        linea(5, QStringLiteral("C1"), QStringLiteral("CAFE"), 1, "1,20");
        const auto t = cerrar(5, c.ahora);
        ASSERT_TRUE(t) << ultimoError.toStdString();
        EXPECT_EQ(t->Numero_Ticket, QString::number(c.esperado));
        // Finding the line under the same number shows that header and lines were stored with one
        // number, also where a taken number was skipped.
        EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_ARTTICK WHERE COD_ART = %1").arg(c.esperado)), 1);
    }
}

// The line of table 3 is stored between those of table 12, so a settlement that took neighbouring
// rows, or emptied more than its own table, would show here.
TEST_F(CuentaDb, HeaderAndLinesInTheTablesOrderAndOnlyThatTableEmptied)
{
    const QString larga = QStringLiteral("BOCADILLO DE JAMON SERRANO CON TOMATE Y ACEITE DE OLIVA VIRGEN");  // 62
    // The prices have three decimals on purpose: the stored ticket holds cents, while the total is
    // expected from the unrounded prices.
    linea(12, QStringLiteral("B1"), larga, 1.5, "1,999", 10);
    linea(3, QStringLiteral("X9"), QStringLiteral("OTRA MESA"), 1, "2", 21);
    linea(12, QString(), QStringLiteral("MANUAL"), 3, "1,5", 21);
    linea(12, QStringLiteral("C1"), QStringLiteral("CAFE"), 1, "1,125", 10);

    const auto t = cerrar(12, Junio2026, QStringLiteral("Tarjeta"));
    ASSERT_TRUE(t) << ultimoError.toStdString();
    ASSERT_EQ(t->Numero_Ticket, QStringLiteral("26000001"));

    auto h = conexion->select(QStringLiteral("SELECT FEC_FAC, HOR_FAC, FPAGO_FAC FROM T_TICKETS"));
    ASSERT_TRUE(h && h->next());
    EXPECT_EQ(db::fromDbDate(h->value(0)), QDate(2026, 6, 10));
    EXPECT_EQ(db::fromDbTime(h->value(1)), QTime(13, 45, 20));
    EXPECT_EQ(h->value(2).toString(), QStringLiteral("Tarjeta"));
    EXPECT_FALSE(h->next());
    h.reset();

    // ID_ART follows the order of insertion, so sorting by it shows whether the lines were written
    // in the table's order.
    auto q = conexion->select(QStringLiteral("SELECT COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART "
                                             "FROM T_ARTTICK ORDER BY ID_ART"));
    ASSERT_TRUE(q);
    QStringList filas;
    while (q->next())
        filas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                          QString::number(q->value(3).toDouble()),
                          QString::number(db::Money::fromVariant(q->value(4))->toDouble()), QString::number(q->value(5).toDouble()),
                          QString::number(q->value(6).toDouble()));
    // The description is cut to its first 50 characters, 1,999 is stored as 2 and 1,125 as 1,13;
    // the empty code stays empty.
    EXPECT_EQ(filas, QStringList({QStringLiteral("26000001|B1|") + larga.left(50) + QStringLiteral("|1.5|2|0|10"),
                                  QStringLiteral("26000001||MANUAL|3|1.5|0|21"),
                                  QStringLiteral("26000001|C1|CAFE|1|1.13|0|10")}));
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_PREVENTAS WHERE MESA_PREV = '12'")), 0);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_PREVENTAS WHERE MESA_PREV = '3'")), 1);

    // What the printout gets: the lines and their sums as billed.
    ASSERT_EQ(t->lineas.size(), 3);
    // 1,5 x 1,999 + 3 x 1,5 + 1 x 1,125 = 2,9985 + 4,5 + 1,125 = 8,6235. From the stored cents it
    // would be 8,63.
    EXPECT_EQ(t->totales.TOTAL->format(QStringLiteral("0.0000")), QStringLiteral("8,6235"));
    // The first and third lines share the 10 rate, so three lines give two rates, with 10 first.
    ASSERT_EQ(t->tasas.size(), 2u);
    EXPECT_EQ(t->tasas[0].IVA_ART.toDouble(), 10);
    // The bases by rate must add up exactly to the overall base, or the printout would contradict
    // itself.
    EXPECT_EQ(*t->tasas[0].base + *t->tasas[1].base, *t->totales.BASE);
}

TEST_F(CuentaDb, StockControlLowersTheArticlesSoldRoundingTheNewFigureHalfToEven)
{
    articulo("A", 10);
    // 6,5 lies halfway: rounding half up would give 7, half to even gives 6.
    articulo("B", 9);
    // The lowest signed 16-bit value: one unit less does not fit, so the figure is expected to
    // stay and the settlement still to succeed.
    articulo("M", -32768);
    articulo("N", QVariant());
    // Sold in neither pass, so its stock shows that other articles are left alone.
    articulo("Z", 4);
    // The same sale runs with control off and then on. Had the first pass moved stock too, A would
    // end at 10 - 3 - 3 = 4 instead of 7.
    for (const char *control : {" 0", " 1"}) {
        SCOPED_TRACE(control);
        sesion.CONTROL_STOCK = QString::fromLatin1(control);
        linea(1, QStringLiteral("A"), QStringLiteral("CERVEZA"), 3, "2");
        linea(1, QStringLiteral("B"), QStringLiteral("VINO"), 2.5, "2");
        linea(1, QStringLiteral("M"), QStringLiteral("AL LIMITE"), 1, "2");  // would leave the range
        linea(1, QStringLiteral("N"), QStringLiteral("SIN STOCK"), 1, "2");
        // A code without an article row: there is no stock to lower, and the line must still be
        // billed.
        linea(1, QStringLiteral("SIN-FICHA"), QStringLiteral("MANUAL"), 5, "2");
        ASSERT_TRUE(cerrar(1)) << ultimoError.toStdString();
    }
    // Only the second settlement moved stock: 10 - 3 = 7 and 9 - 2,5 = 6,5 -> 6.
    EXPECT_EQ(stock("A").toInt(), 7);
    EXPECT_EQ(stock("B").toInt(), 6);
    EXPECT_EQ(stock("M").toInt(), -32768);
    EXPECT_TRUE(stock("N").isNull());
    EXPECT_EQ(stock("Z").toInt(), 4);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_TICKETS")), 2);
    // Five lines in each of two settlements: those whose stock could not move are billed as well.
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_ARTTICK")), 10);
}

// Having nothing to bill is a result with its own state, not a failure: the optional holds a
// value, and nullopt is left for errors. The line on table 2 shows that the other tables stay
// untouched.
TEST_F(CuentaDb, ATableWithoutLinesWritesNothing)
{
    linea(2, QStringLiteral("C1"), QStringLiteral("CAFE"), 1, "1");
    const auto t = cerrar(7);
    ASSERT_TRUE(t) << ultimoError.toStdString();
    EXPECT_EQ(t->estado, Cuenta::Estado::Sin_Lineas);
    EXPECT_TRUE(t->Numero_Ticket.isEmpty());
    EXPECT_TRUE(t->lineas.isEmpty());
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_TICKETS")), 0);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_PREVENTAS")), 1);
}

// Fault guarded: a line that could not be stored left a ticket without it
// and emptied the table all the same.
TEST_F(CuentaDb, AFailingLineInsertLeavesNoTicketAndTheTableItsLines)
{
    articulo("A", 10);
    // With control on, the stock is part of what a failed settlement has to leave unchanged.
    sesion.CONTROL_STOCK = QStringLiteral(" 1");
    // SQLite takes the trigger's body inline, while PostgreSQL needs a function for it. Both raise
    // the same text, so the assertions below serve either engine.
    if (testdb::engine() == db::Engine::SQLite) {
        ejecutar(QStringLiteral("CREATE TRIGGER T_FALLA BEFORE INSERT ON T_ARTTICK WHEN NEW.REF_ART = 'FALLA' "
                                "BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END"));
    } else {
        ejecutar(QStringLiteral("CREATE FUNCTION falla() RETURNS trigger AS $$ BEGIN IF NEW.REF_ART = 'FALLA' THEN "
                                "RAISE EXCEPTION 'linea rechazada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        ejecutar(QStringLiteral("CREATE TRIGGER T_FALLA BEFORE INSERT ON T_ARTTICK FOR EACH ROW EXECUTE FUNCTION "
                                "falla()"));
    }
    // The acceptable line comes first, so the refusal arrives when there is already work to undo.
    linea(4, QStringLiteral("A"), QStringLiteral("CERVEZA"), 2, "2");
    linea(4, QStringLiteral("FALLA"), QStringLiteral("RECHAZADA"), 1, "2");
    EXPECT_FALSE(cerrar(4));
    EXPECT_TRUE(ultimoError.contains(QStringLiteral("linea rechazada"))) << ultimoError.toStdString();
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_TICKETS")), 0);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_ARTTICK")), 0);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_PREVENTAS WHERE MESA_PREV = '4'")), 2);
    // Selling the two units would have left 8.
    EXPECT_EQ(stock("A").toInt(), 10);
}

// Fault guarded: two stations settling at the same moment read the same
// highest number and gave both tickets one number.
TEST_F(CuentaDb, TwoStationsSettlingAtOnceGetTwoNumbers)
{
    // Tables for each station: 1 to 20 in all, station 0 taking the odd ones and station 1 the
    // even ones. They share no table, so what they compete for is the ticket number.
    constexpr int Mesas = 10;
    for (qint16 m = 1; m <= 2 * Mesas; ++m) {
        linea(m, QStringLiteral("C1"), QStringLiteral("CAFE"), 1, "1,20");
        linea(m, QStringLiteral("T1"), QStringLiteral("TOSTADA"), 2, "2");
    }
    // Each thread writes only to its own slot, so no lock is needed; the slots are read after both
    // joins.
    std::vector<QString> numeros[2];
    QStringList errores[2];
    auto estacion = [&](int cual) {
        // Each thread opens its own connection, as a separate station would, and leaves the
        // fixture's to the main thread.
        db::Connection c = Configuracion::Conexion_Empresa(sesion);
        for (qint16 m = qint16(1 + cual); m <= 2 * Mesas; m = qint16(m + 2)) {
            QString error;
            const auto t = Cuenta::Cerrar_Cuenta(c, sesion, m, QStringLiteral("Contado"), Junio2026, &error);
            if (t)
                numeros[cual].push_back(t->Numero_Ticket);
            else
                errores[cual] << error;
        }
    };
    std::thread a(estacion, 0), b(estacion, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errores[0].isEmpty() && errores[1].isEmpty()) << (errores[0] + errores[1]).join(u'|').toStdString();
    QSet<QString> distintos;
    for (const auto &lista : numeros)
        for (const QString &n : lista)
            distintos.insert(n);
    // Twenty different numbers with 26000020 as the highest leave no gap from 26000001 on.
    EXPECT_EQ(distintos.size(), 2 * Mesas);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT MAX(COD_FAC) FROM T_TICKETS")), 26000000 + 2 * Mesas);
    // Two lines on each of the 20 tables make 40.
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_ARTTICK")), 4 * Mesas);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_PREVENTAS")), 0);
}

// The lines the payment panel showed are billed, or nothing: a line added,
// changed or removed since leaves the table as it is and gives its lines now.
TEST_F(CuentaDb, OnlyTheLinesShownAreBilled)
{
    // Serves table 9 afresh and returns its lines as a panel would have read them. A failed read
    // gives an empty list, which the size check in the loop catches.
    auto servir = [&] {
        ejecutar(QStringLiteral("DELETE FROM T_PREVENTAS"));
        linea(9, QStringLiteral("C1"), QStringLiteral("CAFE"), 1, "1,20");
        linea(9, QStringLiteral("T1"), QStringLiteral("TOSTADA"), 2, "2");
        return Preventas::Lineas_Mesa(*conexion, 9, nullptr).value_or(QList<Preventas::Linea>());
    };
    // The lines shown add up to 1,20 + 2 x 2 = 5,20. The changes make that 7,45, 6,40, 5,30 and
    // 1,20 in turn.
    const struct {
        const char *caso;
        QString cambio;
    } Casos[] = {{"a line added", QStringLiteral("INSERT INTO T_PREVENTAS (MESA_PREV, COD_PREV, DES_PREV, UNID_PREV, "
                                                 "PVP_PREV, IVA_PREV) VALUES ('9', 'Z', 'ZUMO', 1, 2.25, 10)")},
                 {"a unit more", QStringLiteral("UPDATE T_PREVENTAS SET UNID_PREV = UNID_PREV + 1 WHERE COD_PREV = 'C1'")},
                 {"a price changed", QStringLiteral("UPDATE T_PREVENTAS SET PVP_PREV = 1.3 WHERE COD_PREV = 'C1'")},
                 {"a line removed", QStringLiteral("DELETE FROM T_PREVENTAS WHERE COD_PREV = 'T1'")}};
    for (const auto &c : Casos) {
        SCOPED_TRACE(c.caso);
        const auto mostradas = servir();
        ASSERT_EQ(mostradas.size(), 2);
        // The change comes after the lines were read, as if another station had made it while the
        // panel was open.
        ejecutar(c.cambio);
        const auto ahora = Preventas::Lineas_Mesa(*conexion, 9, nullptr);
        ASSERT_TRUE(ahora);
        const auto t = cerrarMostradas(9, mostradas);
        ASSERT_TRUE(t) << ultimoError.toStdString();
        EXPECT_EQ(t->estado, Cuenta::Estado::Cambiada);
        EXPECT_TRUE(t->Numero_Ticket.isEmpty());
        // The result carries the present lines and their total, not those passed in, so a caller
        // can show them without reading again.
        EXPECT_EQ(t->lineas, *ahora);
        EXPECT_EQ(*t->totales.TOTAL, *Preventas::Totales_Lineas(*ahora).TOTAL);
        EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_TICKETS")), 0);
        // The refused settlement must leave the table's lines exactly as the change left them.
        EXPECT_EQ(Preventas::Lineas_Mesa(*conexion, 9, nullptr), ahora);
    }
    // The counterpart: unchanged lines are billed. The two stored lines are this ticket's alone,
    // so the four refusals left none behind.
    const auto t = cerrarMostradas(9, servir());
    ASSERT_TRUE(t) << ultimoError.toStdString();
    EXPECT_EQ(t->estado, Cuenta::Estado::Cobrada);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_ARTTICK")), 2);
}

// Fault guarded: two stations settling one table at once both billed it
// (two tickets, stock moved twice), and a unit served between the reading
// of the lines and their removal went unbilled. Two stations serve and
// settle one table 40 times: every unit served is billed exactly once.
TEST_F(CuentaDb, TwoStationsServingAndSettlingOneTableBillEveryUnitOnce)
{
    constexpr int Rondas = 40;
    constexpr qint16 Mesa = 7;
    // Stock gives a second count of the units billed, independent of the ticket lines.
    sesion.CONTROL_STOCK = QStringLiteral(" 1");
    // Each article sells 120 units in the whole test, so this stock neither runs out nor nears the
    // 16-bit limit.
    articulo("C1", 30000);
    articulo("T1", 30000);
    // Releases both threads together at the start of each round, so that their work overlaps 40
    // times rather than by chance.
    std::barrier ronda(2);
    int servidas[2] = {0, 0};
    int cobradas[2] = {0, 0};
    int vacias[2] = {0, 0};
    QStringList errores[2];
    auto estacion = [&](int cual) {
        db::Connection c = Configuracion::Conexion_Empresa(sesion);
        // Runs the serving statements on this thread's connection. It hides the fixture's
        // ejecutar, which uses the main thread's.
        const Preventas::Ejecutor ejecutar = [&c](const Preventas::Sentencia &s) {
            return c.execCount(s.sql, s.params);
        };
        auto servir = [&](const char *codigo) {
            // An exception that left the thread's function would end the whole test program, so it
            // is recorded as an error instead.
            try {
                if (Preventas::Servir_Articulo(c, ejecutar, Mesa, QString::fromLatin1(codigo), QStringLiteral("ART"),
                                               *db::Money::parse(QStringLiteral("1,5")), 10))
                    ++servidas[cual];
                else
                    errores[cual] << c.lastError();
            } catch (const std::exception &e) {
                errores[cual] << QString::fromUtf8(e.what());
            }
        };
        for (int r = 0; r < Rondas; ++r) {
            ronda.arrive_and_wait();
            servir("C1");
            // Both stations serve C1, so they meet on one line of the table; the second article
            // differs by station.
            servir(cual ? "T1" : "C1");
            QString error;
            const auto t = Cuenta::Cerrar_Cuenta(c, sesion, Mesa, QStringLiteral("Contado"), Junio2026, &error);
            // A settlement may find the table already emptied by the other station. That is a
            // normal outcome, counted apart from errors.
            if (!t)
                errores[cual] << error;
            else if (t->estado == Cuenta::Estado::Cobrada)
                ++cobradas[cual];
            else
                ++vacias[cual];
            // Served while the other station may be settling.
            servir("T1");
        }
    };
    std::thread a(estacion, 0), b(estacion, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errores[0].isEmpty() && errores[1].isEmpty()) << (errores[0] + errores[1]).join(u'|').toStdString();
    // Units served after a station's last settlement may still be on the table; this one bills
    // them before anything is counted.
    const auto resto = cerrar(Mesa);
    ASSERT_TRUE(resto) << ultimoError.toStdString();

    const int servido = servidas[0] + servidas[1];
    // Three units for each station and round: 2 x 40 x 3 = 240. Fewer would mean that a serving
    // failed, which would make the sums below prove less.
    EXPECT_EQ(servido, 2 * Rondas * 3);
    // A unit lost between reading and removal would make this less than 240, and a table billed
    // twice would make it more. The cast gives both engines an integer.
    EXPECT_EQ(cuantas(QStringLiteral("SELECT CAST(SUM(UNI_ART) AS INTEGER) FROM T_ARTTICK")), servido);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_PREVENTAS")), 0);
    // The same 240 seen from the stock: the 60000 units at the start less those left.
    EXPECT_EQ(60000 - stock("C1").toInt() - stock("T1").toInt(), servido);
    // A ticket for every settlement that billed, none without lines.
    const int tickets = cobradas[0] + cobradas[1] + (resto->estado == Cuenta::Estado::Cobrada ? 1 : 0);
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_TICKETS")), tickets);
    // No header may stand without lines, as the station that found the table empty must not leave
    // one.
    EXPECT_EQ(cuantas(QStringLiteral("SELECT count(*) FROM T_TICKETS WHERE NOT EXISTS (SELECT 1 FROM T_ARTTICK "
                                     "WHERE COD_ART = COD_FAC)")),
              0);
    // 80 settlements in the threads and the final one make 81, and each either billed or found
    // nothing.
    EXPECT_EQ(tickets + vacias[0] + vacias[1], 2 * Rondas + 1);
}

}  // namespace
