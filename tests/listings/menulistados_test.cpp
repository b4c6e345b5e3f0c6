// The "Listados" menu of the main window as a user meets it: each entry
// opens the preparation window with its frames and heading, a fresh window
// every time; the workshop and book listings from the menu to the viewer,
// printed on a queue of the test print scheduler and exported to a
// spreadsheet read back by another program.
#include "listings/frmlistados.h"
#include "listings/frmselcampos.h"
#include "listings/ventanas.h"
#include "platform/os/reloj.h"
#include "platform/ui/scripteddialogs.h"
#include "printing/frmconfigimpresionlistados.h"
#include "shell/frmpadre.h"
#include "support/cola_pdf.h"
#include "support/firm.h"
#include "support/pdf.h"
#include "support/program_folder.h"
#include "support/python.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The tests work on a real main window: a menu action opens the preparation window, its buttons
// fill the viewer, and the viewer prints or exports. Checks read what the widgets show, or the
// finished paper or sheet, so the whole path is covered.
class MenuListadosDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        // The listing windows are registered before any entry is picked, since the menu actions
        // open them through the main window.
        Listings::Registrar_Ventanas(padre);
        padre.resize(1024, 740);
        // Qt counts a widget as visible when its ancestors are shown too. Without this call each
        // isVisible() check on a child window would be false.
        padre.show();
    }

    // The menu item, as the user picks it; the preparation window it opened.
    FrmSelCampos *menu(const char *control)
    {
        QAction *a = padre.accion(QString::fromLatin1(control));
        EXPECT_NE(a, nullptr) << control;
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // above and nullptr is handed back. Callers assert on the result before using it.
        if (!a)
            return nullptr;
        // Checked before triggering, because a disabled action does nothing when triggered and the
        // window of an earlier entry could then pass for the new one.
        EXPECT_TRUE(a->isEnabled()) << control;
        a->trigger();
        auto *w = padre.hija<FrmSelCampos>();
        EXPECT_NE(w, nullptr) << control;
        return w;
    }
    FrmListados &visor() { return FrmListados::Instancia(padre); }
    QStringList columna(int c)
    {
        QStringList t;
        // The model is asked from the view at each call, so the rows are those of the latest
        // listing even if the view has been given another model. The texts are the displayed ones,
        // after formatting.
        QAbstractItemModel *m = visor().DTA_Listado->model();
        for (int r = 0; r < m->rowCount(); ++r)
            t << m->index(r, c).data().toString();
        return t;
    }
    static void clic(QAbstractButton *b)
    {
        // Pending show and layout events are handled first, so that the button has its final place
        // and size when the click arrives.
        QCoreApplication::processEvents();
        // The click lands near the left edge, on the indicator of a check box or radio button. The
        // middle of a wide box can lie beyond its caption, where a click does not count.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        // The old text is cleared and the new one typed key by key, so that the box reacts as it
        // does to a user.
        caja->clear();
        QTest::keyClicks(caja, texto);
    }
    // Hidden boxes are left out, as they may still carry a tick that the user cannot see.
    static QStringList marcadas(const FrmSelCampos &w)
    {
        QStringList t;
        for (QCheckBox *c : w.Campo)
            if (c->isVisible() && c->isChecked())
                t << c->text();
        return t;
    }
    static int visibles(const std::array<QCheckBox *, Listados::MaxCampos> &cajas)
    {
        return int(std::count_if(cajas.begin(), cajas.end(), [](QCheckBox *c) { return c->isVisible(); }));
    }
    // The viewer's print button, one copy on `cola`: its `n`-th job read back.
    testpdf::PdfText impreso(testprint::ColaPdf &cola, int n = 1)
    {
        // `n` counts from 1 over the jobs of the queue, so a test that prints twice asks for 1 and
        // then 2. If the job is absent, value() gives an empty path instead of reading past the
        // list.
        QTest::mouseClick(visor().CmdImprimir, Qt::LeftButton);
        auto *dialogo = padre.findChild<FrmConfigImpresionListados *>();
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return {};
        dialogo->TxtCopias->setText("1");
        dialogo->CmdImprimir_Click();
        // Deferred deletions are not carried out by ordinary event processing outside an event
        // loop. Delivering them here removes a closed print dialog, which findChild could
        // otherwise return for the next print.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Any question asked earlier in the test also fails this check, so a test that provoked
        // messages must clear them before printing.
        EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join('|').toStdString();
        return testpdf::readPdf(cola.pdfs(n).value(n - 1));
    }
    // The viewer's export button, into `nombre`, read back by openpyxl.
    QJsonObject exportado(const char *nombre)
    {
        const QString fichero = folder.file(QString::fromLatin1(nombre));
        // The answer to the file name question has to be queued before the export starts, because
        // the question is asked during the call.
        dialogs.thenText(fichero);
        EXPECT_TRUE(visor().CmdExportarExcel_Click());
        return testdb::leerHoja(fichero);
    }

    // The clock stands still at 20 May 2026, which makes 2026 "this year" for the default dates.
    // It is declared first, so it is already in force while the main window is built and stays so
    // until that window is gone.
    std::optional<os::RelojFijo> reloj{std::in_place, QDateTime(QDate(2026, 5, 20), QTime(12, 0))};
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // Last of the members, so the window is destroyed first, while the dialogs, the folder and the
    // clock it may use still exist.
    FrmPadre padre;
};

TEST_F(MenuListadosDb, EachEntryOnAFreshWindowWithItsFramesAndHeading)
{
    struct Caso {
        const char *control, *tipo, *encabezado;
        QStringList marcos;  // the filter frames shown
        int campos;          // field boxes offered
        bool detallado;
    };
    // The set shared by the listings that filter by date alone.
    const QStringList fechas{"FraFecha"};
    // In an order where each entry follows one that leaves other frames,
    // boxes, captions or flags behind.
    const Caso casos[] = {
        {"LstFcProv", "FCPROVEEDOR", "Listado de Facturas de Compras - Por Proveedor",
         {"FraFecha", "FraOtrasOpciones", "FraProveedor"}, 9, false},
        {"LstCliComp", "CLIENTES", "Listado de Clientes - Completo", {}, 8, false},
        {"LstFCComp", "FCCOMP", "Listado de Facturas de Compras - Completo",
         {"FraFecha", "Fra_Codigos", "FraOtrasOpciones"}, 9, false},
        {"LstFICompleto", "FICOMP", "Listado de Facturas de Ingresos - Completo", fechas, 6, false},
        {"ListadoTicketsDetallado", "TICKETS", "Listado de Facturas Simplificadas", fechas, 2, true},
        {"Mnu_List_LibroGIComp", "LIBROGI", "Listado de Libro de Gastos/Ingresos", {"FraFecha", "FraCliente"}, 4,
         false},
        {"LstFICliente", "FICLIENTE", "Listado de Facturas de Ingresos - Por Cliente", {"FraFecha", "FraCliente"}, 6,
         false},
        {"LstFICantidades", "FICANTIDAD", "Listado de Facturas de Ingresos - Entre Cantidades",
         {"FraFecha", "FraCantidades"}, 2, false},
        {"LstProComp", "PROVEEDORES", "Listado de Proveedores - Completo", {}, 9, false},
        {"LstPresCompleto", "PRESCOMP", "Listado de Presupuestos - Completo", fechas, 6, false},
        {"LstPresCliente", "PRESCLIENTE", "Listado de Presupuestos - Por Clientes", {"FraFecha", "FraCliente"}, 6,
         false},
        {"Lst_Art_Comp", "ARTICULOS", "Listado de Articulos - Completo", {}, 11, false},
        {"MnuListadoEntradaTaller", "SERVICIOTECNICO", "Listado Servicio Tecnico - Completo", fechas, 12, false},
        {"LstAlbCompleto", "ALBCOMP", "Listado de Albaranes - Completo", fechas, 6, false},
        {"LstAlbCliente", "ALBCLIENTE", "Listado de Albaranes - Por Cliente", {"FraFecha", "FraCliente"}, 6, false},
        {"LstInmCompleto", "TICKETS", "Listado de Facturas Simplificadas", fechas, 2, false},
    };
    // The sequence matters: the book listing changes the captions of the client frame, and the
    // entry after it shows that same frame and must have the usual ones back. Likewise the
    // detailed tickets come early and the complete ones last, with the same type but the flag off.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.control);
        FrmSelCampos *w = menu(c.control);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Tipo_Listado, c.tipo);
        EXPECT_EQ(w->LblListado->text(), c.encabezado);
        EXPECT_EQ(w->TicketDetallado, c.detallado);
        QStringList marcos;
        for (QGroupBox *m : {w->FraFecha, w->Fra_Codigos, w->FraOtrasOpciones, w->FraCliente, w->FraProveedor,
                             w->FraCantidades})
            if (m->isVisible())
                marcos << m->objectName();
        // Both lists are sorted, so the comparison is about which frames are shown and not about
        // the order they are named in.
        marcos.sort();
        QStringList esperados = c.marcos;
        esperados.sort();
        EXPECT_EQ(marcos, esperados);
        EXPECT_EQ(visibles(w->Campo), c.campos);
        // The book has no client to choose. It reuses the client frame for a free text, so the
        // frame and its label are renamed, and its first ordering option reads "Fecha" instead of
        // repeating the first field box.
        const bool libro = QLatin1String(c.tipo) == QLatin1String("LIBROGI");
        EXPECT_EQ(w->FraCliente->title(), libro ? "Seleccione otro dato" : "Seleccione Cliente");
        EXPECT_EQ(w->Label7->text(), libro ? "Otro Dato" : "Codigo Cliente");
        EXPECT_EQ(w->OptOrden[0]->text(), libro ? "Fecha" : w->Campo[0]->text());
        EXPECT_TRUE(w->OptOrden[0]->isChecked());
    }
    // After sixteen entries there is still one window: each new one takes the place of the one
    // before instead of piling up.
    EXPECT_EQ(padre.mdiArea()->subWindowList().size(), 1);
    // The purchases' "Por Cantidades" stays switched off.
    EXPECT_FALSE(padre.accion("LstFcCant")->isEnabled());
    EXPECT_FALSE(padre.lanzar("LstFcCant"));
}

// What one listing leaves behind (locked and ticked boxes, its frame, typed
// filters, a chosen party) is gone when the next entry is picked.
TEST_F(MenuListadosDb, TheNextEntryStartsFromTheLoadedWindow)
{
    FrmSelCampos *w = menu("LstFICantidades");
    ASSERT_TRUE(w);
    // This listing locks its first box and ticks the second, a state that the customer listing
    // below must not inherit.
    EXPECT_FALSE(w->Campo[0]->isEnabled());
    EXPECT_TRUE(w->Campo[1]->isChecked());
    escribir(w->TxtCantIni, "10");
    escribir(w->TxtFechaIni, "01/03/2026");
    clic(w->OptDescendente);
    // Sets the chosen customer directly, without going through a selection window.
    w->Cliente_SelCampos("7", "ANA");

    // The pointer is taken again after each entry, because the window it referred to has been
    // replaced.
    w = menu("LstCliComp");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->LblListado->text(), "Listado de Clientes - Completo");
    EXPECT_EQ(visibles(w->Campo), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(w->Campo[i]->isEnabled()) << i;
    EXPECT_EQ(marcadas(*w), QStringList{"Codigo"});
    for (QGroupBox *m : {w->FraFecha, w->Fra_Codigos, w->FraOtrasOpciones, w->FraCliente, w->FraProveedor,
                         w->FraCantidades})
        EXPECT_FALSE(m->isVisible()) << m->objectName().toStdString();
    EXPECT_TRUE(w->OptAscendente->isChecked());

    w = menu("LstFICliente");
    ASSERT_TRUE(w);
    // The dates are back to the whole year of the fixed clock, and the 01/03/2026 typed earlier is
    // gone.
    EXPECT_EQ(w->TxtFechaIni->text(), "01/01/2026");
    EXPECT_EQ(w->TxtFechaFin->text(), "31/12/2026");
    EXPECT_EQ(w->TxtCliente->text(), "");
    EXPECT_EQ(w->LblCliente->text(), "");
    w = menu("LstFICantidades");
    ASSERT_TRUE(w);
    // The window's own starting amount again, not the 10 typed into the earlier one.
    EXPECT_EQ(w->TxtCantIni->text(), "3005.06");
}

// The detailed ticket listing prints each ticket's lines; "Completo" picked
// after it prints none.
TEST_F(MenuListadosDb, DetailedThenCompleteTicketsOnTheQueue)
{
    testdb::ejecutar(padre.sesion, "INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (1, '2026-04-01'), (2, '2026-04-02')");
    // COD_ART carries the ticket number, so each ticket has one line.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ARTTICK (COD_ART, CON_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) VALUES "
                                   "(1, 'CAFE SOLO', 2, 1.20, 0, 10), (2, 'TOSTADA', 1, 2.50, 0, 10)");
    testprint::ColaPdf cola{QStringLiteral("Tickets")};
    // Printing goes to the session's default printer, so the queue must be set there before the
    // first job.
    padre.sesion.ImpresoraDefault = cola.nombre();
    std::vector<testpdf::PdfText> papeles;
    // Detailed goes first: if its flag survived, the complete listing printed second would show
    // the lines.
    for (const char *entrada : {"ListadoTicketsDetallado", "LstInmCompleto"}) {
        FrmSelCampos *w = menu(entrada);
        ASSERT_TRUE(w);
        clic(w->CmdListar);
        // On screen both listings have the same rows. The lines of a ticket appear on paper alone,
        // which is why the printouts are compared.
        ASSERT_EQ(columna(0), (QStringList{"1", "2"}));
        papeles.push_back(impreso(cola, int(papeles.size()) + 1));
    }
    const testpdf::PdfText &detallado = papeles[0];
    const testpdf::PdfText &completo = papeles[1];
    for (const char *palabra : {"CAFE", "TOSTADA", "Und"}) {
        EXPECT_TRUE(detallado.find(QString::fromLatin1(palabra))) << palabra << " in " << detallado.allWords();
        EXPECT_FALSE(completo.find(QString::fromLatin1(palabra))) << palabra << " in " << completo.allWords();
    }
    // Proves that the second paper holds a real listing. The three absences checked above would
    // also be true of a blank page.
    EXPECT_TRUE(completo.find("SIMPLIFICADAS")) << completo.allWords();
}

// Fault: after "Listar" failed, the viewer kept the totals and the VAT table
// of the listing before it under the new title, and printing or exporting
// put them under the new rows.
TEST_F(MenuListadosDb, AFailedListingLeavesNothingOfTheOneBeforeToPrintOrExport)
{
    testdb::ejecutar(padre.sesion, "INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (1, 'ANA')");
    testdb::ejecutar(padre.sesion, "INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-02-10', 1)");
    // One line of 100 at 21 % gives the listing one row, one VAT rate and a first total of 100,00.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA, RETENCION, REQ) VALUES "
                                   "(1, 1, 100, 21, 0, 0)");
    testprint::ColaPdf cola{QStringLiteral("Fallido")};
    padre.sesion.ImpresoraDefault = cola.nombre();
    FrmSelCampos *w = menu("LstFICompleto");
    ASSERT_TRUE(w);
    clic(w->CmdListar);
    // These values are asserted before going on, because finding the viewer empty later means
    // something only if it was full here.
    ASSERT_EQ(columna(0), QStringList{"1"});
    ASSERT_EQ(visor().DTA_Totales->model()->rowCount(), 1);
    ASSERT_EQ(visor().TxtTotal[0]->text(), "100,00");

    // The tickets' lines are gone: their listing fails.
    testdb::ejecutar(padre.sesion, "DROP TABLE T_ARTTICK");
    w = menu("LstInmCompleto");
    ASSERT_TRUE(w);
    clic(w->CmdListar);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.startsWith("No se ha podido obtener el listado.")) << dialogs.last().text.toStdString();
    // The title already belongs to the listing that failed, so anything left from the invoices
    // would stand under a wrong heading.
    EXPECT_EQ(visor().LbLTitulo->text(), "LISTADO DE FACTURAS SIMPLIFICADAS");
    EXPECT_EQ(visor().DTA_Listado->model()->rowCount(), 0);
    EXPECT_EQ(visor().DTA_Totales->model()->rowCount(), 0);
    for (int k = 0; k < Listados::MaxCantidades; ++k)
        EXPECT_EQ(visor().TxtTotal[k]->text(), "") << k;
    EXPECT_FALSE(visor().CmdImprimir->isEnabled());
    EXPECT_FALSE(visor().CmdExportarExcel->isEnabled());
    // Reached all the same, print and export send nothing and say why.
    visor().CopiasAImprimir = 1;
    // The buttons are disabled, so the methods are called directly to show that they check for a
    // listing themselves.
    visor().Imprimelo_Ya();
    EXPECT_FALSE(visor().CmdExportarExcel_Click());
    ASSERT_EQ(dialogs.asked().size(), 3u);
    // The first message is that of the failed listing and is skipped. The other two come from the
    // print and the export, one each.
    EXPECT_EQ(dialogs.texts().mid(1), QStringList(2, "No hay ningun listado que imprimir o exportar."));
    // The temporary files looked for start with a dot, so hidden files have to be included or a
    // leftover would go unnoticed.
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.xlsx", ".*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());

    // The next listing that works prints alone: the first job is its own.
    w = menu("LstFICompleto");
    // The invoice tables were not touched, so this listing works again and must switch the buttons
    // back on.
    clic(w->CmdListar);
    ASSERT_TRUE(visor().CmdImprimir->isEnabled());
    // The three messages so far were expected; impreso() requires that none is pending.
    dialogs.clear();
    // Job 1 of the queue is this listing. Had the refused print sent anything, that paper would be
    // the first.
    const testpdf::PdfText papel = impreso(cola);
    EXPECT_TRUE(papel.find("INGRESOS")) << papel.allWords();
    EXPECT_FALSE(papel.find("SIMPLIFICADAS")) << papel.allWords();
    EXPECT_EQ(cola.recibidos(), 1);
}

// Workshop entries of three years; two of this year's without a repair date.
class TallerDb : public MenuListadosDb {
protected:
    void SetUp() override
    {
        // The base opens the firm, so it has to run before any row can be inserted.
        MenuListadosDb::SetUp();
        // The entries are inserted out of order, so that the sorting has work to do. One lies just
        // before the year and one on the first day after it, to catch a date range that is too
        // wide.
        testdb::ejecutar(padre.sesion,
                         "INSERT INTO T_ENTRADATALLER (COD_ENT, FECHA_ENT, NOMBRE_ENT, TIPOART_ENT, TIPO_ENT, "
                         "FECHAREP_ENT) VALUES "
                         "(20250007, '2025-12-30', 'RUIZ', 'Consola', 'Sony', NULL), "
                         "(20260002, '2026-03-05', 'GOMEZ', 'Tablet', 'Lenovo', '2026-03-10'), "
                         "(20260001, '2026-01-02', 'ALONSO', 'Movil', 'Xiaomi', NULL), "
                         "(20260003, '2026-05-19', 'DIAZ', 'Movil', 'Apple', NULL), "
                         "(20270001, '2027-01-01', 'PEREZ', 'Otros', 'Otra', NULL)");
    }
};

TEST_F(TallerDb, FromTheMenuThisYearsEntriesEachKindOnceAndTheDates)
{
    FrmSelCampos *w = menu("MnuListadoEntradaTaller");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Tipo_Listado, "SERVICIOTECNICO");
    EXPECT_EQ(w->LblListado->text(), "Listado Servicio Tecnico - Completo");
    EXPECT_EQ(visibles(w->Campo), 12);
    EXPECT_EQ(w->Campo[11]->text(), "Accesorios");
    EXPECT_EQ(marcadas(*w), QStringList{"Codigo"});
    // The workshop listing has no amounts to add up, so no sum boxes are offered and the viewer
    // hides its totals.
    for (QCheckBox *c : w->Cantidades)
        EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(w->FraFecha->isVisible());

    // The defaults: this year's entry numbers, ascending.
    clic(w->CmdListar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(visor().isVisible());
    EXPECT_EQ(visor().LbLTitulo->text(), "LISTADO SERVICIO TECNICO");
    EXPECT_EQ(visor().LblCondicion->text(), "Completo");
    EXPECT_FALSE(visor().FraTotales->isVisible());
    EXPECT_EQ(columna(0), (QStringList{"20260001", "20260002", "20260003"}));

    // "Tipo" alone: each kind once.
    clic(w->Campo[5]);
    clic(w->Campo[0]);
    clic(w->CmdListar);
    EXPECT_EQ(visor().DTA_Listado->model()->columnCount(), 1);
    // Two of the three entries of the year are "Movil", and with no other column to tell them
    // apart they merge into one row.
    EXPECT_EQ(columna(0), (QStringList{"Movil", "Tablet"}));

    // The dates dd/mm/yyyy; no repair date, an empty one.
    clic(w->Campo[5]);
    // Code, entry date and repair date are ticked again. The columns follow the order of the
    // boxes, so they become 0, 1 and 2 in the viewer.
    for (int i : {0, 1, 10})
        clic(w->Campo[i]);
    clic(w->OptDescendente);
    clic(w->CmdListar);
    EXPECT_EQ(columna(0), (QStringList{"20260003", "20260002", "20260001"}));
    EXPECT_EQ(columna(1), (QStringList{"19/05/2026", "05/03/2026", "02/01/2026"}));
    EXPECT_EQ(columna(2), (QStringList{"", "10/03/2026", ""}));
}

TEST_F(TallerDb, PrintedOnTheQueueAndExportedWithItsDates)
{
    testprint::ColaPdf cola{QStringLiteral("Listados")};
    padre.sesion.ImpresoraDefault = cola.nombre();
    FrmSelCampos *w = menu("MnuListadoEntradaTaller");
    ASSERT_TRUE(w);
    for (int i : {1, 2, 10})
        clic(w->Campo[i]);
    // Moving the start to 1 March drops the January entry, which leaves two of the year's three.
    escribir(w->TxtFechaIni, "01/03/2026");
    clic(w->CmdListar);
    ASSERT_EQ(columna(0), (QStringList{"20260002", "20260003"}));

    const testpdf::PdfText papel = impreso(cola);
    // The last word is a caption, printed in capitals. The words come from both rows and from the
    // title, so header and data are both on the paper.
    for (const char *palabra : {"LISTADO", "TECNICO", "20260002", "05/03/2026", "10/03/2026", "GOMEZ", "DIAZ",
                                "F.REPARACION"})
        EXPECT_TRUE(papel.find(QString::fromLatin1(palabra))) << palabra << " in " << papel.allWords();
    EXPECT_FALSE(papel.find("20260001")) << papel.allWords();

    const QJsonObject hoja = exportado("taller.xlsx");
    // Each cell is read as a pair, first the value and then its number format. The title is in row
    // 1, the captions are in row 4 and the data starts in row 5.
    EXPECT_EQ(hoja["B1"].toArray()[0].toString(), "LISTADO SERVICIO TECNICO");
    EXPECT_EQ(hoja["D4"].toArray()[0].toString(), "F.REPARACION");
    // The code is stored as a number and the dates as real dates, so a spreadsheet can sort and
    // calculate with them.
    EXPECT_EQ(hoja["A5"].toArray()[0].toDouble(), 20260002);
    EXPECT_EQ(hoja["B5"].toArray()[0].toString(), "date:2026-03-05");
    EXPECT_EQ(hoja["C5"].toArray()[0].toString(), "GOMEZ");
    EXPECT_EQ(hoja["D5"].toArray()[0].toString(), "date:2026-03-10");
    EXPECT_EQ(hoja["D5"].toArray()[1].toString(), "dd/mm/yyyy");
    EXPECT_EQ(hoja["B6"].toArray()[0].toString(), "date:2026-05-19");
    // A missing repair date leaves the cell out altogether, instead of writing an empty text or a
    // zero date.
    EXPECT_FALSE(hoja.contains("D6"));
    EXPECT_EQ(hoja["max_row"].toInt(), 6);
}


// Book entries: two on one day of this year (an income and an expense),
// one without amounts, one of last year.
class LibroDb : public MenuListadosDb {
protected:
    void SetUp() override
    {
        MenuListadosDb::SetUp();
        // The description with a percent sign checks that it is treated as plain text. The 999 of
        // last year is large enough to spoil any sum it slips into.
        testdb::ejecutar(padre.sesion,
                         "INSERT INTO T_LIBROGI (FECHA_ES, DESC_ES, INGRESO_ES, GASTO_ES) VALUES "
                         "('2026-02-01', 'FACTURA Nº 20260001 - ANA', 100, 0), "
                         "('2026-02-01', 'Gasolina 50%', 0, 30.50), "
                         "('2026-03-15', 'Nota', 0, 0), "
                         "('2025-12-31', 'Anterior', 999, 0)");
    }
    // Hidden totals are skipped, so the list shows both which sums are offered and what they come
    // to.
    QStringList totales()
    {
        QStringList t;
        for (int k = 0; k < Listados::MaxCantidades; ++k)
            if (visor().TxtTotal[k]->isVisible())
                t << visor().Label2[k]->text() + u'=' + visor().TxtTotal[k]->text();
        return t;
    }
};

TEST_F(LibroDb, TheDaysOfTheYearTheSumsAndTheTextLookedFor)
{
    FrmSelCampos *w = menu("Mnu_List_LibroGIComp");
    ASSERT_TRUE(w);
    EXPECT_EQ(marcadas(*w), QStringList{"Fecha"});
    EXPECT_EQ(w->Campo[3]->text(), "Gastos");
    // The first three sums must be visible and ticked; each of the others must be hidden or
    // unticked.
    for (int j = 0; j < Listados::MaxCantidades; ++j)
        EXPECT_EQ(w->Cantidades[j]->isVisible() && w->Cantidades[j]->isChecked(), j < 3) << j;
    EXPECT_EQ(w->Cantidades[2]->text(), "Diferencia");

    clic(w->CmdListar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(visor().LbLTitulo->text(), "LISTADO DEL LIBRO DE GASTOS E INGRESOS");
    EXPECT_EQ(visor().DTA_Listado->model()->columnCount(), 1);
    // The two entries of 1 February share one row, since the date is the single column shown.
    EXPECT_EQ(columna(0), (QStringList{"01/02/2026", "15/03/2026"}));
    // Merging the days does not affect the sums: both entries of 1 February count, and 100 - 30,50
    // gives 69,50.
    EXPECT_EQ(totales(), (QStringList{"Ingresos=100,00", "Gastos=30,50", "Diferencia=69,50"}));

    // Free text, looked for inside the descriptions; a quote is only a
    // character of it.
    escribir(w->TxtCliente, "solina");
    clic(w->CmdListar);
    EXPECT_EQ(columna(0), QStringList{"01/02/2026"});
    EXPECT_EQ(totales(), (QStringList{"Ingresos=0,00", "Gastos=30,50", "Diferencia=-30,50"}));
    // Without proper handling the quote would end the text inside the query and raise an error.
    // Here it gives an empty listing and no message.
    escribir(w->TxtCliente, "O'Brien");
    clic(w->CmdListar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(columna(0).isEmpty());
}

TEST_F(LibroDb, PrintedOnTheQueueAndExportedWithDatesAndSums)
{
    testprint::ColaPdf cola{QStringLiteral("Libro")};
    padre.sesion.ImpresoraDefault = cola.nombre();
    FrmSelCampos *w = menu("Mnu_List_LibroGIComp");
    ASSERT_TRUE(w);
    for (int i : {1, 2, 3})
        clic(w->Campo[i]);
    clic(w->CmdListar);
    // With the description shown, the two entries of 1 February are no longer alike and each has
    // its own row.
    ASSERT_EQ(columna(1), (QStringList{"FACTURA Nº 20260001 - ANA", "Gasolina 50%", "Nota"}));
    EXPECT_EQ(columna(2), (QStringList{"100,00", "0,00", "0,00"}));
    EXPECT_EQ(columna(3), (QStringList{"0,00", "30,50", "0,00"}));

    const testpdf::PdfText papel = impreso(cola);
    // The last three words belong to the totals, so the sums must have reached the paper along
    // with the rows.
    for (const char *palabra : {"Gasolina", "01/02/2026", "100,00", "30,50", "69,50", "Diferencia"})
        EXPECT_TRUE(papel.find(QString::fromLatin1(palabra))) << palabra << " in " << papel.allWords();
    EXPECT_FALSE(papel.find("Anterior")) << papel.allWords();

    const QJsonObject hoja = exportado("libro.xlsx");
    EXPECT_EQ(hoja["A5"].toArray()[0].toString(), "date:2026-02-01");
    // The format is compared letter by letter, capitals included.
    EXPECT_EQ(hoja["A5"].toArray()[1].toString(), "dd/MM/yyyy");
    // The third entry, in row 7, since the data starts in row 5.
    EXPECT_EQ(hoja["A7"].toArray()[0].toString(), "date:2026-03-15");
    EXPECT_EQ(hoja["B6"].toArray()[0].toString(), "Gasolina 50%");
    EXPECT_EQ(hoja["C5"].toArray()[0].toDouble(), 100);
    EXPECT_EQ(hoja["C5"].toArray()[1].toString(), "###,###,##0.00");
    EXPECT_EQ(hoja["D6"].toArray()[0].toDouble(), 30.5);
    EXPECT_FALSE(hoja.contains("E5"));  // the sums' columns are not shown
    // The totals: captions, and the sums under them.
    QStringList sumas;
    // The totals are found by their captions and not by fixed cells, so the check does not depend
    // on the row they are written in.
    for (auto it = hoja.begin(); it != hoja.end(); ++it) {
        const QJsonArray celda = it.value().toArray();
        const QString caption = celda.isEmpty() ? QString() : celda[0].toString();
        if (caption == "Ingresos" || caption == "Gastos" || caption == "Diferencia") {
            // Builds the name of the cell below: the column letter stays and the row goes up by
            // one, so B9 becomes B10. It works for columns of a single letter.
            const QString debajo = it.key().left(1) + QString::number(it.key().mid(1).toInt() + 1);
            sumas << caption + u'=' + QString::number(hoja[debajo].toArray()[0].toDouble());
        }
    }
    // The cells are visited in the order of their names, which says nothing about the order of the
    // sums, so the list is sorted before comparing.
    sumas.sort();
    EXPECT_EQ(sumas, (QStringList{"Diferencia=69.5", "Gastos=30.5", "Ingresos=100"}));
}

}  // namespace
