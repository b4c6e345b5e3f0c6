/*
 * Drives the article window's spreadsheet export and import against a firm with two articles. The
 * first test makes a round trip: it exports, renames the result to the name the import looks for,
 * imports it and reads the table back. The second asks for an import with no spreadsheet present
 * and checks that the articles survive. Dialog answers are queued before each click, since the
 * handlers ask while they run.
 */
#include "masterfiles/frmalmacen.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QFile>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The article window's spreadsheet buttons on a firm with two articles.
class AlmacenHojaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVD_ART, PVP1_ART, STK_ART, IVA_ART) "
                                          "VALUES ('100001', 'PIÑA', 1.5, 2.42, 7, 21), ('100002', 'MANZANA', 1, 1.21, "
                                          "3, 21)")));
        padre.show();
        ventana = new FrmAlmacen(padre);
        padre.mostrarHija(ventana);
        // Exposed is enough for mouse clicks; these tests do not depend on keyboard focus.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    }
    int articulos()
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(QStringLiteral("SELECT count(*) FROM T_ALMACEN")).toInt();
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    FrmAlmacen *ventana = nullptr;
};

TEST_F(AlmacenHojaDb, ExportThenImportAfterEmptyingGivesTheArticlesBack)
{
    EXPECT_EQ(ventana->Command2->toolTip(), QStringLiteral("Exportar los articulos a EXPORTADO.xlsx"));
    EXPECT_EQ(ventana->Command1->toolTip(), QStringLiteral("Importar los articulos de IMPORTAR.xlsx"));

    dialogs.thenAnswer(ui::Answer::Yes);
    QTest::mouseClick(ventana->Command2, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("EXPORTADO.xlsx"))));
    EXPECT_EQ(dialogs.asked().size(), 1u);  // a successful export says nothing more
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("¿Desea exportar los articulos")));

    // The name differs from the IMPORTAR.xlsx of the tool tip in letter case, so the import must
    // find the file whatever its case, even on a file system that distinguishes it.
    ASSERT_TRUE(QFile::rename(folder.file(QStringLiteral("EXPORTADO.xlsx")), folder.file(QStringLiteral("importar.XLSX"))));
    dialogs.clear();
    // The first Yes starts the import and the second agrees to delete the present articles.
    dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Yes);
    QTest::mouseClick(ventana->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea BORRAR todos los articulos actuales?"));
    // Two, not four: the old articles went before the same two came back.
    EXPECT_EQ(articulos(), 2);
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    // The Ñ proves that text outside ASCII survives the trip through the spreadsheet.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT DES_ART FROM T_ALMACEN WHERE COD_ART = '100001'")).toString(),
              QStringLiteral("PIÑA"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = '100002'")).toInt(), 3);
}

// Fault guarded: a missing spreadsheet after "empty the article file" left the
// firm with no articles and no word about it.
TEST_F(AlmacenHojaDb, AMissingSpreadsheetIsReportedAndTheArticlesStay)
{
    // Both questions get Yes, so the user has agreed to the deletion when the missing file is
    // found. The third dialog is the error, and the articles must still be there.
    dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Yes);
    ventana->Command1_Click();
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("IMPORTAR"), Qt::CaseInsensitive));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_EQ(articulos(), 2);

    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::No);
    ventana->Command1_Click();
    EXPECT_EQ(dialogs.asked().size(), 1u);  // No to the first question ends it
}

}  // namespace
