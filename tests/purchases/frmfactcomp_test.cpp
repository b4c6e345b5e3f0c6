// The purchase invoice editor, opened from the purchase list and driven as a
// user drives it: the supplier from the supplier search, lines typed and
// accepted, amounts computed as the percentages are typed.
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/popupcalendar.h"
#include "purchases/compras.h"
#include "purchases/frmfactcomp.h"
#include "support/eleccion.h"
#include "sales/documentos.h"
#include "sales/numeracion.h"
#include "ventanacompras.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// Read once when the program starts; the new invoice test compares the editor's default date and
// quarter with this value.
const QDate Hoy = QDate::currentDate();

// Working year 2017, one supplier under the equivalence surcharge, and one
// invoice of another series dated in 2017.
class FrmFactCompDb : public VentanaComprasDb {
protected:
    // The base class must have built the database before the two inserts below can run.
    // ASSERT_NO_FATAL_FAILURE ends this SetUp at once if the base one failed.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VentanaComprasDb::SetUp());
        // RE is bound as a parameter and not written into the SQL text. Its true value is what
        // later ticks the surcharge box when this supplier, code 4, is chosen.
        ejecutar(QStringLiteral("INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE, DNI, DOMICILIO, CP, POBLACION, CUENTA, "
                                "RE, CTA_DOT) VALUES (4, 'Maderas Ruiz', 'B11111111', 'C/ Pino 3', '50001', "
                                "'Zaragoza', '400000004', ?, '600000000')"),
                 {true});
        // The number belongs to 2016 but the date to 2017, so the list for 2017 shows one row
        // while the first new number is still 20170001. Tests that count invoices or rows include
        // this one.
        ejecutar(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT) VALUES (20160007, "
                                "'2017-01-05', 4, 'X-1')"));
    }
    // Clicks the list's first button and looks the editor up among the main window's children.
    // Callers must check for nullptr, which means that no editor came up.
    FrmFactComp *nuevo(FrmListadoFC *w)
    {
        QTest::mouseClick(w->CmdPrincipal[0], Qt::LeftButton);
        return padre.hija<FrmFactComp>();
    }
    // The supplier double-clicked in the supplier search.
    void elegirProveedor(FrmFactComp *e)
    {
        // The search opens as another child of the main window and this click does not wait for it
        // to end, so the steps below can drive it.
        QTest::mouseClick(e->CmdBuscarCliente, Qt::LeftButton);
        FrmBuscarCliente *b = padre.hija<FrmBuscarCliente>();
        ASSERT_NE(b, nullptr);
        QTableView *g = b->DTA_Cliente;
        // Without a row, visualRect would give an empty rectangle and the clicks would land on no
        // supplier.
        ASSERT_GT(g->model()->rowCount(), 0);
        // visualRect answers in viewport coordinates, so the clicks below go to the viewport and
        // not to the table itself.
        const QPoint p = g->visualRect(g->model()->index(0, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
        // An object released with deleteLater goes away when its DeferredDelete event is handled.
        // No event loop is running here, so the events are sent by hand; otherwise the next check
        // could still find the closed search.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(padre.hija<FrmBuscarCliente>(), nullptr);
    }
    // A new invoice with its supplier chosen and a line begun; nullptr on failure.
    FrmFactComp *lineaNueva()
    {
        FrmFactComp *e = nuevo(lista());
        if (!e)
            return nullptr;
        elegirProveedor(e);
        // A failed ASSERT inside elegirProveedor returns from that method alone. This check
        // carries the failure on, so that no line is begun without a supplier.
        if (HasFatalFailure())
            return nullptr;
        QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
        return e;
    }
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        // Types as a keyboard would, because the editor computes amounts and gives warnings on
        // keys, which setText would not send. Each character is a key of its own: "21" passes
        // through "2" first.
        caja->setFocus();
        caja->selectAll();
        // Removes the selected text, so the new text replaces the old. It is a key too, so the box
        // is empty for a moment before the first character.
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }
    // A line typed box by box in the order of the editor, and accepted.
    static void linea(FrmFactComp *e, const QString &base, const QString &iva, const QString &ret,
                      const QString &recargo)
    {
        // The same button begins the line here and accepts it at the end, so the editor must not
        // already be adding a line when this is called.
        QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
        // The base comes first because the amounts are worked out from it while the percentages
        // are typed. The boxes are 3 for the base, 5 for VAT, 4 for the retention and 11 for the
        // surcharge.
        escribir(e->TxtFinal[3], base);
        escribir(e->TxtFinal[5], iva);
        escribir(e->TxtFinal[4], ret);
        escribir(e->TxtFinal[11], recargo);
        QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    }
    static QStringList totales(FrmFactComp *e)
    {
        // Gives the sums in the order base, VAT, retention, surcharge, total. The total is base +
        // VAT - retention + surcharge, for example 100 + 21 - 15 + 5,20 = 111,20.
        QStringList t;
        for (int i : {14, 13, 12, 15, 7})
            t << e->TxtFinal[i]->text();
        return t;
    }
    static void cerrar(FrmFactComp *e)
    {
        // Closing may be refused, in which case the editor lives on. Callers that need it gone
        // check that themselves.
        QTest::mouseClick(e->CmdCerrar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits for the list's reload after the editor closed.
    static void esperarLista(FrmListadoFC *w)
    {
        // Waits at most 50 x 20 ms, about one second, and returns without complaint when the time
        // is up. A reload that never came shows in the caller's checks on the list.
        for (int i = 0; i < 50 && w->TimerRefresh->isActive(); ++i)
            QTest::qWait(20);
    }
    static QString celda(FrmListadoFC *w, int fila, int columna)
    {
        return w->DTA_Listado->model()->index(fila, columna).data().toString();
    }
};

// Follows one invoice through its whole life: opened with a number, given a supplier, two lines
// and header changes, then closed and read back from the database and from the list.
TEST_F(FrmFactCompDb, ANewInvoiceFromSupplierToLinesIsWrittenOnClosingAndListed)
{
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 1);
    FrmFactComp *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    // The stored 20160007 does not count towards the 2017 numbers, so the series begins at 1.
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Detallado de Factura Numero 20170001"));
    EXPECT_EQ(e->TxtFinal[0]->text(), QStringLiteral("20170001"));
    EXPECT_TRUE(e->TxtFinal[0]->isReadOnly());
    EXPECT_EQ(e->TxtFinal[2]->text(), text::formatDate(Hoy));
    // Integer division turns the month into its quarter: March gives 5 / 3 = 1, April 6 / 3 = 2
    // and December 14 / 3 = 4.
    EXPECT_EQ(e->CmbTrimestre->currentText(), QString::number((Hoy.month() + 2) / 3));
    // The list is locked while a new invoice is being made. A stored invoice opened from it leaves
    // it enabled.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(e->CmdNuevo->isEnabled());  // no lines before the supplier
    EXPECT_EQ(e->CmbTipo->count(), 10);
    // The space at the end belongs to the text and is stored with it, as the header read back
    // below shows.
    EXPECT_EQ(e->CmbTipo->itemText(7), QStringLiteral("Trb. No Esta. "));

    ASSERT_NO_FATAL_FAILURE(elegirProveedor(e));
    EXPECT_EQ(e->TxtCliente[1]->text(), QStringLiteral("Maderas Ruiz"));
    EXPECT_EQ(e->TxtCliente[5]->text(), QStringLiteral("Zaragoza"));
    EXPECT_EQ(e->TxtCliente[6]->text(), QStringLiteral("400000004"));
    EXPECT_EQ(e->TxtCliente[8]->text(), QStringLiteral("600000000"));
    EXPECT_EQ(e->TxtFinal[1]->text(), QStringLiteral("4"));
    EXPECT_TRUE(e->ChkRE->isChecked());
    // The surcharge flag is also kept as text in this box, "1" for a supplier under the surcharge.
    EXPECT_EQ(e->TxtCliente[7]->text(), QStringLiteral("1"));
    EXPECT_TRUE(e->ValidoParaModificar);
    ASSERT_TRUE(e->CmdNuevo->isEnabled());

    // Typed without Return, so at this point the number is just text in the box. It reaches the
    // database with the header when the first line is accepted.
    QTest::keyClicks(e->TxtDet[0], QStringLiteral("FP-88"));
    e->CmbTipo->setCurrentIndex(7);
    // Typing the date must leave the quarter alone; the stored TRIMESTRE is compared with today's
    // quarter further down.
    escribir(e->TxtFinal[2], QStringLiteral("15/03/2017"));

    QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    EXPECT_EQ(e->CmdNuevo->text(), QStringLiteral("Aceptar"));
    // Deleting is shut off while a line is being added, and calculating becomes available.
    EXPECT_FALSE(e->CmdBorrar->isEnabled());
    EXPECT_TRUE(e->CmdCalcularCantidades->isEnabled());
    escribir(e->TxtFinal[3], QStringLiteral("100"));
    escribir(e->TxtFinal[5], QStringLiteral("21"));
    escribir(e->TxtFinal[4], QStringLiteral("15"));
    escribir(e->TxtFinal[11], QStringLiteral("5.2"));
    // The point typed as the decimal sign appears as a comma, so both ways of typing 5,2 give the
    // same percentage.
    EXPECT_EQ(e->TxtFinal[11]->text(), QStringLiteral("5,2"));
    // Computed by the keys alone, before the line is accepted: 21 %, 15 % and 5,2 % of 100.
    EXPECT_EQ(e->TxtFinal[10]->text(), QStringLiteral("21,00 €"));
    EXPECT_EQ(e->TxtFinal[9]->text(), QStringLiteral("15,00 €"));
    EXPECT_EQ(e->TxtFinal[6]->text(), QStringLiteral("5,20 €"));
    QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    EXPECT_EQ(e->CmdNuevo->text(), QStringLiteral("Nuevo"));
    // Once accepted, the base goes back to read-only until a line is begun or modified.
    EXPECT_TRUE(e->TxtFinal[3]->isReadOnly());
    EXPECT_EQ(totales(e), QStringList({"100,00 €", "21,00 €", "15,00 €", "5,20 €", "111,20 €"}));

    // The second line adds 50 of base and 10,50 of VAT, with no retention or surcharge: 150 +
    // 31,50 - 15 + 5,20 = 171,70.
    linea(e, QStringLiteral("50"), QStringLiteral("21"), QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_EQ(e->ADO_Articulos->rowCount(), 2);
    EXPECT_EQ(e->TxtFinal[3]->text(), QStringLiteral("50,00 €"));  // the new line is current
    EXPECT_EQ(totales(e), QStringList({"150,00 €", "31,50 €", "15,00 €", "5,20 €", "171,70 €"}));
    EXPECT_TRUE(dialogs.asked().empty());
    // Fault guarded: a kill while the editor was open left the lines without
    // their header. The header went in with the first line, and follows each
    // change of it.
    EXPECT_EQ(valor(QStringLiteral("SELECT NFACT FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170001")).toString(),
              QStringLiteral("FP-88"));
    // The remainder by 4 takes the last quarter back to the first, so the index changes whatever
    // the current quarter is. The column holds the quarter itself, index + 1.
    const int trimestre = e->CmbTrimestre->currentIndex();
    e->CmbTrimestre->setCurrentIndex((trimestre + 1) % 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT TRIMESTRE FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170001")).toString(),
              QString::number((trimestre + 1) % 4 + 1));
    escribir(e->TxtDet[0], QStringLiteral("FP-89"));
    // Return makes the editor write the changed number at once, with the invoice still open.
    QTest::keyClick(e->TxtDet[0], Qt::Key_Return);
    EXPECT_EQ(valor(QStringLiteral("SELECT NFACT FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170001")).toString(),
              QStringLiteral("FP-89"));
    // Put back without Return, so finding FP-88 after closing shows that closing writes what is
    // still in the box.
    escribir(e->TxtDet[0], QStringLiteral("FP-88"));
    e->CmbTrimestre->setCurrentIndex(trimestre);

    cerrar(e);
    EXPECT_EQ(padre.hija<FrmFactComp>(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    QString error;
    // Reads through the program's own header reader, so a header that was stored but cannot be
    // read back fails here too.
    const auto cabecera = Compras::Leer_Cabecera(c, 20170001, &error);
    ASSERT_TRUE(cabecera) << error.toStdString();
    EXPECT_EQ(cabecera->PROVEEDOR.toInt(), 4);
    EXPECT_EQ(cabecera->NFACT, QStringLiteral("FP-88"));
    EXPECT_EQ(cabecera->GASTO, QStringLiteral("Trb. No Esta. "));
    EXPECT_EQ(cabecera->FECHA, QDate(2017, 3, 15));
    EXPECT_EQ(cabecera->TRIMESTRE, QString::number((Hoy.month() + 2) / 3));  // a typed date changes no quarter
    EXPECT_FALSE(cabecera->SUJETOPASIVO);

    // The list reloads on a timer after the editor closes; counting its rows earlier could see the
    // old content.
    esperarLista(w);
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 2);
    EXPECT_EQ(celda(w, 1, 0), QStringLiteral("20170001"));
    // Column 8 carries the invoice total, without the euro sign that the editor shows.
    EXPECT_EQ(celda(w, 1, 8), QStringLiteral("171,70"));
    // The row that was last before it is current.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20160007"));
    // Every lock taken for the number or the record has to be given back by the time the editor is
    // closed.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt(), 0);
}

// Fault guarded: after the supplier was chosen the editor dropped behind the
// disabled list, and the expense type chosen meanwhile was lost.
TEST_F(FrmFactCompDb, ChoosingTheSupplierReturnsToTheEditorWithWhatWasChosenMeanwhile)
{
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    FrmFactComp *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    QMdiArea *mdi = padre.mdiArea();
    QTest::mouseClick(e->CmdBuscarCliente, Qt::LeftButton);
    FrmBuscarCliente *b = padre.hija<FrmBuscarCliente>();
    ASSERT_NE(b, nullptr);
    // Editor and search are both subwindows of the same MDI area, so the user can go back and
    // forth between them. The widget inside the active subwindow tells which one is in front.
    ASSERT_EQ(mdi->activeSubWindow()->widget(), b);
    // The expense type chosen in the editor while the dialog is open, then
    // back to the dialog to pick the supplier.
    mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(e->parentWidget()));
    e->CmbTipo->setFocus();
    e->CmbTipo->setCurrentIndex(3);
    // A widget in an MDI area has its QMdiSubWindow as parent, and it is that subwindow which can
    // be activated.
    mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(b->parentWidget()));
    testui::elegirFila(b->DTA_Cliente, 0);
    ASSERT_EQ(padre.hija<FrmBuscarCliente>(), nullptr);
    // The area has no active subwindow in some states, so the pointer is checked before it is
    // followed.
    ASSERT_NE(mdi->activeSubWindow(), nullptr);
    EXPECT_EQ(mdi->activeSubWindow()->widget(), e);
    // Being the active subwindow is not enough: the keyboard focus must also be inside the editor,
    // or the next keys would go elsewhere.
    EXPECT_TRUE(e->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(e->TxtCliente[1]->text(), QStringLiteral("Maderas Ruiz"));
    EXPECT_EQ(e->CmbTipo->currentText(), QStringLiteral("Servicios"));
    EXPECT_FALSE(w->isEnabled());
}

// The header needs a supplier to be stored. Closing without one drops the invoice, even with a
// number typed, and leaves no gap in the series.
TEST_F(FrmFactCompDb, ANewInvoiceClosedWithoutSupplierLeavesNothingAndItsNumberComesAgain)
{
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    FrmFactComp *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e->TxtDet[0], QStringLiteral("nada"));
    cerrar(e);
    esperarLista(w);
    // The one invoice left is the one inserted by SetUp.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 0);
    EXPECT_EQ(w->DTA_Listado->model()->rowCount(), 1);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20160007"));
    e = nuevo(w);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TxtFinal[0]->text(), QStringLiteral("20170001"));
}

TEST_F(FrmFactCompDb, MultiUserTheNewNumberSkipsNumbersHeldElsewhereAndIsLetGoOnClosing)
{
    // Set before the list is opened, so that the list and the editor both work in multi-user mode.
    padre.sesion.MULTIUSER = true;
    // Stands for another station that holds 20170001 but has stored no invoice yet; the lock row
    // alone must make the number unavailable.
    ejecutar(QStringLiteral("INSERT INTO T_BLOQUEO (ZONA, REGISTRO) VALUES ('FACTCOMPRAS', '20170001')"));
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    FrmFactComp *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TxtFinal[0]->text(), QStringLiteral("20170002"));
    // The editor's own number is locked as soon as the editor is open, before anything is stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_BLOQUEO WHERE ZONA = 'FACTCOMPRAS' AND REGISTRO = "
                                   "'20170002'"))
                  .toInt(),
              1);
    cerrar(e);
    // Closing removes the editor's lock and leaves the other station's row where it was.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt(), 1);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmFactCompDb, AmountsFollowThePercentageKeysAndTheCalculateButtonOnly)
{
    FrmFactComp *e = lineaNueva();
    ASSERT_NE(e, nullptr);

    // An empty base: the amount stays as it was (empty: "0") and the base becomes "0".
    escribir(e->TxtFinal[5], QStringLiteral("21"));
    // A percentage typed over an empty base makes the editor fill in zeros instead of reporting an
    // error.
    EXPECT_EQ(e->TxtFinal[3]->text(), QStringLiteral("0"));
    EXPECT_EQ(e->TxtFinal[10]->text(), QStringLiteral("0,00 €"));

    escribir(e->TxtFinal[3], QStringLiteral("10,05"));
    EXPECT_EQ(e->TxtFinal[10]->text(), QStringLiteral("0,00 €"));  // the base alone computes nothing
    // Return in the percentage box computes again without changing the percentage: 10,05 x 21 % =
    // 2,1105, shown as 2,11.
    QTest::keyClick(e->TxtFinal[5], Qt::Key_Return);
    EXPECT_EQ(e->TxtFinal[10]->text(), QStringLiteral("2,11 €"));

    escribir(e->TxtFinal[3], QStringLiteral("200"));
    escribir(e->TxtFinal[4], QStringLiteral("15"));
    EXPECT_EQ(e->TxtFinal[9]->text(), QStringLiteral("30,00 €"));
    // Typing the retention computes the retention alone. The VAT still shows the amount for the
    // former base of 10,05.
    EXPECT_EQ(e->TxtFinal[10]->text(), QStringLiteral("2,11 €"));
    // The button brings every pair up to date with the present base, here 200 x 21 % = 42.
    QTest::mouseClick(e->CmdCalcularCantidades, Qt::LeftButton);
    EXPECT_EQ(e->TxtFinal[10]->text(), QStringLiteral("42,00 €"));
    EXPECT_EQ(e->TxtFinal[6]->text(), QStringLiteral("0"));  // no surcharge percentage: its empty amount is 0

    // A typed amount stands until its pair is computed again.
    escribir(e->TxtFinal[3], QStringLiteral("10,05"));
    QTest::keyClick(e->TxtFinal[5], Qt::Key_Return);
    // The retention computed from 15 % would be 1,5075, shown as 1,51. Typing 1,5 therefore gives
    // a value that tells a kept amount from one computed again.
    escribir(e->TxtFinal[9], QStringLiteral("1,5"));
    QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    // A single line exists in the table, so the query needs no condition.
    EXPECT_EQ(valor(QStringLiteral("SELECT C_IVA FROM T_ARTFACTCOMP")).toString().toDouble(), 2.11);
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT C_RET FROM T_ARTFACTCOMP")))->format(),
              QStringLiteral("1,50"));
    EXPECT_TRUE(dialogs.asked().empty());
}

// A surcharge of 0,5 % on 10,99 showed and stored 0,06 (0,05495 rounded
// first at four decimals, then at two): each pair is rounded once.
TEST_F(FrmFactCompDb, EachAmountIsRoundedOnceFromTheExactProduct)
{
    FrmFactComp *e = lineaNueva();
    ASSERT_NE(e, nullptr);
    // At 4 % the VAT is 0,4396, which gives 0,44 either way; the surcharge of 0,05495 is the
    // amount that tells one rounding from two.
    escribir(e->TxtFinal[3], QStringLiteral("10,99"));
    escribir(e->TxtFinal[5], QStringLiteral("4"));
    escribir(e->TxtFinal[11], QStringLiteral("0,5"));
    EXPECT_EQ(e->TxtFinal[10]->text(), QStringLiteral("0,44 €"));
    EXPECT_EQ(e->TxtFinal[6]->text(), QStringLiteral("0,05 €"));
    // The retention is 1,19 x 10,5 % = 0,12495. Rounded once it is 0,12; by way of four decimals
    // it would become 0,1250 and then 0,13.
    escribir(e->TxtFinal[3], QStringLiteral("1,19"));
    escribir(e->TxtFinal[4], QStringLiteral("10,5"));
    QTest::mouseClick(e->CmdCalcularCantidades, Qt::LeftButton);
    EXPECT_EQ(e->TxtFinal[9]->text(), QStringLiteral("0,12 €"));
    EXPECT_EQ(e->TxtFinal[6]->text(), QStringLiteral("0,01 €"));  // 0,00595
    // A surcharge of 30,99 x 0,5 % = 0,15495 must give 0,15. Rounding at four decimals first would
    // make it 0,1550 and then 0,16.
    escribir(e->TxtFinal[3], QStringLiteral("30,99"));
    QTest::mouseClick(e->CmdCalcularCantidades, Qt::LeftButton);
    EXPECT_EQ(e->TxtFinal[6]->text(), QStringLiteral("0,15 €"));
    // The stored amounts are checked as well as the shown ones, since accepting the line must not
    // round in another way.
    QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT C_REFC FROM T_ARTFACTCOMP")))->format(),
              QStringLiteral("0,15"));
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT C_RET FROM T_ARTFACTCOMP")))->format(),
              QStringLiteral("3,25"));  // 30,99 x 10,5 % = 3,25395
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmFactCompDb, TheReverseChargeWarningComesOnEachKeyOfAWholePercentage)
{
    FrmListadoFC *w = lista();
    FrmFactComp *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    ASSERT_NO_FATAL_FAILURE(elegirProveedor(e));
    // Ticked before the line is begun, because the warning depends on this mark at the moment each
    // percentage key is handled.
    e->ChkSujetoPasivo->setChecked(true);
    QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    escribir(e->TxtFinal[3], QStringLiteral("100"));
    // For "21" the keys leave "2" and then "21", two whole percentages above zero and so two
    // warnings. "0" and "0,5" give none, and neither does the Backspace that empties the box.
    struct Caso {
        const char *iva;
        size_t avisos;
        const char *importe;
    } const casos[] = {{"21", 2, "21,00 €"}, {"0", 0, "0,00 €"}, {"0,5", 0, "0,50 €"}};
    for (const Caso &c : casos) {
        dialogs.clear();
        // One answer is queued for each expected dialog before the typing starts, because the
        // dialogs come up while the keys are being handled.
        for (size_t i = 0; i < c.avisos; ++i)
            dialogs.thenAnswer(ui::Answer::Ok);
        escribir(e->TxtFinal[5], QString::fromLatin1(c.iva));
        EXPECT_EQ(dialogs.asked().size(), c.avisos) << c.iva;
        EXPECT_EQ(e->TxtFinal[10]->text(), QString::fromUtf8(c.importe)) << c.iva;
        if (c.avisos) {
            EXPECT_EQ(dialogs.last().text,
                      QStringLiteral("AVISO: Esta factura esta marcada como -factura con inversión de sujeto pasivo- "
                                     "lo que significa que el IVA de esta factura debe ser 0, compruebe que este todo "
                                     "correcto para no dar lugar luego a  datos erroneos."));
            EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
        }
    }
    // The calculate button warns of nothing.
    escribir(e->TxtFinal[5], QStringLiteral("0"));
    // setText sends no key, so the box holds 21 without a warning of its own and what follows
    // comes from the button alone.
    e->TxtFinal[5]->setText(QStringLiteral("21"));
    dialogs.clear();
    QTest::mouseClick(e->CmdCalcularCantidades, Qt::LeftButton);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(e->TxtFinal[10]->text(), QStringLiteral("21,00 €"));
}

TEST_F(FrmFactCompDb, APickedDateSetsTheQuarter)
{
    FrmListadoFC *w = lista();
    FrmFactComp *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e->Command3, Qt::LeftButton);
    // The calendar opens with the help of a timer; the wait is limited to 40 x 20 ms, less than a
    // second.
    for (int i = 0; i < 40 && e->Timer1->isActive(); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(e->Calendario->isVisible());
    // The calendar opens in the working year, although the date box of a new invoice holds today's
    // date.
    EXPECT_EQ(e->Calendario->selectedDate().year(), 2017);
    struct Caso {
        // The days sit on the edges of the quarters: the last of March, the first of April and the
        // last of December.
        QDate dia;
        const char *trimestre;
    } const casos[] = {{QDate(2017, 3, 31), "1"}, {QDate(2017, 4, 1), "2"}, {QDate(2017, 12, 31), "4"}};
    for (const Caso &c : casos) {
        QTest::mouseClick(e->Command3, Qt::LeftButton);
        e->Calendario->setSelectedDate(c.dia);
        // setSelectedDate does not emit clicked, which is the signal of a user's pick, so the test
        // emits it itself.
        emit e->Calendario->clicked(c.dia);
        EXPECT_EQ(e->TxtFinal[2]->text(), text::formatDate(c.dia));
        EXPECT_EQ(e->CmbTrimestre->currentText(), QString::fromLatin1(c.trimestre));
        EXPECT_FALSE(e->Calendario->isVisible());
    }
    // July belongs to the third quarter, yet the box keeps the 4 left by the last picked date:
    // typing a date does not move the quarter.
    escribir(e->TxtFinal[2], QStringLiteral("01/07/2017"));
    EXPECT_EQ(e->CmbTrimestre->currentText(), QStringLiteral("4"));
}

TEST_F(FrmFactCompDb, LinesAreDeletedAtOnceAfterAskingAndRefusedLinesStayAsTyped)
{
    FrmListadoFC *w = lista();
    FrmFactComp *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    ASSERT_NO_FATAL_FAILURE(elegirProveedor(e));
    // The invoice has no lines yet, so deleting gives a notice and not a question.
    dialogs.thenAnswer(ui::Answer::Ok);
    QTest::mouseClick(e->CmdBorrar, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que eliminar."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Mostrador"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);

    // A box that is not a number: told, nothing written, still adding.
    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::Ok);
    QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    escribir(e->TxtFinal[3], QStringLiteral("cien"));
    QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("El campo Base Imp. no es correcto."));
    EXPECT_EQ(e->CmdNuevo->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(e->TxtFinal[3]->text(), QStringLiteral("cien"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 0);
    // The refused line is still open, so correcting the box and pressing the button again stores
    // it without beginning another.
    escribir(e->TxtFinal[3], QStringLiteral("100"));
    QTest::mouseClick(e->CmdNuevo, Qt::LeftButton);
    ASSERT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 1);

    dialogs.clear();
    // The first click on delete is answered No and must keep the line; the second is answered Yes
    // and removes it.
    dialogs.thenAnswer(ui::Answer::No).thenAnswer(ui::Answer::Yes);
    QTest::mouseClick(e->CmdBorrar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el registro seleccionado?."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrar Registro"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 1);
    QTest::mouseClick(e->CmdBorrar, Qt::LeftButton);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 0);
    EXPECT_EQ(e->ADO_Articulos->rowCount(), 0);
    // With no lines left the total is empty text, not a zero amount.
    EXPECT_EQ(e->TxtFinal[7]->text(), QString());
}

TEST_F(FrmFactCompDb, AStoredInvoiceOpensWithItsSupplierAndIsWrittenBackOnClosing)
{
    // SUJETOPASIVO is stored as -1 for yes, and the editor must show it as ticked. Unticking it
    // writes 0, as checked after closing.
    ejecutar(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT, GASTO, TRIMESTRE, "
                            "SUJETOPASIVO) VALUES (20170004, '2017-02-10', 4, 'Z-9', 'Seguros', '1', -1)"));
    ejecutar(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC) VALUES "
                            "(20170004, 100, 21, 21, 15, 15, 5.2, 5.2)"));
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 2);
    const QPoint fila = w->DTA_Listado->visualRect(w->DTA_Listado->model()->index(1, 0)).center();
    QTest::mouseClick(w->DTA_Listado->viewport(), Qt::LeftButton, {}, fila);
    QTest::mouseDClick(w->DTA_Listado->viewport(), Qt::LeftButton, {}, fila);
    FrmFactComp *e = padre.hija<FrmFactComp>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(w->isEnabled());
    // Counts from 1, while the model's rows count from 0: row 1 of the list is selection 2.
    EXPECT_EQ(w->Ultima_Seleccion, 2);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Detallado de Factura Numero 20170004"));
    EXPECT_EQ(e->TxtDet[0]->text(), QStringLiteral("Z-9"));
    EXPECT_EQ(e->CmbTipo->currentText(), QStringLiteral("Seguros"));
    EXPECT_TRUE(e->ChkSujetoPasivo->isChecked());
    EXPECT_EQ(e->TxtCliente[1]->text(), QStringLiteral("Maderas Ruiz"));
    // The sums come from the stored amounts of the one line: 100 + 21 - 15 + 5,20 = 111,20.
    EXPECT_EQ(totales(e), QStringList({"100,00 €", "21,00 €", "15,00 €", "5,20 €", "111,20 €"}));
    EXPECT_EQ(e->TxtFinal[5]->text(), QStringLiteral("21,00"));
    EXPECT_EQ(e->TxtFinal[3]->text(), QStringLiteral("100,00 €"));

    // A surcharge typed while browsing changes the current line on closing.
    escribir(e->TxtFinal[11], QStringLiteral("1,4"));
    // No button to modify was pressed: the key alone computes 100 x 1,4 % = 1,40, and closing
    // stores it in the line.
    EXPECT_EQ(e->TxtFinal[6]->text(), QStringLiteral("1,40 €"));
    e->ChkSujetoPasivo->setChecked(false);
    cerrar(e);
    EXPECT_EQ(valor(QStringLiteral("SELECT SUJETOPASIVO FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170004")).toInt(), 0);
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT C_REFC FROM T_ARTFACTCOMP")))->format(),
              QStringLiteral("1,40"));
    esperarLista(w);
    // After a stored invoice is closed, the list comes back to that same invoice.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20170004"));
    // The list shows the new total: 100 + 21 - 15 + 1,40 = 107,40.
    EXPECT_EQ(celda(w, 1, 8), QStringLiteral("107,40"));

    // Deleting the invoice open in the editor closes the editor first.
    QTest::mouseClick(w->CmdPrincipal[1], Qt::LeftButton);
    ASSERT_NE(padre.hija<FrmFactComp>(), nullptr);
    dialogs.thenAnswer(ui::Answer::Yes);
    QTest::mouseClick(w->CmdPrincipal[5], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmFactComp>(), nullptr);
    // The header and its lines must both be gone, and the editor must not have written either back
    // while it was being closed.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170004")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 0);
}

TEST_F(FrmFactCompDb, ALineBeingModifiedIsWrittenWhenAnotherRowIsChosenAndTheHeaderSurvivesARefresh)
{
    ejecutar(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT) VALUES (20170002, "
                            "'2017-02-10', 4, 'A'), (20170003, '2017-02-11', 4, 'B')"));
    // Two lines with different bases, so that the checks can tell which one is current and which
    // one was written.
    ejecutar(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA) VALUES (20170002, 100, 21, 21), "
                            "(20170002, 50, 21, 10.5)"));
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    // A single click just makes the row current; the button below is what opens the invoice.
    QTest::mouseClick(w->DTA_Listado->viewport(), Qt::LeftButton, {},
                      w->DTA_Listado->visualRect(w->DTA_Listado->model()->index(1, 0)).center());
    QTest::mouseClick(w->CmdPrincipal[1], Qt::LeftButton);
    FrmFactComp *e = padre.hija<FrmFactComp>();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->ADO_Articulos->rowCount(), 2);
    EXPECT_EQ(e->TxtFinal[3]->text(), QStringLiteral("100,00 €"));

    // Entering a box selects its whole text.
    padre.activateWindow();
    // Focus events reach the box only while its window is active, so the test waits for that
    // before giving it the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    e->TxtFinal[3]->setFocus();
    // Pending events are run first, so that work posted by the focus change is done before the
    // selection is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(e->TxtFinal[3]->selectedText(), QStringLiteral("100,00 €"));

    QTest::mouseClick(e->CmdModificar, Qt::LeftButton);
    EXPECT_FALSE(e->TxtFinal[3]->isReadOnly());
    // The grid stays usable while a line is modified, which is what lets the user leave the line
    // by choosing another row.
    EXPECT_TRUE(e->DTA_Articulos->isEnabled());
    escribir(e->TxtFinal[3], QStringLiteral("200"));
    // The new base alone computes nothing, so the button is needed to bring the VAT to 200 x 21 %
    // = 42.
    QTest::mouseClick(e->CmdCalcularCantidades, Qt::LeftButton);
    QTest::mouseClick(e->DTA_Articulos->viewport(), Qt::LeftButton, {},
                      e->DTA_Articulos->visualRect(e->ADO_Articulos->index(1, 0)).center());
    // Both values in one condition show that the base and its VAT were written together to the
    // same line.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP WHERE BASE = 200 AND C_IVA = 42")).toInt(), 1);
    EXPECT_EQ(e->TxtFinal[3]->text(), QStringLiteral("50,00 €"));
    // The total already counts the written line: 200 + 42 + 50 + 10,50 = 302,50.
    EXPECT_EQ(e->TxtFinal[7]->text(), QStringLiteral("302,50 €"));

    // "Actualizar" reads the lines again and keeps the header as typed.
    escribir(e->TxtDet[0], QStringLiteral("A-2"));
    QTest::mouseClick(e->Command2, Qt::LeftButton);
    EXPECT_EQ(e->TxtDet[0]->text(), QStringLiteral("A-2"));
    EXPECT_EQ(e->CmdNuevo->text(), QStringLiteral("Nuevo"));

    // Opening another invoice from the list closes this one first, as its
    // close button does.
    QTest::mouseClick(w->DTA_Listado->viewport(), Qt::LeftButton, {},
                      w->DTA_Listado->visualRect(w->DTA_Listado->model()->index(2, 0)).center());
    QTest::mouseClick(w->CmdPrincipal[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmFactComp *otro = padre.hija<FrmFactComp>();
    ASSERT_NE(otro, nullptr);
    EXPECT_EQ(otro->windowTitle(), QStringLiteral("Detallado de Factura Numero 20170003"));
    // A-2 was typed without Return, so it must have survived the refresh and been written when the
    // editor closed.
    EXPECT_EQ(valor(QStringLiteral("SELECT NFACT FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170002")).toString(),
              QStringLiteral("A-2"));
    EXPECT_EQ(w->Ultima_Seleccion, 3);

    // A position beyond the reloaded list makes its last row current.
    ejecutar(QStringLiteral("DELETE FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170002"));
    // Selection 3 was remembered, but after the delete the reloaded list has two rows, so the last
    // one, 20170003, becomes current.
    cerrar(otro);
    esperarLista(w);
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 2);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20170003"));
}

// Fault guarded: an invoice deleted at another station and its number given
// to another supplier's invoice there got this editor's header on closing.
TEST_F(FrmFactCompDb, AnInvoiceGoneWhileOpenIsNeverWrittenOverAndClosesAfterSayingSo)
{
    ejecutar(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT) VALUES (20170001, "
                            "'2017-02-10', 4, 'A-1')"));
    ejecutar(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA) VALUES (20170001, 100, 21, 21)"));
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    // The open button works on the current row, so the test first makes sure that this is the
    // invoice with the line.
    ASSERT_EQ(w->TxtCodigo->text(), QStringLiteral("20170001"));
    QTest::mouseClick(w->CmdPrincipal[1], Qt::LeftButton);
    FrmFactComp *e = padre.hija<FrmFactComp>();
    ASSERT_NE(e, nullptr);

    // The other station deletes it; its next number is not the open one's.
    Sesion estacionB = padre.sesion;
    // The second station works through its own copy of the session and its own connection, so its
    // changes reach the editor through the database alone.
    db::Connection b = Configuracion::Conexion_Empresa(estacionB);
    ASSERT_TRUE(b.exec(QStringLiteral("DELETE FROM T_ARTFACTCOMP")));
    ASSERT_TRUE(b.exec(QStringLiteral("DELETE FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170001")));
    QString error;
    const auto numeroB = Numeracion::Nuevo_Numero_Serie(estacionB, Documentos::Tipo_Compras(), &error);
    ASSERT_TRUE(numeroB) << error.toStdString();
    // No stored invoice has 20170001 at this moment, and still the number is not handed out again.
    EXPECT_EQ(*numeroB, 20170002);
    // The number was taken just to look at it and is let go without being used.
    Numeracion::Liberar_Numero(estacionB, Documentos::Tipo_Compras(), *numeroB);
    // Another program stores a new 20170001 all the same.
    ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT) VALUES "
                                      "(20170001, '2017-03-01', 9, 'B-7')")));
    ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA) VALUES (20170001, 7, 21, "
                                      "1.47)")));

    const QString aviso =
        QStringLiteral("La factura 20170001 ha sido borrada o cambiada en otro puesto: no se ha grabado nada.");
    // Two answers for two expected notices, one for the header and one for the line. Closing must
    // not ask a third time.
    dialogs.thenAnswer(ui::Answer::Ok).thenAnswer(ui::Answer::Ok);
    escribir(e->TxtDet[0], QStringLiteral("A-2"));
    QTest::keyClick(e->TxtDet[0], Qt::Key_Return);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, aviso);
    // Filling in the boxes is still possible; it is accepting the line that is refused, with the
    // same notice as the header.
    linea(e, QStringLiteral("50"), QStringLiteral("21"), QStringLiteral("0"), QStringLiteral("0"));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().text, aviso);
    cerrar(e);
    EXPECT_EQ(padre.hija<FrmFactComp>(), nullptr);
    // The user has already been told, so the editor closes in silence and writes nothing.
    EXPECT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(valor(QStringLiteral("SELECT NFACT FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170001")).toString(),
              QStringLiteral("B-7"));
    // Supplier 9 is the other program's. Finding 4 here would mean that the editor's header had
    // been written over it.
    EXPECT_EQ(valor(QStringLiteral("SELECT PROVEEDOR FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170001")).toInt(), 9);
    // The remaining line is the other invoice's, with base 7; the refused line of 50 was not added
    // to it.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")).toInt(), 1);
}

// Fault guarded: a header stored under a number another invoice holds merged
// the two invoices' lines.
TEST_F(FrmFactCompDb, AHeaderWhoseNumberIsTakenIsRefusedAndTheEditorStaysOpen)
{
    FrmListadoFC *w = lista();
    FrmFactComp *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    ASSERT_NO_FATAL_FAILURE(elegirProveedor(e));
    // Written behind the editor's back (another program, the SQL console).
    ejecutar(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA) VALUES (20170001, '2017-06-01')"));
    // No line was accepted, so the header has not been stored yet and closing is the moment when
    // the number turns out to be taken.
    dialogs.thenAnswer(ui::Answer::Ok);
    cerrar(e);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Ya existe otra factura con el numero 20170001"));
    // It must be the same editor object, still open, so that what the user typed is not lost.
    EXPECT_EQ(padre.hija<FrmFactComp>(), e);
    // The row written by the other program has no supplier; a value here would show that the
    // editor had put its own header into it.
    EXPECT_TRUE(valor(QStringLiteral("SELECT PROVEEDOR FROM T_FACTCOMPRAS WHERE COD_FACTC = 20170001")).isNull());
}

}  // namespace
