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
#include "tax/frmprepararlibrogi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QDate Hoy = QDate::currentDate();
const qint32 Primero = qint32(Hoy.year() % 100) * 1000000 + 1;

class FrmTicketsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.CONTROL_STOCK = QStringLiteral(" 1");
        padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("0");
        padre.sesion.IVA_DEFAULT = 21;
        ShopTill::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, STK_ART, STKM_ART, IVA_ART) "
                                "VALUES ('AB12', 'Tornillo largo', 12.1, 100, 0, 21), ('AB13', 'Tuerca', 0.5, 50, 0, "
                                "NULL)"));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &padre)
                w->close();
    }

    void ejecutar(const QString &sql, const QVariantList &valores = {})
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        EXPECT_TRUE(c.exec(sql, valores)) << c.lastError().toStdString();
    }
    QVariant valor(const QString &sql, const QVariantList &valores = {})
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(sql, valores);
    }
    int stock(const char *codigo = "AB12")
    {
        return valor(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"), {QString::fromLatin1(codigo)})
            .toInt();
    }
    int lineas() { return valor(QStringLiteral("SELECT count(*) FROM T_ARTTICK")).toInt(); }
    int tickets() { return valor(QStringLiteral("SELECT count(*) FROM T_TICKETS")).toInt(); }

    FrmTickets *abrir()
    {
        padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
        FrmTickets *w = padre.hija<FrmTickets>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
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
    static QStringList totales(FrmTickets *w)
    {
        return {w->TxtFinal[3]->text(), w->TxtFinal[4]->text(), w->TxtFinal[5]->text(), w->TxtFinal[7]->text()};
    }
    static QStringList enabled(const QList<QToolButton *> &botones)
    {
        QStringList activos;
        for (QToolButton *b : botones)
            if (b->isEnabled())
                activos << b->objectName();
        return activos;
    }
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
        w->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmTicketsDb, MenuAndToolbarOpenOneTillOnTheHighestTicket)
{
    for (qint32 n : {Primero, Primero + 2, Primero + 1})
        ejecutar(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, ?)"),
                 {n, db::toDbDate(QDate(2026, 3, 5)), db::toDbTime(QTime(9, 30)), QStringLiteral("Tarjeta")});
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
    EXPECT_TRUE(w->TxtFinal[7]->text().isEmpty());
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
    EXPECT_EQ(padre.findChildren<FrmTickets *>().size(), 1);
    cerrar(w);
    ASSERT_EQ(padre.hija<FrmTickets>(), nullptr);
    padre.Toolbar1_ButtonClick(11);
    ASSERT_NE(padre.hija<FrmTickets>(), nullptr);
    EXPECT_EQ(padre.hija<FrmTickets>()->TxtFinal[0]->text(), QString::number(Primero + 2));
    EXPECT_EQ(dialogs.asked().size(), 0u);
}

TEST_F(FrmTicketsDb, WithNoTicketsTheArrowsAndTheNewLineDoNothing)
{
    FrmTickets *w = abrir();
    for (QToolButton *b : {w->Command5, w->Command6, w->Command7, w->Command8, w->Command1})
        clic(b);
    EXPECT_TRUE(w->TxtFinal[0]->text().isEmpty());
    EXPECT_FALSE(w->FraTickets->isVisible());
    EXPECT_EQ(tickets(), 0);
    EXPECT_TRUE(dialogs.asked().empty());
    // Its close button closes it, frame and all.
    clic(w->CmdPrincipal[7]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(padre.mdiArea()->subWindowList().isEmpty());
}

// A sale as the clerk makes it: a new ticket, a code typed in lower case
// with Enter, the units, accept; the stock, grid and totals follow.
TEST_F(FrmTicketsDb, ASaleRungUpByCode)
{
    FrmTickets *w = abrir();
    const QStringList reposo = enabled(bloqueables(w));
    clic(w->CmdPrincipal[0]);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));
    EXPECT_EQ(w->TxtFinal[1]->text(), text::formatDate(Hoy));
    EXPECT_EQ(w->CmbFormaPago->currentText(), QStringLiteral("Contado"));
    EXPECT_EQ(tickets(), 1);
    ASSERT_TRUE(w->FraTickets->isVisible());
    EXPECT_EQ(w->LblTitulo2->text(), QStringLiteral("INSERTAR LINEA"));
    EXPECT_EQ(w->TxtArticulo[3]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtArticulo[5]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtArticulo[6]->text(), QStringLiteral("21"));
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[1]);
    // Only the gift, convert and seller buttons escape the lock; unwired
    // ones stay as they were.
    EXPECT_EQ(enabled(bloqueables(w)), (QStringList{QStringLiteral("CmdPrincipal_9"), QStringLiteral("CmdPrincipal_10")}));

    referencia(w, QStringLiteral("ab12"));
    EXPECT_EQ(w->TxtArticulo[1]->text(), QStringLiteral("AB12"));
    EXPECT_EQ(w->TxtArticulo[2]->text(), QStringLiteral("Tornillo largo"));
    EXPECT_EQ(w->TxtArticulo[4]->text(), QStringLiteral("12,10"));
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[3]);
    escribir(w->TxtArticulo[3], QStringLiteral("2.5"));
    EXPECT_EQ(w->TxtArticulo[3]->text(), QStringLiteral("2.5"));
    escribir(w->TxtArticulo[3], QStringLiteral("2"));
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
    EXPECT_EQ(enabled(bloqueables(w)), reposo);
    EXPECT_EQ(totales(w), QStringList({"18,00", "3,78", "2,42", "21,78"}));
    EXPECT_EQ(w->DTA_Articulos->model()->index(0, 1).data().toString(), QStringLiteral("TORNILLO LARGO"));
    EXPECT_EQ(stock(), 98);
    EXPECT_EQ(valor(QStringLiteral("SELECT REF_ART FROM T_ARTTICK")).toString(), QStringLiteral("AB12"));
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();

    // Change: 2 to 5 units lowers the stock by 3 more; delete gives all back.
    clic(w->Command2);
    EXPECT_EQ(w->LblTitulo2->text(), QStringLiteral("MODIFICAR LINEA"));
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[2]);
    clic(w->CmdIncrementarUnidades);
    clic(w->CmdIncrementarUnidades);
    clic(w->CmdIncrementarUnidades);
    EXPECT_EQ(w->TxtArticulo[3]->text(), QStringLiteral("5"));
    clic(w->AceptarArticuloManual);
    EXPECT_EQ(stock(), 95);
    EXPECT_EQ(lineas(), 1);

    dialogs.thenAnswer(ui::Answer::No).thenAnswer(ui::Answer::Yes);
    clic(w->Command3);
    EXPECT_EQ(lineas(), 1);
    clic(w->Command3);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Deseas borrar el articulo TORNILLO LARGO ?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrar Articulo"));
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(stock(), 100);
    EXPECT_TRUE(w->TxtFinal[7]->text().isEmpty());

    dialogs.clear();
    clic(w->Command2);
    clic(w->Command3);
    EXPECT_EQ(dialogs.texts(), QStringList({"No hay nada que modificar", "No hay nada que borrar"}));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("No hay articulos"));
}

TEST_F(FrmTicketsDb, AnUnknownCodeLeavesTheClerkOnTheTextForAFreeLine)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    referencia(w, QStringLiteral("ZZ"));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Articulo no encontrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[2]);
    EXPECT_EQ(w->TxtArticulo[1]->text(), QStringLiteral("ZZ"));
    // The search dialog keeps, hidden, what it looked for.
    FrmBuscarArticulo &b = FrmBuscarArticulo::Instancia(padre);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(b.TxtBuscarRef->text(), QStringLiteral("ZZ"));

    escribir(w->TxtArticulo[2], QStringLiteral("portes"));
    escribir(w->TxtArticulo[4], QStringLiteral("5"));
    clic(w->AceptarArticuloManual);
    EXPECT_EQ(valor(QStringLiteral("SELECT CON_ART FROM T_ARTTICK")).toString(), QStringLiteral("PORTES"));
    EXPECT_EQ(stock(), 100);

    // A units box that is no number stores nothing.
    dialogs.clear();
    clic(w->Command1);
    escribir(w->TxtArticulo[2], QStringLiteral("otra"));
    escribir(w->TxtArticulo[3], QStringLiteral("dos"));
    escribir(w->TxtArticulo[4], QStringLiteral("5"));
    clic(w->AceptarArticuloManual);
    EXPECT_EQ(dialogs.texts(), QStringList({"El campo Und. no es correcto."}));
    EXPECT_TRUE(w->FraTickets->isVisible());
    EXPECT_EQ(lineas(), 1);
}

TEST_F(FrmTicketsDb, TheSearchButtonHandsTheChosenArticleBack)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    QTest::keyClick(w->TxtArticulo[1], Qt::Key_F2);
    FrmBuscarArticulo *b = padre.hija<FrmBuscarArticulo>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Llamado, QStringLiteral("Tickets"));
    b->TxtBuscarNom->setText(QStringLiteral("tuerca"));
    b->DTA_Articulos_DblClick();
    // No VAT on the article: the firm's default.
    EXPECT_EQ(w->TxtArticulo[1]->text(), QStringLiteral("AB13"));
    EXPECT_EQ(w->TxtArticulo[4]->text(), QStringLiteral("0,50"));
    EXPECT_EQ(w->TxtArticulo[6]->text(), QStringLiteral("21"));
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[3]);
}

TEST_F(FrmTicketsDb, ScannerModeRingsUpEachCodeAndF5EndsTheTicket)
{
    padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("1");
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    referencia(w, QStringLiteral("AB12"));
    referencia(w, QStringLiteral("AB13"));
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(stock(), 99);
    EXPECT_EQ(stock("AB13"), 49);
    EXPECT_TRUE(w->FraTickets->isVisible());
    EXPECT_EQ(w->LblTitulo2->text(), QStringLiteral("INSERTAR LINEA"));
    EXPECT_TRUE(w->TxtArticulo[1]->text().isEmpty());
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[1]);
    EXPECT_EQ(w->TxtFinal[7]->text(), QStringLiteral("12,60"));

    referencia(w, QStringLiteral("NOESTA"));
    EXPECT_EQ(dialogs.texts(), QStringList({"Articulo no encontrado"}));
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(w->focusWidget(), w->TxtArticulo[2]);

    escribir(w->TxtArticulo[1], QString());
    QTest::keyClick(w->TxtArticulo[1], Qt::Key_F5);
    EXPECT_FALSE(w->FraTickets->isVisible());
    EXPECT_EQ(lineas(), 2);
}

// Fault guarded: closing right after starting a ticket left an empty header.
TEST_F(FrmTicketsDb, ClosingKeepsOnlyWhatWasAccepted)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    cerrar(w);
    EXPECT_EQ(tickets(), 0);

    // With a line accepted, the open line is kept when it passes the checks...
    w = abrir();
    clic(w->CmdPrincipal[0]);
    referencia(w, QStringLiteral("AB12"));
    clic(w->AceptarArticuloManual);
    clic(w->Command1);
    referencia(w, QStringLiteral("AB13"));
    cerrar(w);
    EXPECT_EQ(tickets(), 1);
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(stock("AB13"), 49);

    // ...and given up otherwise (the scanner's empty line).
    padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("1");
    w = abrir();
    clic(w->CmdPrincipal[0]);
    referencia(w, QStringLiteral("AB12"));
    cerrar(w);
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
    clic(w->CmdPrincipal[1]);
    EXPECT_FALSE(w->TxtFinal[1]->isReadOnly());
    EXPECT_TRUE(w->TxtFinal[0]->isReadOnly());
    // A date that is not one keeps the clerk on the ticket.
    escribir(w->TxtFinal[1], QStringLiteral("31/02/2025"));
    clic(w->CmdPrincipal[0]);
    EXPECT_EQ(dialogs.texts(), QStringList({"La fecha no es correcta."}));
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero));
    escribir(w->TxtFinal[1], QStringLiteral("02/01/2025"));
    clic(w->CmdPrincipal[0]);
    EXPECT_EQ(valor(QStringLiteral("SELECT FEC_FAC FROM T_TICKETS WHERE COD_FAC = ?"), {Primero}).toString().left(10),
              QStringLiteral("2025-01-02"));
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 1));
}

TEST_F(FrmTicketsDb, BookOfIncomeSerialNumbersAndKeyboard)
{
    FrmTickets *w = abrir();
    clic(w->CmdPrincipal[0]);
    referencia(w, QStringLiteral("AB12"));
    clic(w->AceptarArticuloManual);
    clic(w->CmdPrincipal[8]);
    FrmPrepararLibroGI *libro = padre.hija<FrmPrepararLibroGI>();
    ASSERT_NE(libro, nullptr);
    EXPECT_EQ(libro->TxtCliente[0]->text(), text::formatDate(Hoy));
    EXPECT_EQ(libro->TxtCliente[1]->text(), QStringLiteral("TICKET Nº %1 - TORNILLO LARGO").arg(Primero));
    EXPECT_EQ(libro->TxtCliente[2]->text(), QStringLiteral("12,10"));
    EXPECT_EQ(libro->TxtCliente[3]->text(), QStringLiteral("0"));

    // The serial numbers of the current line: the ticket's date and number
    // and the line's ID_ART go to the serial-number window.
    clic(w->Command10);
    FrmNSerie *series = padre.hija<FrmNSerie>();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->CodFactura, Primero);
    EXPECT_EQ(series->ID_Articulo, valor(QStringLiteral("SELECT ID_ART FROM T_ARTTICK")).toInt());
    EXPECT_EQ(series->Fecha_Baja, Hoy);
    EXPECT_TRUE(series->CmdAsignar->isVisible());
    dialogs.clear();

    // A keyboard that is not installed is reported.
    os::setOnScreenKeyboard({QStringLiteral("teclado-que-no-existe")});
    clic(w->Command1);
    clic(w->CmdVerTeclado);
    EXPECT_EQ(dialogs.texts(), QStringList({"No se encuentra el teclado en pantalla (teclado-que-no-existe)"}));
    os::setOnScreenKeyboard({QStringLiteral("true")});
    clic(w->CmdVerTeclado);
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
    clic(w->Command7);
    clic(w->Command7);
    ASSERT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 2));
    clic(w->CmdPrincipal[0]);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Primero + 5));
    EXPECT_EQ(tickets(), 6);
}

}  // namespace
