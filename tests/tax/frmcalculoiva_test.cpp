// The VAT calculation and the mass VAT change as a user meets them: opened
// from the menu, periods chosen with the buttons, figures read in the cells.
#include "platform/db/connection.h"
#include "platform/os/reloj.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/testdb.h"
#include "tax/frmcalculoiva.h"
#include "tax/frmcambiomasivoiva.h"
#include "tax/ventanas.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Drives the VAT calculation and mass rate change windows through real mouse and key events
// against a test firm's data base. Each test gets a fresh FrmPadre with its session opened, the
// tax windows registered and the clock pinned at noon on 20 May 2026. Rows go in first by SQL,
// then a window is opened through the menu or Mostrar, and results are read from its labels or
// back from the tables. Message boxes go to the scripted dialogs, so a test can count them and
// check their text.
class TaxWindowsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in openFirm ends SetUp here, and GoogleTest then skips the test body, so
        // no window is built on a session without a firm.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Tax::Registrar_Ventanas(padre);
        padre.resize(1024, 700);
        padre.show();
        reloj.emplace(QDateTime(QDate(2026, 5, 20), QTime(12, 0)));
    }

    // Reads a row of labels as plain strings, so one comparison covers the four cells and a
    // failure prints them together.
    static QStringList celdas(const QList<QLabel *> &fila)
    {
        QStringList t;
        for (QLabel *l : fila)
            t << l->text();
        return t;
    }
    static void clic(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Typing adds to what the box holds, hence the clear first. Real key events are used instead
    // of setText so that validators, length limits and key handling take part. An empty text just
    // leaves the box cleared.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }

    // Members are destroyed in reverse order: padre goes first, while the scripted dialogs, the
    // program folder and the pinned clock still exist for anything its windows do on closing. Keep
    // padre last.
    std::optional<os::RelojFijo> reloj;
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

// Documents are inserted before the menu opens the window, because opening already computes. One
// invoice in February and one ticket on the pinned day let a change of period show which of the
// two is counted.
TEST_F(TaxWindowsDb, TheMenuOpensTheWorkingYearAndThePeriodButtonsRecompute)
{
    testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA) VALUES (1, '2026-02-10')"));
    testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA, RETENCION, "
                                                  "REQ) VALUES (1, 2, 1000, 21, 15, 5.2)"));
    testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (1, '2026-05-20')"));
    testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                                                  "VALUES (1, 1, 12.10, 10, 21)"));

    ASSERT_TRUE(padre.lanzar(QStringLiteral("CalculoIVA")));
    auto *w = padre.hija<FrmCalculoIva>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Calculo de IVA"));
    // Opening computes the whole working year.
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(w->TxtFechaFin->text(), QStringLiteral("31/12/2026"));
    // 2 units at 1000 give a base of 2000; 21% VAT is 420 and the 15% retention 300. The last cell
    // also takes in the 5,2% REQ, which has no cell of its own: 2000 + 420 + 104 - 300 = 2224.
    EXPECT_EQ(celdas(w->LblVentas), (QStringList{"2.000,00", "420,00", "300,00", "2.224,00"}));
    // The ticket price includes VAT: 12,10 less 10% is 10,89, which splits into 10,89 / 1,21 =
    // 9,00 of base and 1,89 of VAT. The third cell is the discount, 1,21.
    EXPECT_EQ(celdas(w->LblTickets), (QStringList{"9,00", "1,89", "1,21", "10,89"}));
    // A row with no documents in the period shows "0.00" with a point, while sums that come to
    // zero show "0,00". The comparison is on text, so the two are different results.
    EXPECT_EQ(celdas(w->LblCompras), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    // Each column is added on its own, so the third cell mixes retention and discount: 300,00 +
    // 1,21 = 301,21.
    EXPECT_EQ(celdas(w->LblTotal), (QStringList{"2.009,00", "421,89", "301,21", "2.234,89"}));

    // "Dia" is today alone: the ticket, not the invoice.
    clic(w->CmdFecha[0]);
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("20/05/2026"));
    EXPECT_EQ(w->TxtFechaFin->text(), QStringLiteral("20/05/2026"));
    EXPECT_EQ(celdas(w->LblVentas), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(celdas(w->LblTotal), (QStringList{"9,00", "1,89", "1,21", "10,89"}));

    // The menu brings the open window forward as it stands.
    ASSERT_TRUE(padre.lanzar(QStringLiteral("CalculoIVA")));
    // Getting the same pointer shows that no second window was made, and the dates still being
    // those of the day show that the opening calculation for the whole year did not run again.
    EXPECT_EQ(padre.hija<FrmCalculoIva>(), w);
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("20/05/2026"));
    EXPECT_TRUE(dialogs.asked().empty());
}

// Sales of 1,00 and a purchase base of 0,005 showed Ventas 1,00, Compras
// 0,01 and a balance of 1,00: the balance is made of the figures shown.
TEST_F(TaxWindowsDb, TheBalanceRowIsMadeOfTheFiguresShown)
{
    for (const char *sql : {"INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA) VALUES (1, '2026-02-10')",
                            "INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA, RETENCION, REQ) "
                            "VALUES (1, 1, 1, 0, 0, 0)",
                            "INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR) VALUES (1, '2026-03-01', 1)",
                            "INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC) "
                            "VALUES (1, 0.005, 0, 0, 0, 0, 0, 0)"})
        testdb::ejecutar(padre.sesion, QString::fromLatin1(sql));
    ASSERT_TRUE(padre.lanzar(QStringLiteral("CalculoIVA")));
    auto *w = padre.hija<FrmCalculoIva>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(celdas(w->LblVentas), (QStringList{"1,00", "0,00", "0,00", "1,00"}));
    EXPECT_EQ(celdas(w->LblCompras), (QStringList{"0,01", "0,00", "0,00", "0,01"}));
    // The exact difference, 1 - 0,005 = 0,995, would round back to 1,00. Subtracting the rounded
    // cells gives 1,00 - 0,01 = 0,99, so the column adds up on screen.
    EXPECT_EQ(celdas(w->LblTotal), (QStringList{"0,99", "0,00", "0,00", "0,99"}));
    EXPECT_TRUE(dialogs.asked().empty());
}

// Moves the clock between clicks to tell the two sources of the year apart: the month buttons take
// it from today's date, the quarter buttons keep 2026 whatever the clock says.
TEST_F(TaxWindowsDb, MonthsFollowTodaysYearAndQuartersTheWorkingYear)
{
    struct Caso {
        int ano;
        const char *finFebrero;
    };
    // The four kinds of year for the end of February: 2024 divides by 4, 2000 by 400, 2023 by
    // neither, and 2100 by 100 but not by 400, so it has 28 days.
    const Caso casos[] = {{2024, "29/02/2024"}, {2000, "29/02/2000"}, {2023, "28/02/2023"}, {2100, "28/02/2100"}};
    // Opened once, while the clock still says 2026. The later years reach the window only through
    // the clicks in the loop.
    auto *w = FrmCalculoIva::Mostrar(padre);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ano);
        // The previous pinned clock ends before the next one starts, so two of them do not
        // overlap.
        reloj.reset();
        reloj.emplace(QDateTime(QDate(c.ano, 7, 1), QTime(12, 0)));
        // Button 6 computes nothing by itself here: it shows the frame of months, and choosing a
        // month hides it again. CmdMES counts from 0, so 1 is February.
        clic(w->CmdFecha[6]);
        EXPECT_TRUE(w->FraMes->isVisible());
        clic(w->CmdMES[1]);
        EXPECT_FALSE(w->FraMes->isVisible());
        EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("01/02/%1").arg(c.ano));
        EXPECT_EQ(w->TxtFechaFin->text(), QString::fromLatin1(c.finFebrero));
        // Buttons 1 to 4 are the quarters, so 2 runs from April to June.
        clic(w->CmdFecha[2]);
        EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("01/04/2026"));
        EXPECT_EQ(w->TxtFechaFin->text(), QStringLiteral("30/06/2026"));
    }
    clic(w->CmdFecha[4]);
    // Both dates are joined into one string, so a single comparison checks the start and the end
    // of the fourth quarter.
    EXPECT_EQ(w->TxtFechaIni->text() + w->TxtFechaFin->text(), QStringLiteral("01/10/202631/12/2026"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(TaxWindowsDb, ADateThatIsNotADateEmptiesTheCellsAndNamesItsBox)
{
    auto *w = FrmCalculoIva::Mostrar(padre);
    // The cells must hold figures before the bad date is tried; otherwise finding them empty
    // afterwards would prove nothing.
    ASSERT_EQ(w->LblTotal[0]->text(), QStringLiteral("0,00"));
    const struct {
        QLineEdit *caja;
        const char *texto;
        const char *nombre;
    } casos[] = {{w->TxtFechaIni, "31/02/2026", "Fecha Inicial"}, {w->TxtFechaFin, "", "Fecha Final"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Puts valid dates back in both boxes. Without it the second pass would still carry
        // 31/02/2026 in the first box, and the message would not be about the final date.
        clic(w->CmdFecha[5]);
        dialogs.clear();
        escribir(c.caja, QString::fromLatin1(c.texto));
        clic(w->CmdAceptar);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_TRUE(dialogs.last().text.contains(QString::fromLatin1(c.nombre))) << dialogs.last().text.toStdString();
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
        // The four rows must be blank, not zero: figures left from the last good period could be
        // read as the result of the dates now in the boxes.
        for (const auto *fila : {&w->LblVentas, &w->LblTickets, &w->LblCompras, &w->LblTotal})
            EXPECT_EQ(celdas(*fila), (QStringList{"", "", "", ""}));
    }
}

TEST_F(TaxWindowsDb, TheMassChangeReplacesOneRateAndNothingElse)
{
    // Two articles share the rate to be replaced, D already has the new one, and E at 10.5 lies
    // close to it, so a loose comparison of rates would show.
    const struct {
        const char *cod;
        double iva;
    } articulos[] = {{"A", 21}, {"B", 21}, {"C", 4}, {"D", 10}, {"E", 10.5}};
    for (const auto &a : articulos)
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, PVD_ART, PVP1_ART, IVA_ART) VALUES (?, 5, 12.1, ?)"),
                         {QString::fromLatin1(a.cod), a.iva});
    // Reads the rates back from the table in a fixed order, A to E, so the checks see what was
    // stored and not what the window shows. Stored values come out with a point, though the boxes
    // take a comma.
    auto ivas = [this] {
        QStringList t;
        for (const char *cod : {"A", "B", "C", "D", "E"})
            t << testdb::valor(padre.sesion, QStringLiteral("SELECT IVA_ART FROM T_ALMACEN WHERE COD_ART = ?"),
                               {QString::fromLatin1(cod)})
                     .toString();
        return t;
    };

    ASSERT_TRUE(padre.lanzar(QStringLiteral("MenuCambiarIVA")));
    auto *w = padre.hija<FrmCambioMasivoIVA>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Consulta SQL"));

    // Empty or not a number: the warning, and no article changes. New rates
    // the till's lines refuse were applied to every article ("Proceso
    // concluido"); they get the same warning.
    const char *malos[][2] = {{"", "10"},   {"21", ""},     {"veintiuno", "10"},       {"21", "10%"},
                              {"21", "-1"}, {"21", "-100"}, {"21", "999999999999999"}, {"21", "100,01"}};
    for (const auto &par : malos) {
        SCOPED_TRACE(std::string(par[0]) + "|" + par[1]);
        dialogs.clear();
        escribir(w->TxtIVAActual, QString::fromLatin1(par[0]));
        escribir(w->TxtIVANuevo, QString::fromLatin1(par[1]));
        clic(w->CmdAceptar);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("Los datos introducidos son incorrectos, vuelva a introducir los datos correctamente."));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en datos"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
        // Checked after each pair, so a partial update is blamed on the input that caused it.
        EXPECT_EQ(ivas(), (QStringList{"21", "21", "4", "10", "10.5"}));
    }

    dialogs.clear();
    escribir(w->TxtIVAActual, QStringLiteral("21"));
    escribir(w->TxtIVANuevo, QStringLiteral("10"));
    clic(w->CmdAceptar);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Proceso concluido"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Mostrador"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    // A and B join D at 10 and can no longer be told apart by rate, so the later changes start
    // from 10,5 and 4, which one article each has.
    EXPECT_EQ(ivas(), (QStringList{"10", "10", "4", "10", "10.5"}));
    // Both prices must stay as inserted in the 5 articles: changing the rate does not recompute
    // PVP1_ART.
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_ALMACEN WHERE PVD_ART = 5 AND "
                                                         "PVP1_ART = 12.1"))
                  .toInt(),
              5);

    // A rate with decimals keeps them.
    escribir(w->TxtIVAActual, QStringLiteral("10,5"));
    escribir(w->TxtIVANuevo, QStringLiteral("7,25"));
    clic(w->CmdAceptar);
    EXPECT_EQ(ivas(), (QStringList{"10", "10", "4", "10", "7.25"}));
    // The ends of the range a line takes.
    escribir(w->TxtIVAActual, QStringLiteral("4"));
    escribir(w->TxtIVANuevo, QStringLiteral("0"));
    clic(w->CmdAceptar);
    escribir(w->TxtIVAActual, QStringLiteral("7,25"));
    escribir(w->TxtIVANuevo, QStringLiteral("100"));
    clic(w->CmdAceptar);
    EXPECT_EQ(ivas(), (QStringList{"10", "10", "0", "10", "100"}));

    // An update the data base refuses says why, never "Proceso concluido".
    testdb::ejecutar(padre.sesion, QStringLiteral("DROP TABLE T_ALMACEN"));
    // The boxes still hold 7,25 and 100, which pass the checks, so the next click gets as far as
    // the update and fails there, on the dropped table.
    dialogs.clear();
    clic(w->CmdAceptar);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_NE(dialogs.last().text, QStringLiteral("Proceso concluido"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
}

// Every VAT calculation logged in to the server again (or opened the file
// again): the window now takes the session's kept connection, so neither a
// calculation nor opening the window again makes a new one.
TEST_F(TaxWindowsDb, CalculationsUseTheSessionsConnection)
{
    ASSERT_TRUE(padre.lanzar(QStringLiteral("CalculoIVA")));
    auto *w = padre.hija<FrmCalculoIva>();
    ASSERT_NE(w, nullptr);
    // Counted after the first opening, so the difference at the end covers only the recalculations
    // and the second opening.
    const quint64 antes = db::Connection::opened();
    // Four quarters and then Aceptar make five calculations, through both ways of asking for one.
    for (int i = 0; i < 4; ++i)
        clic(w->CmdFecha[1 + i]);
    clic(w->CmdAceptar);
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(padre.lanzar(QStringLiteral("CalculoIVA")));
    ASSERT_NE(padre.hija<FrmCalculoIva>(), nullptr);
    EXPECT_EQ(db::Connection::opened() - antes, 0u);
}

}  // namespace
