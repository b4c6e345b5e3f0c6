// The shop till, driven as a clerk drives it from the main window's "TPV".
#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmnserie.h"
#include "platform/db/dates.h"
#include "platform/os/processes.h"
#include "platform/text/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/ventanas.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/pty.h"
#include "tax/frmprepararlibrogi.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Read once at program start, so the ticket numbers and the dates expected below agree with each
// other.
const QDate Hoy = QDate::currentDate();
// The two digits of the year in the millions, then the running number: 26000001 in 2026. It is
// also the number the till gives to the first ticket of an empty table.
const qint32 Primero = qint32(Hoy.year() % 100) * 1000000 + 1;

// A firm with two articles and no tickets, the main window shown and the till not yet open. Tests
// add tickets or change the session first and then call abrir(), and they check both the widgets
// and the tables, since a figure on screen does not prove that it was stored.
class FrmTicketsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        // The value carries a leading space. The deletion test sets " 0" to stop the stock
        // movements.
        padre.sesion.CONTROL_STOCK = QStringLiteral(" 1");
        // Scanner mode is off unless a test sets "1", which the tests here do before opening the
        // till.
        padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("0");
        padre.sesion.IVA_DEFAULT = 21;
        ShopTill::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
        // AB13 has no VAT rate, so the default of 21 has to fill in. "Tornillo" sorts before
        // "Tuerca", which decides the pattern look-ups by description.
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, STK_ART, STKM_ART, IVA_ART) "
                                "VALUES ('AB12', 'Tornillo largo', 12.1, 100, 0, 21), ('AB13', 'Tuerca', 0.5, 50, 0, "
                                "NULL)"));
    }
    // The main window is left alone because it is a member of the fixture and is destroyed with
    // it.
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &padre)
                w->close();
    }

    void ejecutar(const QString &sql, const QVariantList &valores = {}) { testdb::ejecutar(padre.sesion, sql, valores); }
    QVariant valor(const QString &sql, const QVariantList &valores = {}) { return testdb::valor(padre.sesion, sql, valores); }
    // A code that is not in the table reads as 0, because a null QVariant converts to 0.
    int stock(const char *codigo = "AB12")
    {
        return valor(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"), {QString::fromLatin1(codigo)})
            .toInt();
    }
    // Counts the lines of all tickets together, not those of the ticket shown.
    int lineas() { return valor(QStringLiteral("SELECT count(*) FROM T_ARTTICK")).toInt(); }
    int tickets() { return valor(QStringLiteral("SELECT count(*) FROM T_TICKETS")).toInt(); }
    // A stored ticket of `fecha` with one line per (reference, units, price).
    void ticket(qint32 numero, const QDate &fecha,
                std::initializer_list<std::tuple<const char *, double, double>> lineasTicket = {})
    {
        // Written straight into the tables and not through the till, so the stock is not lowered
        // for these lines. The deletion test depends on this for its figures.
        ejecutar(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, "
                                "'Contado')"),
                 {numero, db::toDbDate(fecha), db::toDbTime(QTime(10, 0))});
        // Each line gets no discount and 21 % VAT. An empty reference makes a free line that
        // belongs to no article.
        for (const auto &[ref, unidades, precio] : lineasTicket)
            ejecutar(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, "
                                    "IVA_ART) VALUES (?, ?, 'ARTICULO', ?, ?, 0, 21)"),
                     {numero, QString::fromLatin1(ref), unidades, precio});
    }
    // Reads the stored form, which can differ from the one picked in the till's combo box.
    QString formaPago(qint32 numero)
    {
        return valor(QStringLiteral("SELECT FPAGO_FAC FROM T_TICKETS WHERE COD_FAC = ?"), {numero}).toString();
    }

    // Uses EXPECT because googletest's ASSERT macros need a function that returns void. On failure
    // the caller gets a null pointer.
    FrmTickets *abrir()
    {
        padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
        FrmTickets *w = padre.hija<FrmTickets>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The selection makes the typed text replace the old one. The keys go through the box's own
    // handling, such as turning a "." into a comma, which setText() would bypass.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // Types a code into the reference box and presses Enter.
    static void referencia(FrmTickets *w, const QString &codigo)
    {
        escribir(w->TxtArticulo[1], codigo);
        enter(w->TxtArticulo[1]);
    }
    // Taxable base, VAT, discount and total, in that order; the box with index 6 is left out.
    static QStringList totales(FrmTickets *w)
    {
        return {w->TxtFinal[3]->text(), w->TxtFinal[4]->text(), w->TxtFinal[5]->text(), w->TxtFinal[7]->text()};
    }
    // Gives names instead of pointers, so that a failed comparison shows which buttons differ.
    static QStringList enabled(const QList<QToolButton *> &botones)
    {
        QStringList activos;
        for (QToolButton *b : botones)
            if (b->isEnabled())
                activos << b->objectName();
        return activos;
    }
    // The list is copied before the other buttons are added, so the window's own CmdPrincipal
    // keeps its size.
    static QList<QToolButton *> bloqueables(FrmTickets *w)
    {
        QList<QToolButton *> b = w->CmdPrincipal;
        b << w->CmdTotales << w->CmdAbrirCajon << w->CmdCobrarNormal << w->CmdCobrarRapido << w->CmdCobrarTarjeta
          << w->Command1 << w->Command2 << w->Command3 << w->Command10 << w->Command5 << w->Command6 << w->Command7
          << w->Command8;
        return b;
    }
    // Closes the window as its frame's close box does (its close button is
    // locked while a line is open).
    static void cerrar(FrmTickets *w)
    {
        // The parent is the frame that holds the till in the main window's MDI area, so closing it
        // follows the same path as the frame's close box.
        w->parentWidget()->close();
        // A deleteLater() waits for the event loop, which does not run here. Delivering the
        // pending deletions makes the window really go, so padre.hija() no longer finds it. The
        // caller's pointer is dead afterwards and must be fetched again with abrir().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // Declared last, so it is destroyed first, while the scripted dialogs it may still call are in
    // place.
    FrmPadre padre;
};

TEST_F(FrmTicketsDb, MenuAndToolbarOpenOneTillOnTheHighestTicket)
{
    // Stored out of order, with the highest number in the middle, so opening on Primero + 2 cannot
    // come from the order of insertion.
    for (qint32 n : {Primero, Primero + 2, Primero + 1})
        ejecutar(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, ?)"),
                 {n, db::toDbDate(QDate(2026, 3, 5)), db::toDbTime(QTime(9, 30)), QStringLiteral("Tarjeta")});
    // The top ticket alone gets a line: 2 x 1.234,50 = 2.469,00. The figures are big enough to
    // show the thousands point.
    ejecutar(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, REF_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) "
                            "VALUES (?, 'AB12', 'TORNILLO LARGO', 2, 1234.5, 0, 21)"),
             {Primero + 2});
    FrmTickets *w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TPV"));
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 2));
    EXPECT_EQ(w->TxtFinal[1]->text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(w->CmbFormaPago->currentText(), QStringLiteral("Tarjeta"));
    EXPECT_FALSE(w->TxtFinal[2]->isVisible());
    EXPECT_EQ(w->DTA_Articulos->model()->index(0, 3).data().toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(w->TxtFinal[7]->text(), QStringLiteral("2.469,00"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("LblTotal"))->text(), QStringLiteral("2.469,00"));
    EXPECT_FALSE(w->FraTickets->isVisible());

    // The arrows: previous, first, next, last; previous stops at the first.
    clic(w->Command7);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));
    // A ticket without lines shows an empty total, not 0,00.
    EXPECT_TRUE(w->TxtFinal[7]->text().isEmpty());
    // Goes to the first ticket and then asks for the one before it, which must leave the till
    // where it is.
    clic(w->Command5);
    clic(w->Command7);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));
    clic(w->Command8);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));
    clic(w->Command6);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 2));

    // The menu item again brings the same window forward; once closed, the
    // toolbar's button 11 opens it again.
    padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
    // Counting the children tells the same window brought forward from a second one opened on top.
    EXPECT_EQ(padre.findChildren<FrmTickets *>().size(), 1);
    cerrar(w);
    // Without this check, the toolbar button below could pass by finding the old window.
    ASSERT_EQ(padre.hija<FrmTickets>(), nullptr);
    padre.Toolbar1_ButtonClick(11);
    ASSERT_NE(padre.hija<FrmTickets>(), nullptr);
    EXPECT_EQ(padre.hija<FrmTickets>()->TxtFinal[0]->text(), QString::number(Primero + 2));
    EXPECT_EQ(dialogs.asked().size(), 0u);
}

TEST_F(FrmTicketsDb, WithNoTicketsTheArrowsAndTheNewLineDoNothing)
{
    FrmTickets *w = abrir();
    // The four arrows and the new-line button, with no ticket for any of them to work on.
    for (QToolButton *b : {w->Command5, w->Command6, w->Command7, w->Command8, w->Command1})
        clic(b);
    EXPECT_TRUE(w->TxtFinal[0]->text().isEmpty());
    EXPECT_FALSE(w->FraTickets->isVisible());
    EXPECT_EQ(tickets(), 0);
    EXPECT_TRUE(dialogs.asked().empty());
    // Its close button closes it, frame and all.
    clic(w->CmdPrincipal[7]);
    // Delivers the pending deletion of the window, so that the frame has left the list checked
    // next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(padre.mdiArea()->subWindowList().isEmpty());
}

// A sale as the clerk makes it: a new ticket, a code typed in lower case
// with Enter, the units, accept; the stock, grid and totals follow.
TEST_F(FrmTicketsDb, ASaleRungUpByCode)
{
    FrmTickets *w = abrir();
    // What is enabled at rest, kept to be compared after the line is accepted: the lock must give
    // back just these buttons, not enable all of them.
    const QStringList reposo = enabled(bloqueables(w));
    clic(w->CmdPrincipal[0]);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));
    EXPECT_EQ(w->TxtFinal[1]->text(), text::formatDate(Hoy));
    EXPECT_EQ(w->CmbFormaPago->currentText(), QStringLiteral("Contado"));
    // The header is stored as soon as the ticket is started, before it has any line.
    EXPECT_EQ(tickets(), 1);
    ASSERT_TRUE(w->FraTickets->isVisible());
    EXPECT_EQ(w->LblTitulo2->text(), QStringLiteral("INSERTAR LINEA"));
    // A new line starts with 1 unit, no discount and the firm's VAT rate, so a code alone is
    // enough for a valid line.
    EXPECT_EQ(w->TxtArticulo[3]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtArticulo[5]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtArticulo[6]->text(), QStringLiteral("21"));
    // Asks the till which of its widgets has the focus, which does not depend on the desktop
    // having activated the window.
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[1]);
    // Only the gift, convert and seller buttons escape the lock; unwired
    // ones stay as they were.
    EXPECT_EQ(enabled(bloqueables(w)), QStringList({"CmdPrincipal_9", "CmdPrincipal_10", "CmdPrincipal_11"}));

    referencia(w, QStringLiteral("ab12"));
    EXPECT_EQ(w->TxtArticulo[1]->text(), QStringLiteral("AB12"));
    EXPECT_EQ(w->TxtArticulo[2]->text(), QStringLiteral("Tornillo largo"));
    EXPECT_EQ(w->TxtArticulo[4]->text(), QStringLiteral("12,10"));
    // A code that is found fills the line and sends the clerk on to the units. An unknown one goes
    // to the text instead.
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[3]);
    // The units keep the point as typed, whereas the price box further down turns 12.10 into
    // 12,10.
    escribir(w->TxtArticulo[3], QStringLiteral("2.5"));
    EXPECT_EQ(w->TxtArticulo[3]->text(), QStringLiteral("2.5"));
    escribir(w->TxtArticulo[3], QStringLiteral("2"));
    // From here Enter walks through units, price, discount and VAT and ends on the accept button,
    // so a line can be entered without the mouse.
    enter(w->TxtArticulo[3]);
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[4]);
    escribir(w->TxtArticulo[4], QStringLiteral("12.10"));
    EXPECT_EQ(w->TxtArticulo[4]->text(), QStringLiteral("12,10"));
    enter(w->TxtArticulo[4]);
    escribir(w->TxtArticulo[5], QStringLiteral("10"));
    enter(w->TxtArticulo[5]);
    enter(w->TxtArticulo[6]);
    EXPECT_EQ(w->focusWidget(), w->AceptarArticuloManual);
    clic(w->AceptarArticuloManual);

    EXPECT_FALSE(w->FraTickets->isVisible());
    EXPECT_TRUE(w->ValidoParaModificar);
    // The lock is lifted in full, and no button that was disabled at rest comes out enabled.
    EXPECT_EQ(enabled(bloqueables(w)), reposo);
    // 2 x 12,10 = 24,20, less 10 % (2,42) = 21,78 with VAT. Divided by 1,21 that gives a base of
    // 18,00, and the remaining 3,78 is the VAT.
    EXPECT_EQ(totales(w), QStringList({"18,00", "3,78", "2,42", "21,78"}));
    // The text is stored in capitals, although the article file has "Tornillo largo".
    EXPECT_EQ(w->DTA_Articulos->model()->index(0, 1).data().toString(), QStringLiteral("TORNILLO LARGO"));
    EXPECT_EQ(stock(), 98);
    EXPECT_EQ(valor(QStringLiteral("SELECT REF_ART FROM T_ARTTICK")).toString(), QStringLiteral("AB12"));
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();

    // Change: 2 to 5 units lowers the stock by 3 more; delete gives all back.
    clic(w->Command2);
    EXPECT_EQ(w->LblTitulo2->text(), QStringLiteral("MODIFICAR LINEA"));
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[2]);
    // Each click adds one unit: 2, 3, 4, 5.
    clic(w->CmdIncrementarUnidades);
    clic(w->CmdIncrementarUnidades);
    clic(w->CmdIncrementarUnidades);
    EXPECT_EQ(w->TxtArticulo[3]->text(), QStringLiteral("5"));
    clic(w->AceptarArticuloManual);
    // Just the difference leaves the stock: 98 - 3 = 95. Taking the 5 again would give 93, or 95
    // only if the old 2 were first given back.
    EXPECT_EQ(stock(), 95);
    EXPECT_EQ(lineas(), 1);

    // The answers are used in order: No for the first click on delete, Yes for the second.
    dialogs.thenAnswer(ui::Answer::No).thenAnswer(ui::Answer::Yes);
    clic(w->Command3);
    EXPECT_EQ(lineas(), 1);
    clic(w->Command3);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Deseas borrar el articulo TORNILLO LARGO ?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrar Articulo"));
    EXPECT_EQ(lineas(), 0);
    // The 5 units of the deleted line come back: 95 + 5 = 100.
    EXPECT_EQ(stock(), 100);
    EXPECT_TRUE(w->TxtFinal[7]->text().isEmpty());

    dialogs.clear();
    clic(w->Command2);
    clic(w->Command3);
    // With no lines left, both buttons just tell so. No delete question is asked, and the list
    // must match exactly.
    EXPECT_EQ(dialogs.texts(), QStringList({"No hay nada que modificar", "No hay nada que borrar"}));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("No hay articulos"));
}

TEST_F(FrmTicketsDb, AnUnknownCodeLeavesTheClerkOnTheTextForAFreeLine)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    // No article has this code, and none contains it as a pattern would.
    referencia(w, QStringLiteral("ZZ"));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Articulo no encontrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    // The line stays open with the code kept, so the clerk can go on and write it as free text.
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[2]);
    EXPECT_EQ(w->TxtArticulo[1]->text(), QStringLiteral("ZZ"));
    // The search dialog keeps, hidden, what it looked for.
    FrmBuscarArticulo &b = FrmBuscarArticulo::Instancia(padre);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(b.TxtBuscarRef->text(), QStringLiteral("ZZ"));

    // With a text and a price added, the default 1 unit and VAT rate complete the line.
    escribir(w->TxtArticulo[2], QStringLiteral("portes"));
    escribir(w->TxtArticulo[4], QStringLiteral("5"));
    clic(w->AceptarArticuloManual);
    EXPECT_EQ(valor(QStringLiteral("SELECT CON_ART FROM T_ARTTICK")).toString(), QStringLiteral("PORTES"));
    // ZZ is no article of the stock file, so accepting the line moves no stock.
    EXPECT_EQ(stock(), 100);

    // A units box that is no number stores nothing.
    dialogs.clear();
    clic(w->Command1);
    escribir(w->TxtArticulo[2], QStringLiteral("otra"));
    escribir(w->TxtArticulo[3], QStringLiteral("dos"));
    escribir(w->TxtArticulo[4], QStringLiteral("5"));
    clic(w->AceptarArticuloManual);
    EXPECT_EQ(dialogs.texts(), QStringList({"El campo Und. no es correcto."}));
    // The panel stays open after the refusal, so what was typed can be corrected.
    EXPECT_TRUE(w->FraTickets->isVisible());
    // The one line is still "PORTES" from before; the refused one was not stored.
    EXPECT_EQ(lineas(), 1);
}

// A typed code is looked up on the article file's key, in any letter case;
// one with a wildcard still takes the first match by description. One search
// dialog serves every look-up, unseen.
TEST_F(FrmTicketsDb, TypedCodesAreLookedUpExactlyOrAsPatternsByOneUnseenDialog)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    // "AB1_" fits both AB12 and AB13, and "Tornillo largo" comes first by description; "%13" fits
    // AB13 alone. Each row expects another article than the row before, so values left over from
    // the previous look-up cannot pass.
    const struct {
        const char *tecleado;
        const char *codigo;
        const char *concepto;
    } Casos[] = {
        {"ab13", "AB13", "Tuerca"},
        {"AB1_", "AB12", "Tornillo largo"},  // before "Tuerca"
        {"%13", "AB13", "Tuerca"},
    };
    QPointer<FrmBuscarArticulo> dialogo;
    for (const auto &c : Casos) {
        SCOPED_TRACE(c.tecleado);
        referencia(w, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(w->TxtArticulo[1]->text(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(w->TxtArticulo[2]->text(), QString::fromLatin1(c.concepto));
        // Pending deletions are delivered between look-ups, so a dialog that were thrown away
        // after each use would be gone before the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmBuscarArticulo &b = FrmBuscarArticulo::Instancia(padre);
        EXPECT_FALSE(b.isVisible());
        // The first round has no earlier dialog to compare with. The later ones must get the same
        // object.
        if (dialogo) {
            EXPECT_EQ(&b, dialogo.data());
        }
        dialogo = &b;
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmTicketsDb, TheSearchButtonHandsTheChosenArticleBack)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    // F2 in the reference box opens the search without leaving the keyboard.
    QTest::keyClick(w->TxtArticulo[1], Qt::Key_F2);
    FrmBuscarArticulo *b = padre.hija<FrmBuscarArticulo>();
    ASSERT_NE(b, nullptr);
    // The dialog keeps the name of the window that called it, and the chosen article goes back to
    // the till.
    EXPECT_EQ(b->Llamado, QStringLiteral("Tickets"));
    b->TxtBuscarNom->setText(QStringLiteral("tuerca"));
    // The slot is called directly, on the row left by the filter "tuerca".
    b->DTA_Articulos_DblClick();
    // No VAT on the article: the firm's default.
    EXPECT_EQ(w->TxtArticulo[1]->text(), QStringLiteral("AB13"));
    // The 0.5 of the article file is shown with two decimals and a comma.
    EXPECT_EQ(w->TxtArticulo[4]->text(), QStringLiteral("0,50"));
    EXPECT_EQ(w->TxtArticulo[6]->text(), QStringLiteral("21"));
    // The choice ends as a typed code does: on the units, with the line still open.
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[3]);
}

TEST_F(FrmTicketsDb, ScannerModeRingsUpEachCodeAndF5EndsTheTicket)
{
    // Set before the till is opened, in time for anything the window reads from the session when
    // it starts.
    padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("1");
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    // Enter on a known code stores the line at once with 1 unit and opens an empty one. No accept
    // button is pressed here.
    referencia(w, QStringLiteral("AB12"));
    referencia(w, QStringLiteral("AB13"));
    EXPECT_EQ(lineas(), 2);
    // One unit of each article: 100 - 1 = 99 here and 50 - 1 = 49 below.
    EXPECT_EQ(stock(), 99);
    EXPECT_EQ(stock("AB13"), 49);
    EXPECT_TRUE(w->FraTickets->isVisible());
    EXPECT_EQ(w->LblTitulo2->text(), QStringLiteral("INSERTAR LINEA"));
    EXPECT_TRUE(w->TxtArticulo[1]->text().isEmpty());
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[1]);
    // 12,10 + 0,50 = 12,60: the totals follow each code, although the insert panel stays open.
    EXPECT_EQ(w->TxtFinal[7]->text(), QStringLiteral("12,60"));

    // Scanner mode does not store an unknown code. It stops on the text box, as the manual mode
    // does.
    referencia(w, QStringLiteral("NOESTA"));
    EXPECT_EQ(dialogs.texts(), QStringList({"Articulo no encontrado"}));
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[2]);

    // The unknown code is cleared first, so that F5 is pressed on an empty line.
    escribir(w->TxtArticulo[1], QString());
    QTest::keyClick(w->TxtArticulo[1], Qt::Key_F5);
    EXPECT_FALSE(w->FraTickets->isVisible());
    // Still two: the empty line that was open is dropped, not stored.
    EXPECT_EQ(lineas(), 2);
}

// Fault guarded: closing right after starting a ticket left an empty header.
TEST_F(FrmTicketsDb, ClosingKeepsOnlyWhatWasAccepted)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    // Starting the ticket had already stored its header, so closing has to remove that row again,
    // or the next number would follow an empty ticket.
    cerrar(w);
    EXPECT_EQ(tickets(), 0);

    // With a line accepted, the open line is kept when it passes the checks...
    w = abrir();
    clic(w->CmdPrincipal[0]);
    referencia(w, QStringLiteral("AB12"));
    clic(w->AceptarArticuloManual);
    clic(w->Command1);
    referencia(w, QStringLiteral("AB13"));
    // The AB13 line was looked up but not accepted. It is complete, so closing stores it.
    cerrar(w);
    EXPECT_EQ(tickets(), 1);
    EXPECT_EQ(lineas(), 2);
    // A line stored by closing takes its unit from the stock, just like an accepted one: 50 - 1 =
    // 49.
    EXPECT_EQ(stock("AB13"), 49);

    // ...and given up otherwise (the scanner's empty line).
    padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("1");
    w = abrir();
    clic(w->CmdPrincipal[0]);
    // In scanner mode the AB12 line is stored by the Enter itself, and what is open on closing is
    // the empty line that follows it.
    referencia(w, QStringLiteral("AB12"));
    cerrar(w);
    // The first ticket vanished when it was closed empty, so the two are the one with two lines
    // and this one, with 2 + 1 = 3 lines in all.
    EXPECT_EQ(tickets(), 2);
    EXPECT_EQ(lineas(), 3);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(FrmTicketsDb, HeaderDateEditedAfterUnlockingIsStoredOnLeavingTheTicket)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    referencia(w, QStringLiteral("AB12"));
    clic(w->AceptarArticuloManual);
    EXPECT_TRUE(w->TxtFinal[1]->isReadOnly());
    // Unlocks the date but not the number, which must not change because the lines refer to the
    // ticket by it.
    clic(w->CmdPrincipal[1]);
    EXPECT_FALSE(w->TxtFinal[1]->isReadOnly());
    EXPECT_TRUE(w->TxtFinal[0]->isReadOnly());
    // A date that is not one keeps the clerk on the ticket.
    escribir(w->TxtFinal[1], QStringLiteral("31/02/2025"));
    // Starting another ticket leaves this one, and leaving stores the header. The date is checked
    // first, so with 31 February no new ticket is started.
    clic(w->CmdPrincipal[0]);
    EXPECT_EQ(dialogs.texts(), QStringList({"La fecha no es correcta."}));
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));
    escribir(w->TxtFinal[1], QStringLiteral("02/01/2025"));
    clic(w->CmdPrincipal[0]);
    // Just the first ten characters are compared, the date, whatever time part may follow it.
    EXPECT_EQ(valor(QStringLiteral("SELECT FEC_FAC FROM T_TICKETS WHERE COD_FAC = ?"), {Primero}).toString().left(10),
              QStringLiteral("2025-01-02"));
    // The number goes on from the highest stored one, even though the ticket before it now bears a
    // date of 2025.
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));
}

TEST_F(FrmTicketsDb, BookOfIncomeSerialNumbersAndKeyboard)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    referencia(w, QStringLiteral("AB12"));
    clic(w->AceptarArticuloManual);
    // Hands the shown ticket over to the income book window, which comes up filled in.
    clic(w->CmdPrincipal[8]);
    FrmPrepararLibroGI *libro = padre.hija<FrmPrepararLibroGI>();
    ASSERT_NE(libro, nullptr);
    EXPECT_EQ(libro->TxtCliente[0]->text(), text::formatDate(Hoy));
    // The text is made of the ticket's number and the description of its line, in the capitals it
    // was stored with.
    EXPECT_EQ(libro->TxtCliente[1]->text(), QStringLiteral("TICKET Nº %1 - TORNILLO LARGO").arg(Primero));
    EXPECT_EQ(libro->TxtCliente[2]->text(), QStringLiteral("12,10"));
    EXPECT_EQ(libro->TxtCliente[3]->text(), QStringLiteral("0"));

    // The serial numbers of the current line: the ticket's date and number
    // and the line's ID_ART go to the serial-number window.
    clic(w->Command10);
    FrmNSerie *series = padre.hija<FrmNSerie>();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->CodFactura, Primero);
    // The table holds a single line at this point, so the query without a condition gives the line
    // shown.
    EXPECT_EQ(series->ID_Articulo, valor(QStringLiteral("SELECT ID_ART FROM T_ARTTICK")).toInt());
    EXPECT_EQ(series->Fecha_Baja, Hoy);
    EXPECT_TRUE(series->CmdAsignar->isVisible());
    dialogs.clear();

    // A keyboard that is not installed is reported.
    os::setOnScreenKeyboard({QStringLiteral("teclado-que-no-existe")});
    clic(w->Command1);
    clic(w->CmdVerTeclado);
    EXPECT_EQ(dialogs.texts(), QStringList({"No se encuentra el teclado en pantalla (teclado-que-no-existe)"}));
    // "true" is a standard command that starts and ends at once, so the launch succeeds without
    // opening a keyboard.
    os::setOnScreenKeyboard({QStringLiteral("true")});
    clic(w->CmdVerTeclado);
    // Still the one message from before: a launch that succeeds says nothing.
    EXPECT_EQ(dialogs.asked().size(), 1u);
    os::setOnScreenKeyboard({QStringLiteral("onboard")});
}

// The number comes from the whole table, not from the ticket shown: with
// the till on the third of five tickets the next is the sixth.
TEST_F(FrmTicketsDb, ANewTicketTakesTheNextNumberOfTheWholeTable)
{
    for (qint32 n = Primero; n < Primero + 5; ++n)
        ejecutar(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (?, ?)"), {n, db::toDbDate(Hoy)});
    FrmTickets *w = abrir();
    // From the fifth ticket, where the till opens, two steps back lead to the third, Primero + 2.
    clic(w->Command7);
    clic(w->Command7);
    ASSERT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 2));
    clic(w->CmdPrincipal[0]);
    // Counting from the ticket shown would give Primero + 3, which already exists. The highest is
    // Primero + 4, so the new one is Primero + 5.
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 5));
    EXPECT_EQ(tickets(), 6);
}

// The payment area: "A pagar" follows the total, the change follows what
// is typed as tendered, read the Spanish way.
TEST_F(FrmTicketsDb, TheChangeFollowsWhatIsTendered)
{
    // Free lines of one unit, so the total of each ticket is simply its price: 34,90 and 1.234,50.
    ticket(Primero, Hoy, {{"", 1, 34.9}});
    ticket(Primero + 1, Hoy, {{"", 1, 1234.5}});
    FrmTickets *w = abrir();
    // The till opens on the higher ticket; one step back shows the one of 34,90.
    clic(w->Command7);
    ASSERT_EQ(w->LblTotal->text(), QStringLiteral("34,90"));
    // 50 - 34,90 = 15,10 and 20 - 34,90 = -14,90: too little tendered shows as a negative change.
    // The exact amount comes last, so the 0,00 is what must survive the unreadable inputs that
    // follow.
    const std::pair<const char *, const char *> casos[] = {{"50", "15,10"}, {"20", "-14,90"}, {"34.9", "0,00"}};
    for (const auto &[entregado, cambio] : casos) {
        escribir(w->TxtEntregado, QString::fromLatin1(entregado));
        EXPECT_EQ(w->LblCambio->text(), QString::fromLatin1(cambio)) << entregado;
    }
    // Letters, or the box emptied, leave the change as it was.
    escribir(w->TxtEntregado, QStringLiteral("cincuenta"));
    EXPECT_EQ(w->LblCambio->text(), QStringLiteral("0,00"));
    w->TxtEntregado->clear();
    EXPECT_EQ(w->LblCambio->text(), QStringLiteral("0,00"));
    escribir(w->TxtEntregado, QStringLiteral("1.5"));
    EXPECT_EQ(w->TxtEntregado->text(), QStringLiteral("1,5"));
    // 1,50 - 34,90 = -33,40, so the typed point was taken as a decimal comma.
    EXPECT_EQ(w->LblCambio->text(), QStringLiteral("-33,40"));

    // A line added: the new amount to pay, tendered and change emptied.
    clic(w->Command1);
    escribir(w->TxtArticulo[2], QStringLiteral("portes"));
    escribir(w->TxtArticulo[4], QStringLiteral("5,10"));
    clic(w->AceptarArticuloManual);
    // 34,90 + 5,10 = 40,00. The change shown before belonged to the old total, which is why both
    // boxes are emptied.
    EXPECT_EQ(w->LblTotal->text(), QStringLiteral("40,00"));
    EXPECT_TRUE(w->TxtEntregado->text().isEmpty());
    EXPECT_TRUE(w->LblCambio->text().isEmpty());

    // Thousands: due 1.234,50, tendered 1.300 (a typed "." is a comma, so
    // it comes as pasted).
    clic(w->Command6);
    ASSERT_EQ(w->LblTotal->text(), QStringLiteral("1.234,50"));
    // setText() sends no keys, so the point stays and is read as a thousands mark: 1.300,00 -
    // 1.234,50 = 65,50. Read as 1,3 the change would be negative.
    w->TxtEntregado->setText(QStringLiteral("1.300"));
    EXPECT_EQ(w->LblCambio->text(), QStringLiteral("65,50"));

    // A ticket without lines has nothing to pay and shows no change.
    clic(w->CmdPrincipal[0]);
    // Cancelling the first line leaves the new ticket shown with its header and no lines.
    clic(w->CancelarArticuloManual);
    EXPECT_TRUE(w->LblTotal->text().isEmpty());
    // A ticket without lines has an empty total, and nothing is subtracted from the 10.
    escribir(w->TxtEntregado, QStringLiteral("10"));
    EXPECT_TRUE(w->LblCambio->text().isEmpty());
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();

    // The displays: right-aligned, bold Arial 36, green on dark green.
    for (QWidget *d : std::initializer_list<QWidget *>{w->LblTotal, w->TxtEntregado, w->LblCambio}) {
        EXPECT_EQ(d->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(d->font().pointSize(), 36);
        EXPECT_TRUE(d->font().bold());
        EXPECT_EQ(d->palette().color(d->foregroundRole()), QColor(0, 255, 0));
    }
    EXPECT_TRUE(w->LblCambio->alignment() & Qt::AlignRight);
}

// Cash and card record the payment and make Enter print (and, in scanner
// mode, start the next ticket); quick only asks for the tendered amount.
TEST_F(FrmTicketsDb, PaymentButtonsAndTheEnterOfTheTenderedBox)
{
    padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("1");
    // Stored as "Contado", which is what the payment checks below start from.
    ticket(Primero, Hoy, {{"", 1, 34.9}});
    FrmTickets *w = abrir();
    // "Financiado" picked by hand.
    w->CmbFormaPago->setFocus();
    // At most four key presses: if the entry were missing, the loop would still end and the
    // assertion after it would report it.
    for (int i = 0; i < 4 && w->CmbFormaPago->currentText() != QLatin1String("Financiado"); ++i)
        QTest::keyClick(w->CmbFormaPago, Qt::Key_Down);
    ASSERT_EQ(w->CmbFormaPago->currentText(), QStringLiteral("Financiado"));
    // The quick button moves to the tendered box and leaves the payment form alone, both the one
    // picked in the combo and the one stored.
    clic(w->CmdCobrarRapido);
    EXPECT_EQ(w->focusWidget(), w->TxtEntregado);
    EXPECT_EQ(w->CmbFormaPago->currentText(), QStringLiteral("Financiado"));
    EXPECT_EQ(formaPago(Primero), QStringLiteral("Contado"));
    escribir(w->TxtEntregado, QStringLiteral("50"));
    // Without a cash or card button before it, Enter prints nothing and starts no ticket, even in
    // scanner mode. The amount and its change, 50 - 34,90 = 15,10, stay on screen.
    enter(w->TxtEntregado);
    EXPECT_EQ(tickets(), 1);
    EXPECT_EQ(w->TxtEntregado->text(), QStringLiteral("50"));
    EXPECT_EQ(w->LblCambio->text(), QStringLiteral("15,10"));

    clic(w->CmdCobrarTarjeta);
    // Stored at the click itself, without waiting for the ticket to be left.
    EXPECT_EQ(formaPago(Primero), QStringLiteral("Tarjeta"));
    EXPECT_TRUE(w->TxtEntregado->text().isEmpty());
    EXPECT_TRUE(w->LblCambio->text().isEmpty());
    EXPECT_EQ(w->focusWidget(), w->TxtEntregado);
    // Puts another form in the combo, so that the cash button has something to replace.
    w->CmbFormaPago->setCurrentText(QStringLiteral("Tranf.Banq."));
    clic(w->CmdCobrarNormal);
    EXPECT_EQ(w->CmbFormaPago->currentText(), QStringLiteral("Contado"));
    EXPECT_EQ(formaPago(Primero), QStringLiteral("Contado"));

    // Enter after the cash button: the next ticket starts (scanner mode).
    escribir(w->TxtEntregado, QStringLiteral("50"));
    // Now Enter prints and goes on to the next ticket, with an empty line open and the cursor on
    // the reference, ready to scan.
    enter(w->TxtEntregado);
    EXPECT_EQ(tickets(), 2);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));
    EXPECT_TRUE(w->FraTickets->isVisible());
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[1]);

    // F5 on the empty line ends the ticket: its cash payment, ready for the
    // tendered amount, and Enter goes on to the next ticket.
    referencia(w, QStringLiteral("AB12"));
    // The scanned line is already stored, and F5 is pressed on the empty one after it. No payment
    // button is needed: F5 itself makes the next Enter print and go on.
    QTest::keyClick(w->TxtArticulo[1], Qt::Key_F5);
    EXPECT_FALSE(w->FraTickets->isVisible());
    EXPECT_EQ(w->LblTotal->text(), QStringLiteral("12,10"));
    EXPECT_EQ(w->focusWidget(), w->TxtEntregado);
    escribir(w->TxtEntregado, QStringLiteral("20"));
    // 20,00 - 12,10 = 7,90.
    EXPECT_EQ(w->LblCambio->text(), QStringLiteral("7,90"));
    enter(w->TxtEntregado);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 2));

    // Each of those Enters printed first: with no ticket printer here, the
    // print says so.
    EXPECT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("No se encuentra la impresora de tickets")));

    // After the quick button, Enter neither prints nor starts a ticket.
    dialogs.clear();
    // Closes the empty line of the third ticket. F5 makes Enter print, so the quick button pressed
    // next has to undo that.
    QTest::keyClick(w->TxtArticulo[1], Qt::Key_F5);
    clic(w->CmdCobrarRapido);
    enter(w->TxtEntregado);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 2));
    EXPECT_FALSE(w->FraTickets->isVisible());
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
}

// The card button on a ticket of a closed cash period moved its amount from
// cash to card after the closing. It is refused as the period's other
// changes are, the till shows the form the ticket keeps, and it still
// closes.
TEST_F(FrmTicketsDb, AClosedTicketKeepsItsPaymentForm)
{
    ticket(Primero, Hoy, {{"", 1, 34.9}});
    // The period starts and ends at the same number, so it covers exactly this one ticket.
    ejecutar(QStringLiteral("INSERT INTO T_HISTORIALCAJA (TICKET_APERTURA, TICKET_FINAL, FECHA) VALUES (?, ?, ?)"),
             {Primero, Primero, db::toDbDate(Hoy)});
    // A QPointer becomes null when the window is destroyed, so it can still be examined after
    // cerrar().
    QPointer<FrmTickets> w = abrir();
    // Drops whatever opening the till may have shown, so that the count below is of the card
    // button alone.
    dialogs.clear();
    clic(w->CmdCobrarTarjeta);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("pertenece al cierre de caja numero")))
        << dialogs.last().text.toStdString();
    // The refusal has to hold in the table and in the combo box. If the combo kept "Tarjeta",
    // leaving the ticket would try to store it again.
    EXPECT_EQ(formaPago(Primero), QStringLiteral("Contado"));
    EXPECT_EQ(w->CmbFormaPago->currentText(), QStringLiteral("Contado"));
    // The form it keeps is no change.
    dialogs.clear();
    // The ticket is already stored as cash, so the button has nothing to change and the closed
    // period is not invoked.
    clic(w->CmdCobrarNormal);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    cerrar(w);
    // Either outcome is a closed window: destroyed, or just hidden.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(formaPago(Primero), QStringLiteral("Contado"));
}

TEST_F(FrmTicketsDb, WithNoTicketThePaymentButtonsDoNothing)
{
    FrmTickets *w = abrir();
    // With no ticket there is no header to hold a payment form, so none of the three may write or
    // complain.
    for (QToolButton *b : {w->CmdCobrarNormal, w->CmdCobrarTarjeta, w->CmdCobrarRapido})
        clic(b);
    escribir(w->TxtEntregado, QStringLiteral("10"));
    // The cash and card buttons were clicked above, yet Enter prints nothing here, for no
    // missing-printer message appears.
    enter(w->TxtEntregado);
    EXPECT_EQ(tickets(), 0);
    EXPECT_TRUE(w->LblCambio->text().isEmpty());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmTicketsDb, SellersFromTheStaffFile)
{
    // Codes out of order: the buttons follow the code.
    const std::pair<int, const char *> personal[] = {{5, "EVA"}, {2, "BEA"}, {1, "ANA"}, {4, "DANI"}, {3, "CARLOS"}};
    for (const auto &[codigo, nombre] : personal)
        ejecutar(QStringLiteral("INSERT INTO T_PERSONAL (COD_CLI, NOMBRE) VALUES (?, ?)"),
                 {codigo, QString::fromLatin1(nombre)});
    FrmTickets *w = abrir();
    QStringList captions;
    for (QToolButton *b : w->CmdVendedor)
        captions << b->text();
    // Nine buttons for five people: the names fill them from the first, and the other four stay
    // blank.
    EXPECT_EQ(captions, QStringList({"ANA", "BEA", "CARLOS", "DANI", "EVA", "", "", "", ""}));
    // The first seller by code is chosen on opening, without a click.
    EXPECT_EQ(w->Vendedor_Actual, QStringLiteral("ANA"));
    EXPECT_FALSE(w->FraVendedor->isVisible());

    // Rows 0 1 2 / 3 4 5 / 7 8 6, the panel in the middle of the window.
    clic(w->CmdPrincipal[11]);
    ASSERT_TRUE(w->FraVendedor->isVisible());
    EXPECT_EQ(w->FraVendedor->findChild<QLabel *>(QStringLiteral("LblVendedor"))->text(),
              QStringLiteral("SELECCION DE VENDEDOR"));
    auto pos = [w](int i) { return w->CmdVendedor[i]->geometry().topLeft(); };
    // The last row is out of step: buttons 7 and 8 come first, and 6 stands at the right, under 2
    // and 5. An index therefore does not give the place of a button.
    for (const auto &fila : {std::vector<int>{0, 1, 2}, std::vector<int>{3, 4, 5}, std::vector<int>{7, 8, 6}}) {
        EXPECT_EQ(pos(fila[0]).y(), pos(fila[2]).y());
        EXPECT_LT(pos(fila[0]).x(), pos(fila[1]).x());
        EXPECT_LT(pos(fila[1]).x(), pos(fila[2]).x());
    }
    EXPECT_LT(pos(0).y(), pos(3).y());
    EXPECT_LT(pos(3).y(), pos(7).y());
    EXPECT_EQ(pos(6).x(), pos(2).x());
    // Two pixels of margin, because halving odd widths rounds.
    EXPECT_NEAR(w->FraVendedor->geometry().center().x(), w->width() / 2, 2);
    // Centred across the window but somewhat above the middle of its height.
    EXPECT_LT(w->FraVendedor->geometry().center().y(), w->height() / 2);

    clic(w->CmdVendedor[3]);
    EXPECT_EQ(w->Vendedor_Actual, QStringLiteral("DANI"));
    EXPECT_FALSE(w->FraVendedor->isVisible());
    // The seller button stays usable while a line is open; a blank one
    // leaves no seller.
    clic(w->CmdPrincipal[0]);
    clic(w->CmdPrincipal[11]);
    // With five people, button 6 has no name. Clicking it empties the seller instead of keeping
    // DANI.
    clic(w->CmdVendedor[6]);
    EXPECT_TRUE(w->Vendedor_Actual.isEmpty());
    // Picking a seller must not close or disturb the line that was left open underneath.
    EXPECT_TRUE(w->FraTickets->isVisible());

    // Reopened: the first again. Ten staff: the first nine by code.
    cerrar(w);
    // ANA goes and codes 6 to 10 are added, which leaves the codes 2 to 10: BEA on the first
    // button and P10 on the ninth.
    ejecutar(QStringLiteral("DELETE FROM T_PERSONAL WHERE COD_CLI = 1"));
    for (int codigo = 6; codigo <= 10; ++codigo)
        ejecutar(QStringLiteral("INSERT INTO T_PERSONAL (COD_CLI, NOMBRE) VALUES (?, ?)"),
                 {codigo, QStringLiteral("P%1").arg(codigo)});
    w = abrir();
    EXPECT_EQ(w->Vendedor_Actual, QStringLiteral("BEA"));
    // Code 10 comes after 9, so the codes are sorted as numbers. Sorted as text, 10 would come
    // before 2 and take the first button.
    EXPECT_EQ(w->CmdVendedor[8]->text(), QStringLiteral("P10"));

    // No staff: every button blank, no seller.
    cerrar(w);
    ejecutar(QStringLiteral("DELETE FROM T_PERSONAL"));
    w = abrir();
    for (QToolButton *b : w->CmdVendedor)
        EXPECT_TRUE(b->text().isEmpty());
    EXPECT_TRUE(w->Vendedor_Actual.isEmpty());
}

// The drawer button kicks the drawer on the port of the configuration,
// with or without a ticket shown, but not while a line is open.
TEST_F(FrmTicketsDb, TheDrawerButtonSendsTheKickToThePort)
{
    // The length is given because the sequence contains a zero byte, at which the bare literal
    // would end.
    const QByteArray patada("\x1B\x70\x00\x0D\x0A", 5);
    QTemporaryDir dir;
    const QString puerto = dir.filePath(QStringLiteral("LPT9"));
    // Creates the file and closes it again at once, so that the port named in the session exists
    // before the click.
    ASSERT_TRUE(QFile(puerto).open(QIODevice::WriteOnly));
    padre.sesion.APERTURA_CAJON = puerto;
    padre.sesion.SECUENCIA_APERTURA_CAJON = QStringLiteral("EPSON TM-T70");
    FrmTickets *w = abrir();
    // A file that cannot be opened gives a marker text, so a failure shows whether the port is
    // missing or merely got no bytes.
    auto escrito = [&puerto] {
        QFile f(puerto);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    };
    // No ticket is stored yet, so the kick does not depend on one being shown.
    clic(w->CmdAbrirCajon);
    EXPECT_EQ(escrito(), patada);
    clic(w->CmdPrincipal[0]);
    // The drawer button is part of the lock that holds while a line is open, and cancelling the
    // line frees it again.
    EXPECT_FALSE(w->CmdAbrirCajon->isEnabled());
    clic(w->CancelarArticuloManual);
    EXPECT_TRUE(w->CmdAbrirCajon->isEnabled());

    // A terminal named as the port gets the same five bytes.
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.isOpen());
    // Changed with the till open: the port is taken from the session at each click, not kept from
    // the opening.
    padre.sesion.APERTURA_CAJON = terminal.name();
    clic(w->CmdAbrirCajon);
    EXPECT_EQ(terminal.read(5), patada);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmTicketsDb, SearchesNarrowTheTicketsTheArrowsStepThrough)
{
    const QDate dia(2026, 3, 5);
    // One ticket on the 4th of March, five on the 5th and one on the 6th. The neighbours on both
    // sides show that the search takes that day alone.
    ticket(Primero, dia.addDays(-1));
    for (qint32 n = Primero + 1; n <= Primero + 5; ++n)
        ticket(n, dia);
    ticket(Primero + 6, dia.addDays(1));
    // yy000012, yy000121 and yy001200 hold the digits 12.
    const qint32 Ultimo = Primero + 1199;
    for (qint32 n : {Primero + 11, Primero + 120, Ultimo})
        ticket(n, dia.addDays(2));
    FrmTickets *w = abrir();
    // The highest number of the whole table, before any search narrows the list.
    ASSERT_EQ(w->TxtFinal[0]->text(), QString::number(Ultimo));

    dialogs.thenText(QStringLiteral("05/03/2026"));
    clic(w->CmdPrincipal[2]);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda por fecha"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce la fecha a buscar\n\nFormato DD/MM/AAAA"));
    EXPECT_EQ(dialogs.last().kind, ui::DialogRequest::Kind::Input);
    // A search ends on the last ticket found, and the next arrow stops there although higher
    // numbers exist.
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 5));
    clic(w->Command8);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 5));
    clic(w->Command5);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));
    clic(w->Command7);
    // Previous stops at the first ticket of that day, although Primero is stored just before it.
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));
    clic(w->Command8);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 2));

    // No match: every ticket again, on the last, and the message.
    dialogs.clear();
    dialogs.thenText(QStringLiteral("01/01/1999"));
    clic(w->CmdPrincipal[2]);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Ultimo));
    // The request for the date and then the message; the first arrow below shows that the list is
    // whole again.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se ha encontrado ningun registro con esa fecha"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Registros"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    clic(w->Command5);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));

    // By number: the digits anywhere in the number, the arrows among those.
    dialogs.clear();
    dialogs.thenText(QStringLiteral("12"));
    clic(w->CmdPrincipal[3]);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda por numero de ticket"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el codigo del ticket a buscar"));
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Ultimo));
    QStringList vistos;
    // Goes to the first ticket found and steps forward until a number comes up twice. Next stays
    // put on the last one, which is what ends the loop.
    for (clic(w->Command5); !vistos.contains(w->TxtFinal[0]->text()); clic(w->Command8))
        vistos << w->TxtFinal[0]->text();
    // Worked out and not written down, because the year is part of the number: in a year ending in
    // 12 all the tickets would contain those digits.
    QStringList esperados;
    for (qint32 n : {Primero, Primero + 1, Primero + 2, Primero + 3, Primero + 4, Primero + 5, Primero + 6,
                     Primero + 11, Primero + 120, Ultimo})
        if (QString::number(n).contains(QStringLiteral("12")))
            esperados << QString::number(n);
    EXPECT_GE(esperados.size(), 3);
    EXPECT_EQ(vistos, esperados);
    // Seven nines occur in none of the stored numbers, so this search must fail and show the last
    // ticket.
    dialogs.thenText(QStringLiteral("9999999"));
    clic(w->CmdPrincipal[3]);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se ha encontrado ningun registro con ese numero"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Ultimo));

    // A ticket started on a narrowed list joins it.
    dialogs.thenText(QStringLiteral("05/03/2026"));
    clic(w->CmdPrincipal[2]);
    // The number follows the highest of the table, Ultimo + 1, not the highest of the five tickets
    // listed.
    clic(w->CmdPrincipal[0]);
    clic(w->CancelarArticuloManual);
    const QString nuevo = QString::number(Ultimo + 1);
    ASSERT_EQ(w->TxtFinal[0]->text(), nuevo);
    // Before the new ticket comes the last one of the searched day, not Ultimo, so the search
    // still holds around it.
    clic(w->Command7);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 5));
    clic(w->Command6);
    EXPECT_EQ(w->TxtFinal[0]->text(), nuevo);

    // A cancelled search and show all both list every ticket again.
    dialogs.clear();
    // The date search gets its answer and the number search is cancelled, so the cancel has a
    // narrowed list to undo.
    dialogs.thenText(QStringLiteral("05/03/2026")).thenCancel();
    clic(w->CmdPrincipal[2]);
    clic(w->CmdPrincipal[3]);
    EXPECT_EQ(w->TxtFinal[0]->text(), nuevo);
    clic(w->Command5);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));
    dialogs.thenText(QStringLiteral("05/03/2026"));
    clic(w->CmdPrincipal[2]);
    clic(w->CmdPrincipal[4]);
    EXPECT_EQ(w->TxtFinal[0]->text(), nuevo);
    clic(w->Command5);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));
    // Two dates and one cancelled number: neither the cancel nor show all brings a message.
    EXPECT_EQ(dialogs.asked().size(), 3u);
}

TEST_F(FrmTicketsDb, DeletingTheShownTicket)
{
    ticket(Primero, Hoy, {{"AB13", 4, 0.5}});
    // Two articles and a free line, on the middle ticket, so there is a neighbour on each side
    // when it goes.
    ticket(Primero + 1, Hoy, {{"AB12", 2, 12.1}, {"AB13", 1, 0.5}, {"", 1, 3}});
    ticket(Primero + 2, Hoy);
    FrmTickets *w = abrir();
    clic(w->Command7);
    ASSERT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));

    dialogs.thenAnswer(ui::Answer::No);
    clic(w->CmdPrincipal[5]);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseas borrar el registro numero %1?").arg(Primero + 1));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registro"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::None);
    EXPECT_EQ(tickets(), 3);
    // One line on the first ticket and three on the second, all still there after the No.
    EXPECT_EQ(lineas(), 4);
    EXPECT_EQ(stock(), 100);

    // A stock that cannot take the units back: told, nothing deleted.
    ejecutar(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 32767 WHERE COD_ART = 'AB13'"));
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdPrincipal[5]);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("No se ha podido borrar el ticket.")));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_EQ(tickets(), 3);
    EXPECT_EQ(lineas(), 4);
    // AB12 could have taken its 2 units back, yet it stays at 100: one failure leaves the stock,
    // the lines and the header all as they were.
    EXPECT_EQ(stock(), 100);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));
    ejecutar(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 50 WHERE COD_ART = 'AB13'"));

    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdPrincipal[5]);
    // 100 + 2 for AB12 and, below, 50 + 1 for AB13. The free line has no article and gives nothing
    // back.
    EXPECT_EQ(stock(), 102);
    EXPECT_EQ(stock("AB13"), 51);
    EXPECT_EQ(lineas(), 1);
    EXPECT_EQ(tickets(), 2);
    // The till goes on to the ticket after the deleted one. When there is none after it, as in the
    // next deletion, it goes to the one before.
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 2));

    // The last ones gone: nothing shown, the grid and totals empty.
    padre.sesion.CONTROL_STOCK = QStringLiteral(" 0");
    dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Yes);
    clic(w->CmdPrincipal[5]);
    ASSERT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));
    // 4 x 0,50 = 2,00: the remaining ticket is shown with its own lines and total.
    EXPECT_EQ(w->TxtFinal[7]->text(), QStringLiteral("2,00"));
    clic(w->CmdPrincipal[5]);
    // Still 51. The 4 units of the deleted line would have made it 55 with stock control on.
    EXPECT_EQ(stock("AB13"), 51);
    EXPECT_EQ(tickets(), 0);
    EXPECT_EQ(lineas(), 0);
    EXPECT_TRUE(w->TxtFinal[0]->text().isEmpty());
    EXPECT_TRUE(w->TxtFinal[7]->text().isEmpty());
    EXPECT_TRUE(w->LblTotal->text().isEmpty());
    // The grid has to be emptied as well, or it would go on showing the lines of a ticket that no
    // longer exists.
    EXPECT_EQ(w->DTA_Articulos->model()->rowCount(), 0);

    dialogs.clear();
    clic(w->CmdPrincipal[5]);
    // With no ticket shown, the button just informs. A list of one text means that no confirmation
    // was asked.
    EXPECT_EQ(dialogs.texts(), QStringList({"No hay nada que borrar"}));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registros"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
}

}  // namespace
