// The document print window, opened from a sales list's print button and
// driven as a user drives it, printing on stand-in printers that keep every
// job on the recording surface.

#include "platform/db/dates.h"
#include "platform/print/printers.h"
#include "platform/print/recordingsurface.h"
#include "platform/ui/scripteddialogs.h"
#include "printing/frmimprimirfacturas.h"
#include "printing/rollo.h"
#include "printing/ventanas.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/program_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The date is read once for the whole run, so the inserted rows, the session's year and the
// expected numbers agree even if midnight passes meanwhile.
const QDate Hoy = QDate::currentDate();
// Document numbers are the year followed by four digits: in 2026 the first is 20260001. Tests
// reach the others by adding to it, so document 4 is Primero + 3.
const qint64 Primero = Hoy.year() * 10000LL + 1;

using Item = print::RecordingSurface::Item;

class FrmImprimirFacturasDb : public ::testing::Test {
protected:
    // Opens the firm and sets the session before any window exists, then registers the sales and
    // printing windows so that the menus and the print button have something to open. The rows go
    // in last, before a list is shown.
    void SetUp() override
    {
        // An ASSERT inside openFirm would leave only that function; this wrapper stops the set-up
        // too, instead of going on without a database.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_%1").arg(Hoy.year());
        padre.sesion.ImpresoraDefault = QStringLiteral("Oficina");
        padre.sesion.ImpresoraTickets = QStringLiteral("Tickets");
        padre.sesion.Decimales = 2;
        Sales::Registrar_Ventanas(padre);
        Printing::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, RE) VALUES (7, 'Zurita Gil, Ana', ?)"), {false}));
        // Documents 1, 2 and 4 of the year in each kind; 3 is a gap.
        for (const char *tabla : {"T_FACTVENTAS", "T_PRESUPUESTOS"}) {
            for (const qint64 n : {Primero, Primero + 1, Primero + 3}) {
                ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO %1 (COD_FACTV, FECHA, CLIENTE, FORMA_PAGO) VALUES (?, ?, 7, "
                                                  "'Contado')").arg(QLatin1String(tabla)),
                                   {n, db::toDbDate(Hoy)}));
            }
        }
        // Only invoice 1 gets a line; COD_ART carries the document number that ties it to its
        // invoice. Invoice 2 and the quotations stay without lines, which A4 printing accepts and
        // the ticket roll refuses.
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, NLINEA) "
                                          "VALUES (?, 'Tornillos', 2, 10, 21, 1)"),
                           {Primero}));
    }
    // The print hook is static in FrmPrincipal and would outlast this fixture's main window, so it
    // is emptied after each test.
    void TearDown() override { FrmPrincipal::setImpresion({}); }
    // The list of `menu`'s kind with its print button pressed.
    FrmImprimirFacturas *imprimirDesde(const char *menu)
    {
        padre.accion(QString::fromLatin1(menu))->trigger();
        lista = padre.hija<FrmPrincipal>();
        // ASSERT cannot be used in a function that returns a value, so a missing list is recorded
        // with EXPECT and answered with null. Callers assert on the result before using it.
        EXPECT_NE(lista, nullptr);
        if (!lista)
            return nullptr;
        // Button 6 is the list's print button. It must be enabled first, because a click on a
        // disabled button does nothing and the failure would then appear only as a missing print
        // window.
        EXPECT_TRUE(lista->CmdPrincipal[6]->isEnabled());
        QTest::mouseClick(lista->CmdPrincipal[6], Qt::LeftButton);
        return padre.hija<FrmImprimirFacturas>();
    }
    // Typing by key events matters here: the window reacts to it, and filling the range boxes is
    // what moves the choice to Option2.
    static void teclear(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }
    // Presses the print button; true when the window closed.
    bool imprimir(FrmImprimirFacturas *w)
    {
        QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
        // Closing deletes the window through a posted event, and no event loop is running to
        // deliver it. Without this line the window would still be found after a successful print.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return padre.hija<FrmImprimirFacturas>() == nullptr;
    }
    // Each job's document number and its "Página: n" texts.
    QStringList resumen() const
    {
        QStringList r;
        for (const testprint::Trabajo &t : impresoras.trabajos) {
            QStringList partes{t.impresora};
            for (const Item &item : t.items) {
                if (item.kind != Item::Kind::Text)
                    continue;
                // Eight characters, a value from Primero up and the exact row 26 single out the
                // document number. Other texts either fail to convert, which gives 0, or stand
                // elsewhere on the page.
                if (item.text.size() == 8 && item.text.toLongLong() >= Primero && item.y == 26)
                    partes << item.text;
                if (item.text.startsWith(QStringLiteral("Página: ")))
                    partes << item.text;
            }
            r << partes.join(QLatin1Char(' '));
        }
        return r;
    }
    QString num(qint64 n) const { return QString::number(n); }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // The order matters: tests pick printers by index, 0 for PDF and 1 for Oficina, and PDF, being
    // first, is the one chosen when the default is not found.
    testprint::Impresoras impresoras{{QStringLiteral("PDF"), QStringLiteral("Oficina"), QStringLiteral("Tickets")}};
    // Declared after the dialog provider and the printers, so it is destroyed before them and its
    // windows never outlive what they use.
    FrmPadre padre;
    // Refreshed by each imprimirDesde call; it is null until the first one, so tests touch it only
    // after that.
    FrmPrincipal *lista = nullptr;
};

TEST_F(FrmImprimirFacturasDb, TheSelectedInvoiceInThreeCopiesIsThreeJobsEachFromPageOne)
{
    FrmImprimirFacturas *w = imprimirDesde("FacturasVentas");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Preparar Impresiones"));
    EXPECT_EQ(w->T_Principal, QStringLiteral("T_FACTVENTAS"));
    EXPECT_EQ(w->TxtCodigo->text(), num(Primero + 3));  // the list's last row is current
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_FALSE(w->ChkFacturaProforma->isVisible());
    EXPECT_TRUE(w->ChkFormato->isChecked() && w->ChkLogo->isChecked());
    EXPECT_EQ(w->CmbImpresora->currentText(), QStringLiteral("Oficina"));
    EXPECT_EQ(w->sdfPrice, QStringLiteral("###,##0.00"));
    // The list stays disabled while the print window is open and comes back when that closes,
    // whether by printing or by the close button.
    EXPECT_FALSE(lista->isEnabled());

    teclear(w->TxtCodigo, num(Primero));
    teclear(w->TxtCopias, QStringLiteral("3"));
    EXPECT_TRUE(imprimir(w));
    const QString uno = QStringLiteral("Oficina %1 Página: 1").arg(Primero);
    // Three equal entries mean three separate jobs, each starting again at page 1. A single job
    // with three copies inside would give one longer entry.
    EXPECT_EQ(resumen(), QStringList(3, uno));
    for (const testprint::Trabajo &t : impresoras.trabajos)
        EXPECT_EQ(t.items.back().kind, print::RecordingSurface::Kind::EndDoc);
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_EQ(print::currentPrinter(), QStringLiteral("Oficina"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmImprimirFacturasDb, ARangePrintsEachNumberWithItsCopiesAndReportsEachGap)
{
    FrmImprimirFacturas *w = imprimirDesde("Presupuestos");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ChkFacturaProforma->isVisible());
    w->CmbImpresora->setCurrentIndex(0);
    // The range runs from number 2 to number 5, both included. Of these 2 and 4 exist, while 3 is
    // the gap and 5 lies past the last document.
    teclear(w->TxtCodigoINI, num(Primero + 1));
    teclear(w->TxtCodigoFIN, num(Primero + 4));
    EXPECT_TRUE(w->Option2->isChecked());
    teclear(w->TxtCopias, QStringLiteral("2"));
    EXPECT_TRUE(imprimir(w));
    const auto job = [&](qint64 n) { return QStringLiteral("PDF %1 Página: 1").arg(n); };
    // All copies of a number come out before the next number starts. The missing numbers leave no
    // job at all, not even an empty one.
    EXPECT_EQ(resumen(), (QStringList{job(Primero + 1), job(Primero + 1), job(Primero + 3), job(Primero + 3)}));
    // Numbers 3 and 5 have no quotation: one message for each.
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("No hay articulos que imprimir")));
    // A gap is reported once per number and not once per copy: with two copies asked for, the two
    // gaps still give two messages.
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(lista->isEnabled());

    // First above last prints nothing and closes.
    w = imprimirDesde("Presupuestos");
    ASSERT_NE(w, nullptr);
    impresoras.trabajos.clear();
    dialogs.clear();
    // From 4 down to 1 is an empty range: no number is tried, so there is no message for a missing
    // document either.
    teclear(w->TxtCodigoINI, num(Primero + 3));
    teclear(w->TxtCodigoFIN, num(Primero));
    EXPECT_TRUE(imprimir(w));
    EXPECT_TRUE(impresoras.trabajos.empty());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmImprimirFacturasDb, ThePrinterPreselectedFollowsTheKindAndTheTicketSetting)
{
    struct Caso {
        const char *menu;
        const char *enTicket;
        const char *impresoraDefault;
        const char *elegida;
    };
    // The ticket printer is preselected only for sales invoices and only when the setting is
    // exactly "1"; "S" does not count. Otherwise the default printer is sought by exact name, and
    // "oficina" falls back to the first in the list.
    const Caso casos[] = {
        {"FacturasVentas", "1", "Oficina", "Tickets"},
        {"FacturasVentas", "S", "Oficina", "Oficina"},
        {"Presupuestos", "1", "Oficina", "Oficina"},
        {"Albaranes", "1", "Oficina", "Oficina"},
        {"Albaranes", "0", "oficina", "PDF"},  // a name differing in case is another printer
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.enTicket);
        // Both settings must be in the session before the window opens, because the preselection
        // is made while it opens.
        padre.sesion.USAR_IMPRESORA_TICKETS_EN_FACTURAS = QString::fromLatin1(c.enTicket);
        padre.sesion.ImpresoraDefault = QString::fromLatin1(c.impresoraDefault);
        FrmImprimirFacturas *w = imprimirDesde(c.menu);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->CmbImpresora->currentText(), QString::fromLatin1(c.elegida));
        QTest::mouseClick(w->CmdCerrar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(padre.hija<FrmImprimirFacturas>(), nullptr);
        EXPECT_TRUE(lista->isEnabled());
    }
    EXPECT_TRUE(impresoras.trabajos.empty());
}

TEST_F(FrmImprimirFacturasDb, WrongPrinterOrNumbersKeepTheWindowAndPrintNothing)
{
    FrmImprimirFacturas *w = imprimirDesde("FacturasVentas");
    ASSERT_NE(w, nullptr);
    w->CmbImpresora->setEditText(QStringLiteral("Impresora retirada"));
    EXPECT_FALSE(imprimir(w));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No se encuentra la impresora seleccionada")});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    // Puts a valid printer back, so that the cases below are refused for their numbers and not for
    // the printer again.
    w->CmbImpresora->setCurrentIndex(1);

    struct Caso {
        const char *desde, *hasta, *copias;
    };
    // Each case spoils one box and leaves the others valid: the first number, the last number,
    // then the copies as a word, as nothing and as 40000, which is more than a signed 16-bit
    // number holds.
    for (const Caso &c : {Caso{"x", "5", "1"}, Caso{"1", "", "1"}, Caso{"1", "2", "dos"}, Caso{"1", "2", ""},
                          Caso{"1", "2", "40000"}}) {
        SCOPED_TRACE(std::string(c.desde) + "/" + c.hasta + "/" + c.copias);
        dialogs.clear();
        teclear(w->TxtCodigoINI, QString::fromLatin1(c.desde));
        teclear(w->TxtCodigoFIN, QString::fromLatin1(c.hasta));
        teclear(w->TxtCopias, QString::fromLatin1(c.copias));
        EXPECT_FALSE(imprimir(w));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error en entrada de datos")});
    }
    EXPECT_TRUE(impresoras.trabajos.empty());
    EXPECT_FALSE(lista->isEnabled());

    // Copies 0 print nothing and close the window.
    dialogs.clear();
    // The range names invoice 1, which exists, so nothing but the zero copies keeps it from
    // printing. Zero is a valid number here and is not reported as an input error.
    teclear(w->TxtCodigoINI, num(Primero));
    teclear(w->TxtCodigoFIN, num(Primero));
    teclear(w->TxtCopias, QStringLiteral("0"));
    EXPECT_TRUE(imprimir(w));
    EXPECT_TRUE(impresoras.trabajos.empty());
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(lista->isEnabled());
}

// Fault guarded: with the print window open, a kind menu turned the disabled
// list into another kind under it.
TEST_F(FrmImprimirFacturasDb, KindMenusWhileItIsOpenBringItForwardAndChangeNothing)
{
    FrmImprimirFacturas *w = imprimirDesde("FacturasVentas");
    ASSERT_NE(w, nullptr);
    // Kept from before the menus are used, so the loop can show that the list's title does not
    // change under the print window.
    const QString caption = lista->windowTitle();
    for (const char *menu : {"Albaranes", "Presupuestos", "FacturasVentas"}) {
        // The list clicked to the front first.
        padre.mdiArea()->setActiveSubWindow(padre.mdiArea()->subWindowList().constFirst());
        padre.accion(QString::fromLatin1(menu))->trigger();
        // The list was made active just before, so finding the print window in front shows that
        // the menu itself brought it forward.
        EXPECT_EQ(padre.mdiArea()->activeSubWindow()->widget(), w) << menu;
        EXPECT_EQ(lista->T_Principal, QStringLiteral("T_FACTVENTAS"));
        EXPECT_EQ(lista->windowTitle(), caption);
        // The session holds the document kind as well as the two windows. All three must stay on
        // invoices, or the print window and the list would stand for different tables.
        EXPECT_EQ(padre.sesion.T_Principal, QStringLiteral("T_FACTVENTAS"));
        EXPECT_EQ(w->T_Principal, QStringLiteral("T_FACTVENTAS"));
        EXPECT_FALSE(lista->isEnabled());
    }
    EXPECT_TRUE(imprimir(w));
    EXPECT_TRUE(lista->isEnabled());
    // Closed, the menus change the kind again.
    padre.accion(QStringLiteral("Albaranes"))->trigger();
    EXPECT_EQ(lista->T_Principal, QStringLiteral("T_ALBARANES"));
}

TEST_F(FrmImprimirFacturasDb, AnEmptyListOpensWithNoChoiceAndPrintsNothing)
{
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    // Emptied before the list opens, so that it has no current row to offer the print window.
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_ALBARANES")));
    FrmImprimirFacturas *w = imprimirDesde("Albaranes");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->TxtCodigo->text().isEmpty());
    // With no row there is no number to propose, so neither the single document nor the range is
    // chosen. Printing then has nothing to do and closes the window without a message.
    EXPECT_FALSE(w->Option1->isChecked() || w->Option2->isChecked());
    EXPECT_TRUE(imprimir(w));
    EXPECT_TRUE(impresoras.trabajos.empty());
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(lista->isEnabled());
}

}  // namespace

namespace {

// Invoices on the ticket roll when the firm asks for it: once per number on
// the ticket printer, whatever the copies; a document without lines is not
// printed there.
TEST_F(FrmImprimirFacturasDb, InvoicesGoToTheRollOnceEachWhenTheFirmAsks)
{
    padre.sesion.USAR_IMPRESORA_TICKETS_EN_FACTURAS = QStringLiteral("1");
    // Fixes the base font size that the roll's text sizes are built on, so the measured heights do
    // not depend on the firm's stored value.
    padre.sesion.TAMANOFUENTETICKETS = 9;
    FrmImprimirFacturas *w = imprimirDesde("FacturasVentas");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CmbImpresora->currentText(), QStringLiteral("Tickets"));
    teclear(w->TxtCodigoINI, num(Primero));
    // The range covers invoice 1, which has a line, and invoice 2, which has none, so a single run
    // shows both a printed ticket and a refusal.
    teclear(w->TxtCodigoFIN, num(Primero + 1));
    teclear(w->TxtCopias, QStringLiteral("3"));
    EXPECT_TRUE(imprimir(w));
    // One job in all: the three copies are ignored on the roll, and invoice 2 opens no job.
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const testprint::Trabajo &t = impresoras.trabajos[0];
    EXPECT_EQ(t.impresora, QStringLiteral("Tickets"));
    EXPECT_DOUBLE_EQ(t.ancho, 80);
    // As long as its content: down to the feed below the second footer at 153.
    EXPECT_NEAR(t.alto, t.items[t.items.size() - 2].y + t.items[t.items.size() - 2].height + Rollo::Holgura, 1e-9);
    // The last item is the end of the job, so the one before it is the lowest thing drawn. It
    // stands at 153 and not at 161, where a ticket with two lines and two rates has it: one
    // article row and one rate row less, 4 each.
    EXPECT_DOUBLE_EQ(t.items[t.items.size() - 2].y, 153);
    EXPECT_TRUE(testprint::textoEn(t.items, QStringLiteral("Factura Num. : %1").arg(Primero), 39));
    EXPECT_TRUE(testprint::textoEn(t.items, QStringLiteral("20,00"), 100));
    // Number 2 exists without lines: the roll refuses it.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No hay articulos que imprimir")});

    // Quotations still print on A4, on the ordinary printer.
    impresoras.trabajos.clear();
    // The ticket setting is still on here, so this shows that it affects invoices only.
    w = imprimirDesde("Presupuestos");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CmbImpresora->currentText(), QStringLiteral("Oficina"));
    teclear(w->TxtCodigo, num(Primero));
    EXPECT_TRUE(imprimir(w));
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    // This heading belongs to the A4 layout; finding it at 7 shows that the quotation took that
    // path, though it has no lines.
    EXPECT_TRUE(testprint::textoEn(impresoras.trabajos[0].items, QStringLiteral("PRESUPUESTO"), 7));
}

}  // namespace
