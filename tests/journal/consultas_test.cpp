/*
 * Drives the query views of the journal window the way a user would: ledger, trial balance,
 * auxiliary trial balance and journal listing, along with the account picker and the calendar that
 * fill their boxes. A test opens a view with menu(), fills the boxes, presses the query button and
 * compares the grid and the totals as displayed text. The views share one window class and one set
 * of boxes, whose meaning depends on the menu item or button used. The sample year gives the
 * expected figures, and scripted dialogs have to be given their answer before the click that
 * raises the question.
 */
#include "journal/columnasgrid.h"
#include "journal/frmcuentas.h"
#include "journal/frmlibrodiario.h"
#include "journal/ventanas.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "support/ejercicio2024.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString PreguntaAuxiliar =
    QStringLiteral("Desea consultar las cuentas con saldo o cuentas con saldo y sin saldo\r\n\r\nSI -> Cuentas con "
                   "saldo\r\n\r\nNO -> Cuentas con saldo y sin saldo");
// Kept apart from PreguntaAuxiliar because one word in the last line differs and the tests compare
// the whole text.
const QString PreguntaBalance =
    QStringLiteral("Desea consultar las cuentas con saldo o cuentas con saldo y sin saldo\r\n\r\nSI -> Cuentas con "
                   "saldo\r\n\r\nNO -> Cuentas son saldo y sin saldo");

// The sample year 2024 open in the main window, with the journal's menu
// items registered.
class ConsultasDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The year has to be open before the window is shown and a menu item is triggered, since
        // the views read their dates and lines from the session.
        ASSERT_NO_FATAL_FAILURE(testdb::openSampleYear2024(padre.sesion));
        Journal::Registrar_Ventanas(padre);
        padre.resize(1024, 768);
        padre.show();
        padre.activateWindow();
        // A widget has the keyboard focus only inside the active window, so the hasFocus() checks
        // would fail at random without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    }

    // Returns the window loaded after the item was triggered. The item may replace the window, so
    // a pointer from an earlier call must not be used afterwards; the tests assign w again.
    FrmLibroDiario *menu(const char *item)
    {
        padre.accion(QString::fromLatin1(item))->trigger();
        FrmLibroDiario *w = padre.hija<FrmLibroDiario>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The click is handled before this returns, including a question it raises, so thenAnswer()
    // has to come first.
    static void consultar(FrmLibroDiario *w) { QTest::mouseClick(w->CmdConsultar, Qt::LeftButton); }
    // Reads the model and not the view, so column numbers count hidden columns too and the values
    // are the formatted text.
    static QStringList columna(FrmLibroDiario *w, int c)
    {
        QStringList valores;
        const QAbstractItemModel *m = w->DataGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            valores << m->index(r, c).data().toString();
        return valores;
    }
    // In the order total debit, total credit, debit balance, credit balance.
    static QStringList totales(FrmLibroDiario *w)
    {
        return {w->TxtTotalDebe->text(), w->TxtTotalHaber->text(), w->TxtS_Deudor->text(), w->TxtS_Acreedor->text()};
    }
    static QStringList visibles(FrmLibroDiario *w)
    {
        QStringList c;
        // The grid has eight columns in all the views; a view hides those it does not need.
        for (int i = 0; i < 8; ++i) {
            if (!w->DataGrid1->isColumnHidden(i))
                c << w->DataGrid1->model()->headerData(i, Qt::Horizontal).toString();
        }
        return c;
    }

    // Members are destroyed in reverse order, so the main window goes first, while the dialog
    // provider and the program folder are still there for whatever it does on closing.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(ConsultasDb, TheLedgerOfAnAccountShowsItsLinesAndItsDebitBalanceAsNegative)
{
    FrmLibroDiario *w = menu("LibroMayor");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Libro Mayor"));
    EXPECT_EQ(w->Llamado, QStringLiteral("LibroMayor"));
    EXPECT_FALSE(w->EnLibroDiario);
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Consulta al Libro Mayor"));
    EXPECT_EQ(w->Label5[0]->text(), QStringLiteral("Cuenta"));
    EXPECT_FALSE(w->TxtCCuentaFin->isVisible());
    EXPECT_TRUE(w->TxtCCuenta->hasFocus());
    // The typed keys are added to what the box holds, so it is emptied first.
    w->TxtCCuenta->clear();
    QTest::keyClicks(w->TxtCCuenta, QStringLiteral("572000000"));
    // The name appears while the code is typed, before the query is run.
    EXPECT_EQ(w->LlbCuentaConsultar->text(), QStringLiteral("BANCO"));
    consultar(w);
    EXPECT_EQ(columna(w, 0), (QStringList{"1", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(columna(w, 4), (QStringList{"10.000,00", "", "", "10.000,00", "", ""}));
    // Column 6 holds credit minus debit for each line, so the 10.000,00 received in entry 1 shows
    // as -10.000,00. A zero debit shows as an empty cell.
    EXPECT_EQ(columna(w, 6), (QStringList{"-10.000,00", "2.000,00", "100,00", "-10.000,00", "4.840,00", "500,00"}));
    // The credits are 2.000 + 100 + 4.840 + 500 = 7.440, and 7.440 - 20.000 gives -12.560. That
    // goes in the debit balance box with its sign, and the other box stays empty.
    EXPECT_EQ(totales(w), (QStringList{"20.000,00 €", "7.440,00 €", "-12.560,00 €", ""}));
    EXPECT_TRUE(dialogs.asked().empty());

    // A credit balance shows positive in its own box; a group code lists nothing.
    w->TxtCCuenta->setText(QStringLiteral("700000000"));
    consultar(w);
    EXPECT_EQ(totales(w), (QStringList{"0,00 €", "10.000,00 €", "", "10.000,00 €"}));
    w->TxtCCuenta->setText(QStringLiteral("572"));
    // The group has a name in the chart, but the ledger matches the whole code and no line is
    // booked on 572 itself. Without lines the totals are empty and not "0,00 €".
    EXPECT_EQ(w->LlbCuentaConsultar->text(), QStringLiteral("BANCOS E INSTITUCIONES DE CREDITO C/C VISTA"));
    consultar(w);
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 0);
    EXPECT_EQ(totales(w), (QStringList{"", "", "", ""}));
}

TEST_F(ConsultasDb, TheTrialBalanceSumsTheChartsGroups)
{
    FrmLibroDiario *w = menu("BalanceS");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Balance de Sumas y Saldos"));
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Balance de Sumas y Saldos"));
    EXPECT_FALSE(w->TxtCCuenta->isVisible());
    // The period starts out as the whole working year, so the view can be queried without typing.
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(w->TxtFechaFin->text(), QStringLiteral("31/12/2024"));
    dialogs.thenAnswer(ui::Answer::No);
    consultar(w);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, PreguntaBalance);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Consulta"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::None);
    // The two hidden columns are the first two, so the codes are in column 2, the names in 3 and
    // the debit balances in 6.
    EXPECT_EQ(visibles(w), (QStringList{"Cuenta", "Descripcion", "Debe", "Haber", "S. Deudor", "S. Acreedor"}));
    // Nine-digit accounts are added up under their first three digits: the lines of 572000000
    // appear as 572.
    EXPECT_EQ(columna(w, 2), (QStringList{"100", "400", "430", "472", "477", "572", "600", "640", "662", "700", "708"}));
    EXPECT_EQ(columna(w, 3).at(2), QStringLiteral("CLIENTES"));
    // Row 5 is group 572, with 20.000 - 7.440 = 12.560. A debit balance is positive in this view,
    // while the ledger shows it as negative.
    EXPECT_EQ(columna(w, 6).at(5), QStringLiteral("12.560,00"));
    EXPECT_EQ(columna(w, 6).at(1), QString());  // 400 is balanced
    // The debit balances are 2.100 + 840 + 12.560 + 4.000 + 2.000 + 100 + 500 = 22.100 and the
    // credit ones 10.000 + 2.100 + 10.000 = 22.100. These totals carry no euro sign.
    EXPECT_EQ(totales(w), (QStringList{"44.380,00", "44.380,00", "22.100,00", "22.100,00"}));

    // Yes leaves the balanced group out; a period no line falls in leaves "0".
    dialogs.thenAnswer(ui::Answer::Yes);
    consultar(w);
    EXPECT_EQ(columna(w, 2).size(), 10);
    EXPECT_FALSE(columna(w, 2).contains(QStringLiteral("400")));
    w->TxtFechaIni->setText(QStringLiteral("01/08/2024"));
    dialogs.thenAnswer(ui::Answer::No);
    consultar(w);
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 0);
    EXPECT_EQ(totales(w), (QStringList{"0", "0", "0", "0"}));
}

// The auxiliary trial balance also lists the accounts the chart lacks (the
// customers), with an empty name, so it agrees with the journal.
TEST_F(ConsultasDb, TheAuxiliaryTrialBalanceListsEveryNineCharacterAccount)
{
    FrmLibroDiario *w = menu("Auxiliar");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Auxiliar de Comprobacion de Sumas y Saldos"));
    // The default bounds take in all nine-digit codes, so the first box that may need typing is
    // the date, which gets the focus.
    EXPECT_EQ(w->TxtCCuenta->text(), QStringLiteral("000000000"));
    EXPECT_EQ(w->TxtCCuentaFin->text(), QStringLiteral("999999999"));
    EXPECT_EQ(w->Label5[0]->text(), QStringLiteral("Desde Cuenta"));
    EXPECT_EQ(w->Label5[3]->text(), QStringLiteral("Hasta Cuenta"));
    EXPECT_TRUE(w->TxtFechaIni->hasFocus());
    dialogs.thenAnswer(ui::Answer::No);
    consultar(w);
    EXPECT_EQ(dialogs.last().text, PreguntaAuxiliar);
    const QStringList cuentas = columna(w, 2);
    // Fatal, because the at() calls below would abort the whole program on a shorter list.
    ASSERT_EQ(cuentas.size(), 11);
    EXPECT_EQ(cuentas.at(2), QStringLiteral("430000001"));
    EXPECT_EQ(columna(w, 3).at(2), QString());
    EXPECT_EQ(columna(w, 6).at(2), QStringLiteral("2.100,00"));
    // The same totals as the trial balance by groups: leaving out the customer that has no chart
    // row would make the two disagree.
    EXPECT_EQ(totales(w), (QStringList{"44.380,00", "44.380,00", "22.100,00", "22.100,00"}));

    // Bounds are compared as text; an empty last bound admits nothing.
    w->TxtCCuenta->setText(QStringLiteral("4"));
    w->TxtCCuentaFin->setText(QStringLiteral("5"));
    dialogs.thenAnswer(ui::Answer::Yes);
    consultar(w);
    // As text "430000001" lies between "4" and "5", though as a number it would not. 400000001 is
    // inside the bounds too, but it is balanced and the answer Yes leaves it out.
    EXPECT_EQ(columna(w, 2), (QStringList{"430000001", "472000000", "477000000"}));
    w->TxtCCuentaFin->clear();
    dialogs.thenAnswer(ui::Answer::No);
    consultar(w);
    EXPECT_EQ(totales(w), (QStringList{"0", "0", "0", "0"}));
}

TEST_F(ConsultasDb, TheJournalListingBetweenTwoEntries)
{
    FrmLibroDiario *w = menu("LibroDiario");
    // This button turns the editing view into the listing. The account boxes now take entry
    // numbers.
    QTest::mouseClick(w->CmdCliente[6], Qt::LeftButton);
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Listado del Libro Diario"));
    EXPECT_EQ(w->Label5[0]->text(), QStringLiteral("Asiento Inicial"));
    EXPECT_EQ(w->Label5[3]->text(), QStringLiteral("Asiento Final"));
    EXPECT_EQ(w->TxtCCuenta->text(), QStringLiteral("1"));
    EXPECT_FALSE(w->FraInformacion->isVisible());
    // The listing starts with all 18 lines of the year, before a query is made.
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 18);
    EXPECT_EQ(totales(w), (QStringList{"44.380,00 €", "44.380,00 €", "0,00 €", "0,00 €"}));

    w->TxtCCuenta->setText(QStringLiteral("2"));
    w->TxtCCuentaFin->setText(QStringLiteral("3"));
    w->TxtFechaIni->setText(QStringLiteral("01/01/2024"));
    w->TxtFechaFin->setText(QStringLiteral("31/12/2024"));
    consultar(w);
    EXPECT_EQ(columna(w, 0), (QStringList{"2", "2", "2", "3", "3", "3"}));
    // Within an entry by account; an amount not above zero shows empty.
    EXPECT_EQ(columna(w, 2).mid(0, 3), (QStringList{"400000001", "472000000", "600000000"}));
    EXPECT_EQ(columna(w, 4).mid(0, 3), (QStringList{"", "840,00", "4.000,00"}));
    // Entry 2 adds up to 4.000 + 840 = 4.840 and entry 3 to 12.100, together 16.940 on both sides.
    EXPECT_EQ(totales(w), (QStringList{"16.940,00 €", "16.940,00 €", "0,00 €", "0,00 €"}));

    w->TxtCCuenta->setText(QStringLiteral("5"));
    w->TxtCCuentaFin->setText(QStringLiteral("4"));
    consultar(w);
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 0);
    // A first entry above the last is not an error: nothing is listed and nothing is said. The
    // debit and credit boxes are empty, but the two balances read 0,00 €.
    EXPECT_EQ(totales(w), (QStringList{"", "", "0,00 €", "0,00 €"}));
    EXPECT_TRUE(dialogs.asked().empty());

    // The close button goes back to the editing view.
    QTest::mouseClick(w->CmdCerrar, Qt::LeftButton);
    EXPECT_FALSE(w->Frame1->isVisible());
    EXPECT_TRUE(w->FraInformacion->isVisible());
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 18);
}

// Missing boxes, and boxes that do not read, keep the previous result.
TEST_F(ConsultasDb, BadInputKeepsThePreviousResult)
{
    FrmLibroDiario *w = menu("LibroMayor");
    w->TxtCCuenta->setText(QStringLiteral("572000000"));
    consultar(w);
    // This good result is what the refused queries below must leave in place; if it were missing,
    // the later checks would mean nothing.
    ASSERT_EQ(w->DataGrid1->model()->rowCount(), 6);
    struct Caso {
        const char *cuenta, *inicio, *fin;
        const char *mensaje;  // the beginning of the message
    };
    // A missing value and a date that does not read get different messages, and the second names
    // the box and repeats the text typed. 31/02/2024 is well formed, but there is no such day.
    const Caso casos[] = {
        {"", "01/01/2024", "31/12/2024", "Faltan datos por introducir"},
        {"572000000", "", "31/12/2024", "Faltan datos por introducir"},
        {"572000000", "32/13/2024", "31/12/2024", "La Fecha Inicio \"32/13/2024\""},
        {"572000000", "01/01/2024", "31/02/2024", "La Fecha Fin \"31/02/2024\""},
    };
    for (const Caso &c : casos) {
        w->TxtCCuenta->setText(QString::fromLatin1(c.cuenta));
        w->TxtFechaIni->setText(QString::fromLatin1(c.inicio));
        w->TxtFechaFin->setText(QString::fromLatin1(c.fin));
        consultar(w);
        EXPECT_TRUE(dialogs.last().text.startsWith(QString::fromLatin1(c.mensaje))) << dialogs.last().text.toStdString();
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en consulta"));
        EXPECT_EQ(w->DataGrid1->model()->rowCount(), 6);
        EXPECT_EQ(w->TxtTotalDebe->text(), QStringLiteral("20.000,00 €"));
    }

    w = menu("LibroDiario");
    QTest::mouseClick(w->CmdCliente[6], Qt::LeftButton);
    // With both dates filled, the last entry number is the one box at fault.
    w->TxtFechaIni->setText(QStringLiteral("01/01/2024"));
    w->TxtFechaFin->setText(QStringLiteral("31/12/2024"));
    w->TxtCCuentaFin->setText(QStringLiteral("tres"));
    consultar(w);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("El Asiento Final \"tres\""))) << dialogs.last().text.toStdString();
    // These are the 18 lines listed when the view was opened; the refused query did not empty the
    // grid.
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 18);

    w = menu("BalanceS");
    w->TxtFechaFin->clear();
    // Messages from the earlier steps are still recorded, so the check is on the increase. Two
    // more would mean the yes or no question had been asked as well.
    const size_t antes = dialogs.asked().size();
    consultar(w);
    EXPECT_EQ(dialogs.asked().size(), antes + 1);  // no question: the period is refused first
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en consulta"));
}

// Opening the ledger from the menu while the journal shows a pending line:
// a new window over the working year, the account box focused, nothing listed.
TEST_F(ConsultasDb, TheLedgerItemReopensTheWindow)
{
    FrmLibroDiario *w = menu("LibroDiario");
    QTest::mouseClick(w->CmdCliente[0], Qt::LeftButton);
    w->TxtCuenta->setText(QStringLiteral("572000000"));
    w = menu("LibroMayor");
    // The pending line is dropped without a question, and the new window starts out of editing.
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(w->TxtFechaFin->text(), QStringLiteral("31/12/2024"));
    EXPECT_TRUE(w->TxtCCuenta->hasFocus());
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 0);
    // The half-typed line was not saved on the way: the sample year still has its 18 lines.
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_2024")).toInt(), 18);
    // Its close button unloads the window.
    QTest::mouseClick(w->CmdCerrar, Qt::LeftButton);
    // Qt deletes the window later, through a posted event that the test has to deliver itself.
    // Without this the window would still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);
}

// F2 in the account boxes: the chart as picker with the mode's tag, and the
// code handed back into the box it came from.
TEST_F(ConsultasDb, AccountSearchesHandTheCodeBack)
{
    FrmLibroDiario *w = menu("Auxiliar");
    w->TxtCCuenta->setText(QStringLiteral("47"));
    // Cancelling the prompt for a name does not cancel the search: the picker lists the accounts
    // that begin with the "47" already in the box.
    dialogs.thenCancel();
    QTest::keyClick(w->TxtCCuenta, Qt::Key_F2);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Cuenta"));
    FrmCuentas *picker = padre.hija<FrmCuentas>();
    ASSERT_NE(picker, nullptr);
    // This tag tells the picker which box gets the code, since the auxiliary view has two that can
    // ask for one.
    EXPECT_EQ(picker->Llamado, QStringLiteral("AuxiliarCIni"));
    const QAbstractItemModel *m = picker->DTA_Clientes->model();
    QStringList codigos;
    for (int r = 0; r < m->rowCount(); ++r)
        codigos << m->index(r, 0).data().toString();
    EXPECT_EQ(codigos, (QStringList{"472", "472000000", "477", "477000000"}));
    // Of the nine buttons just the last two are enabled while the chart is used as a picker.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(picker->CmdCliente[i]->isEnabled(), i > 6) << i;
    QTableView *g = picker->DTA_Clientes;
    const int fila = int(codigos.indexOf(QStringLiteral("472000000")));
    // Mouse events for a table go to its viewport, and visualRect() is in the viewport's
    // coordinates. Double-clicking column 1 still hands back the code from column 0.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(fila, 1)).center());
    // The picker is deleted through a posted event. Left pending, the next search could find this
    // picker and not its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->TxtCCuenta->text(), QStringLiteral("472000000"));

    w->TxtCCuentaFin->setText(QStringLiteral("70"));
    // The text typed looks in the names: 700 also begins with "70", but it is not among the two
    // rows found.
    dialogs.thenText(QStringLiteral("devol"));
    QTest::keyClick(w->TxtCCuentaFin, Qt::Key_F2);
    picker = padre.hija<FrmCuentas>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Llamado, QStringLiteral("AuxiliarCFin"));
    m = picker->DTA_Clientes->model();
    // Fatal, because row 1 is clicked next. The shorter code sorts first, so row 1 is the
    // nine-digit account.
    ASSERT_EQ(m->rowCount(), 2);  // 708 and 708000000
    g = picker->DTA_Clientes;
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(1, 1)).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->TxtCCuentaFin->text(), QStringLiteral("708000000"));

    w = menu("LibroMayor");
    w->TxtCCuenta->setText(QStringLiteral("6"));
    dialogs.thenText(QStringLiteral("intereses"));
    QTest::keyClick(w->TxtCCuenta, Qt::Key_F2);
    picker = padre.hija<FrmCuentas>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Llamado, QStringLiteral("LibroMayor"));
    m = picker->DTA_Clientes->model();
    ASSERT_EQ(m->rowCount(), 2);  // 662 and 662000000
    g = picker->DTA_Clientes;
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(1, 1)).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->TxtCCuenta->text(), QStringLiteral("662000000"));
    // A code handed back by the picker refreshes the name beside the box just as typing it does.
    EXPECT_EQ(w->LlbCuentaConsultar->text(), QStringLiteral("INTERESES DE DEUDAS"));
    EXPECT_TRUE(w->LlbCuentaConsultar->isVisible());
}

TEST_F(ConsultasDb, ThePopUpCalendarFillsThePeriodBoxes)
{
    FrmLibroDiario *w = menu("BalanceS");
    EXPECT_EQ(w->Calendario, nullptr);  // made when first asked for
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_NE(w->Calendario, nullptr);
    EXPECT_TRUE(w->Timer1->isActive());
    // The button for the first date proposes 1 January of the current year, not of the year being
    // worked on.
    EXPECT_EQ(w->Calendario->selectedDate(), QDate(QDate::currentDate().year(), 1, 1));
    // The calendar has to be still open once the timer has run out, so the test waits for the
    // timer, up to three seconds, before looking.
    EXPECT_TRUE(QTest::qWaitFor([w] { return !w->Timer1->isActive(); }, 3000));
    EXPECT_TRUE(w->Calendario->isVisible());
    w->Calendario->setSelectedDate(QDate(2024, 2, 29));
    // Selecting a date from code does not count as the user's choice, so the signal is emitted by
    // hand; that is what fills the box and hides the calendar.
    emit w->Calendario->activated(QDate(2024, 2, 29));
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("29/02/2024"));
    EXPECT_FALSE(w->Calendario->isVisible());

    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // The button for the last date uses the same calendar but proposes today.
    EXPECT_EQ(w->Calendario->selectedDate(), QDate::currentDate());
    w->Calendario->setSelectedDate(QDate(2024, 11, 30));
    emit w->Calendario->activated(QDate(2024, 11, 30));
    // One calendar serves both boxes, so it has to remember which button opened it: the last date
    // is filled and the first keeps 29/02/2024.
    EXPECT_EQ(w->TxtFechaFin->text(), QStringLiteral("30/11/2024"));
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("29/02/2024"));
}

}  // namespace
