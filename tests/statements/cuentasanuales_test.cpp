/*
 * Checks the printed profit and loss account and balance sheet at three depths: the bare print
 * frame on a recording surface, the window with scripted dialogs over a sample firm, and a print
 * queue whose PDF is read back. A fixture writes layouts and journals, a menu action opens the
 * window, a click prints, and the recorded texts are compared by content, anchor and height.
 * Printing the account also writes the year's result to the journal as a line with Asiento -1. The
 * balance sheet then reads that line, so tests that print both depend on the order.
 */
#include "statements/cuentasanuales.h"

#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/os/reloj.h"
#include "platform/print/printers.h"
#include "platform/print/recordingsurface.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "journal/ventanas.h"
#include "shell/frmpadre.h"
#include "statements/frmperdidasyganancias.h"
#include "statements/ventanas.h"
#include "support/ejercicio2024.h"
#include "support/firm.h"
#include "support/cola_pdf.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QAbstractButton>
#include <atomic>
#include <thread>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include "platform/ui/popupcalendar.h"
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Item = print::RecordingSurface::Item;
using Kind = print::RecordingSurface::Kind;

// Gives the first match in print order, or null; page 0 stands for every page. The pointer leads
// into `items`, so it may be followed only while that vector lives. Calls on a temporary, such as
// `buscar(hoja.texts(), ...)`, can therefore do no more than compare it with nullptr.
const Item *buscar(const std::vector<Item> &items, const QString &texto, int pagina = 0)
{
    for (const Item &i : items) {
        if (i.kind == Kind::Text && i.text == texto && (pagina == 0 || i.page == pagina))
            return &i;
    }
    return nullptr;
}

// A layout row as the tables hold it.
struct FilaFormato {
    // The three fields only point at their text. String literals last for the whole run, but a
    // test that builds codes at run time has to keep the owning strings alive until the layout is
    // written.
    const char *indice;
    // Null is stored as SQL NULL, the form of a title row such as "PA". An empty string would be
    // stored as it is, because the insert tests `isNull()`.
    const char *cuenta;
    // Says which balances the row shows, and the two statements read it differently: a debit
    // balance under "H" is left out of the account, but prints as a negative amount in the balance
    // sheet.
    const char *signo;
};

// Writes `filas` as the whole layout table `tabla`, creating it when the
// firm lacks it: each code's text "<code> TEXTO", ids in order. Codes of the
// statement without a row get one on a group the journals never move
// (`vacio`, sign `signo(codigo)`).
void escribirFormato(const Sesion &sesion, const QString &tabla, const QStringList &codigos,
                     const std::vector<FilaFormato> &filas, const char *vacio,
                     const std::function<QString(const QString &)> &signo)
{
    // The ASSERT macros need a function that returns void, and a failed one leaves only this
    // function. Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as
    // well.
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    ASSERT_TRUE(c.isOpen());
    if (!c.tableExists(tabla)) {
        ASSERT_TRUE(c.createTable(QStringLiteral("CREATE TABLE %1 (id int, Indice varchar(5), TEXTO_IND varchar(100), "
                                                 "C_ASO varchar(4), SIGNO varchar(2))")
                                      .arg(tabla)))
            << c.lastError().toStdString();
    }
    // The delete and the inserts are committed together, so a layout with some codes gone is not
    // what the next connection finds. The printout refuses a layout that lacks a code.
    db::Transaction t(c);
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM %1").arg(tabla)));
    int id = 0;
    // An assertion that fails in here returns from the lambda alone; the failure is still recorded
    // for the caller's ASSERT_NO_FATAL_FAILURE. Ids start at 1, as `id` is raised before it is
    // used.
    const auto insertar = [&](const QString &indice, const QString &cuenta, const QString &s) {
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO %1 (id, Indice, TEXTO_IND, C_ASO, SIGNO) VALUES (?, ?, ?, ?, ?)")
                               .arg(tabla),
                           {++id, indice, indice + QStringLiteral(" TEXTO"), cuenta.isNull() ? QVariant() : cuenta, s}))
            << c.lastError().toStdString();
    };
    // Going by code and not by row stores the layout in statement order, whatever the order of
    // `filas`. Rows that share a code keep their own order, so B1 gets 700 before 708. A row whose
    // code is not in `codigos` is not written.
    for (const QString &codigo : codigos) {
        bool alguna = false;
        for (const FilaFormato &f : filas) {
            if (codigo == QLatin1String(f.indice)) {
                alguna = true;
                insertar(codigo, f.cuenta ? QString::fromLatin1(f.cuenta) : QString(), QString::fromLatin1(f.signo));
            }
        }
        // Each code needs at least one row, or the printout stops with a message. The filler lets
        // a test list just the rows it is about; its group has to be in the chart and without
        // movements, so that the code prints its heading alone.
        if (!alguna)
            insertar(codigo, QString::fromLatin1(vacio), signo(codigo));
    }
    ASSERT_TRUE(t.commit()) << c.lastError().toStdString();
}

// Chart groups the test layouts name, added when the chart lacks them.
void grupos(const Sesion &sesion, const QStringList &codigos)
{
    // Groups already in the chart are left alone and keep their names. A new one gets a name such
    // as "GRUPO 610", which it needs: an empty description stops the printout of the account.
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    for (const QString &g : codigos) {
        if (c.scalar(QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA = ?"), {g}).toInt() == 0) {
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                               {g, QStringLiteral("GRUPO ") + g}));
        }
    }
}

// A year's journal of the given lines (account, debit, credit), made when missing.
void diario(const Sesion &sesion, const QString &tabla, const std::vector<std::tuple<const char *, int, int>> &lineas)
{
    // Lines are added to a table that already exists, so a second call for the same year adds to
    // its balances. Debits and credits need not match; the 2029 journal of one test is a single
    // credit of 50.
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    if (!c.tableExists(tabla)) {
        ASSERT_NO_THROW(Configuracion::Crear_Tabla_Ejercicio(c, tabla));
    }
    // The year of the date is cut from the table name: T_2030 gives 2030-06-01. That lies within
    // the period from 1 January to 31 December which the window proposes for the working year.
    for (const auto &[cuenta, debe, haber] : lineas)
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO %1 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES "
                                          "(5, ?, ?, 'X', ?, ?)")
                               .arg(tabla),
                           {tabla.right(4) + QStringLiteral("-06-01"), QString::fromLatin1(cuenta), debe, haber}));
}

// The profit-and-loss layout of the tests over the sample year.
const std::vector<FilaFormato> PerdidasMuestra = {
    {"A2", "600", "DH"}, {"A3", "640", "D"}, {"A7", "662", "D"}, {"B1", "700", "DH"}, {"B1", "708", "DH"},
};

// The balance-sheet layout of the tests over the sample year.
const std::vector<FilaFormato> BalanceMuestra = {
    {"PA", nullptr, "-"},  {"PAI", "100", "H"},  {"PAVI", "129", "H"}, {"ADII", "430", "D"}, {"ADII", "472", "D"},
    {"ADIV", "572", "SS"}, {"PDIV", "400", "H"}, {"PDIV", "477", "H"}, {"PDIV", "572", "SS"},
};

// The members are public because the lambdas of FaultsStopBeforeThePrinterDialog reach them
// through an `EstadosDb &`, which protected access would not allow from a derived test class.
// Their order matters too: destruction runs in reverse, so `padre` goes first, then the printers,
// the dialog scope, the dialogs it refers to, and the folder last.
class EstadosDb : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openSampleYear2024(padre.sesion));
        padre.sesion.Empresa = QStringLiteral("COMERCIAL PRUEBAS, S.L.");
        // 609 and 209 are the filler groups of the two layouts, and 129 is the group that takes
        // the year's result. They have to be in the chart before a statement is printed, since the
        // layouts name them.
        ASSERT_NO_FATAL_FAILURE(grupos(padre.sesion, {QStringLiteral("129"), QStringLiteral("609"),
                                                      QStringLiteral("630"), QStringLiteral("209")}));
        ASSERT_NO_FATAL_FAILURE(formatoPerdidas(PerdidasMuestra));
        ASSERT_NO_FATAL_FAILURE(formatoBalance(BalanceMuestra));
        // Has to come before the first call to `menu`, whose actions open the windows registered
        // here.
        Statements::Registrar_Ventanas(padre);
        padre.resize(1024, 768);
        padre.show();
    }
    void formatoPerdidas(const std::vector<FilaFormato> &filas)
    {
        // The account's codes begin with A or B and those of the balance sheet with A or P. In
        // both, A is the debit side, so a filler row gets "D" there and "H" on the other side.
        escribirFormato(padre.sesion, QStringLiteral("T_Perdygana"), CuentasAnuales::Codigos_Perdidas_Ganancias(),
                        filas, "609", [](const QString &c) { return c.startsWith(u'A') ? QStringLiteral("D") : QStringLiteral("H"); });
    }
    void formatoBalance(const std::vector<FilaFormato> &filas)
    {
        escribirFormato(padre.sesion, QStringLiteral("T_Balance"), CuentasAnuales::Codigos_Balance(), filas, "209",
                        [](const QString &c) { return c.startsWith(u'A') ? QStringLiteral("D") : QStringLiteral("H"); });
    }
    // One window class serves both statements, so the same lookup works after either item. Opening
    // discards what was typed and takes the defaults from the session: a test sets
    // `sesion.AnoActual` before this call and fills the boxes after it.
    FrmPerdidasYGanancias *menu(const char *item)
    {
        padre.accion(QString::fromLatin1(item))->trigger();
        return padre.hija<FrmPerdidasYGanancias>();
    }
    // Prints from the window with the printer chosen; the job's texts.
    std::vector<Item> imprimir(FrmPerdidasYGanancias *w, bool perdidas)
    {
        // The answer is queued before the click because the dialog is asked and answered while the
        // click is being handled. "Oficina" is the printer that `impresoras` offers.
        dialogs.thenPrinter(ui::PrinterChoice{QStringLiteral("Oficina"), QString(), 1});
        const size_t antes = impresoras.trabajos.size();
        QTest::mouseClick(perdidas ? w->Command1 : w->Command2, Qt::LeftButton);
        // Anything but exactly one new job gives an empty list, for instance after a fault
        // message. Callers assert that the list is not empty and show the dialog texts, which hold
        // the reason.
        if (impresoras.trabajos.size() != antes + 1)
            return {};
        return impresoras.trabajos.back().textos();
    }
    QVariant valor(const QString &sql) { return testdb::valor(padre.sesion, sql); }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    testprint::Impresoras impresoras{{QStringLiteral("Oficina")}};
    FrmPadre padre;
};

// The texts of one page.
std::vector<Item> pagina(const std::vector<Item> &textos, int n)
{
    std::vector<Item> p;
    std::copy_if(textos.begin(), textos.end(), std::back_inserter(p), [n](const Item &i) { return i.page == n; });
    return p;
}

// The anchors (alignment code as in testprint::ancla) of every `texto` at `y`.
std::vector<double> anclas(const std::vector<Item> &textos, const QString &texto, double y, int alineacion)
{
    // The alignment code picks the point that is measured: 0 the right edge, used for amounts; 1
    // the centre, used for titles; 2 the left edge, used for labels. The values come back in print
    // order, so an expected list such as {75, 175} also fixes that the left half is printed first.
    std::vector<double> x;
    for (const Item &i : textos) {
        if (i.text == texto && std::abs(i.y - y) < 1e-4)
            x.push_back(testprint::ancla(i, alineacion));
    }
    return x;
}

// The texts on the line `y` of one half of the page (left: x below 100).
int enLinea(const std::vector<Item> &textos, double y, bool izquierda)
{
    // Amounts of the left half end at 95 at the latest and labels of the right half start at 110,
    // so 100 parts the two. Tests use the count to show that nothing else stands on a line.
    return int(std::count_if(textos.begin(), textos.end(), [&](const Item &i) {
        return std::abs(i.y - y) < 1e-4 && (i.x < 100) == izquierda;
    }));
}

// The stroke above a sub-total. It prints 2 mm below the last group line and the sub-total 8 mm
// below that line: with the last group at 48, they stand at 50 and 56.
const QString Regla = QString(22, u'_');

// ---------------------------------------------------------------------------
// The print frame.

class MarcoEstados : public ::testing::Test {
protected:
    TempProgramFolder folder;
    db::Connection conexion = db::Connection::sqliteFile(QStringLiteral("marco.mdb"), db::Connection::Mode::Create);
    // Starts without a comparison year, for which the headers print a bare "EJERC. ". The table
    // name T_2024 supplies the year of the other column.
    CuentasAnuales::Datos datos{QStringLiteral("EMPRESA"), QStringLiteral("30/06/2024"), QStringLiteral("T_2024"), {}};
};

TEST_F(MarcoEstados, TheHeadersOfBothStatements)
{
    print::RecordingSurface hoja;
    auto solo = CuentasAnuales::Marco::Solo(hoja, conexion, datos);
    CuentasAnuales::Marco &marco = *solo;
    hoja.setFontSize(8);
    hoja.setFontBold(true);  // a page begun by a bold line
    // Two heights that differ from each other and from 40, so that the check below can tell a
    // reset of both columns from one that never took place.
    marco.PosY_Izquierda = 100;
    marco.PosY_Derecha = 120;
    marco.Cabecera_Perdidas_Ganancias();
    EXPECT_EQ(marco.PosY_Izquierda, 40);
    EXPECT_EQ(marco.PosY_Derecha, 40);
    // The header is drawn in Times New Roman without bold, yet leaves Arial 8 with the bold state
    // it found. Without that, a bold line that happens to begin a page would lose its weight.
    EXPECT_EQ(hoja.font(), (print::FontState{QStringLiteral("Arial"), 8, true, false}));
    hoja.newPage();
    hoja.setFontBold(false);
    // A new frame is made after the change and draws on the same surface, so the page number in
    // its header goes on to 2.
    datos.AnoAnt = QStringLiteral("2023");
    CuentasAnuales::Marco::Solo(hoja, conexion, datos)->Cabecera_Balance();

    const auto textos = hoja.texts();
    const auto uno = pagina(textos, 1), dos = pagina(textos, 2);
    const QString rayas(83, u'_');
    testprint::comprobar(uno, {{"PERDIDAS Y GANANCIAS", 1, 105, 8},
                               {"EMPRESA    FECHA: 30/06/2024    PAGINA: 1", 1, 105, 15},
                               {"DEBE", 2, 25, 26},
                               {"HABER", 2, 120, 26}});
    // The two strokes enclose the line with the column titles: they stand at 19 and 28, the titles
    // at 26, and 105 is the centre for both.
    EXPECT_EQ(anclas(uno, rayas, 19, 1), std::vector<double>{105});
    EXPECT_EQ(anclas(uno, rayas, 28, 1), std::vector<double>{105});
    // Each half of the page has its own pair of year columns: the current year at 65 and 162, the
    // comparison year at 87 and 184.
    EXPECT_EQ(anclas(uno, QStringLiteral("EJERC. 2024"), 26, 2), (std::vector<double>{65, 162}));
    EXPECT_EQ(anclas(uno, QStringLiteral("EJERC. "), 26, 2), (std::vector<double>{87, 184}));
    testprint::comprobar(dos, {{"BALANCE DE SITUACION", 1, 105, 8},
                               {"EMPRESA    FECHA: 30/06/2024    PAGINA: 2", 1, 105, 15},
                               {"ACTIVO", 2, 25, 26},
                               {"PASIVO", 2, 120, 26}});
    EXPECT_EQ(anclas(dos, QStringLiteral("EJERC. 2023"), 26, 2), (std::vector<double>{87, 184}));
    // Times New Roman, never bold, at 16, 12 and 9 points.
    const struct {
        const char *texto;
        double puntos;
    } Tamanos[] = {{"PERDIDAS Y GANANCIAS", 16}, {"EMPRESA    FECHA: 30/06/2024    PAGINA: 1", 12}, {"DEBE", 9}};
    for (const auto &t : Tamanos) {
        const Item *i = buscar(uno, QString::fromUtf8(t.texto));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->font, (print::FontState{QStringLiteral("Times New Roman"), t.puntos, false, false})) << t.texto;
    }
    EXPECT_EQ(buscar(uno, rayas)->font.size, 12);
}

TEST_F(MarcoEstados, ANewPageOnlyPast265)
{
    // The limit is strict, and one column past it is enough: 265 stays on the page, 266 breaks it.
    // The pairs 268/40 and 40/268 prove that each column is tested by itself. After a break both
    // columns restart at 40, even the one that still had room, so that the halves go on side by
    // side.
    const struct {
        double izquierda, derecha;
        bool salta;
    } Casos[] = {{268, 40, true}, {40, 268, true}, {266, 266, true}, {264, 264, false}, {265, 265, false}, {265, 40, false}};
    for (const bool perdidas : {true, false}) {
        for (const auto &c : Casos) {
            // A fresh surface for each case, so that page 1 is the start and page 2 can only come
            // from the call under test.
            print::RecordingSurface hoja;
            auto solo = CuentasAnuales::Marco::Solo(hoja, conexion, datos);
            CuentasAnuales::Marco &marco = *solo;
            marco.PosY_Izquierda = c.izquierda;
            marco.PosY_Derecha = c.derecha;
            perdidas ? marco.Comprobar_Salto_Perdidas_Ganancias() : marco.Comprobar_Salto_Balance();
            const std::string caso = std::to_string(c.izquierda) + "/" + std::to_string(c.derecha);
            EXPECT_EQ(hoja.page(), c.salta ? 2 : 1) << caso;
            EXPECT_EQ(marco.PosY_Izquierda, c.salta ? 40 : c.izquierda) << caso;
            EXPECT_EQ(marco.PosY_Derecha, c.salta ? 40 : c.derecha) << caso;
            if (c.salta) {
                const QString titulo =
                    perdidas ? QStringLiteral("PERDIDAS Y GANANCIAS") : QStringLiteral("BALANCE DE SITUACION");
                EXPECT_NE(buscar(hoja.texts(), titulo, 2), nullptr) << caso;
                EXPECT_NE(buscar(hoja.texts(), QStringLiteral("EMPRESA    FECHA: 30/06/2024    PAGINA: 2"), 2), nullptr);
            } else {
                // Without a break the check must leave no trace, not even a repeated header.
                EXPECT_TRUE(hoja.items().empty()) << caso;
            }
        }
    }
}

TEST_F(MarcoEstados, TheAmountsOfAResultLine)
{
    // The sign chooses the side and is not printed. A positive result goes to the debit side, at
    // 75 for the current year and 95 for the comparison year; a negative one goes to 175 and 195.
    // Zero prints nothing. The choice is made on the unrounded amount: -0.004 is not zero, so it
    // appears as "0,00" at 175.
    const struct {
        const char *actual, *anterior;
        std::vector<testprint::Esperado> esperados;
    } Casos[] = {
        {"-1234.5", "0", {{"1.234,50", 0, 175, 72}}},
        {"0", "0", {}},
        {"250", "-30", {{"250,00", 0, 75, 72}, {"30,00", 0, 195, 72}}},
        {"-0.004", "1234567.891", {{"0,00", 0, 175, 72}, {"1.234.567,89", 0, 95, 72}}},
    };
    for (const auto &c : Casos) {
        print::RecordingSurface hoja;
        auto solo = CuentasAnuales::Marco::Solo(hoja, conexion, datos);
        CuentasAnuales::Marco &marco = *solo;
        // With the columns at 60 and 72 the amounts are expected at 72, level with the lower one.
        // Neither position moves, so the caller has to advance them.
        marco.PosY_Izquierda = 60;
        marco.PosY_Derecha = 72;
        marco.Imprimir_Importes(*db::Money::fromDecimalText(QString::fromLatin1(c.actual)),
                                *db::Money::fromDecimalText(QString::fromLatin1(c.anterior)));
        // The count shows that nothing beyond the expected texts was printed; for the pair 0 and 0
        // it means an empty sheet.
        EXPECT_EQ(hoja.texts().size(), c.esperados.size()) << c.actual;
        testprint::comprobar(hoja.texts(), c.esperados);
        EXPECT_EQ(marco.PosY_Derecha, 72);
        EXPECT_EQ(marco.PosY_Izquierda, 60);
    }
}

// ---------------------------------------------------------------------------
// The window and the statements over a firm.

TEST_F(EstadosDb, TheWindowOpensAfreshForEachStatement)
{
    FrmPerdidasYGanancias *w = menu("Mnu_PerdyGanan");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Perdidas y Ganancias"));
    EXPECT_EQ(w->LbLTitulo->text(), QStringLiteral("Perdidas y Ganancias"));
    // The defaults follow the working year of the session, T_2024, and not the clock; a fixed
    // clock is set only further down.
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(w->TxtFechaFin->text(), QStringLiteral("31/12/2024"));
    EXPECT_EQ(w->TxtAnoActual->text(), QStringLiteral("2024"));
    EXPECT_EQ(w->TxtAnoAnt->text(), QString());
    EXPECT_EQ(w->TxtFechaMostrar->text(), QStringLiteral("31/12/2024"));
    EXPECT_TRUE(w->Command1->isVisible());
    EXPECT_FALSE(w->Command2->isVisible());
    EXPECT_EQ(w->Command1->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(w->Command1->toolTip(), QStringLiteral("Imprime el listado completo"));
    EXPECT_EQ(w->Command2->toolTip(), QStringLiteral("Imprime el listado completo"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Año  Actual"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Otro Año (Opcional)"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("(Formato AAAA)"));
    EXPECT_EQ(w->Label6->text(), QStringLiteral("(Formato AAAA)"));
    EXPECT_EQ(w->Label7->text(), QStringLiteral("Fecha a Mostrar"));
    EXPECT_EQ(w->TxtAnoActual->accessibleName(), QStringLiteral("Año  Actual"));

    // The keyboard goes through the four boxes in order.
    padre.activateWindow();
    // Focus reaches a box only in an active window, and Qt handles the activation in its event
    // loop. The events are therefore processed before the first Tab is sent.
    w->TxtFechaIni->setFocus();
    QCoreApplication::processEvents();
    for (QLineEdit *siguiente : {w->TxtFechaFin, w->TxtAnoActual, w->TxtAnoAnt}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), siguiente) << siguiente->objectName().toStdString();
    }

    // The calendars: the start date's on 1 January of the computer's year,
    // the end date's on today; a picked day goes into its box.
    os::RelojFijo reloj(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
    // The fixed clock says 2026 while the session works in 2024, so 01/01/2026 can only come from
    // the computer's date.
    QTest::mouseClick(w->CmdMostrarFecha1, Qt::LeftButton);
    EXPECT_EQ(w->Calendario->selectedDate(), QDate(2026, 1, 1));
    EXPECT_TRUE(w->Timer1->isActive());
    // Emitting `activated` stands in for the user's choice of a day. The selection is set to the
    // same date first, so that calendar and signal agree as they do after a real choice.
    w->Calendario->setSelectedDate(QDate(2024, 3, 15));
    emit w->Calendario->activated(QDate(2024, 3, 15));
    EXPECT_EQ(w->TxtFechaIni->text(), QStringLiteral("15/03/2024"));
    EXPECT_FALSE(w->Calendario->isVisible());
    QTest::mouseClick(w->CmdMostrarFecha2, Qt::LeftButton);
    EXPECT_EQ(w->Calendario->selectedDate(), QDate(2026, 5, 20));
    w->Calendario->setSelectedDate(QDate(2024, 9, 30));
    emit w->Calendario->activated(QDate(2024, 9, 30));
    EXPECT_EQ(w->TxtFechaFin->text(), QStringLiteral("30/09/2024"));

    // The other item discards what was typed; a new working year gives new defaults.
    w->TxtAnoAnt->setText(QStringLiteral("2023"));
    // The session changes before the item is triggered because the defaults are set when the
    // window opens.
    padre.sesion.AnoActual = QStringLiteral("T_2025");
    FrmPerdidasYGanancias *b = menu("BalanceSituacion");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Balance de Situacion"));
    EXPECT_EQ(b->LbLTitulo->text(), QStringLiteral("Balance de Situacion"));
    EXPECT_FALSE(b->Command1->isVisible());
    EXPECT_TRUE(b->Command2->isVisible());
    EXPECT_EQ(b->TxtAnoAnt->text(), QString());
    EXPECT_EQ(b->TxtFechaIni->text(), QStringLiteral("01/01/2025"));
    EXPECT_EQ(b->TxtFechaMostrar->text(), QStringLiteral("31/12/2025"));
    // The second item leaves a single window in the MDI area, not one for each statement.
    EXPECT_EQ(padre.mdiArea()->subWindowList().size(), 1);
}

TEST_F(EstadosDb, ProfitAndLossOfTheSampleYear)
{
    // A temporary line left by an earlier printout is replaced.
    testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) "
                                                  "VALUES (-1, '2024-12-31', '129000000', 'ASIENTO TEMPORAL PARA BORRAR', 0, 999)"));
    FrmPerdidasYGanancias *w = menu("Mnu_PerdyGanan");
    const auto textos = imprimir(w, true);
    ASSERT_FALSE(textos.empty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(impresoras.trabajos.back().paginas(), 3);
    const auto uno = pagina(textos, 1), dos = pagina(textos, 2), tres = pagina(textos, 3);
    testprint::comprobar(uno, {{"B1 TEXTO", 2, 110, 40},
                               {"700", 2, 110, 44},
                               {"10.000,00", 0, 175, 44},
                               {"708", 2, 110, 48},
                               {"-500,00", 0, 175, 48},
                               {"______________________", 0, 195, 50},
                               {"9.500,00", 0, 175, 56},
                               {"0,00", 0, 195, 56},
                               {"600", 2, 10, 52},
                               {"COMPRAS DE MERCADERIAS", 2, 20, 52},
                               {"4.000,00", 0, 75, 52},
                               {"I.BENEFICIOS DE EXPLOT.", 2, 10, 112},
                               {"I.PERDIDAS DE EXPLOTACION.", 2, 110, 112},
                               {"3.500,00", 0, 75, 112}});
    EXPECT_EQ(enLinea(uno, 112, true) + enLinea(uno, 112, false), 3);  // nothing in the comparison column
    // The group's name is cut at 30 characters; the section prints in Arial 8.
    EXPECT_NE(testprint::textoEn(uno, QStringLiteral("DEVOLUCIONES DE VENTAS Y OPERA"), 48), nullptr);
    EXPECT_EQ(buscar(uno, QStringLiteral("700"))->font, (print::FontState{QStringLiteral("Arial"), 8, false, false}));
    // Result II on the line where its section ended, III 8 mm below.
    testprint::comprobar(dos, {{"A7 TEXTO", 2, 10, 40},
                               {"100,00", 0, 75, 44},
                               {"II.RESULT. FINAN. POSITIVOS.", 2, 10, 72},
                               {"II.RESULT. FINAN. NEGATIVOS.", 2, 110, 72},
                               {"100,00", 0, 175, 72},
                               {"III.BENEF.ACTIVID.ORDIN.", 2, 10, 80},
                               {"III.PERD.ACTIVID.ORDIN.", 2, 110, 80},
                               {"3.400,00", 0, 75, 80}});
    // Result III is 3.500 less the 100 of result II. Result IV is zero, so V repeats 3.400, and
    // A15 rests on the filler group, so VI repeats it once more.
    testprint::comprobar(tres, {{"IV.RESULT. EXTR. POSITIVOS.", 2, 10, 88},
                                {"IV.RESULT. EXTR. NEGATIVOS.", 2, 110, 88},
                                {"V.BENEF.ANTES IMPUEST.", 2, 10, 96},
                                {"V.PERD.ANTES IMPUERT.", 2, 110, 96},
                                {"3.400,00", 0, 75, 96},
                                {"A15 TEXTO", 2, 10, 104},
                                {"VI.RESULT.EJER. (BENEF.)", 2, 10, 120},
                                {"VI.RESULT.EJER.(PERD.)", 2, 110, 120},
                                {"3.400,00", 0, 75, 120}});
    EXPECT_EQ(enLinea(tres, 88, true) + enLinea(tres, 88, false), 2);  // result IV is zero

    // The journal holds one temporary line with the result, after a second
    // printout too.
    const auto temporales = [this] {
        // Each call opens a new connection and reads the table again, so it reports what the
        // printout has committed.
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        auto q = c.select(QStringLiteral("SELECT Fecha, Cuenta, Descripcion, Debe, Haber FROM T_2024 WHERE Asiento = -1"));
        QStringList filas;
        while (q && q->next())
            filas << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(db::fromDbDate(q->value(0))->toString(QStringLiteral("dd/MM/yyyy")), q->value(1).toString(),
                              q->value(2).toString(), db::Money::fromVariant(q->value(3))->format(),
                              db::Money::fromVariant(q->value(4))->format());
        return filas;
    };
    const QStringList esperada{QStringLiteral("31/12/2024 129000000 ASIENTO TEMPORAL PARA BORRAR 0,00 3.400,00")};
    EXPECT_EQ(temporales(), esperada);
    // Printed again from the same window, without reopening it. The list must still hold one line:
    // a printout that only added its own would leave two.
    ASSERT_FALSE(imprimir(w, true).empty());
    EXPECT_EQ(temporales(), esperada);
    // A message box could appear even though the job went out; here only printer dialogs are
    // accepted.
    for (const auto &d : dialogs.asked())
        EXPECT_EQ(d.kind, ui::DialogRequest::Kind::Printer) << d.text.toStdString();
}

// The rules of a group line, in a year of their own with a comparison year.
TEST_F(EstadosDb, ProfitAndLossGroupLines)
{
    ASSERT_NO_FATAL_FAILURE(grupos(padre.sesion, {"610", "611", "612", "710", "711", "712"}));
    ASSERT_NO_FATAL_FAILURE(formatoPerdidas({{"A1", "610", "D"},
                                             {"A1", "611", "D"},
                                             {"A1", "612", "DH"},
                                             {"B1", "710", "H"},
                                             {"B1", "711", "DH"},
                                             {"B2", "712", "H"}}));
    // Net balances: 610 has 500 - 200 = 300 on the debit side, 611 and 612 have 200 - 500 = -300,
    // and 710, 711 and 712 each have a debit of 100 where a credit would be usual. Groups with
    // equal balances carry different signs, so each difference on paper comes from the sign.
    ASSERT_NO_FATAL_FAILURE(diario(padre.sesion, QStringLiteral("T_2030"),
                                   {{"610000001", 500, 0}, {"610000002", 0, 200}, {"611000000", 200, 500},
                                    {"612000000", 200, 500}, {"710000000", 100, 0}, {"711000000", 100, 0},
                                    {"712000000", 100, 0}}));
    ASSERT_NO_FATAL_FAILURE(diario(padre.sesion, QStringLiteral("T_2029"), {{"712000000", 0, 50}}));
    padre.sesion.AnoActual = QStringLiteral("T_2030");
    FrmPerdidasYGanancias *w = menu("Mnu_PerdyGanan");
    // Typed after `menu`, because opening the window empties this box.
    w->TxtAnoAnt->setText(QStringLiteral("2029"));
    const auto textos = imprimir(w, true);
    ASSERT_FALSE(textos.empty()) << dialogs.texts().join(u'\n').toStdString();
    const auto uno = pagina(textos, 1);
    // "D" shows a debit balance of zero or more, "DH" one of either sign;
    // their sums cancel, so A1 has no sub-total.
    testprint::comprobar(uno, {{"EJERC. 2029", 2, 87, 26},
                               {"610", 2, 10, 44},
                               {"300,00", 0, 75, 44},
                               {"611", 2, 10, 48},
                               {"612", 2, 10, 52},
                               {"-300,00", 0, 75, 52},
                               {"A2 TEXTO", 2, 10, 60}});
    EXPECT_EQ(enLinea(uno, 48, true), 2);  // code and name, no amount
    // The sub-total would be 300 - 300 = 0; group 611, which shows no amount, is not counted. Its
    // stroke would stand at 54, 2 mm below 612. Without a sub-total the next heading follows 8 mm
    // below the last group, at 60.
    EXPECT_TRUE(anclas(uno, Regla, 54, 0).empty());
    // On the credit side "H" leaves a debit balance out, "DH" shows it; a
    // group only the comparison year credits shows that year's amount.
    testprint::comprobar(uno, {{"711", 2, 110, 44},
                               {"-100,00", 0, 175, 44},
                               {"-100,00", 0, 175, 52},
                               {"0,00", 0, 195, 52},
                               {"B2 TEXTO", 2, 110, 56},
                               {"712", 2, 110, 60},
                               {"50,00", 0, 195, 60},
                               {"0,00", 0, 175, 68},
                               {"50,00", 0, 195, 68}});
    // A group left out by "H" takes no height either: 711 stands right under the heading, at 44.
    // The "D" group 611 above is different, as it keeps its line and loses only the amount.
    EXPECT_EQ(buscar(uno, QStringLiteral("710")), nullptr);
    // The three texts are the code, the name and 50,00 for 2029. The debit of 100 that 712 has
    // this year is left out by "H", which is why its sub-total shows 0,00 beside 50,00.
    EXPECT_EQ(enLinea(uno, 60, false), 3);
    // Result I: a loss of 100 this year, a profit of 50 in the comparison year.
    testprint::comprobar(uno, {{"I.PERDIDAS DE EXPLOTACION.", 2, 110, 108}, {"100,00", 0, 175, 108}, {"50,00", 0, 95, 108}});
    // A loss goes to the debit of the temporary line.
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_2030 WHERE Asiento = -1 AND "
                                                         "Cuenta = '129000000' AND Debe = 100 AND Haber = 0"))
                  .toInt(),
              1);
}

// A layout's associated account may be a pattern ('_' one character): its
// line shows the first group in code order that it matches with a balance.
TEST_F(EstadosDb, APatternGroupPrintsTheFirstMatchingGroupWithABalance)
{
    ASSERT_NO_FATAL_FAILURE(grupos(padre.sesion, {"610", "611", "612"}));
    // "61_" matches 610, 611 and 612. 610 has no movements, so the line goes to 611 with its 300,
    // and the search ends there. 612 also fits "6_2" and appears under A2 with 40. The 340
    // credited to 711 only evens out the two debits.
    ASSERT_NO_FATAL_FAILURE(formatoPerdidas({{"A1", "61_", "D"}, {"A2", "6_2", "D"}}));
    ASSERT_NO_FATAL_FAILURE(diario(padre.sesion, QStringLiteral("T_2030"),
                                   {{"611000000", 300, 0}, {"612000000", 40, 0}, {"711000000", 0, 340}}));
    padre.sesion.AnoActual = QStringLiteral("T_2030");
    FrmPerdidasYGanancias *w = menu("Mnu_PerdyGanan");
    const auto textos = imprimir(w, true);
    ASSERT_FALSE(textos.empty()) << dialogs.texts().join(u'\n').toStdString();
    const auto uno = pagina(textos, 1);
    testprint::comprobar(uno, {{"611", 2, 10, 44}, {"300,00", 0, 75, 44}});
    EXPECT_EQ(buscar(uno, QStringLiteral("610")), nullptr);
    EXPECT_NE(buscar(uno, QStringLiteral("612")), nullptr);
    EXPECT_NE(buscar(uno, QStringLiteral("40,00")), nullptr);
}

// Every fault of the input stops the printout before the printer dialog,
// with a message that names it; nothing printed, nothing written.
TEST_F(EstadosDb, FaultsStopBeforeThePrinterDialog)
{
    // `preparar` runs once the window is open, so it can alter the boxes, the session or the
    // tables. The two flags keep a fault in one layout away from the statement that does not use
    // that layout. A typed year becomes part of a table name, 2022 being looked up as T_2022, so
    // the cases try texts that are not four digits as well as a year without a journal.
    const struct Caso {
        const char *nombre;
        bool perdidas, balance;  // the statements it applies to
        std::function<void(EstadosDb &, FrmPerdidasYGanancias *)> preparar;
        const char *mensaje;  // part of the message
        const char *titulo;
    } Casos[] = {
        {"fecha inicial vacia", true, true, [](EstadosDb &, FrmPerdidasYGanancias *w) { w->TxtFechaIni->clear(); },
         "Faltan datos por introducir, por favor complete los datos necesarios.", "Faltan datos"},
        {"año vacio", true, true, [](EstadosDb &, FrmPerdidasYGanancias *w) { w->TxtAnoActual->clear(); },
         "Faltan datos por introducir", "Faltan datos"},
        {"dos cifras", true, true, [](EstadosDb &, FrmPerdidasYGanancias *w) { w->TxtAnoAnt->setText("23"); }, "\"23\"",
         "Error en entrada de datos"},
        {"una letra", true, true, [](EstadosDb &, FrmPerdidasYGanancias *w) { w->TxtAnoAnt->setText("2O23"); },
         "\"2O23\"", "Error en entrada de datos"},
        {"sentencia", true, true, [](EstadosDb &, FrmPerdidasYGanancias *w) { w->TxtAnoAnt->setText("2023; DROP"); },
         "\"2023; DROP\"", "Error en entrada de datos"},
        {"año sin diario", true, true, [](EstadosDb &, FrmPerdidasYGanancias *w) { w->TxtAnoAnt->setText("2022"); },
         "T_2022", "Error en entrada de datos"},
        {"ejercicio sin diario", true, true,
         [](EstadosDb &t, FrmPerdidasYGanancias *) { t.padre.sesion.AnoActual = QStringLiteral("T_2031"); }, "T_2031",
         "Error en entrada de datos"},
        {"codigo sin filas", true, false,
         [](EstadosDb &t, FrmPerdidasYGanancias *) {
             // Deleted by hand because `formatoPerdidas` cannot leave a code out: it would put a
             // filler row in its place.
             testdb::ejecutar(t.padre.sesion, QStringLiteral("DELETE FROM T_Perdygana WHERE Indice = 'A5'"));
         },
         "codigo A5", "Formato de Perdidas y Ganancias"},
        {"primera fila sin texto", true, false,
         [](EstadosDb &t, FrmPerdidasYGanancias *) {
             // B3 is not in the test layout, so the filler is its single row and this text is its
             // whole heading.
             testdb::ejecutar(t.padre.sesion, QStringLiteral("UPDATE T_Perdygana SET TEXTO_IND = NULL WHERE Indice = 'B3'"));
         },
         "codigo B3", "Formato de Perdidas y Ganancias"},
        {"grupo de dos cifras", true, false,
         [](EstadosDb &t, FrmPerdidasYGanancias *) { t.formatoPerdidas({{"A3", "64", "D"}}); }, "\"64\"",
         "Formato de Perdidas y Ganancias"},
        {"grupo fuera del plan", true, false,
         [](EstadosDb &t, FrmPerdidasYGanancias *) { t.formatoPerdidas({{"B7", "7999", "H"}}); }, "\"7999\"",
         "Formato de Perdidas y Ganancias"},
        {"grupo sin nombre", true, false,
         [](EstadosDb &t, FrmPerdidasYGanancias *) {
             // 640 is the group of A3 in the test layout, so the account needs its name.
             testdb::ejecutar(t.padre.sesion, QStringLiteral("UPDATE T_CUENTAS SET DESCRIPCION = '' WHERE COD_CUENTA = '640'"));
         },
         "grupo 640", "Formato de Perdidas y Ganancias"},
        {"codigo del balance sin filas", false, true,
         [](EstadosDb &t, FrmPerdidasYGanancias *) {
             testdb::ejecutar(t.padre.sesion, QStringLiteral("DELETE FROM T_Balance WHERE Indice = 'PEVII'"));
         },
         "codigo PEVII", "Formato del Balance de Situacion"},
        {"grupo de cuatro cifras en el balance", false, true,
         [](EstadosDb &t, FrmPerdidasYGanancias *) { t.formatoBalance({{"PAI", "1000", "H"}}); }, "\"1000\"",
         "Formato del Balance de Situacion"},
        {"fila sin grupo junto a otras", false, true,
         [](EstadosDb &t, FrmPerdidasYGanancias *) { t.formatoBalance({{"PAI", "100", "H"}, {"PAI", nullptr, "-"}}); },
         "codigo PAI", "Formato del Balance de Situacion"},
    };
    // The cases from this one on change the layouts or the chart, which are
    // written afresh after each.
    const int CambianFormato = 7;
    // Counted from zero, index 7 is "codigo sin filas"; the seven cases before it change just the
    // window or the session. A case inserted ahead of it shifts the index, and the constant has to
    // move along. `sucio` carries the need for a rewrite into the next pass.
    bool sucio = false;
    for (const Caso &c : Casos) {
        for (const bool perdidas : {true, false}) {
            if (!(perdidas ? c.perdidas : c.balance))
                continue;
            SCOPED_TRACE(std::string(c.nombre) + (perdidas ? " (perdidas)" : " (balance)"));
            // Undoes the case that moves the session to T_2031. It has to come before the window
            // opens, which takes its defaults from the session.
            padre.sesion.AnoActual = QStringLiteral("T_2024");
            if (sucio) {
                ASSERT_NO_FATAL_FAILURE(formatoPerdidas(PerdidasMuestra));
                ASSERT_NO_FATAL_FAILURE(formatoBalance(BalanceMuestra));
                // Rewriting the layouts does not touch the chart, so the name that one case
                // empties is put back by itself.
                testdb::ejecutar(padre.sesion, QStringLiteral("UPDATE T_CUENTAS SET DESCRIPCION = 'SUELDOS Y SALARIOS' "
                                                              "WHERE COD_CUENTA = '640'"));
            }
            // `c` refers into the array, so the difference of the addresses is the index of the
            // case. The flag is set after the rewrite above, because it describes what this pass
            // is about to change.
            sucio = &c - Casos >= CambianFormato;
            FrmPerdidasYGanancias *w = menu(perdidas ? "Mnu_PerdyGanan" : "BalanceSituacion");
            // In the T_2031 case the window is already open and shows 2024, yet the message names
            // T_2031: the journal of the working year comes from the session, not from the box.
            c.preparar(*this, w);
            // Cleared after the preparation, so that the single request counted below belongs to
            // the click.
            dialogs.clear();
            QTest::mouseClick(perdidas ? w->Command1 : w->Command2, Qt::LeftButton);
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_EQ(dialogs.last().kind, ui::DialogRequest::Kind::Message);
            EXPECT_TRUE(dialogs.last().text.contains(QString::fromUtf8(c.mensaje))) << dialogs.last().text.toStdString();
            EXPECT_EQ(dialogs.last().title, QString::fromUtf8(c.titulo));
            EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
            EXPECT_TRUE(impresoras.trabajos.empty());
            // Neither the job list nor the journal is reset between cases, so a stray job or
            // temporary line would still show up in the passes after it.
            EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_2024 WHERE Asiento = -1")).toInt(), 0);
        }
    }
}

TEST_F(EstadosDb, CancellingThePrinterDialogPrintsAndWritesNothing)
{
    for (const bool perdidas : {true, false}) {
        FrmPerdidasYGanancias *w = menu(perdidas ? "Mnu_PerdyGanan" : "BalanceSituacion");
        dialogs.clear();
        dialogs.thenCancel();
        QTest::mouseClick(perdidas ? w->Command1 : w->Command2, Qt::LeftButton);
        // One request, the printer dialog itself: cancelling ends quietly, with no message after
        // it. The count of temporary lines shows that the result is not written before a printer
        // has been chosen.
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().kind, ui::DialogRequest::Kind::Printer);
        EXPECT_TRUE(impresoras.trabajos.empty());
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_2024 WHERE Asiento = -1")).toInt(), 0);
    }
}

// ---------------------------------------------------------------------------
// The balance sheet.

// Where a text is: its page and the texts of that page.
struct Lugar {
    // 0 means that the text was not found, since printed pages count from 1. `y` is then 0 and
    // `hoja` is empty.
    int pagina = 0;
    double y = 0;
    std::vector<Item> hoja;
};
Lugar lugar(const std::vector<Item> &textos, const QString &texto)
{
    // Takes the first occurrence in the whole printout. For a text that can appear more than once,
    // a caller has to pass the page it means, as the shipped layout test does with `uno`.
    const Item *i = buscar(textos, texto);
    if (!i)
        return {};
    return {i->page, i->y, pagina(textos, i->page)};
}

TEST_F(EstadosDb, BalanceSheetOfTheSampleYear)
{
    const QString Activo = QStringLiteral("TOTAL ACTIVO (A+B+C+D)...");
    // Before the profit-and-loss printout the year's result is not on 129.
    const auto antes = imprimir(menu("BalanceSituacion"), false);
    ASSERT_FALSE(antes.empty()) << dialogs.texts().join(u'\n').toStdString();
    const Lugar total0 = lugar(antes, Activo);
    // The two totals differ by 15.500 - 12.100 = 3.400, the profit that no line has carried to 129
    // so far.
    testprint::comprobar(total0.hoja, {{"15.500,00", 0, 75, total0.y}, {"12.100,00", 0, 175, total0.y}});

    // Printing the account is a needed step, not just a check: its temporary line credits 129 with
    // 3.400, which lifts the liabilities from 12.100 to 15.500 in the next balance sheet.
    ASSERT_FALSE(imprimir(menu("Mnu_PerdyGanan"), true).empty());
    const auto textos = imprimir(menu("BalanceSituacion"), false);
    ASSERT_FALSE(textos.empty());
    const Lugar total = lugar(textos, Activo);
    const double y = total.y;
    testprint::comprobar(total.hoja, {{"TOTAL ACTIVO (A+B+C+D)...", 2, 10, y},
                                      {"TOTAL PASIVO (A+B+C+D+E)..", 2, 110, y},
                                      {"TOTAL E...............", 2, 10, y - 8}});
    EXPECT_EQ(anclas(total.hoja, QStringLiteral("15.500,00"), y, 0), (std::vector<double>{75, 175}));
    EXPECT_EQ(anclas(total.hoja, QStringLiteral("0,00"), y, 0), (std::vector<double>{95, 195}));
    EXPECT_EQ(anclas(total.hoja, QStringLiteral("TOTAL E..............."), y - 8, 2), (std::vector<double>{10, 110}));
    for (const Item &i : total.hoja) {
        if (std::abs(i.y - y) < 1e-4 || std::abs(i.y - (y - 8)) < 1e-4) {
            EXPECT_TRUE(i.font.bold) << i.text.toStdString();
        }
    }
    const Lugar d = lugar(textos, QStringLiteral("TOTAL D..............."));
    testprint::comprobar(d.hoja, {{"15.500,00", 0, 75, d.y}});
    const Lugar a = lugar(textos, QStringLiteral("TOTAL A..............."));
    // 13.400 is the 10.000 of group 100 plus the 3.400 of the result on 129. Section lines print
    // in both halves, so the assets side shows 0,00.
    testprint::comprobar(a.hoja, {{"13.400,00", 0, 175, a.y}, {"0,00", 0, 75, a.y}});
    // The result on 129 under its heading; 400, moved to nothing, has no
    // line; 572 shows once, on the side of its debit balance.
    const Lugar vi = lugar(textos, QStringLiteral("129"));
    testprint::comprobar(vi.hoja, {{"129", 2, 110, vi.y}, {"3.400,00", 0, 175, vi.y}});
    EXPECT_EQ(buscar(textos, QStringLiteral("400")), nullptr);
    const Lugar banco = lugar(textos, QStringLiteral("572"));
    testprint::comprobar(banco.hoja, {{"572", 2, 10, banco.y}, {"12.560,00", 0, 75, banco.y}});
    // 572 is listed under ADIV and PDIV, both with "SS". The sign of the balance decides which of
    // the two rows prints; with both, the bank would be counted on each side.
    EXPECT_EQ(std::count_if(textos.begin(), textos.end(), [](const Item &i) { return i.text == QLatin1String("572"); }), 1);
    // Without a comparison year its column holds "0,00" on every sub-total
    // and total, and nothing on the rows.
    int ceros = 0;
    for (const Item &i : textos) {
        const double x = testprint::ancla(i, 0);
        if (std::abs(x - 95) > 1e-6 && std::abs(x - 195) > 1e-6)
            continue;
        EXPECT_TRUE(i.text == QLatin1String("0,00") || i.text == Regla) << i.text.toStdString() << " at " << i.y;
        ceros += i.text == QLatin1String("0,00");
    }
    // The sub-totals belong to ADII, ADIV, PAI, PAVI and PDIV, with one zero each in their own
    // half. The five section lines and the final line have a zero in both halves, which gives 5 +
    // 10 + 2 = 17.
    EXPECT_EQ(ceros, 5 + 10 + 2);  // five sub-totals, five section lines, the final line
}

TEST_F(EstadosDb, BalanceSheetWithAComparisonYear)
{
    // Equal amounts on 572 and 100 make the comparison year balance by itself, at 10.000 on each
    // side.
    ASSERT_NO_FATAL_FAILURE(diario(padre.sesion, QStringLiteral("T_2023"), {{"572000000", 10000, 0}, {"100000000", 0, 10000}}));
    FrmPerdidasYGanancias *w = menu("BalanceSituacion");
    w->TxtAnoAnt->setText(QStringLiteral("2023"));
    const auto textos = imprimir(w, false);
    ASSERT_FALSE(textos.empty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(anclas(pagina(textos, 1), QStringLiteral("EJERC. 2023"), 26, 2), (std::vector<double>{87, 184}));
    const Lugar capital = lugar(textos, QStringLiteral("100"));
    // Group 100 stands at 10.000 in both years, so the same text is expected twice on its line: at
    // 175 for 2024 and at 195 for 2023.
    EXPECT_EQ(anclas(capital.hoja, QStringLiteral("10.000,00"), capital.y, 0), (std::vector<double>{175, 195}));
    const Lugar banco = lugar(textos, QStringLiteral("572"));
    testprint::comprobar(banco.hoja, {{"12.560,00", 0, 75, banco.y}, {"10.000,00", 0, 95, banco.y}});
    const Lugar total = lugar(textos, QStringLiteral("TOTAL ACTIVO (A+B+C+D)..."));
    EXPECT_EQ(anclas(total.hoja, QStringLiteral("10.000,00"), total.y, 0), (std::vector<double>{95, 195}));
}

// The line rules of the balance sheet on small layouts of their own.
TEST_F(EstadosDb, BalanceSheetLineRulesAndABreakMidHeading)
{
    std::vector<FilaFormato> filas = {{"ABI", "211", "D"},  {"ABI", "212", "SS"},  {"ABI", "213", "D"},
                                      {"PAI", "101", "DH"}, {"PAII", "111", "H"}, {"PAII", "112", "H"},
                                      {"PDI", "150", "H"}};
    QStringList codigos{"211", "212", "213", "101", "111", "112", "150"};
    std::vector<std::tuple<const char *, int, int>> lineas = {{"211000000", 50, 50}, {"212000000", 0, 30},
                                                              {"213000000", 10, 0},  {"101000000", 150, 0},
                                                              {"111000000", 0, 80},  {"112000000", 80, 0},
                                                              {"150000000", 0, 1}};
    // A heading longer than a page.
    std::vector<QByteArray> largos;
    // 60 groups of 4 mm need 240 mm, while a page holds 225 mm between 40 and 265. The break
    // therefore falls inside the heading wherever it starts.
    for (int g = 300; g < 360; ++g)
        largos.push_back(QByteArray::number(g));
    std::vector<QByteArray> cuentas;
    for (const QByteArray &g : largos) {
        // `filas` and `lineas` keep bare pointers into the strings of `largos` and `cuentas`. Both
        // vectors have to live until the layout and the journal are written.
        filas.push_back({"ADI", g.constData(), "D"});
        codigos << QString::fromLatin1(g);
        cuentas.push_back(g + "000000");
    }
    for (const QByteArray &c : cuentas)
        lineas.emplace_back(c.constData(), 1, 0);
    ASSERT_NO_FATAL_FAILURE(grupos(padre.sesion, codigos));
    ASSERT_NO_FATAL_FAILURE(formatoBalance(filas));
    ASSERT_NO_FATAL_FAILURE(diario(padre.sesion, QStringLiteral("T_2030"), lineas));
    padre.sesion.AnoActual = QStringLiteral("T_2030");
    const auto textos = imprimir(menu("BalanceSituacion"), false);
    ASSERT_FALSE(textos.empty()) << dialogs.texts().join(u'\n').toStdString();

    // A group moved to nothing leaves no line; an assets "SS" group with a
    // credit balance leaves an empty one.
    const Lugar abi = lugar(textos, QStringLiteral("ABI TEXTO"));
    EXPECT_EQ(buscar(textos, QStringLiteral("211")), nullptr);
    EXPECT_EQ(enLinea(abi.hoja, abi.y + 4, true), 0);
    // 211 nets 50 - 50 = 0 and takes no height. 212 keeps its 4 mm but prints nothing and adds
    // nothing, so 213 stands at +8 and the sub-total at +16 is 10, not 10 - 30.
    testprint::comprobar(abi.hoja, {{"213", 2, 10, abi.y + 8}, {"10,00", 0, 75, abi.y + 8}, {"10,00", 0, 75, abi.y + 16}});
    // A liabilities "DH" debit balance prints as a positive amount.
    const Lugar pai = lugar(textos, QStringLiteral("PAI TEXTO"));
    // The account treats the same sign differently: there 711, a "DH" group on the credit side
    // with a debit balance, prints as -100,00.
    testprint::comprobar(pai.hoja, {{"101", 2, 110, pai.y + 4}, {"150,00", 0, 175, pai.y + 4}, {"150,00", 0, 175, pai.y + 12}});
    // A heading whose amounts cancel has no sub-total.
    const Lugar paii = lugar(textos, QStringLiteral("PAII TEXTO"));
    // 80 - 80 gives zero, so neither stroke nor sub-total is printed, and PAIII follows 8 mm below
    // the last group. The "H" row with a debit balance is not left out here, but shows as -80,00.
    testprint::comprobar(paii.hoja, {{"80,00", 0, 175, paii.y + 4}, {"-80,00", 0, 175, paii.y + 8}, {"PAIII TEXTO", 2, 110, paii.y + 16}});
    EXPECT_TRUE(anclas(paii.hoja, Regla, paii.y + 10, 0).empty());
    // The long heading goes on at 40 on the next page, and so does the
    // other column.
    const Lugar adi = lugar(textos, QStringLiteral("ADI TEXTO"));
    // Page 0 would mean that the heading was not found, and the page taken as the next one would
    // then be page 1.
    ASSERT_GT(adi.pagina, 0);
    const auto siguiente = pagina(textos, adi.pagina + 1);
    const Item *primero = nullptr;
    for (const Item &i : siguiente) {
        // Picks the topmost code from 300 to 359 on the next page, the first group after the
        // break. Its number is not fixed, as it depends on how far down the heading began.
        if (i.text.size() == 3 && i.text.startsWith(u'3') && (!primero || i.y < primero->y))
            primero = &i;
    }
    ASSERT_NE(primero, nullptr);
    // The group itself stands at 40, so the heading is not repeated after the break.
    EXPECT_EQ(primero->y, 40);
    EXPECT_EQ(primero->x, 10);
    // The break resets the right half too, so PDI starts at 40 and not at the height its column
    // had reached on the page before.
    testprint::comprobar(siguiente, {{"PDI TEXTO", 2, 110, 40}, {"150", 2, 110, 44}});
    EXPECT_NE(buscar(siguiente, QStringLiteral("BALANCE DE SITUACION")), nullptr);
}

// The printout through the test run's print scheduler, read back from its
// PDF; a queue that refuses the job leaves the journal as it was.
class EstadosCupsDb : public EstadosDb {
protected:
    testprint::ColaPdf cola{QStringLiteral("Estados")};
};

TEST_F(EstadosCupsDb, TheProfitAndLossPdfAndARefusedJob)
{
    FrmPerdidasYGanancias *w = menu("Mnu_PerdyGanan");
    // Takes the recording printers of the base fixture out of use, so that the job goes to the
    // print queue. `imprimir` counts recorded jobs and would return an empty list here, which is
    // why the button is clicked directly.
    print::setPrinterBackend({});
    dialogs.thenPrinter(ui::PrinterChoice{cola.nombre(), QString(), 1});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QStringList pdfs = cola.pdfs(1);
    ASSERT_EQ(pdfs.size(), 1);
    const testpdf::PdfText pdf = testpdf::readPdf(pdfs.first());
    EXPECT_EQ(pdf.pages.size(), 3u);
    // Words in the PDF end at spaces, so this is the first part of the debit label
    // "VI.RESULT.EJER. (BENEF.)". The credit label has no space before its bracket and forms a
    // longer word.
    const testpdf::PdfWord *vi = pdf.find(QStringLiteral("VI.RESULT.EJER."));
    ASSERT_NE(vi, nullptr) << pdf.allWords();
    EXPECT_EQ(vi->page, 3);
    EXPECT_NEAR(vi->xMin / testpdf::kPointsPerMm, 10, 0.5);
    bool importe = false;
    // Page 3 holds 3.400,00 more than once, as result V has the same amount. The right one must
    // end at 75 mm and lie within 2 points of the label's height.
    for (const testpdf::PdfWord &p : pdf.words)
        importe |= p.page == 3 && p.text == QLatin1String("3.400,00") && std::abs(p.xMax / testpdf::kPointsPerMm - 75) < 0.5 &&
                   std::abs(p.yMin - vi->yMin) < 2;
    EXPECT_TRUE(importe) << pdf.allWords();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_2024 WHERE Asiento = -1")).toInt(), 1);

    // Removes the line of the successful printout. Otherwise the last count could not tell an old
    // line from one written for the refused job.
    testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_2024 WHERE Asiento = -1"));
    cola.rechazar();
    dialogs.clear();
    dialogs.thenPrinter(ui::PrinterChoice{cola.nombre(), QString(), 1});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // The printer dialog comes first, then the message about the failure.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("No se ha podido completar la impresion")))
        << dialogs.last().text.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_2024 WHERE Asiento = -1")).toInt(), 0);
}

// Fault guarded: two stations printing the account at once each deleted
// the temporary lines they saw and wrote their own, so the year kept two
// and its result counted twice. The second station waits for the first, so
// one line stays, the last one written.
TEST_F(EstadosDb, TwoStationsWritingTheResultLeaveOneLine)
{
    db::Connection primera = Configuracion::Conexion_Empresa(padre.sesion);
    // This open transaction plays the first station, caught between writing its line and
    // committing it.
    db::Transaction t(primera);
    ASSERT_TRUE(t.isActive());
    ASSERT_TRUE(primera.exec(QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES "
                                            "(-1, '2024-12-31', '129000000', 'ASIENTO TEMPORAL PARA BORRAR', 0, 1)")));
    // `escrito` and `error` are set by the second thread and read here only after `join`, which
    // orders the two.
    std::atomic<bool> escrito{false};
    QString error;
    // The second station opens a connection of its own, because the wait under test is one between
    // connections.
    std::thread segunda([&] {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        escrito = CuentasAnuales::Escribir_Resultado(c, QStringLiteral("T_2024"), *db::Money::fromInt(3400), &error);
    });
    // Gives the second station time to reach its write while the first still holds its own open.
    // If the thread starts later than this, the two writes simply follow one another and the
    // checks below hold as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(t.commit());
    segunda.join();
    ASSERT_TRUE(escrito) << error.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_2024 WHERE Asiento = -1")).toInt(), 1);
    // 3400 and not 1 shows that the second station replaced the line which the first committed
    // while it waited.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_2024 WHERE Asiento = -1 AND Haber = 3400")).toInt(), 1);
}

// ---------------------------------------------------------------------------
// The sample year on the layouts every firm gets.

class PlantillaDb : public EstadosDb {
public:
    // Does not call the base SetUp, which would overwrite both layout tables with the small ones
    // of the tests. The journal windows are registered as well, because a test here closes the
    // year through the "CerrarLibro" action.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion, testdb::PlanDeCuentas::Plantilla));
        padre.sesion.AnoActual = QStringLiteral("T_2024");
        ASSERT_NO_FATAL_FAILURE(testdb::writeSampleYear2024(padre.sesion));
        padre.sesion.Empresa = QStringLiteral("COMERCIAL PRUEBAS, S.L.");
        Statements::Registrar_Ventanas(padre);
        Journal::Registrar_Ventanas(padre);
        padre.resize(1024, 768);
        padre.show();
    }
};

TEST_F(PlantillaDb, TheSampleYearOnTheShippedLayouts)
{
    const auto pyg = imprimir(menu("Mnu_PerdyGanan"), true);
    ASSERT_FALSE(pyg.empty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(impresoras.trabajos.back().paginas(), 3);
    const auto uno = pagina(pyg, 1);
    const Lugar ventas = lugar(uno, QStringLiteral("700"));
    testprint::comprobar(ventas.hoja, {{"700", 2, 110, ventas.y}, {"10.000,00", 0, 175, ventas.y}});
    const Lugar devoluciones = lugar(uno, QStringLiteral("708"));
    testprint::comprobar(devoluciones.hoja, {{"708", 2, 110, devoluciones.y}, {"-500,00", 0, 175, devoluciones.y}});
    const Lugar subtotal = lugar(uno, QStringLiteral("9.500,00"));
    EXPECT_EQ(testprint::ancla(*buscar(uno, QStringLiteral("9.500,00")), 0), 175);
    EXPECT_GT(subtotal.y, devoluciones.y);
    testprint::comprobar(uno, {{"I.BENEFICIOS DE EXPLOT.", 2, 10, 112}, {"3.500,00", 0, 75, 112}});
    testprint::comprobar(pagina(pyg, 3), {{"VI.RESULT.EJER. (BENEF.)", 2, 10, 120}, {"3.400,00", 0, 75, 120}});

    const auto balance = imprimir(menu("BalanceSituacion"), false);
    ASSERT_FALSE(balance.empty()) << dialogs.texts().join(u'\n').toStdString();
    const Lugar total = lugar(balance, QStringLiteral("TOTAL ACTIVO (A+B+C+D)..."));
    EXPECT_EQ(anclas(total.hoja, QStringLiteral("15.500,00"), total.y, 0), (std::vector<double>{75, 175}));
    testprint::comprobar(total.hoja, {{"TOTAL PASIVO (A+B+C+D+E)..", 2, 110, total.y}});
    EXPECT_EQ(anclas(total.hoja, QStringLiteral("TOTAL E..............."), total.y - 8, 2), (std::vector<double>{10, 110}));
    const Lugar d = lugar(balance, QStringLiteral("TOTAL D..............."));
    testprint::comprobar(d.hoja, {{"15.500,00", 0, 75, d.y}});
    const Lugar a = lugar(balance, QStringLiteral("TOTAL A..............."));
    testprint::comprobar(a.hoja, {{"13.400,00", 0, 175, a.y}});
    // Without a comparison year, its two columns may hold just zeros and strokes, the same rule as
    // with the small layout.
    for (const Item &i : balance) {
        const double x = testprint::ancla(i, 0);
        if (std::abs(x - 95) < 1e-6 || std::abs(x - 195) < 1e-6) {
            EXPECT_TRUE(i.text == QLatin1String("0,00") || i.text == Regla) << i.text.toStdString() << " at " << i.y;
        }
    }
    // The title rows print their heading text alone.
    for (const char *codigo : {"PA", "AB", "AD", "PD", "PE"}) {
        // The heading is read from the table, so the check follows the wording of the layout.
        const QString texto = valor(QStringLiteral("SELECT TEXTO_IND FROM T_Balance WHERE Indice = '%1'").arg(QLatin1String(codigo))).toString();
        const Lugar titulo = lugar(balance, texto);
        ASSERT_GT(titulo.pagina, 0) << codigo;
        // The first group of a heading would stand 4 mm below it, so that line has to be empty in
        // the heading's own half. The test on `hoja` comes first so that the pointer from `buscar`
        // is followed only when there are texts to search.
        EXPECT_EQ(enLinea(titulo.hoja, titulo.y + 4, titulo.hoja.empty() || buscar(titulo.hoja, texto)->x < 100), 0) << codigo;
    }
}

TEST_F(PlantillaDb, WithoutTheProfitAndLossTheTotalsDifferByTheResult)
{
    const auto balance = imprimir(menu("BalanceSituacion"), false);
    ASSERT_FALSE(balance.empty()) << dialogs.texts().join(u'\n').toStdString();
    const Lugar total = lugar(balance, QStringLiteral("TOTAL ACTIVO (A+B+C+D)..."));
    // The gap of 15.500 - 12.100 = 3.400 is the year's profit: without the account's printout
    // there is no temporary line on 129.
    testprint::comprobar(total.hoja, {{"15.500,00", 0, 75, total.y}, {"12.100,00", 0, 175, total.y}});
}

// The year closed after a profit-and-loss printout: the closing takes the
// printout's temporary line away and books the result; the account printed
// again shows a zero result and leaves no temporary line, and the balance
// sheet still squares, the result now on 120.
TEST_F(PlantillaDb, TheStatementsAfterTheClosing)
{
    const QString Beneficio = QStringLiteral("VI.RESULT.EJER. (BENEF.)");
    const QString Temporales = QStringLiteral("SELECT count(*) FROM T_2024 WHERE Asiento = -1");
    ASSERT_FALSE(imprimir(menu("Mnu_PerdyGanan"), true).empty()) << dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(valor(Temporales).toInt(), 1);

    dialogs.clear();
    padre.accion(QStringLiteral("CerrarLibro"))->trigger();
    // The closing asks nothing here, even though a temporary line is still in the journal.
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(valor(Temporales).toInt(), 0);
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        auto q = c.select(QStringLiteral("SELECT Cuenta, Debe, Haber FROM T_2024 WHERE Asiento = 11 ORDER BY ID"));
        ASSERT_TRUE(q);
        QStringList traspaso;
        while (q->next())
            traspaso << QStringLiteral("%1 %2 %3").arg(q->value(0).toString(), db::Money::fromVariant(q->value(1))->format(),
                                                     db::Money::fromVariant(q->value(2))->format());
        // The debit brings 129 back to zero and the credit carries the profit to 120. In the
        // balance sheet the amount therefore moves from one liabilities group to another.
        EXPECT_EQ(traspaso, (QStringList{"129000000 3.400,00 0,00", "120000000 0,00 3.400,00"}));
    }

    const auto pyg = imprimir(menu("Mnu_PerdyGanan"), true);
    ASSERT_FALSE(pyg.empty()) << dialogs.texts().join(u'\n').toStdString();
    const Lugar vi = lugar(pyg, Beneficio);
    ASSERT_GT(vi.pagina, 0);
    // Both labels of result VI and no amount on their line.
    testprint::comprobar(vi.hoja, {{"VI.RESULT.EJER.(PERD.)", 2, 110, vi.y}});
    // Two texts, the labels: a zero result prints no amount on either side.
    EXPECT_EQ(enLinea(vi.hoja, vi.y, true) + enLinea(vi.hoja, vi.y, false), 2);
    // A line of zero is not written, so the journal stays as the closing left it.
    EXPECT_EQ(valor(Temporales).toInt(), 0);

    const auto balance = imprimir(menu("BalanceSituacion"), false);
    ASSERT_FALSE(balance.empty()) << dialogs.texts().join(u'\n').toStdString();
    const Lugar total = lugar(balance, QStringLiteral("TOTAL ACTIVO (A+B+C+D)..."));
    // The closing moves 3.400 within the liabilities and leaves the assets alone, so both totals
    // remain at 15.500.
    EXPECT_EQ(anclas(total.hoja, QStringLiteral("15.500,00"), total.y, 0), (std::vector<double>{75, 175}));
    const Lugar remanente = lugar(balance, QStringLiteral("120"));
    ASSERT_GT(remanente.pagina, 0);
    testprint::comprobar(remanente.hoja, {{"120", 2, 110, remanente.y}, {"3.400,00", 0, 175, remanente.y}});
    // 129 is at zero: no line.
    EXPECT_EQ(buscar(balance, QStringLiteral("129")), nullptr);
}

}  // namespace
