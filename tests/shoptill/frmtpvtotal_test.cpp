// The cash drawer window, opened from the till's totals button and driven
// with its keypad and buttons, over tickets the till's own logic writes.
#include "platform/db/dates.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/frmtpvtotal.h"
#include "shoptill/tickets.h"
#include "shoptill/ventanas.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Read once when the program loads, so every comparison in a run uses the same day.
const QDate Hoy = QDate::currentDate();
// The tests compare these dialog texts in full, accents and punctuation included, so a change of
// wording in the window has to be repeated here.
const QString MalInicial = QStringLiteral("El numero de factura simplificada inicial, no es correcto");
const QString MalFinal = QStringLiteral("El numero de factura simplificada fin, no es correcto");
const QString SinCaja = QStringLiteral("La caja no se encuentra abierta, ¿desea continuar indicando el numero de "
                                       "ticket siguiente al ultimo cierre o el numero del primer ticket del dia?");
const QString Imprimir = QStringLiteral("¿Desea imprimir el cierre de caja en papel?");

// Each test gets a fresh main window, firm and connection. The window under test is driven by
// clicks, its dialogs are answered from a script, and results are read both from its boxes and
// from the database through `c`.
class FrmTPVTotalDb : public ::testing::Test {
protected:
    // The order matters: the firm fills `padre.sesion` first, the ticket font and printer are then
    // set on that same session, and only afterwards are the windows registered and the connection
    // opened from it. A fatal failure in `openFirm` ends the setup here.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        const Sesion tickets = testprint::firmaTickets();
        padre.sesion.FUENTETICKETS = tickets.FUENTETICKETS;
        padre.sesion.TAMANOFUENTETICKETS = tickets.TAMANOFUENTETICKETS;
        // Has to match one of the names in `impresoras` letter for letter; the last test shows
        // that "tickets" is not found.
        padre.sesion.ImpresoraTickets = QStringLiteral("Tickets");
        padre.sesion.IVA_DEFAULT = 21;
        ShopTill::Registrar_Ventanas(padre);
        padre.resize(1400, 900);
        // Qt reports a child as visible only while its parents are shown, so the checks on
        // `FraHistorial` depend on this.
        padre.show();
        c.emplace(Configuracion::Conexion_Empresa(padre.sesion));
    }
    void TearDown() override
    {
        // Closes whatever top-level windows a test left open. `padre` is skipped because it is a
        // member and goes with the fixture.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &padre)
                w->close();
    }

    // A ticket written by the till: one line of `unidades` at `precio`, 10 %
    // off, 21 % VAT, paid `pago`.
    qint32 ticket(const QString &pago, const char *unidades = "3", const char *precio = "10")
    {
        // With the defaults the total is 3 x 10 less 10 %, that is 27,00; the VAT is contained in
        // the price and not added. `pago` decides where the total shows up: "Contado" in the cash
        // box, "Tarjeta" in the card box.
        QString error;
        const auto n = Tickets::Nuevo_Ticket(*c, QDateTime::currentDateTime(), &error);
        EXPECT_TRUE(n) << qPrintable(error);
        EXPECT_TRUE(Tickets::Aceptar_Linea(*c, padre.sesion, *n, std::nullopt,
                                           {QStringLiteral("A1"), QStringLiteral("camiseta algodon"),
                                            QString::fromLatin1(unidades), QString::fromLatin1(precio),
                                            QStringLiteral("10"), QStringLiteral("21")}));
        // The header is saved after the line, and it is what carries the date and the form of
        // payment.
        Tickets::Cabecera cab{*n, Hoy, QTime::currentTime(), pago};
        EXPECT_TRUE(Tickets::Guardar_Cabecera(*c, cab, &error)) << qPrintable(error);
        return *n;
    }
    // Reads a single value from the database, so a test can tell what was stored from what the
    // window merely displays.
    QVariant valor(const QString &sql) { return c->scalar(sql); }
    int historial() { return valor(QStringLiteral("SELECT count(*) FROM T_HISTORIALCAJA")).toInt(); }

    // The window as the till's totals button shows it.
    FrmTPVTotal *abrir()
    {
        // Goes the user's way: menu action, till window, totals button. Calling it again leads to
        // the window already open, which the first test checks. Google Test's fatal assertions
        // cannot be used in a function that returns a value, so failure is reported as a null
        // pointer and callers assert on the result.
        padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
        FrmTickets *till = padre.hija<FrmTickets>();
        EXPECT_TRUE(till && till->CmdTotales->isEnabled());
        if (!till)
            return nullptr;
        clic(till->CmdTotales);
        FrmTPVTotal *w = padre.hija<FrmTPVTotal>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void teclas(FrmTPVTotal *w, const QString &texto)
    {
        // Buttons 0 to 9 are the digits and 11 is the comma, so `texto` may hold nothing else:
        // `digitValue()` gives -1 for other characters, which is no valid index. Button 10 empties
        // the box and is clicked directly by the tests.
        for (const QChar ch : texto)
            clic(w->CmdTecladoMesa[ch == u',' ? 11 : ch.digitValue()]);
    }
    static QStringList totales(FrmTPVTotal *w)
    {
        // The order is cash, card, all sales, change, cash in the drawer. The third is the sum of
        // the first two and the fifth is the first plus the fourth, as in 27,00 + 2,18 = 29,18 and
        // 27,00 + 20,00 = 47,00.
        return {w->TxtTotal->text(), w->TxtTotalTarjeta->text(), w->TxtTotalVentas->text(),
                w->TxtCantidadCambio->text(), w->TxtTotalCajon->text()};
    }
    // A row as the grid shows it: a hidden column shows nothing.
    static QStringList fila(FrmTPVTotal *w, int r)
    {
        // The marker makes a comparison fail when a column that should be seen is hidden, even
        // though the model still holds its value.
        QStringList t;
        for (int col = 0; col < 4; ++col)
            t << (w->DataGrid1->isColumnHidden(col) ? QStringLiteral("(oculta)")
                                                    : w->DataGrid1->model()->index(r, col).data().toString());
        return t;
    }

    // Members are built in this order and destroyed in reverse. `scope` refers to `dialogs` and so
    // comes after it, and the connection and main window go before the dialogs, printers and
    // folder they may still use.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // The ticket printer is second in the list, so a job sent to the first one would be noticed.
    testprint::Impresoras impresoras{{QStringLiteral("Oficina"), QStringLiteral("Tickets")}};
    FrmPadre padre;
    std::optional<db::Connection> c;
};

// `ULTIMA_FRA_CAJA` holds the last ticket before the period, so the period itself begins with the
// number after it.
TEST_F(FrmTPVTotalDb, TheKeypadsChangeOpensAPeriodAfterTheHighestTicket)
{
    FrmTPVTotal *w = abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Total Ventas"));
    EXPECT_FALSE(w->FraHistorial->isVisible());
    EXPECT_EQ(w->TxtCantidadCambio->text(), QStringLiteral("0"));
    EXPECT_EQ(w->CmdImprimir->toolTip(), QStringLiteral("Imprimir Documento"));
    EXPECT_EQ(w->CmdAbrirCaja->accessibleName(), QStringLiteral("Abrir Caja"));
    // Shown again from the till: the same window.
    EXPECT_EQ(abrir(), w);

    // A new firm without tickets opens its first period at 0.
    teclas(w, QStringLiteral("5,50"));
    EXPECT_EQ(w->TxtMesa->text(), QStringLiteral("5,50"));
    clic(w->CmdAbrirCaja);
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_FRA_CAJA FROM T_CAJA")).toInt(), 0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CAMBIO_INICIAL_CAJA FROM T_CAJA")).toDouble(), 5.5);
    EXPECT_EQ(w->TxtCantidadCambio->text(), QStringLiteral("5,50"));
    EXPECT_EQ(w->TxtTicketIni->text(), QStringLiteral("0"));

    // Over an open drawer: No changes nothing; Yes with an empty keypad
    // opens after the highest ticket with no change.
    const qint32 n = ticket(QStringLiteral("Contado"));
    // Clears the keypad, so that the next opening has no change typed.
    clic(w->CmdTecladoMesa[10]);
    EXPECT_EQ(w->TxtMesa->text(), QString());
    // Answers have to be queued before the click, because the dialog is shown and answered while
    // the click is still being handled.
    dialogs.thenAnswer(ui::Answer::No);
    clic(w->CmdAbrirCaja);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Caja Abierta"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_FRA_CAJA FROM T_CAJA")).toInt(), 0);
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdAbrirCaja);
    // An empty keypad counts as no change, and the opening writes the amount it used back into the
    // box.
    EXPECT_EQ(w->TxtMesa->text(), QStringLiteral("0,00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_FRA_CAJA FROM T_CAJA")).toInt(), n);
    EXPECT_EQ(w->TxtCantidadCambio->text(), QStringLiteral("0,00"));
    // Reopening replaces the open period: the table still has one row after two openings.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CAJA")).toInt(), 1);

    // A keypad text that is not an amount is told and writes nothing.
    teclas(w, QStringLiteral(",5,"));
    // The drawer is open, so the question comes first and needs its Yes before the amount is
    // refused. Two commas cannot be read as an amount, whether or not the earlier 0,00 is still in
    // the box.
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdAbrirCaja);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("El cambio indicado en el cajon no es correcto"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    // The refusal leaves the period opened at `n` in place.
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_FRA_CAJA FROM T_CAJA")).toInt(), n);
}

// Follows one period from opening to closing, then closes the next one before anything is sold in
// it.
TEST_F(FrmTPVTotalDb, ConsultingAndClosingAPeriodThenClosingAnEmptyOne)
{
    // Sold before the drawer is opened, so it stays outside the period. If it were counted, the
    // cash below would be 54,00 and not 27,00.
    ticket(QStringLiteral("Contado"));
    FrmTPVTotal *w = abrir();
    ASSERT_TRUE(w);
    teclas(w, QStringLiteral("20"));
    clic(w->CmdAbrirCaja);
    const qint32 primero = ticket(QStringLiteral("Contado"));
    const qint32 ultimo = ticket(QStringLiteral("Tarjeta"), "1", "2,42");

    // A consultation computes the open period, from the ticket after the stored number up to the
    // last one, and records nothing.
    clic(w->CmdConsultarCaja);
    EXPECT_EQ(w->TxtTicketIni->text(), QString::number(primero));
    EXPECT_EQ(w->TxtTicketFin->text(), QString::number(ultimo));
    ASSERT_EQ(w->ADO_Consulta->rowCount(), 1);
    // Both tickets sell the same article and fall into one row: 3 + 1 = 4 units, and 27,00 + 2,18
    // = 29,18. The second amount is 2,42 less 10 %, 2,178 rounded. The description was typed in
    // lower case and is shown in capitals.
    EXPECT_EQ(fila(w, 0), (QStringList{"A1", "CAMISETA ALGODON", "4", "29,18"}));
    EXPECT_EQ(w->DataGrid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("TOTAL"));
    EXPECT_EQ(totales(w), (QStringList{"27,00", "2,18", "29,18", "20,00", "47,00"}));
    EXPECT_EQ(historial(), 0);

    // The closing: recorded, the next period opened at its last ticket with
    // the keypad's change; the figures stay the closed period's.
    clic(w->CmdTecladoMesa[10]);
    teclas(w, QStringLiteral("7,5"));
    // Answers the question about printing. The closing is recorded all the same.
    dialogs.thenAnswer(ui::Answer::No);
    clic(w->CmdCerrarCaja);
    EXPECT_EQ(dialogs.texts(), QStringList{Imprimir});
    EXPECT_EQ(dialogs.last().title, ui::applicationTitle());
    {
        auto h = c->select(QStringLiteral("SELECT TICKET_APERTURA, TICKET_FINAL, FECHA FROM T_HISTORIALCAJA"));
        ASSERT_TRUE(h && h->next());
        EXPECT_EQ(h->value(0).toInt(), primero);
        EXPECT_EQ(h->value(1).toInt(), ultimo);
        EXPECT_EQ(db::fromDbDate(h->value(2)), Hoy);
    }
    // The next period starts behind the last ticket closed, so no ticket is counted twice or left
    // out between the two.
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_FRA_CAJA FROM T_CAJA")).toInt(), ultimo);
    EXPECT_EQ(w->TxtTicketIni->text(), QString::number(ultimo));
    EXPECT_EQ(w->TxtTicketFin->text(), QString());
    // The drawer's cash is the cash shown plus the change shown, the new
    // period's now.
    EXPECT_EQ(totales(w), (QStringList{"27,00", "2,18", "29,18", "7,50", "34,50"}));

    // Right after: an empty range, nothing to print, the next period at the
    // same number.
    dialogs.clear();
    // The record of dialogs was emptied just before, so the list below holds only what this second
    // closing asks.
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdCerrarCaja);
    EXPECT_EQ(dialogs.texts(), (QStringList{Imprimir, QStringLiteral("No hay nada que imprimir")}));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(w->ADO_Consulta->rowCount(), 0);
    EXPECT_EQ(totales(w).mid(0, 3), (QStringList{"0,00", "0,00", "0,00"}));
    // An empty period is stored with its start one above its end: if `ultimo` is 3, the row runs
    // from 4 to 3.
    EXPECT_EQ(valor(QStringLiteral("SELECT TICKET_APERTURA FROM T_HISTORIALCAJA WHERE TICKET_APERTURA > TICKET_FINAL"))
                  .toInt(),
              ultimo + 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_FRA_CAJA FROM T_CAJA")).toInt(), ultimo);
    // Yes was answered to printing, yet no job reaches a printer when the range has no rows.
    EXPECT_TRUE(impresoras.trabajos.empty());
}

// A closing whose computation fails is told and records nothing: no history
// row, the open period kept, the figures shown left as they were.
TEST_F(FrmTPVTotalDb, AClosingWhoseComputationFailsWritesNothing)
{
    FrmTPVTotal *w = abrir();
    ASSERT_TRUE(w);
    teclas(w, QStringLiteral("20"));
    clic(w->CmdAbrirCaja);
    const qint32 abierta = valor(QStringLiteral("SELECT ULTIMA_FRA_CAJA FROM T_CAJA")).toInt();
    ticket(QStringLiteral("Contado"));
    // The window keeps its computed rows in this table, so dropping it makes the computation fail
    // while tickets, period and history remain intact.
    ASSERT_TRUE(c->exec(QStringLiteral("DROP TABLE T_ARTTICKTOTAL")));
    // Would answer the print question if the closing got that far. A single dialog with the error
    // icon shows that it stopped earlier.
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdCerrarCaja);
    ASSERT_EQ(dialogs.asked().size(), 1u) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_NE(dialogs.last().text, Imprimir);
    EXPECT_EQ(historial(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT ULTIMA_FRA_CAJA FROM T_CAJA")).toInt(), abierta);
    // Nothing had been computed in this window before, so the box is still empty.
    EXPECT_EQ(w->TxtTotal->text(), QString());
    EXPECT_EQ(w->ADO_Consulta->rowCount(), 0);
}

// A consultation over a line it cannot compute (a VAT of -100 stored before
// such lines were refused) failed with "division by zero" on PostgreSQL and
// showed cash 0,00 on SQLite. The user is told, and no figure stays shown,
// not even the one of the range computed before.
TEST_F(FrmTPVTotalDb, AConsultationItCannotComputeShowsNoFigure)
{
    // First a range that can be computed, so that 27,00 and 32,00 are on screen. Otherwise the
    // empty boxes at the end could simply never have been filled.
    FrmTPVTotal *w = abrir();
    ASSERT_TRUE(w);
    teclas(w, QStringLiteral("5"));
    clic(w->CmdAbrirCaja);
    ticket(QStringLiteral("Contado"));
    clic(w->CmdConsultarCaja);
    EXPECT_EQ(w->TxtTotal->text(), QStringLiteral("27,00"));
    EXPECT_EQ(w->TxtTotalCajon->text(), QStringLiteral("32,00"));

    const qint32 rara = ticket(QStringLiteral("Contado"));
    // With a VAT of -100 % the divisor 1 + IVA/100 is 0. The update matches `COD_ART` against the
    // ticket number, so only the second ticket is altered.
    ASSERT_TRUE(c->exec(QStringLiteral("UPDATE T_ARTTICK SET IVA_ART = -100 WHERE COD_ART = ?"), {rara}));
    dialogs.clear();
    clic(w->CmdConsultarCaja);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Importe fuera de rango")});
    // The change stays because it belongs to the open period and not to the range that failed.
    EXPECT_EQ(totales(w), (QStringList{QString(), QString(), QString(), QStringLiteral("5,00"), QString()}));
    EXPECT_EQ(w->ADO_Consulta->rowCount(), 0);
}

// Without an open period the window asks for a starting ticket. Both buttons then only compute: no
// history row is written and no period is opened.
TEST_F(FrmTPVTotalDb, WithNoOpenDrawerAClosingOnlyComputesTheTypedStart)
{
    const qint32 uno = ticket(QStringLiteral("Contado"));
    const qint32 dos = ticket(QStringLiteral("Contado"));
    FrmTPVTotal *w = abrir();
    ASSERT_TRUE(w);
    // No, a cancelled start, a start that is not a number: nothing computed.
    dialogs.thenAnswer(ui::Answer::No);
    clic(w->CmdConsultarCaja);
    // Queued answers are used in order: Yes to the question, then a cancelled prompt for the
    // number.
    dialogs.thenAnswer(ui::Answer::Yes).thenCancel();
    clic(w->CmdConsultarCaja);
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QStringLiteral("12a"));
    clic(w->CmdCerrarCaja);
    // Six dialogs from three clicks: the first stops at the question, the second at the cancelled
    // prompt, and the third goes on to the message about "12a".
    EXPECT_EQ(dialogs.texts(), (QStringList{SinCaja, SinCaja, QStringLiteral("Indique el numero del ticket de inicio"),
                                            SinCaja, QStringLiteral("Indique el numero del ticket de inicio"), MalInicial}));
    EXPECT_EQ(dialogs.asked()[2].title, QStringLiteral("Cierre de caja"));
    EXPECT_EQ(dialogs.asked()[3].title, QStringLiteral("Cerrar Caja"));
    EXPECT_EQ(w->ADO_Consulta->rowCount(), 0);

    dialogs.clear();
    // A closing asks for one thing more than a consultation, the change at the start. It takes
    // three answers here: Yes, the first ticket and the amount.
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QString::number(dos)).thenText(QStringLiteral("12,5"));
    clic(w->CmdCerrarCaja);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Indique el cambio que habia en el cajon al inicio"));
    // All the answers were used, and since the last dialog was the one about the change, no print
    // question followed.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(w->TxtTicketIni->text(), QString::number(dos));
    EXPECT_EQ(w->TxtTicketFin->text(), QString::number(dos));
    // The range starts at the second ticket, so only one 27,00 counts. The change is shown as
    // typed, "12,5", while the sum is formatted: 27,00 + 12,5 = 39,50.
    EXPECT_EQ(totales(w), (QStringList{"27,00", "0,00", "27,00", "12,5", "39,50"}));
    EXPECT_EQ(historial(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CAJA")).toInt(), 0);

    // The consultation takes the keypad's text as the change.
    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QString::number(uno));
    teclas(w, QStringLiteral("3"));
    clic(w->CmdConsultarCaja);
    // From the first ticket on, both count: 2 x 27,00 = 54,00, plus 3 of change is 57,00.
    EXPECT_EQ(totales(w), (QStringList{"54,00", "0,00", "54,00", "3", "57,00"}));
}

// Covers the two other ways to choose a range: typing both ends, and picking an earlier closing.
TEST_F(FrmTPVTotalDb, RangeBoxesAreCheckedAndAClosingIsRecalledFromTheHistory)
{
    FrmTPVTotal *w = abrir();
    ASSERT_TRUE(w);
    const struct {
        const char *ini, *fin;
        // The rows cover an empty and an unreadable value for each end. "5,5" is refused because a
        // ticket number has to be whole.
        QString mensaje;
    } Malos[] = {{"", "5", MalInicial}, {"x", "5", MalInicial}, {"1", "", MalFinal}, {"1", "5,5", MalFinal}};
    for (const auto &m : Malos) {
        w->TxtTicketIni->setText(QString::fromLatin1(m.ini));
        w->TxtTicketFin->setText(QString::fromLatin1(m.fin));
        // Set to yesterday so the check below can see that Aceptar puts the closing date back to
        // today, even when the range is refused.
        w->Fecha_Cierre = Hoy.addDays(-1);
        clic(w->CmdAceptar);
        EXPECT_EQ(dialogs.last().text, m.mensaje) << m.ini << "/" << m.fin;
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
        EXPECT_EQ(w->Fecha_Cierre, Hoy);
    }
    EXPECT_EQ(w->ADO_Consulta->rowCount(), 0);

    // The history's Aceptar with no closing does nothing.
    clic(w->CmdHistorial);
    EXPECT_TRUE(w->FraHistorial->isVisible());
    // With no row to recall, the panel stays open and has to be closed with its own button.
    clic(w->CmdAceptarHistorial);
    EXPECT_TRUE(w->FraHistorial->isVisible());
    clic(w->CmdCerrarHistorial);
    EXPECT_FALSE(w->FraHistorial->isVisible());

    const qint32 a = ticket(QStringLiteral("Contado"));
    const qint32 b = ticket(QStringLiteral("Tarjeta"));
    const QDate antes = Hoy.addDays(-5);
    // Written directly, because a closing made through the window is dated today and the test
    // needs one from five days ago. Each row covers a single ticket, so start and end are the same
    // number.
    ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_HISTORIALCAJA (TICKET_APERTURA, TICKET_FINAL, FECHA) VALUES (?, "
                                       "?, ?), (?, ?, ?)"),
                        {a, a, db::toDbDate(antes), b, b, db::toDbDate(Hoy)}));
    // Opens a period with a change of 1,00, to see that recalling an old closing does not touch
    // it.
    teclas(w, QStringLiteral("1"));
    clic(w->CmdAbrirCaja);
    clic(w->CmdHistorial);
    ASSERT_EQ(w->DataGrid2->model()->rowCount(), 2);
    // The newest closing is listed first, so the one dated five days ago is in row 1.
    EXPECT_EQ(w->DataGrid2->model()->index(0, 3).data().toInt(), b);
    EXPECT_EQ(w->DataGrid2->model()->index(1, 1).data().toString(), antes.toString(QStringLiteral("dd/MM/yyyy")));
    ui::setCurrentRow(w->DataGrid2, 1);
    clic(w->CmdAceptarHistorial);
    EXPECT_FALSE(w->FraHistorial->isVisible());
    // Recalling fills the range and takes over the date of that closing in place of today.
    EXPECT_EQ(w->TxtTicketIni->text(), QString::number(a));
    EXPECT_EQ(w->Fecha_Cierre, antes);
    // The open period's change stays.
    EXPECT_EQ(totales(w), (QStringList{"27,00", "0,00", "27,00", "1,00", "28,00"}));
}

// Fault guarded: "TOTAL EN CAJON" left out a new change whenever the cash
// figure came out as before, on screen and on the closing's printout.
TEST_F(FrmTPVTotalDb, TheCashInTheDrawerIsAlwaysCashSalesPlusChange)
{
    const qint32 uno = ticket(QStringLiteral("Contado"));  // 27,00
    FrmTPVTotal *w = abrir();
    ASSERT_TRUE(w);
    // No period is open, so the start has to be given. The keypad is empty and the change comes
    // out as 0,00.
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QString::number(uno));
    clic(w->CmdConsultarCaja);
    EXPECT_EQ(totales(w), (QStringList{"27,00", "0,00", "27,00", "0,00", "27,00"}));
    clic(w->CmdTecladoMesa[10]);
    teclas(w, QStringLiteral("50"));
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QString::number(uno));
    clic(w->CmdConsultarCaja);
    // The same range gives the same 27,00, and only the change differs: 27,00 + 50 = 77,00.
    EXPECT_EQ(totales(w), (QStringList{"27,00", "0,00", "27,00", "50", "77,00"}));

    // Opened with 5,50, a sale of the same 27,00, closed and printed.
    clic(w->CmdTecladoMesa[10]);
    teclas(w, QStringLiteral("5,50"));
    clic(w->CmdAbrirCaja);
    // Opening the drawer computes no range, but the sum must follow the new change at once: 27,00
    // + 5,50 = 32,50.
    EXPECT_EQ(totales(w).mid(3), (QStringList{"5,50", "32,50"}));
    // Sells for the same 27,00 again, so the closing finds a cash figure equal to the one already
    // shown.
    ticket(QStringLiteral("Contado"));
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdCerrarCaja);
    ASSERT_EQ(impresoras.trabajos.size(), 1u) << qPrintable(dialogs.texts().join(u'|'));
    const auto &items = impresoras.trabajos[0].items;
    // The printout has to carry the closed period's cash, change and sum: 27,00 + 5,50 = 32,50.
    EXPECT_TRUE(testprint::textoEn(items, QStringLiteral("27,00 €"), 70 + 11));
    EXPECT_TRUE(testprint::textoEn(items, QStringLiteral("5,50 €"), 70 + 30));
    EXPECT_TRUE(testprint::textoEn(items, QStringLiteral("32,50 €"), 70 + 35));
    // The keypad was not cleared, so the next period opens with the same 5,50 and the sum does not
    // move.
    EXPECT_EQ(totales(w).mid(3), (QStringList{"5,50", "32,50"}));
}

// Printing uses the range computed by Aceptar, and closing the window removes the rows of that
// computation.
TEST_F(FrmTPVTotalDb, PrintingAndTheCloseButton)
{
    ticket(QStringLiteral("Contado"));
    FrmTPVTotal *w = abrir();
    ASSERT_TRUE(w);
    w->TxtTicketIni->setText(QStringLiteral("1"));
    // Wide enough to hold the ticket whatever number the till gave it.
    w->TxtTicketFin->setText(QStringLiteral("999999999"));
    clic(w->CmdAceptar);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTTICKTOTAL")).toInt(), 1);
    // The setting is read at each print: "0" gives a width of 80 and "1" a width of 57, without
    // reopening the window.
    for (const char *mini : {"0", "1"}) {
        padre.sesion.Imprimir_Ticket_Mini = QString::fromLatin1(mini);
        clic(w->CmdImprimir);
    }
    ASSERT_EQ(impresoras.trabajos.size(), 2u);
    EXPECT_EQ(impresoras.trabajos[0].impresora, QStringLiteral("Tickets"));
    EXPECT_DOUBLE_EQ(impresoras.trabajos[0].ancho, 80);
    EXPECT_DOUBLE_EQ(impresoras.trabajos[1].ancho, 57);
    EXPECT_TRUE(testprint::textoEn(impresoras.trabajos[0].items, QStringLiteral("27,00 €"), 70 + 11));

    // Differs from the installed name only in its first letter, and that is enough for the printer
    // not to be found.
    padre.sesion.ImpresoraTickets = QStringLiteral("tickets");
    clic(w->CmdImprimir);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se encuentra la impresora de tickets"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_EQ(impresoras.trabajos.size(), 2u);

    clic(w->CmdCerrar);
    // Qt holds back a deletion requested with `deleteLater` until control returns to the event
    // loop. The test does not return there, so it delivers the pending deletions itself before
    // looking for the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmTPVTotal>(), nullptr);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTTICKTOTAL")).toInt(), 0);
}

}  // namespace
