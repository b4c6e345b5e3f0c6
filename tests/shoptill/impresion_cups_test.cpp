// The shop till and its cash drawer window printing on a queue of the test
// print scheduler that refuses jobs: the clerk is told, and what was stored
// stays stored.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/frmtpvtotal.h"
#include "shoptill/tickets.h"
#include "shoptill/ventanas.h"
#include "support/cola_pdf.h"
#include "support/firm.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Read once at program start, so the year in AnoActual and the dates of the saved headers come
// from the same day.
const QDate Hoy = QDate::currentDate();

class TpvCupsDb : public ::testing::Test {
protected:
    // The members already exist here, so the queue's name can go into the session. Everything the
    // till reads from the session is set before a test opens a window.
    void SetUp() override
    {
        // A fatal failure inside a helper only returns from that helper; the macro makes it end
        // SetUp as well, before the session is used.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Sesion &s = padre.sesion;
        s.AnoActual = QStringLiteral("T_%1").arg(Hoy.year());
        s.IVA_DEFAULT = 21;
        s.FUENTETICKETS = QStringLiteral("Courier New");
        s.TAMANOFUENTETICKETS = 5;
        // Sends the till's print jobs to the test queue. rechazado() looks for this same name in
        // the dialog.
        s.ImpresoraTickets = cola.nombre();
        ShopTill::Registrar_Ventanas(padre);
        padre.resize(1400, 900);
        padre.show();
        c.emplace(Configuracion::Conexion_Empresa(padre.sesion));
    }
    // Runs while padre, c and the scripted dialogs still live, so the windows close with all of
    // them in place. padre is skipped because it is a member and goes with the fixture.
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &padre)
                w->close();
    }
    // A ticket written by the till: 3 x 10 at 21 %, paid `pago`.
    qint32 ticket(const QString &pago)
    {
        QString error;
        const auto n = Tickets::Nuevo_Ticket(*c, QDateTime::currentDateTime(), &error);
        EXPECT_TRUE(n) << qPrintable(error);
        // No line id means a new line. The texts follow the order of the boxes: reference,
        // description, units, price, discount and VAT.
        EXPECT_TRUE(Tickets::Aceptar_Linea(*c, padre.sesion, *n, std::nullopt,
                                           {QStringLiteral("A1"), QStringLiteral("camiseta algodon"), QStringLiteral("3"),
                                            QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("21")}));
        // Nuevo_Ticket has already stored a header; this saves it again under the same number with
        // the wanted way of paying.
        Tickets::Cabecera cab{*n, Hoy, QTime::currentTime(), pago};
        EXPECT_TRUE(Tickets::Guardar_Cabecera(*c, cab, &error)) << qPrintable(error);
        return *n;
    }
    // Returns the first value of the query as an int, so it serves for a single column as well as
    // for a count.
    int cuantos(const char *sql) { return c->scalar(QString::fromLatin1(sql)).toInt(); }
    // Opens the till through its menu action, as a clerk does. The expectation does not stop the
    // test, so a caller checks for null before using the window.
    FrmTickets *tpv()
    {
        padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
        FrmTickets *w = padre.hija<FrmTickets>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The emptiness check comes first because last() needs a dialog to look at.
    bool rechazado() const
    {
        return !dialogs.asked().empty() && dialogs.last().text.contains(cola.nombre()) &&
               dialogs.last().text.contains(QStringLiteral("not accepting jobs"));
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Members are built in this order and destroyed in reverse: dialogs must outlive the scope
    // that refers to it, and c goes before padre.
    TempProgramFolder folder;
    testprint::ColaPdf cola{QStringLiteral("Tickets")};
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    std::optional<db::Connection> c;
};

TEST_F(TpvCupsDb, ARefusedTicketIsToldAndTheSaleStaysStored)
{
    const qint32 n = ticket(QStringLiteral("Contado"));
    FrmTickets *w = tpv();
    ASSERT_NE(w, nullptr);
    // The till opens on the ticket stored above; the print buttons below act on it.
    ASSERT_EQ(w->TxtFinal[0]->text(), QString::number(n));

    // Taken by the queue: on paper, nothing to tell.
    clic(w->CmdPrincipal[6]);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    const testpdf::PdfText papel = testpdf::readPdf(cola.pdfs(1).value(0));
    EXPECT_TRUE(papel.find(QString::number(n))) << papel.allWords();

    // Switched only after one job got through, so recibidos() must stay at 1 from here on.
    cola.rechazar();
    for (const int boton : {6, 9}) {  // the ticket and the gift ticket
        SCOPED_TRACE(boton);
        dialogs.clear();
        clic(w->CmdPrincipal[boton]);
        // The dialogs are cleared on each pass, so one means exactly one notice per button.
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_TRUE(rechazado()) << dialogs.last().text.toStdString();
    }
    EXPECT_EQ(cola.recibidos(), 1);
    EXPECT_EQ(cuantos("SELECT count(*) FROM T_TICKETS"), 1);
    EXPECT_EQ(cuantos("SELECT count(*) FROM T_ARTTICK"), 1);
    EXPECT_EQ(w->TxtFinal[0]->text(), QString::number(n));
}

TEST_F(TpvCupsDb, ARefusedCashClosingIsToldAndTheClosingStaysRecorded)
{
    // Sold before the drawer is opened, so it must stay out of the closing, which has to start at
    // primero.
    ticket(QStringLiteral("Contado"));
    FrmTickets *till = tpv();
    ASSERT_TRUE(till && till->CmdTotales->isEnabled());
    clic(till->CmdTotales);
    FrmTPVTotal *w = padre.hija<FrmTPVTotal>();
    ASSERT_NE(w, nullptr);
    clic(w->CmdTecladoMesa[2]);
    clic(w->CmdAbrirCaja);
    // The two sales of this drawer session, paid in different ways: the first must become
    // TICKET_APERTURA and the second ULTIMA_FRA_CAJA.
    const qint32 primero = ticket(QStringLiteral("Contado"));
    const qint32 ultimo = ticket(QStringLiteral("Tarjeta"));

    cola.rechazar();
    // Scripted before the click, because the question comes up while the click is being handled.
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdCerrarCaja);
    // The question answered with Yes, then the notice of the refused job.
    ASSERT_EQ(dialogs.asked().size(), 2u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(rechazado()) << dialogs.last().text.toStdString();
    EXPECT_EQ(cuantos("SELECT count(*) FROM T_HISTORIALCAJA"), 1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT TICKET_APERTURA FROM T_HISTORIALCAJA")).toInt(), primero);
    EXPECT_EQ(cuantos("SELECT ULTIMA_FRA_CAJA FROM T_CAJA"), ultimo);
    EXPECT_EQ(cola.recibidos(), 0);
}

}  // namespace
