// The income-tax consultation of received invoices: its statements on a real
// purchase fixture, its pages, its windows and its printout.
#include "platform/os/reloj.h"
#include "platform/print/paintersurface.h"
#include "platform/print/recordingsurface.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"
#include "tax/frmconsultairpf.h"
#include "tax/impresionirpf.h"
#include "tax/irpf.h"
#include "tax/ventanas.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

using Item = print::RecordingSurface::Item;

namespace {

// The invoice numbers a page move writes into the 15 slots ("." for a slot
// it does not write); invoice n is row n - 1.
QString pagina(const Irpf::Paginas::Pagina &p)
{
    // A negative row marks a slot the move leaves unwritten; rows count from 0 and invoices from
    // 1.
    QStringList t;
    for (int fila : p)
        t << (fila < 0 ? QStringLiteral(".") : QString::number(fila + 1));
    return t.join(u' ');
}

// Invoices `desde` to `hasta` from slot `vaciosAntes` on, the other slots unwritten.
QString huecos(int desde, int hasta, int vaciosAntes = 0)
{
    // huecos(1, 10, 5) gives five dots and then 1 to 10. huecos(1, 0) has no invoices at all and
    // gives fifteen dots, the page used below for a move that writes nothing.
    QStringList t;
    for (int i = 0; i < vaciosAntes; ++i)
        t << QStringLiteral(".");
    for (int n = desde; n <= hasta; ++n)
        t << QString::number(n);
    while (t.size() < 15)
        t << QStringLiteral(".");
    return t.join(u' ');
}

// Paging is checked without a window or a data base: Irpf::Paginas needs only the number of
// invoices and answers each move with the row for every slot. The cases fix what happens when the
// direction changes, which depends on the moves made before.
TEST(IrpfPaginas, PagesAndTheDirectionCorrection)
{
    const QString nada = huecos(1, 0);
    struct Caso {
        int facturas;
        const char *movimientos;  // P first page, S next, A previous, F printed (cursor after the last)
        std::vector<QString> paginas;
    };
    // Going back fills the slots from the bottom. With 10 invoices, "PA" puts 1 to 10 in the last
    // ten slots and leaves the first five unwritten. With 40, "PSSA" stands after 40, steps back
    // 15 to 25 and shows 11 to 25, so the pages going back need not match those seen going
    // forward.
    const std::vector<Caso> casos = {
        {20, "PSS", {huecos(1, 15), huecos(16, 20), nada}},
        {10, "PSA", {huecos(1, 10), nada, nada}},
        {10, "PA", {huecos(1, 10), huecos(1, 10, 5)}},
        {40, "PSSA", {huecos(1, 15), huecos(16, 30), huecos(31, 40), huecos(11, 25)}},
        {30, "PAS", {huecos(1, 15), huecos(1, 15), huecos(16, 30)}},
        {30, "PSAS", {huecos(1, 15), huecos(16, 30), huecos(1, 15), huecos(16, 30)}},
        // After a printout the cursor stands after the last invoice.
        {20, "PFS", {huecos(1, 15), nada}},
        {20, "PAFS", {huecos(1, 15), huecos(1, 15), huecos(20, 20)}},
        {0, "PSA", {nada, nada, nada}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.facturas) + " " + c.movimientos);
        Irpf::Paginas p(c.facturas);
        std::vector<QString> vistas;
        // An F moves the cursor but shows nothing, so it adds no page to compare: "PAFS" has four
        // letters and three expected pages.
        for (const char *m = c.movimientos; *m; ++m) {
            switch (*m) {
            case 'P': vistas.push_back(pagina(p.Primera())); break;
            case 'S': vistas.push_back(pagina(p.Siguiente())); break;
            case 'A': vistas.push_back(pagina(p.Anterior())); break;
            default: p.Al_Final(); break;
            }
        }
        EXPECT_EQ(vistas, c.paginas);
    }
}

TEST(IrpfTipos, ExactCaseSensitiveTexts)
{
    // Type 8 is known with and without its final blank, but "Compras " with a blank is not a type,
    // nor is "compras" in small letters. Unknown, empty and null texts all give 0, which the
    // windows and the printout treat as no type column.
    const std::pair<QVariant, int> casos[] = {
        {QStringLiteral("Personal"), 1},       {QStringLiteral("Ener. Agua"), 5},
        {QStringLiteral("Trb. No Esta."), 8},  {QStringLiteral("Trb. No Esta. "), 8},
        {QStringLiteral("Ret. Imputab."), 10}, {QStringLiteral("compras"), 0},
        {QStringLiteral("Compras "), 0},       {QString(), 0},
        {QVariant(), 0},                       {QStringLiteral("Otros"), 0},
    };
    for (const auto &[texto, tipo] : casos)
        EXPECT_EQ(Irpf::Tipo_Gasto(texto), tipo) << texto.toString().toStdString();
}

// A purchase fixture: suppliers 1 and 2, invoices with their lines.
// The anchors (alignment code `alineacion`) of every text `texto` with its top at `y`.
std::vector<double> anclas(const std::vector<Item> &textos, const QString &texto, double y, int alineacion = 0)
{
    // The page is not looked at, so equal texts at the same height on two pages are both returned,
    // in the order they were printed. Heights are doubles, hence the small tolerance.
    std::vector<double> x;
    for (const Item &i : textos) {
        if (i.text == texto && std::abs(i.y - y) < 1e-4)
            x.push_back(testprint::ancla(i, alineacion));
    }
    return x;
}

// The fixtures for the statements and for the windows keep their Sesion in different places. The
// inserts are shared by asking for it through sesion(), which must already hold an open firm when
// a helper is called.
class IrpfBase {
protected:
    // The second supplier has a null DNI, so a listing of its invoices shows how a missing one
    // comes out.
    void proveedores()
    {
        testdb::ejecutar(sesion(), QStringLiteral("INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE, DNI) VALUES "
                                                  "(1, 'Suministros Norte SL', 'B12345678'), (2, 'Seguros Sur', NULL)"));
    }
    // Each base becomes one line tied to the invoice through COD_ART. An empty list makes an
    // invoice without lines, and a supplier code other than 1 or 2 makes one whose supplier has no
    // row.
    void factura(int codigo, const QString &fecha, const QVariant &gasto, const std::vector<double> &bases,
                 int proveedor = 1)
    {
        testdb::ejecutar(sesion(),
                         QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT, GASTO) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {codigo, fecha, proveedor, QStringLiteral("F%1").arg(codigo), gasto});
        for (double b : bases)
            testdb::ejecutar(sesion(), QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA) VALUES (?, ?, 21)"),
                             {codigo, b});
    }
    // `n` invoices of January 2026, numbered 1 to n, base n x 10, of `gasto`.
    void facturas(int n, const QVariant &gasto = QStringLiteral("Compras "))
    {
        // The remainder keeps every date between 1 and 28 January, however many invoices are made.
        // Invoice 1 falls on the 2nd and invoice 28 on the 1st, so beyond 27 the order by date is
        // not the order by number.
        for (int i = 1; i <= n; ++i)
            factura(i, QDate(2026, 1, 1).addDays(i % 28).toString(Qt::ISODate), gasto, {i * 10.0});
    }
    virtual Sesion &sesion() = 0;
};

class IrpfDb : public ::testing::Test, public IrpfBase {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion_));
        proveedores();
    }
    Sesion &sesion() override { return sesion_; }
    TempProgramFolder folder;
    Sesion sesion_;
};

// The invoices stand on both sides of each condition: the first and last day of the period and the
// day after it, a missing supplier, no lines, a null type and a text that is none of the ten
// types.
TEST_F(IrpfDb, TheListAndTheTotalsOfAPeriod)
{
    factura(1, QStringLiteral("2026-01-01"), QStringLiteral("Compras"), {1.005, 1.005});  // first day
    factura(2, QStringLiteral("2026-03-31"), QStringLiteral("Trb. No Esta. "), {100, 0.5});  // last day
    factura(3, QStringLiteral("2026-04-01"), QStringLiteral("Compras"), {50});           // the day after
    factura(4, QStringLiteral("2026-02-10"), QStringLiteral("Trb. No Esta."), {10});
    factura(5, QStringLiteral("2026-02-11"), QStringLiteral("Seguros"), {30}, 9);        // no supplier row
    factura(6, QStringLiteral("2026-02-12"), QStringLiteral("Seguros"), {});             // no lines
    factura(7, QStringLiteral("2026-02-13"), QVariant(), {7}, 2);                        // no type, no NIF
    factura(8, QStringLiteral("2026-02-14"), QStringLiteral("Otros"), {8});

    db::Connection c = Configuracion::Conexion_Empresa(sesion_);
    const auto lista = Irpf::Listar_Facturas(c, QDate(2026, 1, 1), QDate(2026, 3, 31));
    ASSERT_TRUE(lista) << c.lastError().toStdString();
    // One text per invoice lets a single comparison check which invoices are listed, their order
    // and all their columns.
    QStringList filas;
    for (const Irpf::Factura &f : *lista)
        filas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(f.codigo.toString(), f.fecha.toString(), f.nombre.toString(), f.dni.toString(),
                          f.gasto.toString(), f.total.format(QStringLiteral("#,###,###,##0.00")));
    // Invoice 3 is outside the period, 5 has no supplier row and 6 has no lines, so none of them
    // is listed. Invoice 2 comes before 4 although its date is later: the order is by number. The
    // final blank of its type is kept.
    EXPECT_EQ(filas, (QStringList{"1|2026-01-01|Suministros Norte SL|B12345678|Compras|2,01",
                                  "2|2026-03-31|Suministros Norte SL|B12345678|Trb. No Esta. |100,50",
                                  "4|2026-02-10|Suministros Norte SL|B12345678|Trb. No Esta.|10,00",
                                  "7|2026-02-13|Seguros Sur|||7,00", "8|2026-02-14|Suministros Norte SL|B12345678|Otros|8,00"}));
    // A null and an empty text look the same in the joined row above, so the null is checked on
    // the value itself.
    EXPECT_TRUE((*lista)[3].gasto.isNull());

    const auto totales = Irpf::Totales_Gasto(c, QDate(2026, 1, 1), QDate(2026, 3, 31));
    ASSERT_TRUE(totales);
    // A dash stands for a type without any sum, which keeps it apart from a sum of zero.
    auto texto = [](const std::optional<db::Money> &m) { return m ? m->format(QStringLiteral("0.00")) : QStringLiteral("-"); };
    // Each line rounded to cents: 1,01 + 1,01, a cent more than the invoice's 2,01.
    EXPECT_EQ(texto(totales->tipo[2]), QStringLiteral("2,02"));
    // Both forms of type 8.
    EXPECT_EQ(texto(totales->tipo[7]), QStringLiteral("110,50"));
    // The invoice without a supplier row counts.
    EXPECT_EQ(texto(totales->tipo[6]), QStringLiteral("30,00"));
    EXPECT_EQ(texto(totales->tipo[0]), QStringLiteral("-"));
    // 2,02 + 110,50 + 30 + 7 + 8: the untyped invoice and the one of type "Otros" count here
    // although no type holds them, so this is more than the sum of the ten types.
    EXPECT_EQ(texto(totales->todos), QStringLiteral("157,52"));

    // A period without invoices is no failure: the statement succeeds and its overall sum is
    // missing, not zero.
    const auto vacio = Irpf::Totales_Gasto(c, QDate(2025, 1, 1), QDate(2025, 12, 31));
    ASSERT_TRUE(vacio);
    EXPECT_FALSE(vacio->todos);
}

// Every test goes the user's way, from the menu entry through the preparation window to the
// consultation. consultar() does this in one call, and codigos() and totales() turn the resulting
// window into texts that compare at a glance.
class FrmConsultaIrpfDb : public ::testing::Test, public IrpfBase {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.Empresa = QStringLiteral("Ferreteria Lopez");
        Tax::Registrar_Ventanas(padre);
        padre.resize(1024, 768);
        padre.show();
        // The clock says 2025 while the firm works in 2026, so a date taken from the wrong one of
        // the two shows in the checks.
        reloj.emplace(QDateTime(QDate(2025, 5, 20), QTime(12, 0)));
        proveedores();
    }
    Sesion &sesion() override { return padre.sesion; }

    // Opens the preparation from the menu, types the period, accepts it and returns the
    // consultation, or null when none opened. It uses EXPECT and an early return because the
    // ASSERT macros of googletest need a function that returns nothing.
    FrmConsultaIrpf *consultar(const QString &ini = QStringLiteral("01/01/2026"),
                               const QString &fin = QStringLiteral("31/12/2026"))
    {
        EXPECT_TRUE(padre.lanzar(QStringLiteral("Mnu_IRPF")));
        FrmPrepararIRPF *p = padre.hija<FrmPrepararIRPF>();
        if (!p)
            return nullptr;
        p->TxtFechaIni->setText(ini);
        p->TxtFechaFin->setText(fin);
        QTest::mouseClick(p->CmdListar, Qt::LeftButton);
        // Delivers the pending deletions, so a caller can check that the preparation window is
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return padre.hija<FrmConsultaIrpf>();
    }
    // The invoice numbers of the slots ("." empty), and where the amounts stand.
    static QString codigos(FrmConsultaIrpf *w)
    {
        // An empty label becomes a dot, the same mark the paging cases use for an unwritten slot.
        QStringList t;
        for (QLabel *l : w->Label1)
            t << (l->text().isEmpty() ? QStringLiteral(".") : l->text());
        return t.join(u' ');
    }
    QStringList totales(FrmConsultaIrpf *w)
    {
        // Eleven boxes: the ten types in order and then the total of all of them.
        QStringList t;
        for (QLineEdit *c : w->Total)
            t << c->text();
        return t;
    }

    // Declared first and so destroyed last: the clock stays fixed while the windows are being
    // destroyed. It is optional because its time is given in SetUp.
    std::optional<os::RelojFijo> reloj;
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmConsultaIrpfDb, ThePreparationWindow)
{
    QAction *menu = padre.accion(QStringLiteral("Mnu_IRPF"));
    ASSERT_NE(menu, nullptr);
    // The menu entry is hidden here, yet lanzar() still opens its window by name.
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(padre.lanzar(QStringLiteral("Mnu_IRPF")));
    FrmPrepararIRPF *p = padre.hija<FrmPrepararIRPF>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Consulta de IRPF"));
    EXPECT_EQ(p->TxtFechaIni->text(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(p->TxtFechaFin->text(), QStringLiteral("31/12/2026"));
    EXPECT_EQ(p->CmdCerrar->toolTip(), QStringLiteral("Cerrar esta ventana"));

    // The calendar opens on today's day and month in the working year.
    QTest::mouseClick(p->Command2, Qt::LeftButton);
    // The clock stands at 20 May 2025: day and month come from it, the year from the firm.
    EXPECT_EQ(p->Calendario->selectedDate(), QDate(2026, 5, 20));
    // The calendar has its final size only when the timer has stopped, so the height is measured
    // after waiting for that, three seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(!p->Timer1->isActive(), 3000);
    // The height is 2100/1440 of an inch turned into pixels: at 96 per inch, 140 pixels.
    EXPECT_EQ(p->Calendario->height(), 2100 * p->Calendario->logicalDpiX() / 1440);
    p->Calendario->setSelectedDate(QDate(2026, 6, 30));
    // Selecting a date from code does not send activated(), the signal of a user's choice, so the
    // test sends it.
    emit p->Calendario->activated(QDate(2026, 6, 30));
    EXPECT_EQ(p->TxtFechaFin->text(), QStringLiteral("30/06/2026"));
    {
        // 29 February of a leap year in a working year without one.
        os::RelojFijo bisiesto(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
        // Command1 opens the calendar for the first date, as Command2 did for the last. 2026 has
        // no 29 February, so the day falls back to the 28th.
        QTest::mouseClick(p->Command1, Qt::LeftButton);
        EXPECT_EQ(p->Calendario->selectedDate(), QDate(2026, 2, 28));
        p->Calendario->setSelectedDate(QDate(2026, 2, 1));
        emit p->Calendario->activated(QDate(2026, 2, 1));
        EXPECT_EQ(p->TxtFechaIni->text(), QStringLiteral("01/02/2026"));
    }

    // A box without a date: told, and no consultation.
    p->TxtFechaFin->setText(QStringLiteral("31/13/2026"));
    QTest::mouseClick(p->CmdListar, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("La Fecha Final no es una fecha. Escríbela como DD/MM/AAAA"));
    EXPECT_EQ(padre.hija<FrmConsultaIrpf>(), nullptr);
    EXPECT_EQ(padre.hija<FrmPrepararIRPF>(), p);
}

TEST_F(FrmConsultaIrpfDb, PagingClearsWhatItDoesNotWriteAndAKeptPeriod)
{
    // These carry "Compras " with its blank, a text that is not empty but is no type either. They
    // raise no warning and fill no type box; only the total counts them.
    facturas(20);
    FrmConsultaIrpf *w = consultar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(padre.hija<FrmPrepararIRPF>(), nullptr);  // the preparation closed
    EXPECT_EQ(w->windowTitle(), QStringLiteral("IRPF"));
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(codigos(w), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"));
    EXPECT_EQ(w->Label2[0]->text(), QStringLiteral("02/01/2026"));
    EXPECT_EQ(w->Label3[0]->text(), QStringLiteral("Suministros Norte SL"));
    EXPECT_EQ(w->Label4[0]->text(), QStringLiteral("B12345678"));
    // Slot 14 holds invoice 15, whose base is 15 x 10.
    EXPECT_EQ(w->Label16[14]->text(), QStringLiteral("150,00"));
    EXPECT_EQ(w->columnaImporte(0), 0);  // "Compras " with a blank is no type
    // 10 x (1 + 2 + ... + 20) = 2.100, the whole period and not just the fifteen invoices on the
    // page.
    EXPECT_EQ(totales(w), (QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2.100,00"}));

    QTest::mouseClick(w->CmdSiguiente, Qt::LeftButton);
    // The second page has five invoices. The other ten slots must lose what the first page wrote
    // in them.
    EXPECT_EQ(codigos(w), QStringLiteral("16 17 18 19 20 . . . . . . . . . ."));
    EXPECT_TRUE(w->Label16[5]->text().isEmpty());
    // There are no more invoices, and a move that finds none leaves the page as it was instead of
    // emptying it.
    QTest::mouseClick(w->CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(codigos(w), QStringLiteral("16 17 18 19 20 . . . . . . . . . ."));

    // A second accept while the consultation is open keeps its period and page.
    testdb::ejecutar(padre.sesion, QStringLiteral("UPDATE T_FACTCOMPRAS SET FECHA = '2026-07-01'"));
    EXPECT_EQ(consultar(QStringLiteral("01/07/2026"), QStringLiteral("01/07/2026")), w);
    EXPECT_EQ(codigos(w), QStringLiteral("16 17 18 19 20 . . . . . . . . . ."));
    // Back 15 from the end of the list, then the rows before that point.
    QTest::mouseClick(w->CmdAnterior, Qt::LeftButton);
    // The cursor is after invoice 20, and 20 - 15 = 5, so invoices 1 to 5 land in the last five
    // slots.
    EXPECT_EQ(codigos(w), QStringLiteral(". . . . . . . . . . 1 2 3 4 5"));
}

TEST_F(FrmConsultaIrpfDb, TypeColumnsTotalsAndTheMissingTypeWarning)
{
    // With four decimals stored, 100,004 shows as 100,00 both in its row and in the total of its
    // type.
    factura(1, QStringLiteral("2026-01-10"), QStringLiteral("Trb. No Esta. "), {100.004});
    factura(2, QStringLiteral("2026-01-11"), QStringLiteral("Alquileres"), {1.005, 1.005});
    factura(3, QStringLiteral("2026-01-12"), QStringLiteral("Otros"), {5});
    factura(4, QStringLiteral("2026-01-13"), QString(), {7});
    FrmConsultaIrpf *w = consultar();
    ASSERT_NE(w, nullptr);
    // Told once, after the totals are filled.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Hay facturas de compras que no tienen un TIPO DE GASTO establecido, "
                                                  "por favor revise las facturas."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("AVISO IMPORTANTE"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    // Alquileres is type 6 and "Trb. No Esta. " type 8, so they fill the sixth and eighth boxes.
    // The total is 100,00 + 2,02 + 5 + 7 = 114,02, with the two invoices that have no type column.
    EXPECT_EQ(totales(w), (QStringList{"0", "0", "0", "0", "0", "2,02", "0", "100,00", "0", "0", "114,02"}));
    // The column number is the type number, and 0 means that the amount has no type column.
    EXPECT_EQ(w->columnaImporte(0), 8);
    EXPECT_EQ(w->Label5[0]->text(), QStringLiteral("100,00"));
    EXPECT_TRUE(w->Label5[0]->isVisible());
    // The invoice's unrounded sum, a cent under its type's total.
    EXPECT_EQ(w->Label5[1]->text(), QStringLiteral("2,01"));
    EXPECT_EQ(w->columnaImporte(1), 6);
    // A text none of the ten, and no type: the total column only.
    for (int h : {2, 3}) {
        EXPECT_EQ(w->columnaImporte(h), 0);
        EXPECT_FALSE(w->Label5[h]->isVisible());
    }
    EXPECT_EQ(w->Label16[2]->text(), QStringLiteral("5,00"));
    // The amount's tooltip is set by a click on it.
    QTest::mouseClick(w->Label5[0], Qt::LeftButton);
    EXPECT_EQ(w->Label5[0]->toolTip(), QStringLiteral("100,00"));
}

TEST_F(FrmConsultaIrpfDb, NoWarningForAnUntypedInvoiceOnALaterPage)
{
    // The first page is full of invoices whose type is a text, even if not one of the ten, so it
    // gives no reason to warn. The untyped one is the sixteenth and is first shown after a move,
    // which does not warn either.
    facturas(15);
    factura(16, QStringLiteral("2026-02-01"), QVariant(), {1});
    FrmConsultaIrpf *w = consultar();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(codigos(w), QStringLiteral("16 . . . . . . . . . . . . . ."));
    EXPECT_TRUE(dialogs.asked().empty());
}

// Thirty-nine is one more than the 38 lines a sheet holds, so the second page has a single line
// followed by the totals.
TEST_F(FrmConsultaIrpfDb, PrintingThirtyNineInvoices)
{
    testprint::Impresoras impresoras{{QStringLiteral("Oficina")}};
    // Alquileres is type 6, so each amount is printed twice, under its type and under the total.
    facturas(39, QStringLiteral("Alquileres"));
    FrmConsultaIrpf *w = consultar();
    ASSERT_NE(w, nullptr);
    // Cancelled: nothing printed, nothing said.
    dialogs.thenCancel();
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    EXPECT_TRUE(impresoras.trabajos.empty());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().landscape);

    QTest::mouseClick(w->CmdSiguiente, Qt::LeftButton);  // the printout starts from the first all the same
    dialogs.thenPrinter(ui::PrinterChoice{QStringLiteral("Oficina"), QString(), 1});
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const testprint::Trabajo &t = impresoras.trabajos[0];
    EXPECT_EQ(t.orientacion, print::Orientation::Landscape);
    EXPECT_EQ(t.paginas(), 2);
    const auto textos = t.textos();
    // Lines start at 36 and go down 4 each: invoice 38 is at 36 + 37 x 4 = 184. The next one
    // starts page 2 at 36, with its totals at 48.
    testprint::comprobar(textos, {{"1", 0, 16, 36},
                                  {"38", 0, 16, 184},
                                  {"Ferreteria Lopez    FECHA: 20/05/2025    PAGINA: 2", 1, 150, 15},
                                  {"SUMA TOTAL", 0, 80, 48},
                                  {"ALQUILER.", 0, 196, 26}});
    // The type columns are 18 apart from 106 on, so type 6 is at 106 + 5 x 18 = 196; 286 is the
    // total column.
    EXPECT_EQ(anclas(textos, QStringLiteral("380,00"), 184), (std::vector<double>{196, 286}));
    EXPECT_EQ(anclas(textos, QStringLiteral("390,00"), 36), (std::vector<double>{196, 286}));
    // 10 x (1 + 2 + ... + 39) = 7.800. All the invoices are Alquileres, so the type and the
    // overall total agree.
    EXPECT_EQ(anclas(textos, QStringLiteral("7.800,00"), 48), (std::vector<double>{196, 286}));
    // The nine types without invoices print zero. 196 is missing from the list because it holds
    // 7.800,00.
    EXPECT_EQ(anclas(textos, QStringLiteral("0,00"), 48),
              (std::vector<double>{106, 124, 142, 160, 178, 214, 232, 250, 268}));
    EXPECT_EQ(anclas(textos, QString(125, u'_'), 44, 2), std::vector<double>{91});
    const Item *treinta9 = testprint::textoEn(textos, QStringLiteral("39"), 36);
    ASSERT_NE(treinta9, nullptr);
    // The recorded pages count from 1.
    EXPECT_EQ(treinta9->page, 2);
    EXPECT_EQ(treinta9->font.name, QStringLiteral("Arial"));
    EXPECT_EQ(treinta9->font.size, 8);
    const Item *titulo = testprint::textoEn(textos, QStringLiteral("LISTADO DE FACTURAS RECIBIDAS"), 8);
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->font.name, QStringLiteral("Times New Roman"));
    // Nothing reaches below the sheet.
    for (const Item &i : textos)
        EXPECT_LE(i.y + i.height, 210.0) << i.text.toStdString();

    // The cursor stands after the last invoice: with the last move "Siguiente"
    // a further one writes nothing; after "Anterior", only the last invoice.
    const QString antes = codigos(w);
    QTest::mouseClick(w->CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(codigos(w), antes);
    // Makes the last move a backward one before printing again. That is what lets the next
    // "Siguiente" find the last invoice; it is the "PAFS" case of the paging test, seen in the
    // window.
    QTest::mouseClick(w->CmdAnterior, Qt::LeftButton);
    dialogs.thenPrinter(ui::PrinterChoice{QStringLiteral("Oficina"), QString(), 1});
    QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
    QTest::mouseClick(w->CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(codigos(w), QStringLiteral("39 . . . . . . . . . . . . . ."));
}

}  // namespace

namespace {

// The printout is called directly, with invoices and total texts made by hand, so its layout is
// checked without a window or a data base. 41 invoices put 38 on the first page and 3 on the
// second.
TEST(ImpresionIrpf, TheTotalsFollowTheLastPageAndAnEmptyListing)
{
    std::vector<Irpf::Factura> facturas;
    // The first forty are of type 8, written with its final blank. The last has a text that is
    // none of the ten types.
    for (int i = 1; i <= 41; ++i)
        facturas.push_back({i, QStringLiteral("2026-01-05"), QStringLiteral("Proveedor"), QString(),
                            i == 41 ? QVariant(QStringLiteral("Otros")) : QVariant(QStringLiteral("Trb. No Esta. ")),
                            *db::Money::fromInt(i)});
    QStringList cajas(11, QStringLiteral("0"));
    // The totals are not added up from the invoices: they come from these texts, in the order of
    // the window's boxes. The value has one decimal on purpose, and the sheet must show two.
    cajas[7] = QStringLiteral("1.234,5");
    print::RecordingSurface hoja;
    ImpresionIrpf::Imprimir_Listado(hoja, QStringLiteral("Empresa"), QDate(2026, 5, 20), facturas, cajas);
    const auto textos = hoja.texts();
    // 3 lines on page 2: the rule at 52, the totals at 56.
    testprint::comprobar(textos, {{"1.234,50", 0, 232, 56}, {"SUMA TOTAL", 0, 80, 56}});
    // Invoice 40 is the second line of page 2, at 36 + 4. Its type 8 stands at 106 + 7 x 18 = 232.
    EXPECT_EQ(anclas(textos, QStringLiteral("40,00"), 40), (std::vector<double>{232, 286}));
    // Ten of the eleven texts are zero.
    EXPECT_EQ(anclas(textos, QStringLiteral("0,00"), 56).size(), 10u);
    EXPECT_EQ(anclas(textos, QString(125, u'_'), 52, 2), std::vector<double>{91});
    // A type none of the ten prints under the total only.
    int cuarentayuno = 0;
    // Counted over all pages and heights, so a second copy in any type column would make it two.
    for (const Item &i : textos)
        cuarentayuno += i.text == QLatin1String("41,00");
    EXPECT_EQ(cuarentayuno, 1);

    print::RecordingSurface vacia;
    ImpresionIrpf::Imprimir_Listado(vacia, QStringLiteral("Empresa"), QDate(2026, 5, 20), {}, QStringList(11, QStringLiteral("0")));
    // Without invoices the totals are printed all the same, two line heights below 36, where the
    // first invoice would be.
    testprint::comprobar(vacia.texts(), {{"SUMA TOTAL", 0, 80, 44}});
    EXPECT_EQ(anclas(vacia.texts(), QStringLiteral("0,00"), 44).size(), 11u);
}

// The listing into a PDF, read back.
TEST(ImpresionIrpf, IntoAPdf)
{
    TempProgramFolder folder;
    std::vector<Irpf::Factura> facturas{{7, QStringLiteral("2026-03-05"), QStringLiteral("Seguros Sur"),
                                         QStringLiteral("B12345678"), QStringLiteral("Seguros"), *db::Money::fromInt(250)}};
    QStringList cajas(11, QStringLiteral("0"));
    cajas[6] = cajas[10] = QStringLiteral("250,00");
    const QString pdf = QDir::current().filePath(QStringLiteral("irpf.pdf"));
    {
        // The surface lives in this block, so the file is finished and released before it is read
        // back.
        auto hoja = print::PainterSurface::forPdf(pdf);
        // The sheet is turned before the listing is drawn, and the page read back has to be wider
        // than high.
        hoja->setOrientation(print::Orientation::Landscape);
        ImpresionIrpf::Imprimir_Listado(*hoja, QStringLiteral("Empresa"), QDate(2026, 5, 20), facturas, cajas);
        ASSERT_TRUE(hoja->endDoc());
    }
    const testpdf::PdfText texto = testpdf::readPdf(pdf);
    ASSERT_EQ(texto.pages.size(), 1u);
    EXPECT_GT(texto.pages[0].width(), texto.pages[0].height());
    const testpdf::PdfWord *seguros = texto.find(QStringLiteral("SEGUROS"));
    ASSERT_NE(seguros, nullptr) << texto.allWords();
    // Headings end at their column's anchor: type 7 is at 106 + 6 x 18 = 214 mm. The file is
    // measured in points, hence the division.
    EXPECT_NEAR(seguros->xMax / testpdf::kPointsPerMm, 214, 0.5);
    const testpdf::PdfWord *linea = texto.find(QStringLiteral("B12345678"));
    ASSERT_NE(linea, nullptr);
    EXPECT_NEAR(linea->xMin / testpdf::kPointsPerMm, 70, 0.5);
    // The first line is at 36 mm. The height gets a wider margin than the side because a word's
    // box in the file need not start exactly at the top of its line.
    EXPECT_NEAR(linea->yMin / testpdf::kPointsPerMm, 36, 1.0);
}

}  // namespace
