/*
 * Runs the year-end closing of the journal and the opening of the next year against a real firm
 * database, and checks the rows they leave. A test writes lines into T_2024, starts the closing
 * through cerrar(), a menu item or a static click handler, then reads the rows back as text joined
 * with bars. The session in padre decides which year is worked on, and dialogs records the
 * messages, so an expected answer is queued before the call that asks for it. Entry numbers in the
 * expected lists go on from the highest number the test itself wrote.
 */
#include "diariodb.h"
#include "journal/cierre.h"
#include "journal/frmlibrodiario.h"
#include "support/ejercicio2024.h"

#include <QAction>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

class CierreDb : public DiarioDb {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone. The macro stops
        // this one as well, so the chart is not queried through a session that failed to open.
        ASSERT_NO_FATAL_FAILURE(DiarioDb::SetUp());
        // The result accounts in the chart, whatever the template holds.
        for (const char *c : {"129000000", "120000000"}) {
            // Counting first keeps an account the template already has from being inserted a
            // second time.
            if (testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA = ?"),
                              {QString::fromLatin1(c)})
                    .toInt() == 0)
                cuenta(c, "RESULTADO");
        }
    }
    // Runs the closing without a window, so a test can look at fin, lineas and error directly. The
    // year is whatever the session holds at that moment.
    Cierre::Resultado cerrar()
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return Cierre::Cierre_de_Ejercicio(padre.sesion, c, padre.sesion.AnoActual);
    }
    // The closing's lines as "asiento|cuenta|debe|haber".
    QStringList cierre()
    {
        QStringList filas;
        // The description picks out the rows the closing wrote; lines put in by the test carry
        // another text and stay out of the comparison.
        for (const QString &l : guardadas(QStringLiteral("Descripcion = 'Asiento de Cierre'"))) {
            const QStringList c = l.split(u'|');
            // The date is checked at this point and then dropped, so the expected lists need not
            // repeat it. A wrong date fails the test without stopping the helper.
            EXPECT_EQ(c[1], QStringLiteral("2024-12-31"));
            // Fields 0, 2, 4 and 5 are the entry, account, debit and credit. Field 1 is the date
            // and field 3 the description, the same for all rows selected.
            filas << QStringList{c[0], c[2], c[4], c[5]}.join(u'|');
        }
        return filas;
    }
    // Both arguments go into the SQL text as they are, so they have to be valid SQL written by the
    // test. Without a condition the whole table is counted.
    qint64 cuantas(const QString &tabla, const QString &condicion = QStringLiteral("1 = 1"))
    {
        return testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, condicion))
            .toLongLong();
    }
};

struct Apunte {
    // The number -1 marks the temporary result line, which the closing deletes and never counts as
    // a balance.
    int asiento;
    const char *cuenta;
    // Amounts are text with a decimal comma, as in "0,01".
    const char *debe;
    const char *haber;
};

TEST_F(CierreDb, ClosesGroupsSixAndSevenAndMovesTheResult)
{
    struct Caso {
        const char *nombre;
        std::vector<Apunte> lineas;
        // When true, 129000000 is taken out of the chart before the closing and put back at the
        // end of the case.
        bool sin129enPlan;
        Cierre::Resultado::Fin fin;
        // Rows in the form cierre() gives, in the order they were written: expenses, income, then
        // the transfer from 129000000 to 120000000.
        QStringList esperado;
    };
    using F = Cierre::Resultado::Fin;
    // In the profit case 600000001 is 100 in debit and 600000002 is 50 in credit, so entry 2
    // reverses both and puts the net 50 in the debit of 129000000. Entry 3 brings in the income of
    // 300, and entry 4 moves 300 - 50 = 250 to the credit of 120000000; the temporary 999 plays no
    // part. A group without balances gets no entry and a zero result no transfer, but expenses
    // that cancel out still write a 0,00 line on 129000000.
    const Caso casos[] = {
        {"loss",
         {{1, "600000001", "900", "0"}, {1, "600000001", "0", "100"}, {1, "572000000", "0", "800"}},
         false,
         F::Hecho,
         {"2|600000001|0,00|800,00", "2|129000000|800,00|0,00", "3|129000000|0,00|800,00", "3|120000000|800,00|0,00"}},
        {"loss with income",
         {{1, "600000001", "900", "0"}, {1, "600000001", "0", "100"}, {1, "572000000", "0", "800"},
          {2, "572000000", "300", "0"}, {2, "700000001", "0", "300"}},
         false,
         F::Hecho,
         {"3|600000001|0,00|800,00", "3|129000000|800,00|0,00", "4|700000001|300,00|0,00", "4|129000000|0,00|300,00",
          "5|129000000|0,00|500,00", "5|120000000|500,00|0,00"}},
        {"profit, an expense with a credit balance, a temporary result line",
         {{1, "600000001", "100", "0"}, {1, "600000002", "0", "50"}, {1, "700000001", "0", "300"},
          {1, "572000000", "250", "0"}, {-1, "129000000", "0", "999"}},
         false,
         F::Hecho,
         {"2|600000001|0,00|100,00", "2|600000002|50,00|0,00", "2|129000000|50,00|0,00", "3|700000001|300,00|0,00",
          "3|129000000|0,00|300,00", "4|129000000|250,00|0,00", "4|120000000|0,00|250,00"}},
        {"opposite expenses of equal size",
         {{1, "600000001", "50", "0"}, {1, "600000002", "0", "50"}},
         false,
         F::Hecho,
         {"2|600000001|0,00|50,00", "2|600000002|50,00|0,00", "2|129000000|0,00|0,00"}},
        {"equal income and expenses: no transfer",
         {{1, "600000001", "300", "0"}, {1, "700000001", "0", "300"}},
         false,
         F::Hecho,
         {"2|600000001|0,00|300,00", "2|129000000|300,00|0,00", "3|700000001|300,00|0,00", "3|129000000|0,00|300,00"}},
        {"only temporary result lines", {{-1, "129000000", "0", "10"}, {-1, "129000000", "5", "0"}}, false, F::SinLineas, {}},
        {"nothing to close and no line on 129000000", {{1, "572000000", "10", "0"}, {1, "100000000", "0", "10"}}, false,
         F::SinCuenta129, {}},
        {"129000000 not in the chart",
         {{1, "600000001", "900", "0"}, {1, "572000000", "0", "900"}},
         true,
         F::SinCuenta129,
         {"2|600000001|0,00|900,00", "2|129000000|900,00|0,00"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database. Lines left from the previous case would change the
        // balances and push the entry numbers up.
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024"));
        if (c.sin129enPlan)
            testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_CUENTAS WHERE COD_CUENTA = '129000000'"));
        for (const Apunte &a : c.lineas)
            apunte(a.asiento, "2024-06-30", a.cuenta, a.debe, a.haber);
        const Cierre::Resultado r = cerrar();
        EXPECT_EQ(r.fin, c.fin) << r.error.toStdString();
        EXPECT_EQ(cierre(), c.esperado);
        // The temporary lines have to go even in the case that ends in SinLineas and writes no
        // closing entry.
        EXPECT_EQ(cuantas(QStringLiteral("T_2024"), QStringLiteral("Asiento = -1")), 0);
        // A second closing finds nothing left to close.
        if (c.fin != F::SinLineas) {
            // This runs while 129000000 may still be missing from the chart. Were the account put
            // back first, that case would now write its pending transfer and lineas would not be
            // 0.
            EXPECT_EQ(cerrar().lineas, 0);
        }
        // The chart is not reset between cases, so the account is restored for whatever runs next.
        if (c.sin129enPlan)
            cuenta("129000000", "PERDIDAS Y GANANCIAS");
    }
}

// The sample year after a profit-and-loss printout (its temporary result
// line written here directly), with one expense account gone from the chart.
TEST_F(CierreDb, TheSampleYearClosesFromItsMenuItemAndOpensTheNextYear)
{
    // The highest entry of the sample year is 8, which makes the closing entries 9 for expenses,
    // 10 for income and 11 for the transfer.
    ASSERT_NO_FATAL_FAILURE(testdb::writeSampleYear2024(padre.sesion));
    apunte(-1, "2024-12-31", "129000000", "0", "3400");
    // The closing still has to clear the 2000 on this account: it works from the lines in the
    // journal, not from the rows of the chart.
    testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_CUENTAS WHERE COD_CUENTA = '640000000'"));
    // Opening the ledger first gives Llamado a value that the closing could overwrite; it is
    // checked further down.
    padre.accion(QStringLiteral("LibroMayor"))->trigger();
    padre.accion(QStringLiteral("CerrarLibro"))->trigger();
    // Success is silent, so a dialog at this point means the closing was refused; its text is
    // printed on failure.
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);
    // Expenses are 4000 + 2000 + 100 = 6100. Income is 10000 less the 500 of 708000000, which has
    // a debit balance and so is credited, giving 9500. The profit moved to 120000000 is 9500 -
    // 6100 = 3400.
    EXPECT_EQ(cierre(), (QStringList{"9|600000000|0,00|4000,00", "9|640000000|0,00|2000,00", "9|662000000|0,00|100,00",
                                     "9|129000000|6100,00|0,00", "10|700000000|10000,00|0,00",
                                     "10|708000000|0,00|500,00", "10|129000000|0,00|9500,00",
                                     "11|129000000|3400,00|0,00", "11|120000000|0,00|3400,00"}));
    EXPECT_EQ(cuantas(QStringLiteral("T_2024"), QStringLiteral("Asiento = -1")), 0);
    // The window's members are left as the menu item found them.
    EXPECT_EQ(FrmLibroDiario::Mostrar(padre)->Llamado, QStringLiteral("LibroMayor"));
    // Mostrar loaded a window just for the check above; it is closed so that the opening starts
    // without one.
    FrmLibroDiario::Cerrar(padre);

    // The opening: entry 1 of 2025 carries every balance, the customer
    // without a chart row too; a temporary result line is not carried.
    apunte(-1, "2024-12-31", "129000000", "0", "77");
    padre.accion(QStringLiteral("AbrirLibro"))->trigger();
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);
    // The opening writes into T_2025 but leaves the session on the old year, which is why it can
    // be triggered again below.
    EXPECT_EQ(padre.sesion.AnoActual, QStringLiteral("T_2024"));
    QStringList apertura;
    for (const QString &l : guardadas(QStringLiteral("1 = 1"), QStringLiteral("T_2025"))) {
        const QStringList c = l.split(u'|');
        EXPECT_EQ(c[0], QStringLiteral("1"));
        EXPECT_EQ(c[1], QStringLiteral("2025-01-01"));
        EXPECT_EQ(c[3], QStringLiteral("Asiento de Apertura"));
        apertura << QStringList{c[2], c[4], c[5]}.join(u'|');
    }
    // Expense, income and 129000000 accounts are at zero after the closing and get no line, and
    // the profit now appears in 120000000. Debits are 2100 + 840 + 12560 = 15500 and credits 10000
    // + 3400 + 2100 = 15500.
    EXPECT_EQ(apertura, (QStringList{"100000000|0,00|10000,00", "120000000|0,00|3400,00", "430000001|2100,00|0,00",
                                     "472000000|840,00|0,00", "477000000|0,00|2100,00", "572000000|12560,00|0,00"}));
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT SUM(Debe) - SUM(Haber) FROM T_2025")).toDouble(), 0.0);
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT SUM(Debe) FROM T_2025")).toDouble(), 15500.0);

    // A second opening appends a second entry 1.
    padre.accion(QStringLiteral("AbrirLibro"))->trigger();
    // Rows are counted, not entries: six balances written twice. An existing T_2025 is added to,
    // neither refused nor emptied.
    EXPECT_EQ(cuantas(QStringLiteral("T_2025"), QStringLiteral("Asiento = 1")), 12);
}

TEST_F(CierreDb, TheCheckMessageAndWhenTheWindowStays)
{
    // Nothing in the year: the window stays loaded and nothing is said.
    FrmLibroDiario::CerrarLibro_Click(padre);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_NE(padre.hija<FrmLibroDiario>(), nullptr);
    // Nothing to carry: the next table is made, the window stays.
    FrmLibroDiario::AbrirLibro_Click(padre);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_NE(padre.hija<FrmLibroDiario>(), nullptr);
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    EXPECT_TRUE(c.tableExists(QStringLiteral("T_2025")));

    testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_CUENTAS WHERE COD_CUENTA = '129000000'"));
    apunte(1, "2024-03-01", "600000001", "900", "0");
    apunte(1, "2024-03-01", "572000000", "0", "900");
    // The question is asked inside the click handler, so the answer must be waiting before the
    // call.
    dialogs.thenAnswer(ui::Answer::Ok);
    FrmLibroDiario::CerrarLibro_Click(padre);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se ha realizado el cierre correctamente, revise las cuentas 129000000"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::Ok);
    EXPECT_EQ(dialogs.last().title, ui::applicationTitle());
    // Unlike the empty year above, a closing that wrote lines but could not finish unloads the
    // window after its message.
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);
    // The expense entry stays although the transfer failed: one line on 600000001 and one on
    // 129000000.
    EXPECT_EQ(cierre().size(), 2);

    // With the account back in the chart a second closing writes only the transfer.
    cuenta("129000000", "PERDIDAS Y GANANCIAS");
    FrmLibroDiario::CerrarLibro_Click(padre);
    // The transfer takes number 3, the next after the kept entry 2. The expense account is already
    // at zero, so it is not closed twice.
    EXPECT_EQ(cierre(), (QStringList{"2|600000001|0,00|900,00", "2|129000000|900,00|0,00", "3|129000000|0,00|900,00",
                                     "3|120000000|900,00|0,00"}));
}

TEST_F(CierreDb, AYearThatIsNotOneOrHasNoTableOrNoNextYearIsRefused)
{
    struct Caso {
        const char *ano;
        bool apertura;
        // A piece of text the message must contain, enough to show that it names the year refused.
        const char *dice;
    };
    // The first two do not have the form T_ plus four digits. T_2023 has it, but there is no such
    // table. T_9999 would need the year 10000, which no longer fits in four digits.
    const Caso casos[] = {
        {"T_24", false, "T_24"},   {"T_2024x", true, "T_2024x"}, {"T_2023", false, "T_2023"},
        {"T_2023", true, "T_2023"}, {"T_9999", true, "9999"},
    };
    // These two lines are what a wrongly accepted year could damage, the temporary one above all,
    // since a closing deletes it.
    apunte(1, "2024-03-01", "600000001", "900", "0");
    apunte(-1, "2024-12-31", "129000000", "0", "900");
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.ano) + (c.apertura ? " apertura" : " cierre"));
        // Clearing drops the messages of the previous case, so the count of one below belongs to
        // this case. It comes before thenAnswer so that the new answer is not lost.
        dialogs.clear();
        dialogs.thenAnswer(ui::Answer::Ok);
        padre.sesion.AnoActual = QString::fromLatin1(c.ano);
        if (c.apertura)
            FrmLibroDiario::AbrirLibro_Click(padre);
        else
            FrmLibroDiario::CerrarLibro_Click(padre);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_TRUE(dialogs.last().text.contains(QString::fromLatin1(c.dice))) << dialogs.last().text.toStdString();
        EXPECT_EQ(guardadas().size(), 2);
    }
    db::Connection con = Configuracion::Conexion_Empresa(padre.sesion);
    // A refused opening must not leave the next year's table behind.
    EXPECT_FALSE(con.tableExists(QStringLiteral("T_10000")));
}

// Fault guarded: a year with an unbalanced entry was closed without a word,
// and the opening carried it into the next year unbalanced.
TEST_F(CierreDb, AnUnbalancedYearIsNeitherClosedNorOpened)
{
    struct Caso {
        const char *nombre;
        std::vector<Apunte> lineas;
        const char *dice;  // nullptr: the year balances
    };
    // Twenty-five entries with a debit and no credit: the message names the first twenty and
    // counts the other 5.
    std::vector<Apunte> muchos;
    for (int n = 1; n <= 25; ++n)
        muchos.push_back({n, "600000001", "1", "0"});
    // Balance is judged entry by entry: the cent missing in entry 4 and the one in entry 9 would
    // cancel out in a total for the year. Balanced entries are not named, and a single number gets
    // the singular wording. The temporary line is exempt, so the last case may be closed and
    // opened.
    const Caso casos[] = {
        {"one entry of 100 / 90",
         {{1, "600000001", "100", "0"}, {1, "572000000", "0", "90"}, {2, "572000000", "5", "0"},
          {2, "700000001", "0", "5"}},
         "El asiento 1 esta descuadrado."},
        {"three unbalanced, by a cent or on one side only",
         {{1, "600000001", "100", "0"}, {1, "572000000", "0", "100"}, {4, "600000001", "0,01", "0"},
          {7, "700000001", "0", "3"}, {7, "572000000", "0", "0"}, {9, "572000000", "0", "0,01"}},
         "Los asientos 4, 7, 9 estan descuadrados."},
        {"twenty-five", muchos, "Los asientos 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 y 5 mas "
                                "estan descuadrados."},
        {"only the temporary result line is unbalanced",
         {{1, "600000001", "100", "0"}, {1, "572000000", "0", "100"}, {-1, "129000000", "0", "100"}},
         nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024"));
        for (const Apunte &a : c.lineas)
            apunte(a.asiento, "2024-06-30", a.cuenta, a.debe, a.haber);
        const qint64 antes = cuantas(QStringLiteral("T_2024"));
        // The order matters for the balanced case, where the opening has to find the year already
        // closed.
        for (const char *item : {"CerrarLibro", "AbrirLibro"}) {
            dialogs.clear();
            padre.accion(QString::fromLatin1(item))->trigger();
            if (!c.dice) {
                EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
                continue;
            }
            ASSERT_EQ(dialogs.asked().size(), 1u) << item;
            EXPECT_TRUE(dialogs.last().text.contains(QString::fromLatin1(c.dice))) << dialogs.last().text.toStdString();
            EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
            EXPECT_EQ(cuantas(QStringLiteral("T_2024")), antes) << item;
            // The window stays loaded after this refusal.
            EXPECT_NE(padre.hija<FrmLibroDiario>(), nullptr);
        }
        db::Connection con = Configuracion::Conexion_Empresa(padre.sesion);
        // The opening checks the balance before it makes the next table, so T_2025 exists just for
        // the year that balances.
        EXPECT_EQ(con.tableExists(QStringLiteral("T_2025")), c.dice == nullptr);
        if (!c.dice) {
            // Two lines close the 100 of expense against 129000000 and two move that loss to
            // 120000000.
            EXPECT_EQ(cierre().size(), 4);
            // Dropped so that a case placed after this one could still test that T_2025 is absent.
            testdb::ejecutar(padre.sesion, QStringLiteral("DROP TABLE T_2025"));
        }
    }
}

// Fault guarded: a failing step was skipped and half a closing stayed in
// the journal, the temporary result line already gone.
TEST_F(CierreDb, ARefusedLineLeavesNoClosingLine)
{
    // A balanced year with 900 of expense and 1000 of income. Closing it takes an entry for each
    // group and then a transfer of the 100 profit.
    apunte(1, "2024-03-01", "600000001", "900", "0");
    apunte(1, "2024-03-01", "700000001", "0", "1000");
    apunte(1, "2024-03-01", "572000000", "100", "0");
    apunte(-1, "2024-12-31", "129000000", "0", "100");
    // The credit to 120000000 is the last line a closing writes. Refusing that one means the other
    // lines are already inserted and the temporary line deleted when the failure comes.
    rechazar("INSERT", QStringLiteral("NEW.Cuenta = '120000000'"));
    dialogs.thenAnswer(ui::Answer::Ok);
    padre.accion(QStringLiteral("CerrarLibro"))->trigger();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("apunte rechazado"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(cierre(), QStringList());
    // The temporary line is back, so its deletion belongs to the same transaction as the closing
    // lines.
    EXPECT_EQ(cuantas(QStringLiteral("T_2024"), QStringLiteral("Asiento = -1")), 1);
}

// Two stations: another station's entry, written in a transaction still open
// when the closing starts, is waited for and numbered apart, never sharing
// its number with a closing entry.
TEST_F(CierreDb, AnotherStationsEntryIsWaitedForAndNumberedApart)
{
    apunte(1, "2024-03-01", "600000001", "900", "0");
    apunte(1, "2024-03-01", "572000000", "0", "900");
    // Tells the main thread that the other station's lines are written but not yet committed.
    std::promise<void> escrita;
    // Written by the thread and read after join(), which orders the two accesses, so a plain bool
    // is enough.
    bool comprometida = false;
    std::thread otra([&] {
        // The thread opens a connection of its own, as another station would; the transaction
        // belongs to that connection.
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        db::Transaction t(c);
        for (const char *cuentaLinea : {"700000001", "572000000"})
            c.exec(QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES "
                                  "(2, '2024-04-01', ?, 'otra estacion', ?, ?)"),
                   {QString::fromLatin1(cuentaLinea), cuentaLinea[0] == '7' ? 0 : 100, cuentaLinea[0] == '7' ? 100 : 0});
        escrita.set_value();
        // Holds the transaction open long enough for the closing to start and run into it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        comprometida = t.commit();
    });
    // Without this wait the closing could finish before entry 2 was written, and the test would
    // prove nothing.
    escrita.get_future().wait();
    const Cierre::Resultado r = cerrar();
    // Joined before the first ASSERT, because a failed one returns from the test, and destroying a
    // thread that was not joined ends the program.
    otra.join();
    ASSERT_TRUE(comprometida);
    EXPECT_EQ(r.fin, Cierre::Resultado::Fin::Hecho) << r.error.toStdString();
    // Number 2 belongs to the other station, so the closing uses 3, 4 and 5. Its 100 of income is
    // included as well: 900 - 100 leaves a loss of 800.
    EXPECT_EQ(cierre(), (QStringList{"3|600000001|0,00|900,00", "3|129000000|900,00|0,00", "4|700000001|100,00|0,00",
                                     "4|129000000|0,00|100,00", "5|129000000|0,00|800,00", "5|120000000|800,00|0,00"}));
}

}  // namespace
