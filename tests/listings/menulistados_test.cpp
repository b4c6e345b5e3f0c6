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

class MenuListadosDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Listings::Registrar_Ventanas(padre);
        padre.resize(1024, 740);
        padre.show();
    }

    // The menu item, as the user picks it; the preparation window it opened.
    FrmSelCampos *menu(const char *control)
    {
        QAction *a = padre.accion(QString::fromLatin1(control));
        EXPECT_NE(a, nullptr) << control;
        if (!a)
            return nullptr;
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
        QAbstractItemModel *m = visor().DTA_Listado->model();
        for (int r = 0; r < m->rowCount(); ++r)
            t << m->index(r, c).data().toString();
        return t;
    }
    static void clic(QAbstractButton *b)
    {
        QCoreApplication::processEvents();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }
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
    // The viewer's print button, one copy on the queue.
    void imprimir()
    {
        QTest::mouseClick(visor().CmdImprimir, Qt::LeftButton);
        auto *dialogo = padre.findChild<FrmConfigImpresionListados *>();
        ASSERT_NE(dialogo, nullptr);
        dialogo->TxtCopias->setText("1");
        dialogo->CmdImprimir_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::optional<os::RelojFijo> reloj{std::in_place, QDateTime(QDate(2026, 5, 20), QTime(12, 0))};
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

// Workshop entries of three years; two of this year's without a repair date.
class TallerDb : public MenuListadosDb {
protected:
    void SetUp() override
    {
        MenuListadosDb::SetUp();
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
    EXPECT_EQ(columna(0), (QStringList{"Movil", "Tablet"}));

    // The dates dd/mm/yyyy; no repair date, an empty one.
    clic(w->Campo[5]);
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
    escribir(w->TxtFechaIni, "01/03/2026");
    clic(w->CmdListar);
    ASSERT_EQ(columna(0), (QStringList{"20260002", "20260003"}));

    ASSERT_NO_FATAL_FAILURE(imprimir());
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join('|').toStdString();
    const testpdf::PdfText papel = testpdf::readPdf(cola.pdfs(1).value(0));
    for (const char *palabra : {"LISTADO", "TECNICO", "20260002", "05/03/2026", "10/03/2026", "GOMEZ", "DIAZ",
                                "F.REPARACION"})
        EXPECT_TRUE(papel.find(QString::fromLatin1(palabra))) << palabra << " in " << papel.allWords();
    EXPECT_FALSE(papel.find("20260001")) << papel.allWords();

    const QString fichero = folder.file("taller.xlsx");
    dialogs.thenText(fichero);
    ASSERT_TRUE(visor().CmdExportarExcel_Click());
    const QJsonObject hoja = testdb::leerHoja(fichero);
    EXPECT_EQ(hoja["B1"].toArray()[0].toString(), "LISTADO SERVICIO TECNICO");
    EXPECT_EQ(hoja["D4"].toArray()[0].toString(), "F.REPARACION");
    EXPECT_EQ(hoja["A5"].toArray()[0].toDouble(), 20260002);
    EXPECT_EQ(hoja["B5"].toArray()[0].toString(), "date:2026-03-05");
    EXPECT_EQ(hoja["C5"].toArray()[0].toString(), "GOMEZ");
    EXPECT_EQ(hoja["D5"].toArray()[0].toString(), "date:2026-03-10");
    EXPECT_EQ(hoja["D5"].toArray()[1].toString(), "dd/mm/yyyy");
    EXPECT_EQ(hoja["B6"].toArray()[0].toString(), "date:2026-05-19");
    EXPECT_FALSE(hoja.contains("D6"));
    EXPECT_EQ(hoja["max_row"].toInt(), 6);
}

}  // namespace
