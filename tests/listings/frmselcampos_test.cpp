// The preparation window as a user meets it: a column set loaded, boxes
// ticked, a sort option and filters chosen, a party picked in the search
// dialog, the calendar, and the listing shown in the viewer.
#include "listings/conjuntos.h"
#include "listings/frmlistados.h"
#include "listings/frmselcampos.h"
#include "masterfiles/frmbuscarcliente.h"
#include "platform/os/reloj.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Listados;

namespace {

// Walks the preparation window from a loaded column set to the finished listing. A test loads a
// set into FrmSelCampos, ticks boxes and fills filters by mouse and keyboard, runs CmdListar_Click
// and reads the outcome from the models of FrmListados. Both windows come from Instancia(padre),
// so what one listing leaves behind is there when the next one starts, and several checks depend
// on that. The clock is frozen in 2026, which fixes the default date range the expected rows rely
// on. DocumentosDb adds sales, ticket and purchase data on top of this fixture and runs tables of
// cases over it.
class SelCamposDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the firm cannot be opened, the macro returns from SetUp here, before the main window
        // is sized and shown.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.resize(1024, 740);
        padre.show();
    }

    // Loads the set before showing the window, and works equally on a window that is already open:
    // tests call it repeatedly to replace one set with another. It does not show the customer,
    // supplier or amount frames; the caller does that where the kind needs them.
    FrmSelCampos &abrir(const ConjuntoColumnas &conjunto)
    {
        FrmSelCampos &w = FrmSelCampos::Instancia(padre);
        w.Cargar_Campos(conjunto);
        w.Mostrar_Seleccion_Campos();
        return w;
    }

    // Takes the column's position in the grid, not the index of its field box: with Codigo and
    // Margen ticked, Margen is column 1 although its box is Campo[5]. Cells come back as
    // displayed, so numbers carry their format and a NULL reads as an empty string.
    QStringList columna(int c)
    {
        QStringList t;
        QAbstractItemModel *m = FrmListados::Instancia(padre).DTA_Listado->model();
        for (int r = 0; r < m->rowCount(); ++r)
            t << m->index(r, c).data().toString();
        return t;
    }

    // Sends a real mouse click, so a disabled box ignores it and an enabled one toggles and emits
    // clicked. setChecked would change even a locked box and emit no clicked signal.
    static void clic(QAbstractButton *b)
    {
        QCoreApplication::processEvents();  // boxes just shown get their place first
        // On the box's mark: a check box or option answers only there and on its caption.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Replaces the text key by key, so the line edit's own input handling applies as it does for a
    // user; setText would bypass a validator.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }

    // Members are built in this order and destroyed in reverse: the clock, program folder and
    // scripted dialogs are in place before padre exists and outlive it. The clock is an optional
    // so that a test can swap it for another date.
    std::optional<os::RelojFijo> reloj{std::in_place, QDateTime(QDate(2026, 5, 20), QTime(12, 0))};
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(SelCamposDb, AFreshArticleListingSortedByTheMarginIgnoringTheDates)
{
    // At 21 % VAT a price of 12,10 is 10,00 net, so the margins are 10 - 11 = -1 for X, 5 for Y
    // and 2,50 for Z. Ascending by margin gives X, Z, Y, which differs from the order by code.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ALMACEN (COD_ART, PVD_ART, PVP1_ART, IVA_ART) VALUES "
                                   "('X', 11, 12.10, 21), ('Y', 5, 12.10, 21), ('Z', 7.5, 12.10, 21)");
    FrmSelCampos &w = abrir(*Conjunto("Cargar_Campos_Articulos"));
    EXPECT_EQ(w.windowTitle(), "Preparacion de Listados");
    EXPECT_EQ(w.LblListado->text(), "Listado de Articulos - Completo");
    EXPECT_EQ(w.Tipo_Listado, "ARTICULOS");
    // The set offers eleven fields and ticks the first. A sort option is visible just for a ticked
    // field, hence one option here.
    for (int i = 0; i < MaxCampos; ++i) {
        EXPECT_EQ(w.Campo[i]->isVisible(), i < 11) << i;
        EXPECT_EQ(w.Campo[i]->isChecked(), i == 0) << i;
        EXPECT_EQ(w.OptOrden[i]->isVisible(), i == 0) << i;
    }
    EXPECT_EQ(w.Campo[10]->text(), "Stock Min.");
    EXPECT_EQ(w.OptOrden[0]->text(), "Codigo");
    EXPECT_TRUE(w.OptOrden[0]->isChecked());
    for (QCheckBox *c : w.Cantidades)
        EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(w.FraFecha->isVisible());
    EXPECT_FALSE(w.FraCliente->isVisible());
    EXPECT_FALSE(w.FraProveedor->isVisible());
    EXPECT_FALSE(w.FraCantidades->isVisible());
    EXPECT_FALSE(w.Fra_Codigos->isVisible());

    // Ticking the box is what brings up its sort option, so this click has to come before the one
    // on OptOrden[5].
    clic(w.Campo[5]);
    ASSERT_TRUE(w.OptOrden[5]->isVisible());
    EXPECT_EQ(w.OptOrden[5]->text(), "Margen");
    clic(w.OptOrden[5]);
    EXPECT_TRUE(w.OptOrden[5]->isChecked()) << w.OptOrden[5]->geometry().width();
    // This kind does not filter by date, so text that is no date must not stop the listing. The
    // customer listing in the next test refuses a bad date.
    escribir(w.TxtFechaIni, "no es fecha");
    ASSERT_TRUE(w.CmdListar_Click());
    FrmListados &v = FrmListados::Instancia(padre);
    EXPECT_TRUE(v.isVisible());
    // The viewer's title is the part of the heading before the dash, in capitals.
    EXPECT_EQ(v.LbLTitulo->text(), "LISTADO DE ARTICULOS");
    EXPECT_EQ(v.LblCondicion->text(), "Completo");
    EXPECT_FALSE(v.FraTotales->isVisible());
    EXPECT_FALSE(v.DTA_Totales->isVisible());
    EXPECT_EQ(columna(0), (QStringList{"X", "Z", "Y"}));
    EXPECT_EQ(columna(1), (QStringList{"-1,00", "2,50", "5,00"}));
    // Codigo 12 + Margen 8: 9 + 24, then + 16 + 2.
    EXPECT_EQ(v.LblMaxOrientacion->text(), "51");

    // The sort field unticked: its option goes, and the first ticked field sorts.
    clic(w.OptDescendente);
    // The descending choice made just before survives the unticking. With Margen gone the order
    // falls back to the code, read backwards: Z, Y, X.
    clic(w.Campo[5]);
    EXPECT_FALSE(w.OptOrden[5]->isVisible());
    ASSERT_TRUE(w.CmdListar_Click());
    EXPECT_EQ(columna(0), (QStringList{"Z", "Y", "X"}));
    EXPECT_EQ(v.DTA_Listado->model()->columnCount(), 1);
}

TEST_F(SelCamposDb, APartyPickedInTheSearchDialogFiltersTheListingAndTheBoxesAreChecked)
{
    testdb::ejecutar(padre.sesion, "INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (1, 'ANA'), (2, 'BEA')");
    testdb::ejecutar(padre.sesion, "INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE) VALUES (7, 'SUMINISTROS')");
    // Invoices 1 and 3 belong to ANA and invoice 2 to BEA, all within 2026, so the customer filter
    // alone decides which are listed.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-02-10', 1), "
                                   "(2, '2026-03-01', 2), (3, '2026-03-02', 1)");
    // COD_ART holds the invoice number in this table: two lines for invoice 1, one for invoice 2
    // and none for invoice 3, which therefore has nothing to sum.
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA) VALUES (1, 1, 100, 21), "
                                   "(1, 2, 50, 10), (2, 1, 9, 21)");
    // A set built by hand instead of taken from Conjunto, with two fields and two amounts. Linea,
    // DJustif and DFormato share one layout: MaxCampos slots for the fields, used or not, and the
    // amounts after them. The zero padding below puts the first amount's width at index MaxCampos.
    ConjuntoColumnas c;
    c.Tipo_Listado = "FICLIENTE";
    c.Encabezado = "Listado de Facturas de Ingresos - Por Cliente";
    c.Orden0 = "Codigo";
    c.Campo = {"Codigo", "Cliente"};
    c.DCampos = {"COD_FACTV", "NOMBRE"};
    c.DField = c.DCampos;
    c.Linea = {8, 40};
    while (c.Linea.size() < MaxCampos)
        c.Linea << 0;
    c.Linea << 9 << 9;
    c.Cantidades = {"Base Imp", "Total"};
    c.TCampos = {"SUM(CENTIMOS(PREUNID*UNID)) AS S_BASE", "SUM(CENTIMOS(PREUNID*UNID*(1+(IVA)/100.0))) AS S_TOTAL"};
    c.TField = {"S_BASE", "S_TOTAL"};
    c.DJustif = QList<int>(MaxCampos, 0) << 1 << 1;
    c.DFormato = QStringList(MaxCampos) << "###,###,##0.00" << "###,##0.00";
    c.DFormatoTipoExcel = c.DFormato;
    // Makes the amounts appear as columns of each row as well as in the totals boxes; columns 1
    // and 2 are read further down.
    c.Totales_en_Columnas = true;
    FrmSelCampos &w = abrir(c);
    w.FraCliente->show();
    // Loading ticks every amount the set offers. The third box has no amount behind it, so it
    // stays hidden and unticked.
    EXPECT_TRUE(w.Cantidades[0]->isChecked() && w.Cantidades[1]->isChecked());
    EXPECT_FALSE(w.Cantidades[2]->isVisible() || w.Cantidades[2]->isChecked());

    clic(w.CmdBuscarCliente);
    FrmBuscarCliente *b = &FrmBuscarCliente::Instancia(padre);
    EXPECT_EQ(b->Tabla, "T_CLIENTES");
    // Narrows the dialog to one customer, so the double click below can pick no other row. The
    // choice fills both the code box and the name label.
    b->Fuente_Datos("COD_CLI = ?", {1});
    b->DTA_Cliente_DblClick();
    EXPECT_EQ(w.TxtCliente->text(), "1");
    EXPECT_EQ(w.LblCliente->text(), "ANA");

    ASSERT_TRUE(w.CmdListar_Click());
    FrmListados &v = FrmListados::Instancia(padre);
    // No date was typed: the range is the whole year of the frozen clock.
    EXPECT_EQ(v.LblCondicion->text(), "Del Cliente: 1 Desde 01/01/2026 a 31/12/2026");
    EXPECT_EQ(v.LbLTitulo->text(), "LISTADO DE FACTURAS DE INGRESOS");
    // Invoice 2 is BEA's and drops out. Invoice 3 has no lines but is still listed, with blank
    // amounts rather than 0,00.
    EXPECT_EQ(columna(0), (QStringList{"1", "3"}));
    EXPECT_EQ(columna(1), (QStringList{"200,00", ""}));
    // Invoice 1 is 100 x 1,21 + 2 x 50 x 1,10 = 121 + 110 = 231,00.
    EXPECT_EQ(columna(2), (QStringList{"231,00", ""}));
    EXPECT_TRUE(v.FraTotales->isVisible());
    EXPECT_TRUE(v.DTA_Totales->isVisible());
    EXPECT_EQ(v.Label2[1]->text(), "Total");
    EXPECT_EQ(v.TxtTotal[0]->text(), "200,00");
    EXPECT_EQ(v.TxtTotal[1]->text(), "231,00");
    EXPECT_FALSE(v.TxtTotal[2]->isVisible());
    QAbstractItemModel *iva = v.DTA_Totales->model();
    ASSERT_EQ(iva->rowCount(), 3);  // the invoice without lines, 10 %, 21 %
    EXPECT_EQ(iva->index(1, 0).data().toString(), "10");
    // Column 3 is the total of the rate: 100,00 + 21,00. The trailing space belongs to the cell's
    // text, which is why filas() trims what it reads.
    EXPECT_EQ(iva->index(2, 3).data().toString(), "121,00 ");
    // Listing twice gives the same contents.
    const QStringList antes = columna(2);
    ASSERT_TRUE(w.CmdListar_Click());
    EXPECT_EQ(columna(2), antes);
    EXPECT_EQ(v.TxtTotal[1]->text(), "231,00");

    // A box that cannot enter the listing: a message names it, the viewer
    // keeps what it shows.
    escribir(w.TxtFechaFin, "31/13/2026");
    dialogs.thenAnswer(ui::Answer::Ok);
    EXPECT_FALSE(w.CmdListar_Click());
    // A count of one also shows that the search and the two listings before it raised no message.
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains("Fecha Final"));
    EXPECT_EQ(columna(0), (QStringList{"1", "3"}));
    // The date is put right first, so that the customer's code is the one box left to refuse.
    escribir(w.TxtFechaFin, "31/12/2026");
    escribir(w.TxtCliente, "uno");
    dialogs.thenAnswer(ui::Answer::Ok);
    EXPECT_FALSE(w.CmdListar_Click());
    EXPECT_TRUE(dialogs.last().text.contains("Codigo Cliente"));
    // No amount ticked for a kind with totals.
    escribir(w.TxtCliente, "2");
    EXPECT_EQ(w.TxtCliente->text(), "2");
    w.Cantidades[0]->setChecked(false);
    w.Cantidades[1]->setChecked(false);
    dialogs.thenAnswer(ui::Answer::Ok);
    EXPECT_FALSE(w.CmdListar_Click());
    EXPECT_TRUE(dialogs.last().text.contains("cantidad"));
    // The customer box now says 2, yet the grid still shows ANA's invoices: a refused listing must
    // leave the viewer untouched.
    EXPECT_EQ(columna(0), (QStringList{"1", "3"}));

    // The supplier's code comes from COD_PRO.
    w.FraProveedor->show();
    clic(w.CmdBuscarProveedor);
    // The same dialog class serves both parties and is told apart by its Tabla. The choice must go
    // to the supplier's boxes and leave the customer's 2 alone, as the last check confirms.
    b = &FrmBuscarCliente::Instancia(padre);
    EXPECT_EQ(b->Tabla, "T_PROVEEDORES");
    b->Fuente_Datos("COD_PRO = ?", {7});
    b->DTA_Cliente_DblClick();
    EXPECT_EQ(w.TxtProveedor->text(), "7");
    EXPECT_EQ(w.LblProveedor->text(), "SUMINISTROS");
    EXPECT_EQ(w.TxtCliente->text(), "2");
}

TEST_F(SelCamposDb, TheDatesOfTheCurrentYearAndTheCalendarOfTheWorkingYear)
{
    reloj.reset();
    // The clock has to change before abrir, because the window's default dates are checked
    // straight after it. The year 2027 then differs from the firm's working year, 2026, and the
    // two sources can be told apart.
    reloj.emplace(QDateTime(QDate(2027, 3, 8), QTime(9, 0)));
    FrmSelCampos &w = abrir(*Conjunto("Cargar_Campos_Clientes"));
    EXPECT_EQ(w.TxtFechaIni->text(), "01/01/2027");
    EXPECT_EQ(w.TxtFechaFin->text(), "31/12/2027");
    // The second round shows that the calendar opens at 1 January 2026 again and not at 3
    // February, the day picked in the first.
    for (int vez = 0; vez < 2; ++vez) {
        clic(w.Command1);
        // Waits up to 40 x 20 = 800 ms for Timer1 to stop before the calendar is looked at.
        for (int i = 0; i < 40 && w.Timer1->isActive(); ++i)
            QTest::qWait(20);
        EXPECT_TRUE(w.Calendario->isVisible());
        EXPECT_EQ(w.Calendario->selectedDate(), QDate(2026, 1, 1));  // the working year
        w.Calendario->setSelectedDate(QDate(2026, 2, 3 + vez));
        // Selecting a date in code is not a click on the day, so the signal is emitted by hand.
        // The handler then fills the box and hides the calendar.
        emit w.Calendario->clicked(QDate(2026, 2, 3 + vez));
        EXPECT_EQ(w.TxtFechaIni->text(), QString("0%1/02/2026").arg(3 + vez));
        EXPECT_EQ(w.TxtFechaFin->text(), "31/12/2027");
        EXPECT_FALSE(w.Calendario->isVisible());
    }
    clic(w.Command2);
    // The end date's calendar starts at the clock's today, unlike the start date's, which begins
    // at the working year.
    EXPECT_EQ(w.Calendario->selectedDate(), QDate(2027, 3, 8));
    w.Calendario->setSelectedDate(QDate(2027, 3, 9));
    emit w.Calendario->clicked(QDate(2027, 3, 9));
    EXPECT_EQ(w.TxtFechaFin->text(), "09/03/2027");

    // Loading another set into the open window starts from the load state.
    w.Campo[7]->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called directly to bring the window to
    // the state a user's click would leave.
    w.Campo_Click(7);
    w.Cargar_Campos(*Conjunto("Cargar_Campos_Proveedores"));
    EXPECT_FALSE(w.Campo[7]->isChecked());
    EXPECT_TRUE(w.Campo[8]->isVisible());
    EXPECT_EQ(w.Campo[8]->text(), "Tipo");
    EXPECT_FALSE(w.Campo[9]->isVisible());
    EXPECT_EQ(w.Tipo_Listado, "PROVEEDORES");
}

}  // namespace

// The document listings as their menu entries open them: the column set of
// the kind loaded into a fresh window, the kind and its filter frame, then
// boxes ticked and the listing read from the viewer.
class DocumentosDb : public SelCamposDb {
protected:
    void SetUp() override
    {
        SelCamposDb::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone; without this check
        // the inserts would run against a firm that never opened.
        if (HasFatalFailure())
            return;
        auto sql = [this](const char *s) { testdb::ejecutar(padre.sesion, QString::fromLatin1(s)); };
        sql("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DNI) VALUES (1, 'ANA', '11111111A'), (2, 'BEA', '22222222B')");
        // Invoice 1: 1 x 100,00 at 21 % and 2 x 50,00 at 10 %; invoice 2: 3 x
        // 10,00 at 21 % with 15 % withholding and 5,2 % surcharge; invoice 3
        // outside the period.
        const char *const tablas[3][2] = {
            {"T_FACTVENTAS", "T_ARTFACTVENT"}, {"T_PRESUPUESTOS", "T_ARTPRESUPUESTOS"}, {"T_ALBARANES", "T_ARTALBARANES"}};
        // Invoices, estimates and delivery notes get identical rows, so one set of expected
        // figures fits all three. Document 2 totals 30,00 + 6,30 VAT + 1,56 surcharge - 4,50
        // withholding = 33,36. Document 3, with its base of 1000, would stand out at once if the
        // date filter let it through.
        for (const auto &t : tablas) {
            testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO %1 (COD_FACTV, FECHA, CLIENTE, TIPO) VALUES "
                                                          "(1, '2026-02-10', 1, 'Venta'), (2, '2026-03-01', 2, "
                                                          "'Alquiler'), (3, '2025-12-31', 2, 'Venta')")
                                               .arg(QLatin1String(t[0])));
            testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO %1 (COD_ART, UNID, PREUNID, IVA, RETENCION, REQ) "
                                                          "VALUES (1, 1, 100, 21, 0, 0), (1, 2, 50, 10, 0, 0), "
                                                          "(2, 3, 10, 21, 15, 5.2), (3, 1, 1000, 21, 0, 0)")
                                               .arg(QLatin1String(t[1])));
        }
        // Tickets, prices with VAT: 2 x 12,10 at 21 % less 10 %, 1 x 10,00 at
        // 10 % the same day, 1 x 5,20 at 4 % the next day.
        sql("INSERT INTO T_TICKETS (COD_FAC, FEC_FAC) VALUES (1, '2026-04-01'), (2, '2026-04-01'), (3, '2026-04-02')");
        // Ticket 1 is 24,20 less 2,42 = 21,78, which splits into a base of 18,00 and VAT of 3,78.
        // Ticket 2 splits 10,00 into 9,09 and 0,91, and ticket 3 splits 5,20 into 5,00 and 0,20.
        sql("INSERT INTO T_ARTTICK (COD_ART, UNI_ART, PRE_ART, DESC_ART, IVA_ART) VALUES (1, 2, 12.10, 10, 21), "
            "(2, 1, 10, 0, 10), (3, 1, 5.20, 0, 4)");
        // Purchases: base 100, VAT 21, withholding 15, surcharge 5,20; two
        // more invoices of other expense types and quarters.
        sql("INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE, DNI) VALUES (7, 'SUMINISTROS', 'B7')");
        sql("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT, GASTO, TRIMESTRE, SUJETOPASIVO) VALUES "
            "(1, '2026-01-15', 7, 'F-1', 'Compras', '1', 0), (2, '2026-04-20', 7, 'F-2', 'Servicios', '2', -1), "
            "(3, '2026-05-02', 7, 'F-3', 'Compras', '2', 0)");
        // Rates and their amounts are stored side by side, the amounts in the C_ columns. The
        // expected total of invoice 1 is 100 + 21 - 15 = 106,00: the surcharge stays out of it,
        // whereas the sales total includes it.
        sql("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC) VALUES "
            "(1, 100, 21, 21, 15, 15, 5.2, 5.20), (2, 50, 21, 10.50, 0, 0, 0, 0), (3, 10, 21, 2.10, 0, 0, 0, 0)");
    }

    // The menu entry of `tipo`: its set, its kind, the opener, its frame.
    FrmSelCampos &entrada(const char *conjunto, const QString &tipo)
    {
        FrmSelCampos &w = abrir(*Conjunto(QString::fromLatin1(conjunto)));
        // One set serves several kinds, the sales documents being listed as FICOMP, PRESCOMP or
        // ALBCLIENTE, so the kind is set after loading. An empty `tipo` keeps the set's own.
        if (!tipo.isEmpty())
            w.Tipo_Listado = tipo;
        if (tipo.endsWith(QLatin1String("CLIENTE")))
            w.FraCliente->show();
        if (tipo == QLatin1String("FICANTIDAD"))
            w.FraCantidades->show();
        return w;
    }

    // The grid's rows, cells joined by "|".
    QStringList filas(QTableView *grid)
    {
        QStringList t;
        QAbstractItemModel *m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList fila;
            for (int c = 0; c < m->columnCount(); ++c)
                fila << m->index(r, c).data().toString().trimmed();
            t << fila.join(u'|');
        }
        return t;
    }

    // The visible totals boxes as "caption=value".
    QStringList totales()
    {
        FrmListados &v = FrmListados::Instancia(padre);
        QStringList t;
        // isVisible is also false while a parent is hidden, so a hidden totals frame gives an
        // empty list.
        for (int k = 0; k < MaxCantidades; ++k)
            if (v.TxtTotal[k]->isVisible())
                t << v.Label2[k]->text() + u'=' + v.TxtTotal[k]->text();
        return t;
    }
};

TEST_F(DocumentosDb, AFreshWindowOffersEachSetWithItsBoxesTickedAndTheCustomerTotalsLocked)
{
    struct Oferta {
        const char *conjunto;
        QStringList campos, cantidades;
        QList<int> marcados;  // field boxes ticked
        bool bloqueado;       // every box locked
    };
    const QList<Oferta> ofertas = {
        {"Cargar_Campos_Documentos_Venta", {"Codigo", "Fecha", "C.Cliente", "Cliente", "NIF/CIF", "Tipo"},
         {"Base Imp", "IVA", "Retencion", "Total"}, {0}, false},
        {"Cargar_Campos_Facturas_Compras",
         {"Codigo", "Fecha", "N.Factura", "Cod. Prov.", "Razon Social", "NIF/CIF", "Gasto", "Inv.Suj.Pasivo",
          "Trim. Pres."},
         {"Base Imp", "IVA", "Retencion", "Total"}, {0}, false},
        {"Cargar_Campos_Tickets", {"Codigo", "Fecha"}, {"Base Imp", "IVA", "Descuento", "Total"}, {0}, false},
        {"LstFICantidades", {"Cliente", "NIF/CIF"}, {"Base Imp", "IVA", "Total"}, {0, 1}, true},
    };
    for (const Oferta &o : ofertas) {
        SCOPED_TRACE(o.conjunto);
        // A listing that leaves boxes ticked and locked comes first: each set
        // starts from the window's load state all the same.
        abrir(*Conjunto("LstFICantidades")).Campo[5]->setChecked(true);
        FrmSelCampos &w = abrir(*Conjunto(QString::fromLatin1(o.conjunto)));
        EXPECT_TRUE(w.Totales_en_Columnas);
        for (int i = 0; i < MaxCampos; ++i) {
            EXPECT_EQ(w.Campo[i]->isVisible(), i < o.campos.size()) << i;
            // Past the offered fields the expected caption is the box's own text, so the check
            // passes there whatever a hidden box says.
            EXPECT_EQ(w.Campo[i]->text(), o.campos.value(i, w.Campo[i]->text())) << i;
            EXPECT_EQ(w.Campo[i]->isChecked(), o.marcados.contains(i)) << i;
            // Locking reaches the offered boxes alone; the hidden ones must remain enabled.
            EXPECT_EQ(w.Campo[i]->isEnabled(), !o.bloqueado || i >= o.campos.size()) << i;
            EXPECT_EQ(w.OptOrden[i]->isVisible(), o.marcados.contains(i)) << i;
        }
        EXPECT_EQ(w.OptOrden[0]->text(), o.campos[0]);
        EXPECT_TRUE(w.OptOrden[0]->isChecked());
        for (int j = 0; j < MaxCantidades; ++j) {
            EXPECT_EQ(w.Cantidades[j]->isVisible(), j < o.cantidades.size()) << j;
            EXPECT_EQ(w.Cantidades[j]->isChecked(), j < o.cantidades.size()) << j;
            if (j < o.cantidades.size()) {
                EXPECT_EQ(w.Cantidades[j]->text(), o.cantidades[j]);
                EXPECT_EQ(w.Cantidades[j]->isEnabled(), !o.bloqueado);
            }
        }
    }
    // The locked boxes do not answer the user.
    FrmSelCampos &w = abrir(*Conjunto("LstFICantidades"));
    EXPECT_EQ(w.Tipo_Listado, "FICANTIDAD");
    EXPECT_EQ(w.LblListado->text(), "Listado de Facturas de Ingresos - Entre Cantidades");
    EXPECT_EQ(w.OptOrden[1]->text(), "NIF/CIF");
    // Both boxes are ticked already, so a click that got through would untick them.
    clic(w.Campo[1]);
    clic(w.Cantidades[2]);
    EXPECT_TRUE(w.Campo[1]->isChecked());
    EXPECT_TRUE(w.Cantidades[2]->isChecked());
    // An amount typed with thousands separators names its box.
    w.FraCantidades->show();
    escribir(w.TxtCantIni, "1.000,00");
    dialogs.thenAnswer(ui::Answer::Ok);
    EXPECT_FALSE(w.CmdListar_Click());
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains("Cantidad Inicial"));
    // The refusal also moves the focus to the box at fault.
    EXPECT_TRUE(w.TxtCantIni->hasFocus());
}

TEST_F(DocumentosDb, EachKindListsItsRowsTotalsAndVatTableThroughThePreparationWindow)
{
    struct Caso {
        const char *conjunto;
        QString tipo;
        // The ticked fields decide how rows are grouped. With just Gasto ticked, purchases 1 and 3
        // merge into Compras: 100 + 10 = 110,00 of base and 106,00 + 12,10 = 118,10 of total.
        QList<int> campos;      // field boxes ticked (empty: as the set leaves them)
        QList<int> cantidades;  // amount boxes left ticked (empty: all the set offers)
        // For FICANTIDAD `desde` and `hasta` are amounts. For the other kinds `desde` is the start
        // date and `hasta` is not typed, so the end date stays as the window set it.
        QString cliente, desde, hasta;  // filter boxes, when given
        QStringList filas, sumas, iva;  // iva empty: the VAT table hidden
    };
    // Rate 21 joins 100,00 and 30,00: 27,30 of VAT and 157,30 in all. Withholding and surcharge do
    // not enter this table, so its totals add up to 267,30 and not to the listing's 264,36.
    const QStringList ivaVentas = {"10|100,00|10,00|110,00", "21|130,00|27,30|157,30"};
    const QList<Caso> casos = {
        // Per document: code and the four amounts; the surcharge is in the
        // total only.
        {"Cargar_Campos_Documentos_Venta", "FICOMP", {}, {}, {}, {}, {},
         {"1|200,00|31,00|0,00|231,00", "2|30,00|6,30|4,50|33,36"},
         {"Base Imp=230,00", "IVA=37,30", "Retencion=4,50", "Total=264,36"}, ivaVentas},
        // Per customer name.
        {"Cargar_Campos_Documentos_Venta", "PRESCOMP", {3}, {}, {}, {}, {},
         {"ANA|200,00|31,00|0,00|231,00", "BEA|30,00|6,30|4,50|33,36"},
         {"Base Imp=230,00", "IVA=37,30", "Retencion=4,50", "Total=264,36"}, ivaVentas},
        // One customer, every field, two amounts.
        {"Cargar_Campos_Documentos_Venta", "ALBCLIENTE", {0, 1, 2, 3, 4, 5}, {0, 3}, "2", {}, {},
         {"2|01/03/2026|2|BEA|22222222B|Alquiler|30,00|33,36"}, {"Base Imp=30,00", "Total=33,36"},
         {"21|30,00|6,30|36,30"}},
        {"Cargar_Campos_Facturas_Compras", "FCCOMP", {}, {}, {}, {}, {},
         {"1|100,00|21,00|15,00|106,00", "2|50,00|10,50|0,00|60,50", "3|10,00|2,10|0,00|12,10"},
         {"Base Imp=160,00", "IVA=33,60", "Retencion=15,00", "Total=178,60"}, {"21|160,00|33,60|193,60"}},
        // Per expense type.
        {"Cargar_Campos_Facturas_Compras", "FCCOMP", {6}, {}, {}, {}, {},
         {"Compras|110,00|23,10|15,00|118,10", "Servicios|50,00|10,50|0,00|60,50"},
         {"Base Imp=160,00", "IVA=33,60", "Retencion=15,00", "Total=178,60"}, {"21|160,00|33,60|193,60"}},
        {"Cargar_Campos_Facturas_Compras", "FCCOMP", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {3}, {}, "01/04/2026", {},
         {"2|20/04/2026|F-2|7|SUMINISTROS|B7|Servicios|-1|2|60,50", "3|02/05/2026|F-3|7|SUMINISTROS|B7|Compras|0|2|12,10"},
         {"Total=72,60"}, {"21|60,00|12,60|72,60"}},
        // Tickets: base and VAT of the amount charged after the discount.
        {"Cargar_Campos_Tickets", "TICKETS", {}, {}, {}, {}, {},
         {"1|18,00|3,78|2,42|21,78", "2|9,09|0,91|0,00|10,00", "3|5,00|0,20|0,00|5,20"},
         {"Base Imp=32,09", "IVA=4,89", "Descuento=2,42", "Total=36,98"},
         {"4|5,00|0,20|5,20", "10|9,09|0,91|10,00", "21|18,00|3,78|21,78"}},
        // Per day.
        {"Cargar_Campos_Tickets", "TICKETS", {1}, {}, {}, {}, {},
         {"01/04/2026|27,09|4,69|2,42|31,78", "02/04/2026|5,00|0,20|0,00|5,20"},
         {"Base Imp=32,09", "IVA=4,89", "Descuento=2,42", "Total=36,98"},
         {"4|5,00|0,20|5,20", "10|9,09|0,91|10,00", "21|18,00|3,78|21,78"}},
        // Customer totals between two amounts: surcharge and withholding left
        // out of the total, so 3 x 10,00 adds 36,30.
        {"LstFICantidades", "FICANTIDAD", {}, {}, {}, "200", "300", {"ANA|11111111A|200,00|31,00|231,00"},
         {"Base Imp=200,00", "IVA=31,00", "Total=231,00"}, {}},
        {"LstFICantidades", "FICANTIDAD", {}, {}, {}, "30", "300",
         {"ANA|11111111A|200,00|31,00|231,00", "BEA|22222222B|30,00|6,30|36,30"},
         {"Base Imp=230,00", "IVA=37,30", "Total=267,30"}, {}},
        {"LstFICantidades", "FICANTIDAD", {}, {}, {}, "250", "1000", {}, {"Base Imp=", "IVA=", "Total="}, {}},
        // The range the window opens with.
        {"LstFICantidades", "FICANTIDAD", {}, {}, {}, {}, {}, {}, {"Base Imp=", "IVA=", "Total="}, {}},
    };
    for (const Caso &c : casos) {
        // value(0) yields an empty string for the cases that expect no rows.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.conjunto), c.tipo, c.filas.value(0)).toStdString());
        FrmSelCampos &w = entrada(c.conjunto, c.tipo);
        // A click toggles, so a box is clicked just when its state differs from the wanted one.
        if (!c.campos.isEmpty())
            for (int i = 0; i < MaxCampos; ++i)
                if (w.Campo[i]->isChecked() != c.campos.contains(i))
                    clic(w.Campo[i]);
        // The first listed field becomes the sort key. This follows the ticking, since an unticked
        // field has no visible option to click.
        if (!c.campos.isEmpty())
            clic(w.OptOrden[c.campos.first()]);
        // Boxes are unticked here and never ticked, because loading the set leaves every offered
        // amount ticked.
        if (!c.cantidades.isEmpty())
            for (int j = 0; j < MaxCantidades; ++j)
                if (w.Cantidades[j]->isChecked() && !c.cantidades.contains(j))
                    clic(w.Cantidades[j]);
        if (!c.cliente.isEmpty())
            escribir(w.TxtCliente, c.cliente);
        if (c.tipo == QLatin1String("FICANTIDAD")) {
            if (!c.desde.isEmpty()) {
                escribir(w.TxtCantIni, c.desde);
                escribir(w.TxtCantFin, c.hasta);
            } else {
                // The case before typed 250 into this box, so finding the opening amount shows
                // that loading a set restores the range. No customer here reaches it, hence the
                // empty listing with blank totals.
                EXPECT_EQ(w.TxtCantIni->text(), "3005.06");
            }
        } else {
            escribir(w.TxtFechaIni, c.desde.isEmpty() ? QStringLiteral("01/01/2026") : c.desde);
        }
        // A refused listing ends the whole test, and the cases after it do not run.
        ASSERT_TRUE(w.CmdListar_Click());
        FrmListados &v = FrmListados::Instancia(padre);
        EXPECT_EQ(filas(v.DTA_Listado), c.filas);
        EXPECT_EQ(totales(), c.sumas);
        // A hidden VAT table is given a marker of its own, so it cannot be mistaken for one that
        // is shown without rows.
        EXPECT_EQ(v.DTA_Totales->isVisible() ? filas(v.DTA_Totales) : QStringList{"(oculta)"},
                  c.iva.isEmpty() ? QStringList{"(oculta)"} : c.iva);
    }
}
