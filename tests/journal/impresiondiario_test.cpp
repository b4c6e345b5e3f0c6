/*
 * Checks the printouts of the journal, ledger, trial balance and auxiliary listing by reading back
 * what was drawn: texts, fonts, lines and boxes with their page and position. One test feeds rows
 * straight to PaginasBalance on a recording surface; the others go through the window. There, a
 * test picks a menu action, queues the answers to the dialogs, clicks the print button and then
 * reads the jobs or PDFs that result. Answers have to be queued before the click that asks for
 * them. The fixture loads one sample year, so expected journal totals start from 44.380,00 and
 * grow by what a test inserts.
 */
#include "journal/frmlibrodiario.h"
#include "journal/impresiondiario.h"
#include "journal/ventanas.h"
#include "platform/print/paintersurface.h"
#include "platform/print/printers.h"
#include "platform/print/recordingsurface.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "support/cola_pdf.h"
#include "support/ejercicio2024.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Item = print::RecordingSurface::Item;
using Kind = print::RecordingSurface::Kind;

// Counts exact matches of the whole text, over all pages and copies in the list. Lines and boxes
// are left out by their kind. The cast is there because count_if returns a wider difference type,
// while the tests compare with int.
int contar(const std::vector<Item> &items, const QString &texto)
{
    return int(std::count_if(items.begin(), items.end(),
                             [&](const Item &i) { return i.kind == Kind::Text && i.text == texto; }));
}

// Returns the first match in list order, so with several pages or copies it is the earliest one.
// The pointer leads into the list passed in and dies with it: keep the list in a variable to read
// the item, and pass a temporary only to compare the result with nullptr.
const Item *buscar(const std::vector<Item> &items, const QString &texto)
{
    for (const Item &i : items) {
        if (i.kind == Kind::Text && i.text == texto)
            return &i;
    }
    return nullptr;
}

// Where the carried sums and the total line of a trial balance fall, by its
// number of rows.
TEST(ImpresionBalance, CarriedSumsAndTheTotalLine)
{
    struct Caso {
        int filas;
        int sigue;        // "SUMA Y SIGUE" lines
        double total;     // y of the total line
        int paginaTotal;  // its page
    };
    // 54 rows fit page 1 and 52 each later page.
    const Caso casos[] = {{10, 0, 93, 1}, {53, 0, 50, 2}, {54, 1, 63, 2}, {106, 2, 63, 3}};
    // Rows start at y 45 and step 4, and the total falls 8 below the next free row: 10 rows give
    // 45 + 10 * 4 + 8 = 93. With 53 rows that would be 265, and the total goes alone to page 2 at
    // y 50, with no sums carried. The 54th row fills the page and carries the sums even with no
    // row left to follow, so 54 rows end at y 63 on page 2, and 106 = 54 + 52 rows at the same y
    // on page 3.
    for (const Caso &c : casos) {
        print::RecordingSurface hoja;
        ImpresionDiario::PaginasBalance balance(hoja, {QStringLiteral("BALANCE DE SUMAS Y SALDOS"), QStringLiteral("EMPRESA"),
                                                       QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")});
        for (int i = 0; i < c.filas; ++i) {
            ImpresionDiario::FilaBalance f;
            f.cuenta = QString::number(100 + i);
            f.descripcion = QStringLiteral("GRUPO");
            // Each row adds 1 to the first amount, so a carried sum equals the number of rows
            // printed so far.
            f.importes[0] = db::Money::fromInt(1);
            balance.fila(f);
        }
        // The totals passed in are not the sums of the rows. Finding "9" on the total line
        // therefore proves that terminar() prints what it is given and not the running sums used
        // for the carried lines.
        balance.terminar({QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("6")});
        const auto textos = hoja.texts();
        EXPECT_EQ(contar(textos, QStringLiteral("SUMA Y SIGUE")), c.sigue) << c.filas;
        EXPECT_EQ(contar(textos, QStringLiteral("SUMA ANTERIOR")), c.sigue) << c.filas;
        const Item *total = buscar(textos, QStringLiteral("TOTAL ........................"));
        // Fatal, because the checks that follow read through the pointer.
        ASSERT_NE(total, nullptr);
        EXPECT_DOUBLE_EQ(total->y, c.total) << c.filas;
        EXPECT_EQ(total->page, c.paginaTotal) << c.filas;
        EXPECT_NEAR(testprint::ancla(*total, 0), 40, 1e-6);
        // The total line prints the totals boxes' texts.
        EXPECT_NE(testprint::textoEn(textos, QStringLiteral("9"), c.total), nullptr);
        if (c.sigue) {
            // Each expected entry is a text, the alignment code that ancla() also takes, the
            // anchor x and the y. The 54 rows of page 1 carry 54,00 at y 270, and the next page
            // repeats the sums at y 45, the height of page 1's first row.
            testprint::comprobar(textos, {{"SUMA Y SIGUE", 2, 40, 270}, {"54,00", 0, 120, 270}, {"SUMA ANTERIOR", 2, 40, 45}});
            EXPECT_TRUE(buscar(textos, QStringLiteral("SUMA Y SIGUE"))->font.italic);
            EXPECT_EQ(buscar(textos, QStringLiteral("SUMA ANTERIOR"))->page, 2);
            // The rule above the total line.
            bool regla = false;
            // The rule is sought 3 above the total, at y 60 for a total at 63, from x 10 to 200.
            // Comparing with == is possible because whole numbers of this size have an exact
            // double form.
            for (const Item &i : hoja.items())
                regla |= i.kind == Kind::Line && i.y == c.total - 3 && i.x == 10 && i.x2 == 200;
            EXPECT_TRUE(regla);
        }
    }
}

// The sample year printed from the window on a stand-in printer.
class ImpresionDiarioDb : public ::testing::Test {
protected:
    // A fatal assertion inside a helper only leaves that helper, so the macro is needed to stop
    // SetUp too when the sample year fails to open. The firm's name is set here because the page
    // header prints it. Registering the windows comes before any menu() call that opens one.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openSampleYear2024(padre.sesion));
        padre.sesion.Empresa = QStringLiteral("COMERCIAL PRUEBAS, S.L.");
        Journal::Registrar_Ventanas(padre);
        padre.resize(1024, 768);
        padre.show();
    }
    // Opens the window through its menu action and returns the FrmLibroDiario that the main window
    // then holds. One class serves the journal, the ledger, the trial balance and the auxiliary
    // listing; Llamado and EnLibroDiario tell them apart. Tests take the pointer again after each
    // menu() call and never delete it.
    FrmLibroDiario *menu(const char *item)
    {
        padre.accion(QString::fromLatin1(item))->trigger();
        return padre.hija<FrmLibroDiario>();
    }
    // Queues the printer choice and then clicks. The dialog is answered from the script during the
    // click, so the job can be read as soon as this returns. Where the window asks a question
    // first, the test queues that answer before calling.
    void imprimir(FrmLibroDiario *w, int copias = 1)
    {
        dialogs.thenPrinter(ui::PrinterChoice{QStringLiteral("Oficina"), QString(), copias});
        QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    }

    // Picks the messages by title, so questions and printer dialogs don't count. Tests compare the
    // whole list, which catches a repeated message as well as a wrong one.
    QStringList faltanCuentas() const
    {
        QStringList faltan;
        for (const auto &d : dialogs.asked()) {
            if (d.title == QLatin1String("Faltan cuentas"))
                faltan << d.text;
        }
        return faltan;
    }

    // The order of these members matters. They are destroyed in reverse, so the main window goes
    // first, while the printers, the dialog script and the program folder still exist. scope is
    // built from dialogs and has to stand after it.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    testprint::Impresoras impresoras{{QStringLiteral("Oficina")}};
    FrmPadre padre;
};

TEST_F(ImpresionDiarioDb, TheJournalWithItsEntriesTotalsAndCopies)
{
    FrmLibroDiario *w = menu("LibroDiario");
    // Leaves 5 in the pending credit before printing. The total must still come out as 44.380,00
    // on both sides, and after printing both pending amounts must be zero, as the last two checks
    // ask.
    w->pendientes().Haber_Pendiente = *db::Money::fromInt(5);
    imprimir(w, 2);
    // Two copies make one job on the recording printer, so the texts read from it hold both
    // copies, one after the other.
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const auto textos = impresoras.trabajos[0].textos();
    // Entry 1 on its two lines, entry 2's first line 7 mm below.
    testprint::comprobar(textos, {{"1", 2, 8, 48.5},
                                  {"02/01/2024", 2, 22, 48.5},
                                  {"100000000", 2, 109, 48.5},
                                  {"CAPITAL SOCIAL", 2, 129, 48.5},
                                  {"572000000", 2, 109, 52},
                                  {"10.000,00", 0, 198, 48.5},
                                  {"2", 2, 8, 59},
                                  {"TOTAL ........................", 0, 40, 143},
                                  {"44.380,00", 0, 105, 143}});
    // A total line shows the debit at x 105 and the credit at x 198. Two copies give four amounts
    // in print order, so a sum that is missing or misplaced in either copy changes this list.
    std::vector<double> sumas;
    for (const Item &i : textos) {
        if (i.text == QLatin1String("44.380,00") && i.y == 143)
            sumas.push_back(testprint::ancla(i, 0));
    }
    EXPECT_EQ(sumas, (std::vector<double>{105, 198, 105, 198}));  // both copies
    EXPECT_EQ(testprint::textoEn(textos, QStringLiteral("1"), 52), nullptr);  // only on the entry's first line
    // Two complete documents, each from page 1.
    EXPECT_EQ(contar(textos, QStringLiteral("PAGINA........ 1")), 2);
    EXPECT_EQ(contar(textos, QStringLiteral("TOTAL ........................")), 2);
    // Customer 430000001 has no chart row: its two lines print without a
    // name, and the printout tells it once, not once per line and copy.
    EXPECT_EQ(faltanCuentas(), QStringList(QStringLiteral("La cuenta 430000001 no se encuentra en el plan contable.")));
    EXPECT_EQ(testprint::textoEn(textos, QStringLiteral("Factura Ingr. N\u00ba 20240001"), 59), nullptr);
    // Printed from the window's whole-year listing, the header names the
    // period of the lines printed ("Entre  y" with the date boxes empty).
    EXPECT_EQ(contar(textos, QStringLiteral("Entre 02/01/2024 y 10/07/2024")), 2);
    EXPECT_EQ(w->pendientes().Haber_Pendiente, db::Money());
    EXPECT_EQ(w->pendientes().Debe_Pendiente, db::Money());
}

TEST_F(ImpresionDiarioDb, TheHeaderAndTheLedgerOfOneAccount)
{
    FrmLibroDiario *w = menu("LibroMayor");
    w->TxtCCuenta->setText(QStringLiteral("572000000"));
    // Queued ahead of the printer choice because the question is asked before the printer dialog.
    dialogs.thenAnswer(ui::Answer::No);
    imprimir(w);
    EXPECT_EQ(dialogs.asked().front().text,
              QStringLiteral("¿Desea imprimir el listado completo?\r\n\r\nSi -> Imprime el libro de diario de todas las  "
                             "cuentas, entre las fechas indicadas.\r\n\r\nNo -> Solo se imprime la cuenta seleccionada, "
                             "entre las fechas indicadas."));
    EXPECT_EQ(dialogs.asked().front().title, QStringLiteral("Listados"));
    EXPECT_EQ(dialogs.asked().front().buttons, ui::Buttons::YesNoCancel);
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const auto textos = impresoras.trabajos[0].textos();
    // The movements step 4 from y 60 to 80, six in all, and the total stands 7 below, at 87. The
    // balance is the amount at x 160 less the one at x 140: 7.440,00 - 20.000,00 = -12.560,00, the
    // same figure as on the last movement.
    testprint::comprobar(textos, {{"LIBRO MAYOR", 1, 100, 15},
                                  {"COMERCIAL PRUEBAS, S.L.", 2, 20, 28},
                                  {"Entre 01/01/2024 y 31/12/2024", 1, 100, 23},
                                  {"PAGINA........ 1", 2, 160, 27},
                                  {"CUENTA: 572000000", 2, 20, 50},
                                  {"DESCRIPCION: BANCO", 2, 60, 50},
                                  {"ASIENTO", 2, 20, 55},
                                  {"SALDO", 0, 180, 55},
                                  {"-10.000,00", 0, 180, 60},
                                  {"-12.560,00", 0, 180, 80},
                                  {"TOTAL ........................", 2, 60, 87},
                                  {"20.000,00", 0, 140, 87},
                                  {"7.440,00", 0, 160, 87},
                                  {"-12.560,00", 0, 180, 87}});
    const Item *titulo = buscar(textos, QStringLiteral("LIBRO MAYOR"));
    EXPECT_EQ(titulo->font.size, 16);
    EXPECT_TRUE(buscar(textos, QStringLiteral("COMERCIAL PRUEBAS, S.L."))->font.italic);
    EXPECT_EQ(buscar(textos, QStringLiteral("CUENTA: 572000000"))->font.size, 8);
    // The header's frame spans x 10 to 200 and y 10 to 34, so it encloses the title, the period,
    // the page number and the firm's name, the lowest of them at y 28.
    bool caja = false;
    for (const Item &i : impresoras.trabajos[0].items)
        caja |= i.kind == Kind::Box && i.x == 10 && i.y == 10 && i.width == 190 && i.height == 24;
    EXPECT_TRUE(caja);
    // The grid holds the last account's movements.
    EXPECT_EQ(w->DataGrid1->model()->rowCount(), 6);
}

// "No" with a pattern in the account box prints every account it matches.
TEST_F(ImpresionDiarioDb, TheLedgerOfTheAccountsAPatternMatches)
{
    // Both are SQL LIKE patterns: _ stands for one character and % for any run of them, so each
    // matches 572000000. The checks work in both directions: that account is headed once, and no
    // heading names an account outside 57.
    for (const char *patron : {"5_2000000", "57%"}) {
        SCOPED_TRACE(patron);
        // Without clearing, the second pattern would find the first one's job as well and fail the
        // count of one.
        impresoras.trabajos.clear();
        dialogs.clear();
        FrmLibroDiario *w = menu("LibroMayor");
        w->TxtCCuenta->setText(QString::fromLatin1(patron));
        dialogs.thenAnswer(ui::Answer::No);
        imprimir(w);
        ASSERT_EQ(impresoras.trabajos.size(), 1u);
        const auto textos = impresoras.trabajos[0].textos();
        EXPECT_EQ(contar(textos, QStringLiteral("CUENTA: 572000000")), 1);
        for (const auto &t : textos) {
            if (t.text.startsWith(QLatin1String("CUENTA: "))) {
                EXPECT_TRUE(t.text.startsWith(QLatin1String("CUENTA: 57"))) << t.text.toStdString();
            }
        }
    }
}

TEST_F(ImpresionDiarioDb, TheTrialBalanceHeadsAndTotals)
{
    FrmLibroDiario *w = menu("BalanceS");
    // The trial balance prints what the grid holds, so the query has to run before imprimir(). The
    // "No" is queued for the click on the query button.
    dialogs.thenAnswer(ui::Answer::No);
    QTest::mouseClick(w->CmdConsultar, Qt::LeftButton);
    imprimir(w);
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const auto textos = impresoras.trabajos[0].textos();
    // Eleven rows from y 45 in steps of 4 leave the next free line at 89, and the total falls 8
    // below, at 97: the same rule as in the ImpresionBalance test.
    testprint::comprobar(textos, {{"BALANCE DE SUMAS Y SALDOS", 1, 100, 15},
                                  {"CUENTA", 2, 20, 40},
                                  {"S.ACREEDOR", 0, 180, 40},
                                  {"100", 2, 20, 45},
                                  {"10.000,00", 0, 140, 45},
                                  {"TOTAL ........................", 0, 40, 45 + 11 * 4 + 8},
                                  {"44.380,00", 0, 120, 45 + 11 * 4 + 8},
                                  {"22.100,00", 0, 160, 45 + 11 * 4 + 8}});
    EXPECT_TRUE(buscar(textos, QStringLiteral("CUENTA"))->font.bold);
}

// What prints nothing: an empty grid, an empty ledger list (no printer
// dialog), Cancel in the dialog or the question, printing to a file.
TEST_F(ImpresionDiarioDb, NothingToPrintOrNothingChosen)
{
    FrmLibroDiario *w = menu("BalanceS");
    // No query has run in this window, so its grid is empty and the click ends in the message.
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay articulos que imprimir"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);

    w = menu("LibroMayor");
    w->TxtCCuenta->setText(QStringLiteral("999%"));
    // Cleared so that exactly two dialogs are counted, the question and the message that no
    // account matches 999%. A printer dialog in between would make three.
    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::No);
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que imprimir"));

    dialogs.thenAnswer(ui::Answer::Cancel);
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    // Month 13 makes the end date invalid, so even a "Yes" to the full listing ends in the query's
    // error message and not in a job.
    w->TxtFechaFin->setText(QStringLiteral("31/13/2024"));
    dialogs.thenAnswer(ui::Answer::Yes);
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en consulta"));

    w = menu("LibroDiario");
    dialogs.thenCancel();
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    // A choice with a file path and no printer name stands for printing to a file, which is
    // refused with a message.
    dialogs.thenPrinter(ui::PrinterChoice{QString(), QStringLiteral("/tmp/diario.pdf"), 1});
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No es posible imprimir en archivo, pruebe a imprimir en la impresora."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("ERROR EN IMPRESION"));
    // Covers the whole test: no step, from the empty grid to the file, may have started a job.
    EXPECT_TRUE(impresoras.trabajos.empty());
}

// Entry numbers beyond the 16-bit range print like any other.
TEST_F(ImpresionDiarioDb, AnEntryAbove32767Prints)
{
    // The entry has a debit of 1 and no credit, and prints all the same. The debit total grows
    // from 44.380,00 to the 44.381,00 looked for at the end.
    testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) "
                                                  "VALUES (40000, '2024-12-31', '572000000', 'Cierre', 1, 0)"));
    FrmLibroDiario *w = menu("LibroDiario");
    imprimir(w);
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    EXPECT_NE(buscar(impresoras.trabajos[0].textos(), QStringLiteral("40000")), nullptr);
    EXPECT_NE(buscar(impresoras.trabajos[0].textos(), QStringLiteral("44.381,00")), nullptr);
}

// A year whose customers have no chart rows gave one "Faltan cuentas" per
// line: one message names the first ten accounts and how many more there
// are, and every line still prints.
TEST_F(ImpresionDiarioDb, MissingAccountsAreToldOnceForThePrintout)
{
    // Twelve new customers, 430000002 to 430000013, join 430000001 of the sample year. That makes
    // thirteen without a chart row: ten are named and 13 - 10 = 3 are counted. arg() pads i to two
    // digits, as 2 has to become 02 for a nine-digit account. Each line debits 1, which gives
    // 44.380 + 12 = 44.392,00.
    for (int i = 2; i <= 13; ++i)
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) "
                                        "VALUES (%1, '2024-08-01', '4300000%2', 'Venta', 1, 0)")
                             .arg(100 + i)
                             .arg(i, 2, 10, QLatin1Char('0')));
    FrmLibroDiario *w = menu("LibroDiario");
    imprimir(w);
    EXPECT_EQ(faltanCuentas(), QStringList(QStringLiteral(
                                   "Las cuentas 430000001, 430000002, 430000003, 430000004, 430000005, 430000006, "
                                   "430000007, 430000008, 430000009, 430000010 y 3 mas no se encuentran en el plan "
                                   "contable.")));
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const auto textos = impresoras.trabajos[0].textos();
    EXPECT_NE(buscar(textos, QStringLiteral("430000013")), nullptr);
    EXPECT_NE(buscar(textos, QStringLiteral("44.392,00")), nullptr);  // the total with the twelve lines
}

// A journal longer than a page of rows read, on a real print queue: every
// line prints once, in order, across the reads (an entry's lines straddle
// one), and each copy reaches the queue as a whole document of its own.
TEST_F(ImpresionDiarioDb, ALongJournalReachesAPrintQueueWhole)
{
    // With i / 3 each entry gets three lines, so 1200 lines make entries 100 to 499. The running
    // number in the text shows order, gaps and repeats. Each line debits 1, and the total becomes
    // 44.380 + 1200 = 45.580,00.
    constexpr int Lineas = 1200;
    QStringList valores;
    for (int i = 0; i < Lineas; ++i)
        valores << QStringLiteral("(%1, '2024-08-01', '572000000', 'Linea %2', 1, 0)").arg(100 + i / 3).arg(i);
    testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) "
                                                  "VALUES ") +
                                       valores.join(u','));
    FrmLibroDiario *w = menu("LibroDiario");
    imprimir(w);
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    QStringList impresas;
    for (const Item &i : impresoras.trabajos[0].textos()) {
        if (i.text.startsWith(QLatin1String("Linea ")))
            impresas << i.text;
    }
    QStringList esperadas;
    for (int i = 0; i < Lineas; ++i)
        esperadas << QStringLiteral("Linea %1").arg(i);
    // Comparing whole lists in drawing order fails on a line lost, doubled or swapped, wherever a
    // page or a read ends.
    EXPECT_EQ(impresas, esperadas);
    const int paginas = impresoras.trabajos[0].paginas();
    EXPECT_GT(paginas, 15);

    testprint::ColaPdf cola(QStringLiteral("Diario"));
    // The empty backend takes the recording printers out, so the next print goes to the queue that
    // cola set up. It has to come after the recorded run, whose page count the PDFs must match.
    print::setPrinterBackend({});
    dialogs.thenPrinter(ui::PrinterChoice{cola.nombre(), QString(), 2});
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    // The recording printer keeps all copies in one job, but the queue must receive one document
    // per copy, each with every page and the grand total.
    const QStringList trabajos = cola.pdfs(2);
    ASSERT_EQ(trabajos.size(), 2);
    for (const QString &trabajo : trabajos) {
        const testpdf::PdfText pdf = testpdf::readPdf(trabajo);
        EXPECT_EQ(int(pdf.pages.size()), paginas);
        EXPECT_NE(pdf.find(QStringLiteral("45.580,00")), nullptr) << pdf.allWords();
    }
}

// Each printout once on a real page into a PDF, read back.
TEST_F(ImpresionDiarioDb, EachPrintoutReachesAPdf)
{
    // Raised each time a surface is opened, and used in that surface's file name. After a click it
    // is thus the number of the PDF just written, and 4 at the end shows that each printout opened
    // exactly one surface.
    int n = 0;
    print::PrinterBackend pdf;
    pdf.list = [] { return QStringList{QStringLiteral("PDF")}; };
    pdf.defaultPrinter = [] { return QStringLiteral("PDF"); };
    pdf.open = [&n](const QString &, QString *) -> std::unique_ptr<print::Surface> {
        return print::PainterSurface::forPdf(QDir::current().filePath(QStringLiteral("impreso%1.pdf").arg(++n)));
    };
    print::setPrinterBackend(pdf);
    struct Caso {
        const char *item;
        const char *palabra;  // of the title
        const char *total;
    };
    const Caso casos[] = {{"LibroDiario", "DIARIO", "44.380,00"},
                          {"LibroMayor", "MAYOR", "20.000,00"},
                          {"BalanceS", "BALANCE", "22.100,00"},
                          {"Auxiliar", "AUXILIAR", "22.100,00"}};
    for (const Caso &c : casos) {
        FrmLibroDiario *w = menu(c.item);
        // The windows need different steps before printing: the ledger an account and a "No", the
        // trial balance and the auxiliary listing a query that fills the grid. The journal needs
        // none, as it prints the listing it opens with.
        if (w->Llamado == QLatin1String("LibroMayor")) {
            w->TxtCCuenta->setText(QStringLiteral("572000000"));
            dialogs.thenAnswer(ui::Answer::No);
        } else if (!w->EnLibroDiario) {
            dialogs.thenAnswer(ui::Answer::No);
            QTest::mouseClick(w->CmdConsultar, Qt::LeftButton);
        }
        dialogs.thenPrinter(ui::PrinterChoice{QStringLiteral("PDF"), QString(), 1});
        QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
        const testpdf::PdfText texto = testpdf::readPdf(QDir::current().filePath(QStringLiteral("impreso%1.pdf").arg(n)));
        EXPECT_NE(texto.find(QString::fromLatin1(c.palabra)), nullptr) << c.item << texto.allWords();
        EXPECT_NE(texto.find(QString::fromLatin1(c.total)), nullptr) << c.item << texto.allWords();
    }
    EXPECT_EQ(n, 4);
}

}  // namespace
