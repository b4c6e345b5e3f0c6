/*
 * Drives the journal window as a user would, with clicks and keys, and then compares its boxes,
 * its grid, the dialogs it asked and the rows of table T_2024. One test needs no window and hands
 * box texts straight to the reader that Save relies on. The others share a fixture that opens the
 * window through its menu action and wraps clicking, typing, saving a line and reading a grid
 * column. Rows are put in the table before the window opens, or behind an open window that is then
 * refreshed with button 5. Answers to dialogs are queued before the click or key that asks.
 */
#include "diariodb.h"
#include "journal/diario.h"
#include "journal/frmcuentas.h"
#include "journal/frmlibrodiario.h"
#include "journal/ventanas.h"
#include "platform/db/connection.h"
#include "platform/db/datalink.h"
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/rejilla.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// What Save reads from the six boxes: the completeness check first, then
// each box that does not read, named.
TEST(LeerCajas, ChecksEveryBoxBeforeAnythingIsWritten)
{
    // A row has one of three outcomes: it is incomplete, one named box does not read, or it reads.
    // The texts go in as Asiento, Fecha, Cuenta, Descripcion, Debe, Haber.
    struct Caso {
        Diario::Cajas cajas;
        const char *caja;  // nullptr: it reads
        bool incompleta;
    };
    // An empty amount still reads, as the first row shows, while an empty entry number or
    // description makes the line incomplete. 4294967296 is 2 to the 32nd, one more than 32 bits
    // can hold, so it has to be refused and not wrapped round to 0. 31/02/2024 has the right form
    // but is no real day.
    const Caso casos[] = {
        {{"4", "20/03/2024", "430000001", "Factura", "121,00", ""}, nullptr, false},
        {{"4", "20/03/2024", "430000001", "Factura", "-1.234,50 €", "0"}, nullptr, false},
        {{"4", "20/03/2024", "430000001", "", "1", "0"}, nullptr, true},
        {{"", "20/03/2024", "430000001", "Factura", "1", "0"}, nullptr, true},
        {{"4a", "20/03/2024", "430000001", "Factura", "1", "0"}, "TxtAsiento", false},
        {{"4,5", "20/03/2024", "430000001", "Factura", "1", "0"}, "TxtAsiento", false},
        {{"4294967296", "20/03/2024", "430000001", "Factura", "1", "0"}, "TxtAsiento", false},
        {{"4", "31/02/2024", "430000001", "Factura", "1", "0"}, "TxtFecha", false},
        {{"4", "mañana", "430000001", "Factura", "1", "0"}, "TxtFecha", false},
        {{"4", "20/03/2024", "430000001", "Factura", "12a", "0"}, "TxtDebe", false},
        {{"4", "20/03/2024", "430000001", "Factura", "0", "1.2.3"}, "TxtHaber", false},
        {{"4", "20/03/2024", "430000001", "Factura", "0", "99999999999999999999"}, "TxtHaber", false},
    };
    for (const Caso &c : casos) {
        const Diario::Lectura l = Diario::Leer_Cajas(c.cajas);
        // Names the failing row in the output. The account is left out because it is the same in
        // all the rows.
        const QString donde = c.cajas.Asiento + u'|' + c.cajas.Fecha + u'|' + c.cajas.Descripcion + u'|' +
                              c.cajas.Debe + u'|' + c.cajas.Haber;
        EXPECT_EQ(l.incompleta, c.incompleta) << donde.toStdString();
        // An incomplete line has one fixed message and names no box, so this case is taken before
        // the look at caja.
        if (c.incompleta) {
            EXPECT_EQ(l.mensaje, QStringLiteral("No estan introducidos todos los datos")) << donde.toStdString();
        } else if (c.caja) {
            // A box that does not read must give no line at all, since a caller holding one could
            // store it. The wording is left open here; it just may not be empty.
            EXPECT_FALSE(l.linea) << donde.toStdString();
            EXPECT_EQ(l.caja, QString::fromLatin1(c.caja)) << donde.toStdString();
            EXPECT_FALSE(l.mensaje.isEmpty()) << donde.toStdString();
        } else {
            EXPECT_TRUE(l.linea) << donde.toStdString();
        }
    }
    // The table above checks that texts read, this one what they read as: the dot groups
    // thousands, the comma starts the decimals and the euro sign is dropped, so "-1.234,50 €"
    // becomes -1234.5. The empty Haber becomes zero.
    const Diario::Lectura l = Diario::Leer_Cajas({"4", "20/03/2024", "430000001", "Factura", "-1.234,50 €", ""});
    ASSERT_TRUE(l.linea);
    EXPECT_EQ(l.linea->Debe, *db::Money::fromDecimalText(QStringLiteral("-1234.5")));
    EXPECT_TRUE(l.linea->Haber.isZero());
    EXPECT_EQ(l.linea->Fecha, QDate(2024, 3, 20));
}

// The main window of an open firm working in 2024, with the journal's menu
// items registered and an empty journal "T_2024".
class FrmLibroDiarioDb : public DiarioDb {
protected:
    // Counts the rows that meet an SQL condition, pasted in as it stands, so text values need
    // their own quotes. The default holds for every row and so counts the whole table.
    qint64 lineas(const QString &condicion = QStringLiteral("1 = 1"))
    {
        return testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_2024 WHERE ") + condicion)
            .toLongLong();
    }
    // Goes through the menu action, so the window is built and placed as in the program. A missing
    // window is reported here but still returned as null, because a gtest ASSERT cannot be used in
    // a function that returns a value.
    FrmLibroDiario *abrir()
    {
        padre.accion(QStringLiteral("LibroDiario"))->trigger();
        FrmLibroDiario *w = padre.hija<FrmLibroDiario>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The tests show what the numbers do: 0 starts a new line, 1 modifies, 2 saves, 4 deletes the
    // line, 8 deletes the whole entry and 9 cancels. A disabled button ignores the click, so the
    // state of the window matters.
    static void pulsar(FrmLibroDiario *w, int boton) { QTest::mouseClick(w->CmdCliente[boton], Qt::LeftButton); }
    // Types with real keys, because setText does not emit textEdited and sends no key events. The
    // text is selected after the focus arrives, since taking the focus may itself fill an amount
    // box. An empty texto just clears the box.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }
    // The texts as the grid shows them, from the top row down, so amounts and dates come already
    // formatted.
    static QStringList columna(FrmLibroDiario *w, int c)
    {
        QStringList valores;
        const QAbstractItemModel *m = w->DataGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            valores << m->index(r, c).data().toString();
        return valores;
    }
    // Clicks the description cell of a row counted from 0. The click goes to the viewport because
    // visualRect gives its coordinates there.
    static void elegirFila(FrmLibroDiario *w, int fila)
    {
        QTableView *g = w->DataGrid1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 3)).center());
    }
    // Today's day and month moved to the working year. 2024 is a leap year, so the result is a
    // real date even on 29 February.
    static QString hoy2024() { return QDate::currentDate().toString(QStringLiteral("dd/MM/")) + QStringLiteral("2024"); }
    // Adds one line as the user does (the entry number the window proposes)
    // and gives that number; empty when the line stayed in edit.
    static QString grabar(FrmLibroDiario *w, const char *cuenta, const char *debe, const char *haber,
                          const char *descripcion = "linea")
    {
        pulsar(w, 0);
        const QString asiento = w->TxtAsiento->text();
        // setText leaves the focus where it is, so no missing amount is proposed and an empty
        // amount really reaches Save empty.
        w->TxtCuenta->setText(QString::fromLatin1(cuenta));
        w->TxtDescripcion->setText(QString::fromUtf8(descripcion));
        w->TxtDebe->setText(QString::fromLatin1(debe));
        w->TxtHaber->setText(QString::fromLatin1(haber));
        pulsar(w, 2);
        // Going back to browsing is the sign that the line was stored. The number was read before
        // Save because afterwards the boxes show the saved line.
        return w->estado() == FrmLibroDiario::Estado::Navegando ? asiento : QString();
    }
};

TEST_F(FrmLibroDiarioDb, OpensFromTheHiddenMenuItemWithEveryControl)
{
    // Stored out of order on purpose: entry 2 goes in first, and 572000000 before 100000000. The
    // order checked below can then come only from sorting, with the account deciding between the
    // two lines of 02/01/2024.
    apunte(2, "2024-02-15", "600000000", "4000", "0", "Compra");
    apunte(1, "2024-01-02", "572000000", "10000", "0", "Apertura");
    apunte(1, "2024-01-02", "100000000", "0", "10000", "Apertura");
    EXPECT_FALSE(padre.accion(QStringLiteral("Contabilidad"))->isVisible());
    FrmLibroDiario *w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Libro Diario"));
    EXPECT_EQ(w->Llamado, QStringLiteral("LibroDiario"));
    EXPECT_TRUE(w->EnLibroDiario);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);

    // The grid by entry number, date and account, with its eighth column hidden.
    QStringList cabeceras;
    for (int c = 0; c < 8; ++c)
        cabeceras << w->DataGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabeceras, (QStringList{"Asiento", "Fecha", "Cuenta", "Descripcion", "Debe", "Haber", "Saldo", ""}));
    EXPECT_TRUE(w->DataGrid1->isColumnHidden(7));
    EXPECT_EQ(columna(w, 0), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(columna(w, 1), (QStringList{"02/01/2024", "02/01/2024", "15/02/2024"}));
    EXPECT_EQ(columna(w, 2), (QStringList{"100000000", "572000000", "600000000"}));
    EXPECT_EQ(columna(w, 4), (QStringList{"0,00", "10.000,00", "4.000,00"}));
    // Credit minus debit, and not a running total: the second row would then show 0,00, as
    // 10.000,00 less 10.000,00, and not -10.000,00.
    EXPECT_EQ(columna(w, 6), (QStringList{"10.000,00", "-10.000,00", "-4.000,00"}));
    // The boxes show the current line; amounts as currency.
    EXPECT_EQ(w->TxtAsiento->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtCuenta->text(), QStringLiteral("100000000"));
    EXPECT_EQ(w->TxtHaber->text(), QStringLiteral("10.000,00 €"));
    EXPECT_TRUE(w->TxtHaber->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(w->TxtCuenta->isReadOnly());
    EXPECT_EQ(w->TxtCuenta->accessibleName(), QStringLiteral("Cuenta"));

    // The tips by button number. Buttons 5 to 8 have none, so they depend on a text or an
    // accessible name, which the loop below asks of all ten.
    const char *const ayudas[10] = {"Agregar un nuevo cliente",
                                    "Modificar un cliente existente",
                                    "Grabar datos, cuando estamos introduciendo un cliente",
                                    "Buscar uno o varios clientes, por su nombre",
                                    "Borrar un cliente",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "Cancelar al introducir o modificar un cliente"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(w->CmdCliente[i]->objectName(), QStringLiteral("CmdCliente_%1").arg(i));
        EXPECT_EQ(w->CmdCliente[i]->toolTip(), QString::fromLatin1(ayudas[i])) << i;
        EXPECT_FALSE(w->CmdCliente[i]->accessibleName().isEmpty() && w->CmdCliente[i]->text().isEmpty()) << i;
        // While browsing there is nothing to save, so Save (2) is the one button disabled.
        EXPECT_EQ(w->CmdCliente[i]->isEnabled(), i != 2) << i;
    }
    EXPECT_EQ(w->CmdCliente[6]->text(), QStringLiteral("Consultar"));
    EXPECT_EQ(w->CmdCliente[8]->text(), QStringLiteral("Borrar Grupo"));
    // The button numbers from left to right: 8 stands between 4 and 5, and 9 between 5 and 6.
    // Neighbours are compared in pairs, so ten buttons give nine comparisons.
    const int orden[10] = {0, 1, 2, 3, 4, 8, 5, 9, 6, 7};
    for (int i = 0; i + 1 < 10; ++i)
        EXPECT_LT(w->CmdCliente[orden[i]]->x(), w->CmdCliente[orden[i + 1]]->x()) << orden[i];

    // The editing view: the information panel in front of the totals.
    EXPECT_TRUE(w->FraInformacion->isVisible());
    EXPECT_FALSE(w->Frame1->isVisible());
    EXPECT_EQ(w->FraInformacion->title(), QStringLiteral("Informacion"));
    EXPECT_EQ(w->Frame2->title(), QStringLiteral("Libro Diario"));
    EXPECT_TRUE(w->LblAyuda->text().startsWith(QStringLiteral("Pulsando F2 en \"Cuenta\" se abre la ventana de cuentas")));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmLibroDiarioDb, AnEmptyYearStartsAtEntryOneWithTodayInTheWorkingYear)
{
    FrmLibroDiario *w = abrir();
    // The 7 is a marker: if the window reset the pending amounts on an empty table, the last check
    // would find something else. Debe_Pendiente is left without a value for the same reason.
    w->pendientes().Haber_Pendiente = *db::Money::parse(QStringLiteral("7"));
    pulsar(w, 0);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Agregando);
    EXPECT_EQ(w->TxtAsiento->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtFecha->text(), hoy2024());
    EXPECT_TRUE(w->TxtCuenta->hasFocus());
    EXPECT_FALSE(w->TxtCuenta->isReadOnly());
    EXPECT_FALSE(w->DataGrid1->isEnabled());
    // While adding, just Save (2) and Cancel (9) can be pressed, so a line in edit has to be
    // stored or dropped before anything else.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w->CmdCliente[i]->isEnabled(), i == 2 || i == 9) << i;
    // With no line the pending amounts keep what they held.
    EXPECT_FALSE(w->pendientes().Debe_Pendiente);
    EXPECT_EQ(w->pendientes().Haber_Pendiente, *db::Money::parse(QStringLiteral("7")));
}

// The entry the window started goes on while it is unbalanced, and the
// amount it lacks is proposed as the user moves between the amount boxes.
TEST_F(FrmLibroDiarioDb, TheMissingAmountIsProposedAndTheBalancedEntryIsFollowed)
{
    // Entry 3 is balanced, 5 against 5, so the first new line opens entry 4.
    apunte(3, "2024-03-01", "572000000", "5", "5");
    FrmLibroDiario *w = abrir();
    ASSERT_EQ(grabar(w, "600000000", "100", ""), QStringLiteral("4"));
    ASSERT_EQ(grabar(w, "400000001", "", "60"), QStringLiteral("4"));
    // The window has stored 100 in debit and 60 in credit for entry 4. As 40 is still lacking, the
    // new line stays in that entry.
    pulsar(w, 0);
    EXPECT_EQ(w->TxtAsiento->text(), QStringLiteral("4"));
    escribir(w->TxtCuenta, QStringLiteral("572000000"));
    QTest::keyClick(w->TxtCuenta, Qt::Key_Return);
    escribir(w->TxtDescripcion, QStringLiteral("Pago"));
    QTest::keyClick(w->TxtDescripcion, Qt::Key_Return);
    EXPECT_TRUE(w->TxtDebe->hasFocus());
    EXPECT_EQ(w->TxtDebe->text(), QString());  // Haber empty: nothing proposed
    // The proposal for Haber needs a zero in Debe. With the 0 typed, moving on gives 100 - 60 - 0
    // = 40,00.
    QTest::keyClicks(w->TxtDebe, QStringLiteral("0"));
    QTest::keyClick(w->TxtDebe, Qt::Key_Return);
    EXPECT_TRUE(w->TxtHaber->hasFocus());
    EXPECT_EQ(w->TxtHaber->text(), QStringLiteral("40,00"));
    QTest::keyClick(w->TxtHaber, Qt::Key_Return);
    EXPECT_TRUE(w->CmdCliente[2]->hasFocus());
    pulsar(w, 2);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
    // The proposed amount was accepted with Enter and not typed, and it is stored like any other.
    EXPECT_EQ(guardadas().last(), QStringLiteral("4|%1|572000000|Pago|0,00|40,00")
                                      .arg(QDate::currentDate().toString(QStringLiteral("2024-MM-dd"))));
    // The saved line is the current one.
    EXPECT_EQ(w->TxtDescripcion->text(), QStringLiteral("Pago"));
    EXPECT_EQ(w->TxtHaber->text(), QStringLiteral("40,00 €"));

    // Entry 4 now has 100 on both sides, so the next line opens entry 5. The pending amounts hold
    // a zero here, which differs from holding no value.
    pulsar(w, 0);
    EXPECT_EQ(w->TxtAsiento->text(), QStringLiteral("5"));
    EXPECT_EQ(w->pendientes().Debe_Pendiente, db::Money());
    EXPECT_EQ(w->pendientes().Haber_Pendiente, db::Money());
}

// Fault guarded: after Grabar the grid cut the saved line ("100…" in Haber)
// beside a wide "Saldo" column until the window was opened again.
TEST_F(FrmLibroDiarioDb, TheColumnsFitEachSavedLine)
{
    FrmLibroDiario *w = abrir();
    w->parentWidget()->resize(1500, w->parentWidget()->height());  // room for every column's text
    const char *texto = "COBRO FACTURA 2024000123 CONSTRUCCIONES DEL NORTE";
    ASSERT_FALSE(grabar(w, "572000000", "123.456.789,12", "", texto).isEmpty());
    EXPECT_EQ(rejilla::cortadas(w->DataGrid1), QStringList());
    // The first line left Haber at zero, so this one is needed to make that column grow for the
    // long amount.
    ASSERT_FALSE(grabar(w, "430000001", "", "123.456.789,12", texto).isEmpty());
    EXPECT_EQ(columna(w, 3).size(), 2);
    EXPECT_EQ(rejilla::cortadas(w->DataGrid1), QStringList());
}

// One table of proposals: which box gets the focus, what the other box
// holds, and what the focused box then shows.
TEST_F(FrmLibroDiarioDb, AmountProposals)
{
    FrmLibroDiario *w = abrir();
    // The line leaves entry 1 open, so each Add in the loop below proposes entry 1 again.
    ASSERT_EQ(grabar(w, "600000000", "0", "25,5"), QStringLiteral("1"));  // credit exceeds debit by 25,50
    struct Caso {
        bool debe;         // the box that gets the focus
        const char *otra;  // the other box's text
        const char *propuesta;
    };
    // Debe gets 25,50 when Haber reads as zero, whether written "0" or "0,00 €". An empty,
    // unreadable or nonzero other box brings no proposal. Haber gets 0,00 and not -25,50, because
    // the credit is already the larger side.
    const Caso casos[] = {
        {true, "0", "25,50"},   {true, "0,00 €", "25,50"}, {true, "", ""},  {true, "3", ""},
        {false, "0", "0,00"},   {false, "", ""},           {false, "x", ""},
    };
    for (const Caso &c : casos) {
        pulsar(w, 0);
        ASSERT_EQ(w->TxtAsiento->text(), QStringLiteral("1"));
        QLineEdit *caja = c.debe ? w->TxtDebe : w->TxtHaber;
        QLineEdit *otra = c.debe ? w->TxtHaber : w->TxtDebe;
        // The other box must be filled before the focus moves, as the proposal reads it at that
        // moment. The stop at TxtCuenta makes sure the amount box really gains the focus, since
        // setting it where it already is sends no event.
        otra->setText(QString::fromUtf8(c.otra));
        caja->clear();
        w->TxtCuenta->setFocus();
        caja->setFocus();
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.propuesta)) << c.debe << c.otra;
        // Cancelling stores nothing, so each row of the table starts from the same 25,50 of
        // difference.
        pulsar(w, 9);
    }
    // While browsing, an amount box keeps the stored amount.
    ASSERT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
    w->TxtDebe->setFocus();
    EXPECT_EQ(w->TxtDebe->text(), QStringLiteral("0,00 €"));
    QTest::keyClick(w->TxtHaber, Qt::Key_Return);  // Save is disabled: nothing happens
    EXPECT_EQ(lineas(), 1);
    EXPECT_TRUE(dialogs.asked().empty());
}

// With the keyboard alone, every key going where the focus is as real keys
// do: Enter from Debe gives Haber the missing 1.000,00, and Enter on to Save
// stores the line that balances the entry. The listing's boxes, which open
// holding their limit of digits, take a typed number in place of them.
TEST_F(FrmLibroDiarioDb, TwoLinesByTheKeyboardAloneTheSecondBalancedByTheProposal)
{
    FrmLibroDiario *w = abrir();
    // Keys go to whichever widget has the focus, not to a named box, so a wrong step in the tab
    // order shows up as text in the wrong place. An ASSERT in here leaves just the lambda; the
    // test goes on.
    const auto teclear = [](const QString &texto) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), texto);
    };
    const auto enter = [] {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // The haber field is not typed: it is what the box must show when Enter reaches it. After a
    // debit of 1000 it is empty, and after a debit of 0 it is the 1.000,00 that the first line
    // lacks.
    const struct {
        const char *cuenta, *descripcion, *debe, *haber;
    } Lineas[] = {{"572000000", "Cobro", "1000", ""}, {"430000001", "Cliente", "0", "1.000,00"}};
    for (const auto &l : Lineas) {
        pulsar(w, 0);
        ASSERT_EQ(QApplication::focusWidget(), w->TxtCuenta);
        teclear(QString::fromLatin1(l.cuenta));
        enter();
        teclear(QString::fromLatin1(l.descripcion));
        enter();
        ASSERT_EQ(QApplication::focusWidget(), w->TxtDebe);
        teclear(QString::fromLatin1(l.debe));
        enter();
        ASSERT_EQ(QApplication::focusWidget(), w->TxtHaber);
        EXPECT_EQ(w->TxtHaber->text(), QString::fromLatin1(l.haber));
        enter();
        ASSERT_EQ(QApplication::focusWidget(), w->CmdCliente[2]);
        enter();
        EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
    }
    const QString hoy = QDate::currentDate().toString(QStringLiteral("2024-MM-dd"));
    // The rows come in the order they were stored; sorted as in the grid, 430000001 would be
    // first.
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("1|%1|572000000|Cobro|1000,00|0,00").arg(hoy),
                                        QStringLiteral("1|%1|430000001|Cliente|0,00|1000,00").arg(hoy)}));

    QTest::mouseClick(w->CmdCliente[6], Qt::LeftButton);  // the listing, with the two entry boxes
    // The first reached by the program's move, the second by Tab from the
    // calendar button before it (a click keeps its caret where it lands).
    w->TxtCCuenta->setFocus();
    for (QLineEdit *caja : {w->TxtCCuenta, w->TxtCCuentaFin}) {
        if (caja == w->TxtCCuentaFin) {
            w->Command2->setFocus();
            QTest::keyClick(w->Command2, Qt::Key_Tab);
        }
        // Lets any events queued by the focus change run before the key is typed, so the key meets
        // the box as a user would find it.
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), caja);
        teclear(QStringLiteral("7"));
        EXPECT_EQ(caja->text(), QStringLiteral("7")) << caja->objectName().toStdString();
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmLibroDiarioDb, SaveRefusesMissingOrBadBoxesAndWritesAnEmptyAmountAsZero)
{
    FrmLibroDiario *w = abrir();
    pulsar(w, 0);
    escribir(w->TxtCuenta, QStringLiteral("430000001"));
    // The description is still empty and so are both amounts, but it is the description that makes
    // the line incomplete: further down an empty Debe is stored.
    pulsar(w, 2);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No estan introducidos todos los datos"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Agregando);
    EXPECT_EQ(lineas(), 0);

    escribir(w->TxtDescripcion, QStringLiteral("Cobro"));
    escribir(w->TxtFecha, QStringLiteral("31/02/2024"));
    pulsar(w, 2);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("31/02/2024")));
    EXPECT_TRUE(w->TxtFecha->hasFocus());
    // The date is put right before the bad credit goes in, so the next message can only be about
    // Haber.
    escribir(w->TxtFecha, QStringLiteral("20/03/2024"));
    escribir(w->TxtHaber, QStringLiteral("12a"));
    pulsar(w, 2);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Haber")));
    EXPECT_TRUE(w->TxtHaber->hasFocus());
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Agregando);
    EXPECT_EQ(lineas(), 0);

    escribir(w->TxtHaber, QStringLiteral("-12,5"));  // negative amounts are allowed
    pulsar(w, 2);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
    // Debe was not filled in at any point and is stored as 0,00; "-12,5" keeps its sign and gains
    // its second decimal.
    EXPECT_EQ(guardadas(), QStringList{QStringLiteral("1|2024-03-20|430000001|Cobro|0,00|-12,50")});
    // One dialog for each refused Save: missing data, bad date, bad credit. The Save that
    // succeeded asked nothing.
    EXPECT_EQ(dialogs.asked().size(), 3u);
}

// A line the data base refuses stays in edit with the engine's text shown,
// and nothing half-saved.
TEST_F(FrmLibroDiarioDb, ALineTheDataBaseRefusesStaysInEdit)
{
    FrmLibroDiario *w = abrir();
    pulsar(w, 0);
    escribir(w->TxtCuenta, QStringLiteral("430000001"));
    escribir(w->TxtDescripcion, QStringLiteral("Cobro"));
    // Dropped once the line is in edit, because opening the window and proposing the entry number
    // still need the table.
    testdb::ejecutar(padre.sesion, QStringLiteral("DROP TABLE T_2024"));
    pulsar(w, 2);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
    // The text comes from the engine in use, so the test asks just that there is one.
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Agregando);
    EXPECT_EQ(w->TxtDescripcion->text(), QStringLiteral("Cobro"));
}

// The server dropped the journal window's connection (a restart, a session
// ended): every later Save showed "Se ha producido un error:" with no text
// until the window was closed and opened again. Now a connection dropped
// while the window waited serves the next Save without a word; a Save that
// loses it on the way says the connection was lost and keeps the line in
// edit, and pressing Save again stores it, once.
TEST_F(FrmLibroDiarioDb, ASaveThatLosesTheServerSaysSoAndTheNextOneStores)
{
    // Without a server there is no session to end, so the test would have nothing to show.
    if (!testdb::postgres())
        GTEST_SKIP() << "connections of a server";
    const auto enlace = db::readDataLink(QStringLiteral("1.UDL"));
    ASSERT_TRUE(enlace);
    FrmLibroDiario *w = abrir();
    ASSERT_EQ(grabar(w, "572000000", "100", "0", "primera"), QStringLiteral("1"));
    // At least one session must really have ended, or the Save below would succeed without showing
    // anything.
    ASSERT_GE(testdb::endSessions(*enlace), 1);
    EXPECT_EQ(grabar(w, "700000000", "0", "100", "segunda"), QStringLiteral("1"));
    EXPECT_TRUE(dialogs.asked().empty());

    // The second line balanced entry 1, 100 against 100, so this one belongs to entry 2, the
    // number looked for at the end.
    pulsar(w, 0);
    w->TxtCuenta->setText(QStringLiteral("430000001"));
    w->TxtDescripcion->setText(QStringLiteral("tercera"));
    w->TxtDebe->setText(QStringLiteral("5"));
    // The Save runs inside the helper, which ends its session while it waits on T_2024. A true
    // result says that this happened, so the dialog that follows comes from a connection lost
    // halfway.
    ASSERT_TRUE(testdb::endSessionWhileItWaits(*enlace, QStringLiteral("T_2024"), [&] { pulsar(w, 2); }));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
    EXPECT_EQ(dialogs.last().text, db::Connection::lostMessage());
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("perdido la conexion con el servidor")));
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Agregando);
    EXPECT_EQ(lineas(), 2);
    // Pressed again with the boxes untouched: the line in edit must be complete enough to be
    // stored without typing it again.
    pulsar(w, 2);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
    EXPECT_EQ(lineas(), 3);
    // Exactly one row shows that the Save that was cut off left no copy behind.
    EXPECT_EQ(lineas(QStringLiteral("Asiento = 2 AND Cuenta = '430000001' AND Descripcion = 'tercera' AND Debe = 5")), 1);
}

TEST_F(FrmLibroDiarioDb, ModifyWritesTheLineInPlaceAndCancelDiscardsIt)
{
    apunte(1, "2024-01-02", "572000000", "10000", "0", "Apertura");
    apunte(1, "2024-01-02", "100000000", "0", "10000", "Apertura");
    FrmLibroDiario *w = abrir();
    // Row 1 is the second line of the grid. The accounts are sorted, so that is 572000000 although
    // it was stored first.
    elegirFila(w, 1);
    ASSERT_EQ(w->TxtCuenta->text(), QStringLiteral("572000000"));
    pulsar(w, 1);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Modificando);
    EXPECT_TRUE(w->TxtDescripcion->hasFocus());
    // Modifying leaves button 6 enabled, while adding disables it.
    EXPECT_TRUE(w->CmdCliente[6]->isEnabled());
    escribir(w->TxtDescripcion, QStringLiteral("Caja inicial"));
    pulsar(w, 9);
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
    EXPECT_EQ(w->TxtDescripcion->text(), QStringLiteral("Apertura"));

    pulsar(w, 1);
    escribir(w->TxtDescripcion, QStringLiteral("Caja inicial"));
    // The entry is left 0,01 short, 9.999,99 against 10.000,00, and is still stored without a
    // question: balance is no condition for saving.
    escribir(w->TxtDebe, QStringLiteral("9999,99"));
    EXPECT_EQ(w->TxtDebe->text(), QStringLiteral("9999,99"));
    pulsar(w, 2);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    // The changed row keeps its place ahead of the other and there are still two, so the line was
    // updated and not deleted and added again.
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("1|2024-01-02|572000000|Caja inicial|9999,99|0,00"),
                                        QStringLiteral("1|2024-01-02|100000000|Apertura|0,00|10000,00")}));
    EXPECT_EQ(columna(w, 3), (QStringList{"Apertura", "Caja inicial"}));
}

TEST_F(FrmLibroDiarioDb, DeletingALineAndAWholeEntryAskFirst)
{
    FrmLibroDiario *w = abrir();
    // With an empty table, deleting a line gives a message while deleting an entry stays silent,
    // so the count of dialogs remains at one.
    pulsar(w, 4);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));
    pulsar(w, 8);  // nothing to delete: nothing asked
    EXPECT_EQ(dialogs.asked().size(), 1u);

    // These rows go in behind the open window, so button 5 is pressed to bring them into the grid
    // before one is chosen.
    apunte(6, "2024-06-15", "572000000", "10000", "0");
    apunte(7, "2024-06-30", "400000001", "4840", "0");
    apunte(7, "2024-06-30", "572000000", "0", "4840");
    apunte(8, "2024-07-10", "708000000", "500", "0");
    pulsar(w, 5);
    // The grid holds entries 6, 7, 7, 8, so row 2 is the second line of entry 7. Any line of an
    // entry is enough to delete the whole of it.
    elegirFila(w, 2);
    ASSERT_EQ(w->TxtAsiento->text(), QStringLiteral("7"));
    // The answer is queued first because the question is asked and answered inside the click.
    dialogs.thenAnswer(ui::Answer::No);
    pulsar(w, 8);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el asiento 7?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(lineas(), 4);
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(w, 8);
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(lineas(QStringLiteral("Asiento = 7")), 0);
    EXPECT_EQ(columna(w, 0), (QStringList{"6", "8"}));

    // With entry 7 gone, row 1 is entry 8. Once that last row is deleted the boxes move to the
    // line that remains, entry 6.
    elegirFila(w, 1);
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(w, 4);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar la linea de asiento seleccionada?"));
    EXPECT_EQ(lineas(), 1);
    EXPECT_EQ(lineas(QStringLiteral("Asiento = 6")), 1);
    EXPECT_EQ(w->TxtAsiento->text(), QStringLiteral("6"));
}

// Fault guarded: "Borrar Grupo" ignored a delete the data base refused and
// went on as if the entry were gone.
TEST_F(FrmLibroDiarioDb, ARefusedEntryDeletionIsReported)
{
    apunte(7, "2024-06-30", "400000001", "4840", "0");
    apunte(7, "2024-06-30", "572000000", "0", "4840");
    FrmLibroDiario *w = abrir();
    elegirFila(w, 0);
    // Makes the data base itself refuse to delete the lines of entry 7, so the window asks as
    // usual and fails afterwards.
    rechazar("DELETE", QStringLiteral("OLD.Asiento = 7"));
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(w, 8);
    // The question comes first and the error second. Both lines must still be in the table and in
    // the grid.
    ASSERT_EQ(dialogs.asked().size(), 2u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("apunte rechazado"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(columna(w, 0), (QStringList{"7", "7"}));
    dejarDeRechazar();
}

TEST_F(FrmLibroDiarioDb, ClosingWhileAddingLeavesTheTableUnchanged)
{
    apunte(1, "2024-01-02", "572000000", "10", "0");
    FrmLibroDiario *w = abrir();
    pulsar(w, 0);
    escribir(w->TxtCuenta, QStringLiteral("100000000"));
    escribir(w->TxtDescripcion, QStringLiteral("Pendiente"));
    EXPECT_FALSE(w->CmdCliente[7]->isEnabled());
    w->parentWidget()->close();  // the window's own close box
    // The closed window is deleted through a deferred event, which has to be delivered here before
    // the search for it can come back empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmLibroDiario>(), nullptr);
    EXPECT_EQ(guardadas(), QStringList{QStringLiteral("1|2024-01-02|572000000|apunte|10,00|0,00")});
    // The menu item on an open window with a pending line starts afresh.
    w = abrir();
    pulsar(w, 0);
    escribir(w->TxtDescripcion, QStringLiteral("Pendiente"));
    // The window is looked up again, as the action may have replaced the one that w pointed to.
    w = abrir();
    EXPECT_EQ(w->estado(), FrmLibroDiario::Estado::Navegando);
    EXPECT_EQ(lineas(), 1);
}

// F2 in the account box: the chart as picker, narrowed to the accounts
// beginning with the box's text whose name contains the typed text, with
// their sums; the double click hands the account back.
TEST_F(FrmLibroDiarioDb, AccountSearchAndCopyingFromTheEntrysFirstLine)
{
    // Just two accounts meet both conditions, prefix 57 and "caja" in the name. 572000000 has the
    // prefix but not the name, and 430000001 the name but not the prefix. The names are in
    // capitals and the search in small letters, so case must not count.
    cuenta("570000000", "CAJA, EUROS");
    cuenta("572000000", "BANCOS");
    cuenta("572000001", "BANCO CAJA RURAL");
    cuenta("430000001", "CAJA DE AHORROS CLIENTE");
    apunte(3, "2024-03-20", "572000001", "100", "0", "Cobro factura 12");
    apunte(3, "2024-03-20", "430000001", "0", "100", "Cobro factura 12");
    FrmLibroDiario *w = abrir();
    pulsar(w, 0);
    ASSERT_EQ(w->TxtAsiento->text(), QStringLiteral("4"));
    // Entry 3 is balanced, so the window proposes 4. The number is changed by hand to give F3 an
    // entry with lines to copy from.
    escribir(w->TxtAsiento, QStringLiteral("3"));
    escribir(w->TxtFecha, QString());
    QTest::keyClick(w->TxtFecha, Qt::Key_F3);
    EXPECT_EQ(w->TxtFecha->text(), QStringLiteral("20/03/2024"));
    EXPECT_TRUE(w->TxtCuenta->hasFocus());

    escribir(w->TxtCuenta, QStringLiteral("57"));
    dialogs.thenText(QStringLiteral("caja"));
    QTest::keyClick(w->TxtCuenta, Qt::Key_F2);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el nombre o parte de la cuenta"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Cuenta"));
    FrmCuentas *picker = padre.hija<FrmCuentas>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Llamado, QStringLiteral("librodiario"));
    const QAbstractItemModel *m = picker->DTA_Clientes->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("570000000"));
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("572000001"));
    // The account with lines shows its sum, 100 - 0. The one without any shows an empty cell and
    // not 0,00.
    EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("100,00"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QString());
    // As a picker, the chart leaves enabled just buttons 6, 7 and 8.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(picker->CmdCliente[i]->isEnabled(), i > 5) << i;
    EXPECT_FALSE(picker->TxtCliente[0]->isReadOnly());
    EXPECT_FALSE(picker->TxtCliente[1]->isReadOnly());

    QTableView *g = picker->DTA_Clientes;
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(1, 1)).center());
    // The picker is also deleted by a deferred event, delivered here so that its absence can be
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmCuentas>(), nullptr);
    EXPECT_EQ(w->TxtCuenta->text(), QStringLiteral("572000001"));
    EXPECT_EQ(w->TxtDescripcion->text(), QStringLiteral("BANCO CAJA RURAL"));
    EXPECT_TRUE(w->TxtDebe->hasFocus());

    // The description is emptied first, so the text that appears can only be the one copied from
    // the entry, not the account name the picker put there.
    escribir(w->TxtDescripcion, QString());
    QTest::keyClick(w->TxtDescripcion, Qt::Key_F3);
    EXPECT_EQ(w->TxtDescripcion->text(), QStringLiteral("Cobro factura 12"));
    EXPECT_TRUE(w->TxtDebe->hasFocus());
}

// The panel: the sums of the entry in the box, the balance of the account
// in the box (debit minus credit from the box, credit minus debit from a
// click on the grid) and its chart name.
TEST_F(FrmLibroDiarioDb, TheInformationPanelFollowsTheBoxesAndTheGrid)
{
    cuenta("572000000", "BANCOS");
    apunte(1, "2024-01-02", "572000000", "10000", "0");
    apunte(1, "2024-01-02", "100000000", "0", "9000");
    apunte(2, "2024-04-30", "572000000", "0", "2000");
    FrmLibroDiario *w = abrir();
    // Row 1 is the 572000000 line of entry 1, since 100000000 sorts before it.
    elegirFila(w, 1);
    ASSERT_EQ(w->TxtCuenta->text(), QStringLiteral("572000000"));
    EXPECT_EQ(w->LblTotalDebe->text(), QStringLiteral("10.000,00"));
    EXPECT_EQ(w->LblTotalHaber->text(), QStringLiteral("9.000,00"));
    // The totals cover entry 1 alone, and the difference is credit minus debit: 9.000 - 10.000 =
    // -1.000.
    EXPECT_EQ(w->LblDescuadre->text(), QStringLiteral("-1.000,00"));
    // The balance covers the account in all its entries: credit 2.000 from entry 2 less debit
    // 10.000 from entry 1.
    EXPECT_EQ(w->LblSaldo->text(), QStringLiteral("-8.000,00"));
    EXPECT_EQ(w->LblDescripcion->text(), QStringLiteral("BANCOS"));

    // Giving the box the focus is enough to work out the same balance again with the sign turned
    // round, 10.000 - 2.000.
    w->TxtCuenta->setFocus();
    EXPECT_EQ(w->LblSaldo->text(), QStringLiteral("8.000,00"));
    pulsar(w, 0);
    escribir(w->TxtCuenta, QStringLiteral("100000000"));
    // The panel follows the account while it is typed, before anything is saved: 0 - 9.000. This
    // account has lines but no name in the chart, so the name is empty.
    EXPECT_EQ(w->LblSaldo->text(), QStringLiteral("-9.000,00"));
    EXPECT_EQ(w->LblDescripcion->text(), QString());
    escribir(w->TxtCuenta, QStringLiteral("999"));
    // An account without lines shows an empty balance, which keeps it apart from one whose lines
    // add up to 0,00.
    EXPECT_EQ(w->LblSaldo->text(), QString());
}
}  // namespace
