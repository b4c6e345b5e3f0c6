// What leaves the shop till: the ticket and the gift ticket on the roll, the
// ticket turned into an invoice, and the repair of empty tickets from the
// main window's menu; driven as a clerk drives them.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/ventanas.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Read once at program start, so the ticket number, the year label and the dates stored by these
// tests agree with each other.
const QDate Hoy = QDate::currentDate();
// The two digits of the year go in the millions and the running number below them: in 2026 this is
// 26 * 1000000 + 7 = 26000007. With at most 99 millions it fits a qint32.
const qint32 Ticket = qint32(Hoy.year() % 100) * 1000000 + 7;

// The till on a ticket of one line, 2 x 12,10 with 10 % off at 21 %, and a
// drawer on a file.
class SalidasTpvDb : public ::testing::Test {
protected:
    // The firm is opened first, because the later statements run through padre.sesion. If that
    // fails, ASSERT_NO_FATAL_FAILURE ends the set-up here and googletest skips the test body.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Sesion &s = padre.sesion;
        s.AnoActual = QStringLiteral("T_%1").arg(Hoy.year());
        s.IVA_DEFAULT = 21;
        s.FUENTETICKETS = QStringLiteral("Courier New");
        s.TAMANOFUENTETICKETS = 9;
        // With prices that already carry VAT, the line comes to 2 x 12,10 = 24,20, less 10 % =
        // 21,78, and nothing is added on top.
        s.PRECIOIVA_INCLUIDO_EN_TICKETS = QStringLiteral("1");
        s.ImpresoraTickets = QStringLiteral("Tickets");
        s.APERTURA_CAJON = folder.file(QStringLiteral("cajon"));
        s.SECUENCIA_APERTURA_CAJON = QStringLiteral("EPSON");
        // The temporary QFile closes at the end of the statement and leaves an empty file, which
        // takes the place of the drawer's port.
        ASSERT_TRUE(QFile(s.APERTURA_CAJON).open(QIODevice::WriteOnly));
        ShopTill::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
        ejecutar(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC, HOR_FAC, FPAGO_FAC) VALUES (?, ?, ?, 'Tarjeta')"),
                 {Ticket, db::toDbDate(Hoy), db::toDbTime(QTime(9, 30))});
        // COD_ART holds the number of the ticket the line belongs to, not an article code. No
        // REF_ART is given, so the line names no article of the stock file.
        ejecutar(QStringLiteral("INSERT INTO T_ARTTICK (COD_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) VALUES "
                                "(?, 'TORNILLOS', 2, 12.1, 10, 21)"),
                 {Ticket});
    }
    // The main window is spared because it is a member of the fixture and is destroyed with it.
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &padre)
                w->close();
    }
    void ejecutar(const QString &sql, const QVariantList &valores = {}) { testdb::ejecutar(padre.sesion, sql, valores); }
    QVariant valor(const QString &sql, const QVariantList &valores = {}) { return testdb::valor(padre.sesion, sql, valores); }
    // A missing window is an EXPECT here because googletest's ASSERT macros need a function that
    // returns void. The tests therefore assert the pointer themselves before using it.
    FrmTickets *abrir()
    {
        padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
        FrmTickets *w = padre.hija<FrmTickets>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // A file that cannot be opened reads as empty, the same as a drawer that got no kick.
    QByteArray cajon() const
    {
        QFile f(padre.sesion.APERTURA_CAJON);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // Two printers, so that a job on "Tickets" shows the printer was chosen by its name and not
    // because it was the one at hand.
    testprint::Impresoras impresoras{{QStringLiteral("Oficina"), QStringLiteral("Tickets")}};
    // Declared last, so it is destroyed first, while the scripted dialogs, the printers and the
    // folder it may still use exist.
    FrmPadre padre;
};

// One open till prints three times with the session changed in between: the normal ticket, the
// narrow gift ticket, and a print that finds no printer.
TEST_F(SalidasTpvDb, TheTicketAndTheGiftTicketGoToTheTicketPrinter)
{
    FrmTickets *w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->TxtFinal[0]->text(), QString::number(Ticket));
    w->TxtEntregado->setText(QStringLiteral("50"));
    ASSERT_TRUE(w->CmdPrincipal[6]->isEnabled());
    clic(w->CmdPrincipal[6]);
    // The size is asserted before the job is indexed, and the dialogs shown so far are the failure
    // text, since a refused print explains itself there.
    ASSERT_EQ(impresoras.trabajos.size(), 1u) << dialogs.texts().join(u'|').toStdString();
    const testprint::Trabajo &t = impresoras.trabajos[0];
    EXPECT_EQ(t.impresora, QStringLiteral("Tickets"));
    EXPECT_DOUBLE_EQ(t.ancho, 80);
    // 24,20 is the line before its discount, 21,78 the amount due after it, and 50,00 - 21,78 =
    // 28,22 the change. Each text is looked for at its own height, so a figure printed in another
    // row does not pass.
    for (const auto &[texto, y] : {std::pair{QStringLiteral("Factura Simplif. Num. : %1").arg(Ticket), 39.0},
                                   std::pair{QStringLiteral("Forma de Pago: Tarjeta"), 54.0},
                                   std::pair{QStringLiteral("24,20"), 71.0},
                                   std::pair{QStringLiteral("21,78 €"), 117.0},
                                   std::pair{QStringLiteral("50,00 €"), 129.0},
                                   std::pair{QStringLiteral("28,22 €"), 133.0}})
        EXPECT_TRUE(testprint::textoEn(t.items, texto, y)) << qPrintable(texto) << " at " << y;
    // The length is given because the sequence contains a zero byte: built from the bare literal,
    // the array would end after two bytes.
    EXPECT_EQ(cajon(), QByteArray("\x1B\x70\x00\x0D\x0A", 5));

    // The gift ticket, on the narrow roll: no amount, no kick.
    QFile::resize(padre.sesion.APERTURA_CAJON, 0);
    // Changed with the till already open: the width of 57 below shows that the setting is read
    // when printing, not when the window opens.
    padre.sesion.Imprimir_Ticket_Mini = QStringLiteral("1");
    clic(w->CmdPrincipal[9]);
    ASSERT_EQ(impresoras.trabajos.size(), 2u);
    const testprint::Trabajo &r = impresoras.trabajos[1];
    EXPECT_DOUBLE_EQ(r.ancho, 57);
    EXPECT_TRUE(testprint::textoEn(r.items, QStringLiteral(" * * TICKET REGALO * * "), 63));
    // The line's amounts would carry the euro sign, so its absence from each text is the check
    // that no price reaches the receiver of the gift.
    for (const auto &i : r.textos())
        EXPECT_FALSE(i.text.contains(u'€')) << qPrintable(i.text);
    EXPECT_TRUE(cajon().isEmpty());

    // No printer of that exact name: told, nothing printed.
    padre.sesion.ImpresoraTickets = QStringLiteral("TICKETS");
    // The installed printer is "Tickets", so a name that differs in letter case alone counts as
    // not found, and the number of jobs stays at two.
    clic(w->CmdPrincipal[6]);
    EXPECT_EQ(impresoras.trabajos.size(), 2u);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("No se encuentra la impresora de tickets")));
}

// The road of a paid ticket: the seller picked, the cash button, the
// amount tendered typed and Enter: the ticket prints with the seller, the
// payment, the tendered amount and the change, and the drawer opens.
TEST_F(SalidasTpvDb, APaidTicketPrintsWithItsSellerAndChange)
{
    // The seller buttons follow the staff code, so BEA, with code 2, lands on CmdVendedor[1].
    for (const auto &[codigo, nombre] : {std::pair{1, "ANA"}, std::pair{2, "BEA"}})
        ejecutar(QStringLiteral("INSERT INTO T_PERSONAL (COD_CLI, NOMBRE) VALUES (?, ?)"),
                 {codigo, QString::fromLatin1(nombre)});
    FrmTickets *w = abrir();
    ASSERT_NE(w, nullptr);
    clic(w->CmdPrincipal[11]);
    clic(w->CmdVendedor[1]);
    // Enter before any payment button prints nothing.
    w->TxtEntregado->setFocus();
    QTest::keyClicks(w->TxtEntregado, QStringLiteral("30"));
    QTest::keyClick(w->TxtEntregado, Qt::Key_Return);
    EXPECT_TRUE(impresoras.trabajos.empty());

    clic(w->CmdCobrarNormal);
    // The amount is typed again without selecting the old text. The 30,00 € on the paper shows
    // that the cash button got rid of the first 30, which would otherwise have made 3030.
    QTest::keyClicks(w->TxtEntregado, QStringLiteral("30"));
    QTest::keyClick(w->TxtEntregado, Qt::Key_Return);
    ASSERT_EQ(impresoras.trabajos.size(), 1u) << dialogs.texts().join(u'|').toStdString();
    const testprint::Trabajo &t = impresoras.trabajos[0];
    // The change is 30,00 - 21,78 = 8,22. The payment reads Contado although the ticket was stored
    // with Tarjeta, because the cash button replaced it before the print.
    for (const auto &[texto, y] : {std::pair{QStringLiteral("Le Atendio  : BEA"), 49.0},
                                   std::pair{QStringLiteral("Forma de Pago: Contado"), 54.0},
                                   std::pair{QStringLiteral("30,00 €"), 129.0},
                                   std::pair{QStringLiteral("8,22 €"), 133.0}})
        EXPECT_TRUE(testprint::textoEn(t.items, texto, y)) << qPrintable(texto) << " at " << y;
    EXPECT_EQ(cajon(), QByteArray("\x1B\x70\x00\x0D\x0A", 5));
    // The new payment form must be in the table too, not just on the paper.
    EXPECT_EQ(valor(QStringLiteral("SELECT FPAGO_FAC FROM T_TICKETS WHERE COD_FAC = ?"), {Ticket}).toString(),
              QStringLiteral("Contado"));
    // Every further Enter prints it again.
    QTest::keyClick(w->TxtEntregado, Qt::Key_Return);
    EXPECT_EQ(impresoras.trabajos.size(), 2u);
}

// Three refused attempts come first and one good one last, so a single count of the invoice table
// covers all the refusals.
TEST_F(SalidasTpvDb, TheTicketBecomesAnInvoiceForTheCustomerTyped)
{
    FrmTickets *w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtFinal[7]->text(), QStringLiteral("21,78"));

    // No, a cancelled or zero code, or letters: nothing written.
    dialogs.thenAnswer(ui::Answer::No);
    // Answering No ends it at the question. The script holds no customer code for this click.
    clic(w->CmdPrincipal[10]);
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QStringLiteral("0"));
    clic(w->CmdPrincipal[10]);
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QStringLiteral("siete"));
    clic(w->CmdPrincipal[10]);
    // Letters are reported as an input error, and the count below shows that they write no
    // invoice.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Error en entrada de datos"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS")).toInt(), 0);

    // Empties the record of dialogs, so that the indexes below count from the question of the good
    // attempt.
    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QStringLiteral("7"));
    clic(w->CmdPrincipal[10]);
    // The question, the request for the customer code and the closing message.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("¿Desea convertir este Ticket en factura normal?"));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Convertir Ticket en Factura"));
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("Indique codigo cliente"));
    // The invoice number is the year followed by four digits. The table is still empty, so in 2026
    // the first one is 20260001.
    const QString numero = QString::number(Hoy.year()) + QStringLiteral("0001");
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("El proceso de conversion ha finalizado correctamente. La factura generada es la numero ") + numero);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Proceso finalizado correctamente"));
    // The invoice takes its payment form from the ticket, which was stored with Tarjeta.
    EXPECT_EQ(valor(QStringLiteral("SELECT FORMA_PAGO FROM T_FACTVENTAS WHERE COD_FACTV = ?"), {numero}).toString(),
              QStringLiteral("Tarjeta"));
    // The ticket stays on screen after the conversion, but its total drops from 21,78 to zero.
    EXPECT_EQ(w->TxtFinal[7]->text(), QStringLiteral("0,00"));
}

TEST_F(SalidasTpvDb, TheMenuRepairsEmptyTicketsWithOrWithoutTheTill)
{
    // A header with no row in T_ARTTICK is what the repair looks for. The fixture's own ticket has
    // a line and so is not counted.
    ejecutar(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (?, ?)"), {Ticket + 1, db::toDbDate(Hoy)});
    // A ticket of another year with a higher number: neither repaired nor shown.
    ejecutar(QStringLiteral("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (?, ?)"),
             {Ticket + 500000, db::toDbDate(Hoy.addYears(1))});
    // The menu item is used before any till is open, and again further down with the till on
    // screen.
    QAction *menu = padre.accion(QStringLiteral("Mnu_Ticket_Vacio"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isEnabled());
    dialogs.thenAnswer(ui::Answer::No);
    menu->trigger();
    // One dialog, the question: a No brings no result message.
    EXPECT_EQ(dialogs.texts().size(), 1);
    dialogs.thenAnswer(ui::Answer::Yes);
    menu->trigger();
    // Of the three tickets stored, just Ticket + 1 is both empty and of this year, hence the 1.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Se han reparado 1 Tickets vacios"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Reparar Tickets Vacios"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);

    FrmTickets *w = abrir();
    ASSERT_NE(w, nullptr);
    dialogs.thenAnswer(ui::Answer::Yes);
    menu->trigger();
    // The same ticket is no longer found, so the repair holds and running it twice does no harm.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay tickets vacios para reparar"));
    // The till opens on Ticket + 1 and not on Ticket + 500000, although the latter has the highest
    // number.
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(Ticket + 1));
    EXPECT_EQ(w->TxtFinal[7]->text(), QStringLiteral("0,00"));
    // The ticket of the other year still has no line after two confirmed repairs.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTTICK WHERE COD_ART = ?"), {Ticket + 500000}).toInt(), 0);
}

}  // namespace
