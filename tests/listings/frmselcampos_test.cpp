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

class SelCamposDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.resize(1024, 740);
        padre.show();
    }

    FrmSelCampos &abrir(const ConjuntoColumnas &conjunto)
    {
        FrmSelCampos &w = FrmSelCampos::Instancia(padre);
        w.Cargar_Campos(conjunto);
        w.Mostrar_Seleccion_Campos();
        return w;
    }

    QStringList columna(int c)
    {
        QStringList t;
        QAbstractItemModel *m = FrmListados::Instancia(padre).DTA_Listado->model();
        for (int r = 0; r < m->rowCount(); ++r)
            t << m->index(r, c).data().toString();
        return t;
    }

    static void clic(QAbstractButton *b)
    {
        QCoreApplication::processEvents();  // boxes just shown get their place first
        // On the box's mark: a check box or option answers only there and on its caption.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }

    std::optional<os::RelojFijo> reloj{std::in_place, QDateTime(QDate(2026, 5, 20), QTime(12, 0))};
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(SelCamposDb, AFreshArticleListingSortedByTheMarginIgnoringTheDates)
{
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ALMACEN (COD_ART, PVD_ART, PVP1_ART, IVA_ART) VALUES "
                                   "('X', 11, 12.10, 21), ('Y', 5, 12.10, 21), ('Z', 7.5, 12.10, 21)");
    FrmSelCampos &w = abrir(*Conjunto("Cargar_Campos_Articulos"));
    EXPECT_EQ(w.windowTitle(), "Preparacion de Listados");
    EXPECT_EQ(w.LblListado->text(), "Listado de Articulos - Completo");
    EXPECT_EQ(w.Tipo_Listado, "ARTICULOS");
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

    clic(w.Campo[5]);
    ASSERT_TRUE(w.OptOrden[5]->isVisible());
    EXPECT_EQ(w.OptOrden[5]->text(), "Margen");
    clic(w.OptOrden[5]);
    EXPECT_TRUE(w.OptOrden[5]->isChecked()) << w.OptOrden[5]->geometry().width();
    escribir(w.TxtFechaIni, "no es fecha");
    ASSERT_TRUE(w.CmdListar_Click());
    FrmListados &v = FrmListados::Instancia(padre);
    EXPECT_TRUE(v.isVisible());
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
    testdb::ejecutar(padre.sesion, "INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (1, '2026-02-10', 1), "
                                   "(2, '2026-03-01', 2), (3, '2026-03-02', 1)");
    testdb::ejecutar(padre.sesion, "INSERT INTO T_ARTFACTVENT (COD_ART, UNID, PREUNID, IVA) VALUES (1, 1, 100, 21), "
                                   "(1, 2, 50, 10), (2, 1, 9, 21)");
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
    c.Totales_en_Columnas = true;
    FrmSelCampos &w = abrir(c);
    w.FraCliente->show();
    EXPECT_TRUE(w.Cantidades[0]->isChecked() && w.Cantidades[1]->isChecked());
    EXPECT_FALSE(w.Cantidades[2]->isVisible() || w.Cantidades[2]->isChecked());

    clic(w.CmdBuscarCliente);
    FrmBuscarCliente *b = &FrmBuscarCliente::Instancia(padre);
    EXPECT_EQ(b->Tabla, "T_CLIENTES");
    b->Fuente_Datos("COD_CLI = ?", {1});
    b->DTA_Cliente_DblClick();
    EXPECT_EQ(w.TxtCliente->text(), "1");
    EXPECT_EQ(w.LblCliente->text(), "ANA");

    ASSERT_TRUE(w.CmdListar_Click());
    FrmListados &v = FrmListados::Instancia(padre);
    EXPECT_EQ(v.LblCondicion->text(), "Del Cliente: 1 Desde 01/01/2026 a 31/12/2026");
    EXPECT_EQ(v.LbLTitulo->text(), "LISTADO DE FACTURAS DE INGRESOS");
    EXPECT_EQ(columna(0), (QStringList{"1", "3"}));
    EXPECT_EQ(columna(1), (QStringList{"200,00", ""}));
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
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains("Fecha Final"));
    EXPECT_EQ(columna(0), (QStringList{"1", "3"}));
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
    EXPECT_EQ(columna(0), (QStringList{"1", "3"}));

    // The supplier's code comes from COD_PRO.
    w.FraProveedor->show();
    clic(w.CmdBuscarProveedor);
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
    reloj.emplace(QDateTime(QDate(2027, 3, 8), QTime(9, 0)));
    FrmSelCampos &w = abrir(*Conjunto("Cargar_Campos_Clientes"));
    EXPECT_EQ(w.TxtFechaIni->text(), "01/01/2027");
    EXPECT_EQ(w.TxtFechaFin->text(), "31/12/2027");
    for (int vez = 0; vez < 2; ++vez) {
        clic(w.Command1);
        for (int i = 0; i < 40 && w.Timer1->isActive(); ++i)
            QTest::qWait(20);
        EXPECT_TRUE(w.Calendario->isVisible());
        EXPECT_EQ(w.Calendario->selectedDate(), QDate(2026, 1, 1));  // the working year
        w.Calendario->setSelectedDate(QDate(2026, 2, 3 + vez));
        emit w.Calendario->clicked(QDate(2026, 2, 3 + vez));
        EXPECT_EQ(w.TxtFechaIni->text(), QString("0%1/02/2026").arg(3 + vez));
        EXPECT_EQ(w.TxtFechaFin->text(), "31/12/2027");
        EXPECT_FALSE(w.Calendario->isVisible());
    }
    clic(w.Command2);
    EXPECT_EQ(w.Calendario->selectedDate(), QDate(2027, 3, 8));
    w.Calendario->setSelectedDate(QDate(2027, 3, 9));
    emit w.Calendario->clicked(QDate(2027, 3, 9));
    EXPECT_EQ(w.TxtFechaFin->text(), "09/03/2027");

    // Loading another set into the open window starts from the load state.
    w.Campo[7]->setChecked(true);
    w.Campo_Click(7);
    w.Cargar_Campos(*Conjunto("Cargar_Campos_Proveedores"));
    EXPECT_FALSE(w.Campo[7]->isChecked());
    EXPECT_TRUE(w.Campo[8]->isVisible());
    EXPECT_EQ(w.Campo[8]->text(), "Tipo");
    EXPECT_FALSE(w.Campo[9]->isVisible());
    EXPECT_EQ(w.Tipo_Listado, "PROVEEDORES");
}

}  // namespace
