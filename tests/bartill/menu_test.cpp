// The bar till's menu as the staff touch it: the payment presets, the
// panels, the other windows it opens over the till, and one table served
// and settled from the menu to the cash window.
#include "bartill/frmtpvbar.h"
#include "masterfiles/frmalmacen.h"
#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmfamilias.h"
#include "masterfiles/ventanas.h"
#include "platform/print/paintersurface.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/frmtpvtotal.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The length is spelled out because the third byte is zero: built from the bare literal, the array
// would stop after two bytes.
const QByteArray Patada("\x1B\x70\x00\x0D\x0A", 5);

// Puts the till on its counter with two articles and two vendors, then works it through mouse
// clicks on its real buttons. Results are read from several sides: the widgets, the firm's tables,
// a plain file that stands for the drawer port, and the print jobs kept by the test printers. The
// tests start from this state and the short helpers below drive it, so a changed price or name in
// SetUp changes the sums they expect.
class MenuDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside openFirm only leaves openFirm; the macro ends SetUp as well, so
        // no till is built over a firm that failed to open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Sesion &s = padre.sesion;
        s.IVA_DEFAULT = 21;
        s.FUENTETICKETS = QStringLiteral("Courier New");
        s.TAMANOFUENTETICKETS = 9;
        s.ImpresoraTickets = QStringLiteral("Barra");
        s.Imprimir_Ticket_Mini = QStringLiteral("0");
        s.APERTURA_CAJON = folder.file(QStringLiteral("cajon"));
        s.SECUENCIA_APERTURA_CAJON = QStringLiteral("EPSON");
        // Creates the file empty and closes it at the end of the statement, so cajon() reads
        // nothing before the drawer is opened, rather than its "?" for an unreadable file.
        ASSERT_TRUE(QFile(s.APERTURA_CAJON).open(QIODevice::WriteOnly));
        impresoras.puertoCajon = s.APERTURA_CAJON;
        MasterFiles::Registrar_Ventanas(padre);
        ejecutar(QStringLiteral("INSERT INTO T_FAMILIAS (NOM_FAM) VALUES ('BEBIDAS')"));
        // The prices are chosen for the sum in servir(): 1.5 + 2 × 5.5 = 12.5.
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVP1_ART, IVA_ART, STK_ART) VALUES "
                                "('C1', 'CAFE', 'BEBIDAS', 1.5, 10, 10), ('K2', 'CERVEZA', 'BEBIDAS', 5.5, 21, 10)"));
        ejecutar(QStringLiteral("INSERT INTO T_PERSONAL (COD_CLI, NOMBRE) VALUES (1, 'ANA'), (2, 'LUIS')"));
        padre.resize(1400, 1000);
        padre.show();
        // Built after the session and the rows are ready, since the tests use its cells and vendor
        // buttons without reloading them. The fixture holds only this plain pointer and never
        // deletes the window itself.
        w = new FrmTPVBAR(padre);
        padre.mostrarHija(w, false, true);
    }
    // Closes the top-level windows a test has left open, except the main window, which is a member
    // and goes with the fixture.
    void TearDown() override
    {
        for (QWidget *v : QApplication::topLevelWidgets())
            if (v != &padre)
                v->close();
    }

    // A failed statement is recorded with the database's message, but the test carries on.
    void ejecutar(const QString &sql)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        EXPECT_TRUE(c.exec(sql)) << c.lastError().toStdString();
    }
    // Looks at what is stored, so a test can check it apart from what the till shows.
    QVariant valor(const QString &sql)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(sql);
    }
    // The lines of table `mesa` as stored: "code units price".
    QStringList lineas(const char *mesa)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        // Ordered by article code, so the expected lists don't depend on the order in which the
        // articles were touched.
        auto q = c.select(QStringLiteral("SELECT COD_PREV, UNID_PREV, PVP_PREV FROM T_PREVENTAS WHERE MESA_PREV = ? "
                                         "ORDER BY COD_PREV"),
                          {QString::fromLatin1(mesa)});
        EXPECT_TRUE(q);
        QStringList filas;
        // Testing q again keeps a failed select from being dereferenced; the failure is already
        // recorded and the list comes back empty.
        while (q && q->next())
            filas << QStringLiteral("%1 %2 %3").arg(q->value(0).toString()).arg(q->value(1).toDouble()).arg(q->value(2).toDouble());
        return filas;
    }
    // Gives "?" when the file can't be opened, which tells that case apart from a drawer nobody
    // has kicked.
    QByteArray cajon()
    {
        QFile f(padre.sesion.APERTURA_CAJON);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    static void clic(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void menu(int indice)
    {
        // Stops before clicking an index that has no button, such as 10. The assertion leaves only
        // this helper, so the calling test goes on.
        ASSERT_NE(w->CmdMenu[indice], nullptr) << indice;
        clic(w->CmdMenu[indice]);
    }
    // Table 12 chosen on the keypad as a waiter does.
    void mesa12()
    {
        menu(0);
        // The digits are typed in order and add up to one number: 1, then 2, makes 12.
        for (int k : {1, 2})
            clic(w->CmdTecladoMesa[k]);
        clic(w->CmdAceptarMesa);
        ASSERT_EQ(w->Mesa_Actual, 12);
    }
    // A touch on the article cell showing `descripcion`.
    void tocar(const char *descripcion)
    {
        // Takes the first label with exactly this text, so the article must be on the page being
        // shown.
        for (CeldaTactil *c : w->LblBoton)
            if (c->text() == QLatin1String(descripcion)) {
                QTest::mouseClick(c, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no cell " << descripcion;
    }
    // The coffee and two beers: 12,50.
    void servir()
    {
        tocar("CAFE");
        tocar("CERVEZA");
        // The second beer raises the units of the line already there: the table ends with two
        // lines and three units.
        tocar("CERVEZA");
        ASSERT_EQ(w->TxtTotal->text(), QStringLiteral("12,50"));
    }
    // The whole payment state in a fixed order: total, handed over, change, ticket label, payment
    // label and the payment form kept by the till. One comparison then catches a change in any of
    // them.
    QStringList panelCobro() const
    {
        return {w->TxtTotalCaja->text(), w->TxtEntregadoCaja->text(), w->TxtDevolverCaja->text(),
                w->LblImprimoTicket->text(), w->LblFormaPago->text(), w->Forma_Pago_Cuenta};
    }
    // The job as the roll would come out of a printer: its texts and lines
    // painted on a PDF of its page size.
    testpdf::PdfText enPapel(const testprint::Trabajo &t)
    {
        // The inner block destroys the surface before the PDF is read back. Each call writes to
        // the same file name, so one job is examined at a time.
        const QString pdf = folder.file(QStringLiteral("ticket.pdf"));
        {
            auto papel = print::PainterSurface::forPdf(pdf);
            papel->setPageSize(t.ancho, t.alto);
            // Only texts and lines are replayed, at their recorded positions; other kinds of item
            // are passed over.
            for (const auto &i : t.items) {
                if (i.kind == print::RecordingSurface::Kind::Text) {
                    papel->setFont(i.font);
                    papel->moveTo(i.x, i.y);
                    papel->printText(i.text);
                } else if (i.kind == print::RecordingSurface::Kind::Line) {
                    papel->drawLine(i.x, i.y, i.x2, i.y2, i.penWidth);
                }
            }
            EXPECT_TRUE(papel->endDoc());
        }
        return testpdf::readPdf(pdf);
    }
    // The window inside the active frame, or null when no frame is active.
    QWidget *activa() const
    {
        QMdiSubWindow *sub = padre.mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    // Holds a reference to dialogs, so it has to be declared after it. The main window comes later
    // still and is destroyed first, while the scripted dialogs are in place.
    ui::ScopedProvider scope{dialogs};
    // The ticket printer is the second name, so a job sent merely to the first one in the list
    // would be noticed.
    testprint::Impresoras impresoras{{QStringLiteral("Oficina"), QStringLiteral("Barra")}};
    FrmPadre padre;
    FrmTPVBAR *w = nullptr;
};

TEST_F(MenuDb, TheThreeCobrarButtonsAreToldApartAndDoNothingOnAnEmptyTable)
{
    QStringList nombres;
    for (int i : {2, 3, 5}) {
        EXPECT_EQ(w->CmdMenu[i]->text(), QStringLiteral("Cobrar"));
        nombres << w->CmdMenu[i]->accessibleName();
    }
    // The visible text is the same on all three, so only distinct accessible names leave three
    // entries here.
    nombres.removeDuplicates();
    EXPECT_EQ(nombres.size(), 3);
    EXPECT_EQ(w->CmdMenu[10], nullptr);

    // On the counter with no line: nothing opens, nothing is preset.
    ASSERT_EQ(w->TxtDisplayMesa->text(), QStringLiteral("BARRA"));
    // Taken before any press, so the test needs no knowledge of what an unused panel contains.
    const QStringList antes = panelCobro();
    for (int i : {2, 3, 5}) {
        menu(i);
        EXPECT_FALSE(w->FraFinalTicket->isVisible()) << i;
        EXPECT_EQ(panelCobro(), antes) << i;
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(MenuDb, EachCobrarButtonPresetsThePaymentPanel)
{
    mesa12();
    servir();
    // Index 2 takes the exact amount in cash without a ticket. Index 3 leaves the amount empty, so
    // the change reads 0 − 12,50 = -12,50. Index 5 charges the exact amount to a card and prints.
    const struct {
        int indice;
        QStringList panel;
    } Casos[] = {
        {2, {"12,50", "12,50", "0,00", "SIN TICKET", "EFECTIVO", "Contado"}},
        {3, {"12,50", "", "-12,50", "CON TICKET", "EFECTIVO", "Contado"}},
        {5, {"12,50", "12,50", "0,00", "CON TICKET", "TARJETA", "Tarjeta"}},
    };
    for (const auto &c : Casos) {
        // Start from the other presets, so each one is seen to be set.
        w->CmdCajaTarjeta_Click();
        w->CmdCajaNoImprimirTicket_Click();
        // No expected row holds 99, so a box the button left alone would show up.
        w->TxtEntregadoCaja->setText(QStringLiteral("99"));
        menu(c.indice);
        EXPECT_EQ(panelCobro(), c.panel) << c.indice;
        EXPECT_TRUE(w->FraFinalTicket->isVisible()) << c.indice;
        // Centred across, 1000 twips (at this size about 60 pixels) above the middle.
        const QRect r = w->FraFinalTicket->geometry();
        EXPECT_NEAR(r.center().x(), w->width() / 2, 2);
        // Heights grow downwards, so a positive difference means the panel's centre lies above the
        // middle of the till.
        EXPECT_GT(w->height() / 2 - r.center().y(), 30);
        // Cancelling hides the panel for the next case and must store nothing, which the ticket
        // count after the loop confirms.
        clic(w->CmdCancelarFin);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_TICKETS")).toInt(), 0);

    // Thousands are grouped as in the totals boxes.
    w->Insertar_Articulo(QStringLiteral("M1"), QStringLiteral("MENU GRUPO"), 1222, 10);
    ASSERT_EQ(w->TxtTotal->text(), QStringLiteral("1.234,50"));
    menu(3);
    EXPECT_EQ(w->TxtDevolverCaja->text(), QStringLiteral("-1.234,50"));
    menu(5);
    EXPECT_EQ(w->TxtEntregadoCaja->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(MenuDb, TablesManualArticleAndVendorPanels)
{
    // "Mesas Cuentas": the keypad shows 0, whatever table is current and
    // whatever was typed last.
    mesa12();
    // Leaves 34 typed and then cancels, so the keypad has old digits to clear when it opens again.
    for (int k : {3, 4})
        clic(w->CmdTecladoMesa[k]);
    clic(w->CmdCancelarMesa);
    menu(0);
    EXPECT_TRUE(w->FraMesa->isVisible());
    EXPECT_EQ(w->TxtMesa->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("SELECCION DE MESA"));
    EXPECT_EQ(w->Modo_Teclado, QStringLiteral("SELECCION_MESA"));
    clic(w->CmdCancelarMesa);
    EXPECT_EQ(w->Mesa_Actual, 12);

    // "Articulo Manual": emptied of the last article, units 1, the firm's
    // VAT rate and the cursor in the reference.
    w->activateWindow();
    // Qt reports no focus widget while the application has no active window, so the focus check
    // further down depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    menu(11);
    for (QLineEdit *b : {w->TxtArtManual1, w->TxtArtManual2, w->TxtArtManual3, w->TxtArtManual4, w->TxtArtManual5})
        b->setText(QStringLiteral("X"));
    clic(w->CancelarArticuloManual);
    // Changed between two openings: seeing 10 rather than the 21 of SetUp proves that the rate is
    // read each time the panel opens.
    padre.sesion.IVA_DEFAULT = 10;
    menu(11);
    EXPECT_TRUE(w->FraArticuloManual->isVisible());
    EXPECT_EQ(w->Label5->text(), QStringLiteral("INSERTAR ARTICULO MANUALMENTE"));
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ((QStringList{w->TxtArtManual1->text(), w->TxtArtManual2->text(), w->TxtArtManual3->text(),
                           w->TxtArtManual4->text(), w->TxtArtManual5->text()}),
              (QStringList{"", "", "1", "10", ""}));
    EXPECT_EQ(w->Modo_Articulo_Manual, QStringLiteral("ArticuloManual"));
    EXPECT_EQ(QApplication::focusWidget(), w->TxtArtManual1);
    clic(w->CancelarArticuloManual);

    // "Usuario": the vendor panel stays over other touches until a vendor
    // is chosen.
    menu(12);
    EXPECT_TRUE(w->FraVendedor->isVisible());
    menu(0);
    clic(w->CmdCancelarMesa);
    tocar("CAFE");
    EXPECT_TRUE(w->FraVendedor->isVisible());
    // Buttons follow the staff code, so index 1 is LUIS, whose code is 2.
    clic(w->CmdVendedor[1]);
    EXPECT_FALSE(w->FraVendedor->isVisible());
    EXPECT_EQ(w->Vendedor_Actual, QStringLiteral("LUIS"));
    EXPECT_TRUE(dialogs.asked().empty());
}

// The search's hand-back adds a unit as a touch on the article's cell does.
TEST_F(MenuDb, ArticuloAddsTheChosenArticleAsATouchOnItsCell)
{
    mesa12();
    tocar("CAFE");
    ASSERT_EQ(lineas("12"), QStringList{QStringLiteral("C1 1 1.5")});

    padre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    menu(9);
    FrmBuscarArticulo *b = padre.hija<FrmBuscarArticulo>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Llamado, QStringLiteral("TPVBAR"));
    EXPECT_EQ(QApplication::focusWidget(), b->TxtBuscarRef);
    QTableView *g = b->DTA_Articulos;
    ASSERT_EQ(g->model()->index(0, 0).data().toString(), QStringLiteral("C1"));
    // visualRect gives viewport coordinates, which is why the mouse events go to the viewport and
    // not to the table itself.
    const QPoint centro = g->visualRect(g->model()->index(0, 1)).center();
    // An item view accepts a double click only on the cell pressed just before, so the single
    // click has to come first.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
    // No event loop is running here to carry out deleteLater(), so the pending deletions are run
    // by hand. After this, b and g must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(padre.hija<FrmBuscarArticulo>(), nullptr);
    EXPECT_EQ(lineas("12"), QStringList{QStringLiteral("C1 2 1.5")});
    EXPECT_EQ(w->TxtTotal->text(), QStringLiteral("3,00"));
    // Table 0 is the counter: the article went to the table being served, not there.
    EXPECT_TRUE(lineas("0").isEmpty());
    EXPECT_TRUE(dialogs.asked().empty());
}

// The drawer and the other windows: each opens over the till and leaves it
// as it was.
TEST_F(MenuDb, DrawerAndWindowsOpenOverTheTill)
{
    mesa12();
    servir();
    menu(4);
    // Opening the drawer from the menu sends just these bytes; it makes neither a ticket nor a
    // print job.
    EXPECT_EQ(cajon(), Patada);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_TICKETS")).toInt(), 0);
    EXPECT_TRUE(impresoras.trabajos.empty());

    menu(1);
    auto *familias = padre.hija<FrmFamilias>();
    ASSERT_NE(familias, nullptr);
    EXPECT_EQ(familias->Llamado, QStringLiteral("PADRE"));
    EXPECT_EQ(activa(), familias);
    menu(6);
    ASSERT_NE(padre.hija<FrmAlmacen>(), nullptr);
    EXPECT_EQ(activa(), padre.hija<FrmAlmacen>());
    menu(7);
    ASSERT_NE(padre.hija<FrmTickets>(), nullptr);
    EXPECT_TRUE(padre.hija<FrmTickets>()->isVisible());
    menu(8);
    ASSERT_NE(padre.hija<FrmTPVTotal>(), nullptr);
    EXPECT_TRUE(padre.hija<FrmTPVTotal>()->isVisible());

    // The same pointer as before, so the till was neither closed nor built again behind the other
    // windows.
    EXPECT_EQ(padre.hija<FrmTPVBAR>(), w);
    EXPECT_EQ(w->Mesa_Actual, 12);
    EXPECT_EQ(w->TxtTotal->text(), QStringLiteral("12,50"));
    EXPECT_EQ(lineas("12").size(), 2);
    EXPECT_EQ(cajon(), Patada);  // once: no window kicked it again
}

// One table from the first touch to the cash window's count.
TEST_F(MenuDb, TheRoadOfOneBarTable)
{
    // The period opened on the cash window with 20,00 of change.
    menu(8);
    FrmTPVTotal *caja = padre.hija<FrmTPVTotal>();
    ASSERT_NE(caja, nullptr);
    // Types 20 as the opening change; it must not be counted among the sales at the end.
    for (int k : {2, 0})
        clic(caja->CmdTecladoMesa[k]);
    clic(caja->CmdAbrirCaja);
    ASSERT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CAJA")).toInt(), 1);

    mesa12();
    servir();
    menu(3);
    clic(w->CmdTecladoCaja[10]);
    for (int k : {2, 0})
        clic(w->CmdTecladoCaja[k]);
    // 20,00 handed over less the 12,50 due.
    EXPECT_EQ(w->TxtDevolverCaja->text(), QStringLiteral("7,50"));
    // Settles the table: the ticket and its lines are stored, the table is emptied on disk and on
    // screen, and one job goes to the printer.
    clic(w->Command2);

    EXPECT_FALSE(w->FraFinalTicket->isVisible());
    const QString numero = valor(QStringLiteral("SELECT COD_FAC FROM T_TICKETS")).toString();
    EXPECT_FALSE(numero.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT FPAGO_FAC FROM T_TICKETS")).toString(), QStringLiteral("Contado"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTTICK")).toInt(), 2);
    // Two lines but three units: one coffee and two beers.
    EXPECT_EQ(valor(QStringLiteral("SELECT sum(UNI_ART) FROM T_ARTTICK")).toDouble(), 3);
    EXPECT_TRUE(lineas("12").isEmpty());
    EXPECT_EQ(w->DTA_Ticket->model()->rowCount(), 0);

    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const testprint::Trabajo &t = impresoras.trabajos[0];
    EXPECT_EQ(t.impresora, QStringLiteral("Barra"));
    QStringList textos;
    for (const auto &i : t.textos())
        textos << i.text;
    const qsizetype entregada = textos.indexOf(QStringLiteral("Cantidad Entregada...: "));
    // Without this stop, a missing label would give -1 and the next check would read the first
    // text of the ticket.
    ASSERT_GE(entregada, 0) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos.value(entregada + 1), QStringLiteral("20,00"));
    EXPECT_TRUE(textos.contains(QStringLiteral("7,50")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Factura Simplif. Num. : ") + numero));
    // The recorded texts don't show how the line looks on paper, so the job is painted and the
    // words are measured on the page.
    const testpdf::PdfText papel = enPapel(t);
    const testpdf::PdfWord *rotulo = papel.find(QStringLiteral("Entregada...:"));
    const testpdf::PdfWord *importe = papel.find(QStringLiteral("20,00"));
    ASSERT_TRUE(rotulo && importe) << papel.allWords();
    EXPECT_NEAR(importe->yMin, rotulo->yMin, 1);  // on the same line
    EXPECT_GT(importe->xMin, rotulo->xMax);

    menu(8);
    // The cash window was still open, so the menu brings back the same one and caja stays valid.
    EXPECT_EQ(padre.hija<FrmTPVTotal>(), caja);
    clic(caja->CmdConsultarCaja);
    // Only the sale: the 20,00 put in at the opening is left out of this figure.
    EXPECT_EQ(caja->TxtTotal->text(), QStringLiteral("12,50"));
    EXPECT_EQ(caja->TxtTicketFin->text(), numero);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
}

}  // namespace
