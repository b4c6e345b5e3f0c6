/*
 * Drives the selection window and the main window as the program does at its start, with scripted
 * answers in place of message boxes. The fixture installs a temporary folder, runs
 * Iniciar_Programa and takes the selection window from padre. A test then opens a firm by mouse,
 * key or button and compares padre.sesion, the windows and the catalogue. Closing or changing firm
 * must free its row and bring the work in EMP01.MDB back to 1.mdb. The selection window goes by
 * deferred deletion, so tests run those pending events before they expect it gone.
 */
#include "platform/db/connection.h"
#include "platform/db/databasecopy.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/empresas.h"
#include "shell/frmabrirempresa.h"
#include "shell/frmpadre.h"
#include "shell/inicio.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// An installed program folder, started as the program starts.
class Seleccion : public ::testing::Test {
protected:
    // Installation comes first because the selection window shows the catalogue that Preparar
    // creates. The wait for exposure lets the window be laid out before tests click at positions
    // in it.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        Iniciar_Programa(padre);
        ventana = qobject_cast<FrmAbrirEmpresa *>(padre.ventanaSeleccion());
        ASSERT_NE(ventana, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    }
    QVariant catalogo(const QString &sql)
    {
        db::Connection c = Empresas::Catalogo();
        return c.scalar(sql);
    }
    // The statement goes straight to the catalogue, behind the window's back, so the grid is
    // refreshed to show the rows as they now are.
    void ejecutar(const QString &sql)
    {
        db::Connection c = Empresas::Catalogo();
        ASSERT_TRUE(c.exec(sql)) << c.lastError().toStdString();
        ventana->Refrescar();
    }
    // Double-clicks the first row of the grid, as a user opens a firm.
    void abrirPrimera()
    {
        // Mouse events go to the viewport, and visualRect gives its coordinates. Column 1 is the
        // visible name column. The single click comes first, as it would from a real mouse, and
        // picks the row.
        QTableView *grid = ventana->DTA_Empresas;
        const QRect celda = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
    }
    QString estado() { return catalogo(QStringLiteral("SELECT ESTADO FROM T_EMPRESAS WHERE COD_EMP = 1")).toString(); }

    // Members are destroyed in reverse order: the main window goes first, then the dialog
    // provider, and the folder last, when nothing here uses its files any more. The provider is
    // likewise in place before padre is built.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    // A QPointer turns null when its window is deleted, which is how tests see that the window has
    // unloaded itself.
    QPointer<FrmAbrirEmpresa> ventana;
};

TEST_F(Seleccion, ShowsTheCatalogueWithItsButtons)
{
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Seleccion de Empresa"));
    EXPECT_EQ(ventana->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("SELECCION DE EMPRESA"));
    const auto *modelo = ventana->DTA_Empresas->model();
    // An ASSERT, because the checks below read row 0.
    ASSERT_EQ(modelo->rowCount(), 1);
    QStringList titulos;
    // Hidden columns are left out, so the list compared is what the user sees.
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (!ventana->DTA_Empresas->isColumnHidden(c))
            titulos << modelo->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({"Codigo", "Denominacion", "NIF/CIF", "Direccion", "C.P.", "Poblacion", "Estado"}));
    EXPECT_EQ(modelo->index(0, 1).data().toString(), QStringLiteral("EMPRESA DE EJEMPLO"));

    const std::pair<QToolButton *, const char *> botones[] = {
        {ventana->Command1, "Abrimos la empresa seleccionada"},
        {ventana->Command3, "Entramos en la pantalla de creacion, modificacion y borrado de empresas"},
        {ventana->Command2, "Desbloqueamos una empresa que ha quedado bloqueada"},
        {ventana->Command5, "Compactar y Reparar la base de datos"},
        {ventana->Command6, "Envia una copia de seguridad al servidor de Internet"},
        {ventana->Command7, "Descarga una copia de seguridad desde el servidor de internet"},
        {ventana->Command4, "Cerramos esta pantalla"},
    };
    // Starts below 0 so that a first button at x = 0 passes; after that each button must lie to
    // the right of the one before.
    int anterior = -1;
    for (const auto &[boton, ayuda] : botones) {
        EXPECT_EQ(boton->toolTip(), QString::fromUtf8(ayuda));
        EXPECT_GT(boton->x(), anterior) << ayuda;  // left to right in this order
        anterior = boton->x();
    }
}

TEST_F(Seleccion, OpeningAFirmFillsTheSessionAndShowsTheMainWindow)
{
    abrirPrimera();
    // A reference, not a copy, so the check after padre.close() sees the session as closing left
    // it.
    const Sesion &s = padre.sesion;
    EXPECT_EQ(s.DB_FILE, QStringLiteral("EMP01.udl"));
    EXPECT_EQ(s.CFG_FILE, QStringLiteral("1.CFG"));
    EXPECT_EQ(s.VersionPrograma, Version_Programa());
    EXPECT_EQ(s.Decimales, 2);
    EXPECT_EQ(s.Empresa, QStringLiteral("EMPRESA DE EJEMPLO"));  // configuration loaded
    EXPECT_TRUE(padre.isVisible());
    EXPECT_TRUE(padre.isEnabled());
    EXPECT_EQ(padre.windowTitle(), QStringLiteral("Mostrador >> EMPRESA DE EJEMPLO <<"));
    EXPECT_EQ(estado(), QStringLiteral("EN USO"));
    // Deferred deletions wait for an event loop, which a test does not return to. This call
    // carries them out at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());  // the selection window unloaded itself
    // The journal table is T_ followed by the current year. Opening creates it in the working
    // copy, not yet in 1.mdb.
    const QString ano = QStringLiteral("T_%1").arg(QDate::currentDate().year());
    EXPECT_EQ(s.AnoActual, ano);
    EXPECT_TRUE(db::Connection::sqliteFile(QStringLiteral("EMP01.MDB")).tableExists(ano));
    // An ordinary opening asks and reports nothing.
    EXPECT_EQ(dialogs.asked().size(), 0u);

    // Leaving the program closes the firm once: the journal table reaches the firm's own data base.
    padre.close();
    EXPECT_EQ(estado(), QStringLiteral("LIBRE"));
    // An empty CFG_FILE is the session's sign that no firm is open.
    EXPECT_TRUE(s.CFG_FILE.isEmpty());
    EXPECT_TRUE(db::Connection::sqliteFile(QStringLiteral("1.mdb")).tableExists(ano));
    EXPECT_EQ(catalogo(QStringLiteral("SELECT count(*) FROM T_ACCESOS WHERE DB_FILE = 'NO_FILE'")).toInt(),
              Instalacion::NumAccesos);
}

// Fault guarded: Return on a firm of the grid did nothing; it opens the firm
// as the double-click does.
TEST_F(Seleccion, ReturnOnAFirmOpensItAsTheDoubleClickDoes)
{
    QTableView *grid = ventana->DTA_Empresas;
    ventana->activateWindow();
    // Key focus needs an active window; without this wait setFocus might not take effect before
    // the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(padre.sesion.Empresa, QStringLiteral("EMPRESA DE EJEMPLO"));
    EXPECT_TRUE(padre.isVisible());
    EXPECT_EQ(estado(), QStringLiteral("EN USO"));
}

TEST_F(Seleccion, CaptionAndDecimalsFollowTheCatalogueRow)
{
    // An empty name and a number of decimals other than the 2 seen on a normal opening, so that
    // fixed values would show. The caption keeps both spaces around the missing name.
    ejecutar(QStringLiteral("UPDATE T_EMPRESAS SET NOMBRE_EMP = '', DECIMALES = 3"));
    ventana->Command1_Click();
    EXPECT_EQ(padre.windowTitle(), QStringLiteral("Mostrador >>  <<"));
    EXPECT_EQ(padre.sesion.Decimales, 3);
}

TEST_F(Seleccion, AnExistingJournalTableIsKept)
{
    const QString ano = QStringLiteral("T_%1").arg(QDate::currentDate().year());
    {
        // The table is put into the firm's own data base before it is opened, so the copy carries
        // it into the slot. The block closes the connection first.
        db::Connection firma = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
        ASSERT_TRUE(firma.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER, Asiento INTEGER)").arg(ano)));
        ASSERT_TRUE(firma.exec(QStringLiteral("INSERT INTO %1 VALUES (1, 77)").arg(ano)));
    }
    ventana->Command1_Click();
    db::Connection trabajo = db::Connection::sqliteFile(QStringLiteral("EMP01.MDB"));
    // The value 77 marks the old table; one created anew would have no such row.
    EXPECT_EQ(trabajo.scalar(QStringLiteral("SELECT Asiento FROM %1").arg(ano)).toInt(), 77);
}

// Fault guarded: after a killed session the refusal said another user had
// the firm open, and nothing pointed to the release button.
TEST_F(Seleccion, AFirmInUseIsRefusedWithItsMessage)
{
    // These three steps build by hand what an opening leaves: the firm EN USO, slot EMP01 naming
    // it, and a working copy in that slot.
    ejecutar(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = 'EN USO'"));
    ejecutar(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = '1.MDB' WHERE F_ACCESS = 'EMP01.udl'"));
    ASSERT_TRUE(db::copyDatabase(QStringLiteral("1.mdb"), QStringLiteral("EMP01.MDB")));
    {  // the station that opened it is still working
        // While this connection holds the working copy the firm counts as used by another user.
        // Once the block ends, the same catalogue rows mean an abnormal exit, and the second
        // message applies.
        db::Connection sesion = db::Connection::fromDataLinkFile(QStringLiteral("EMP01.udl"));
        ventana->Command1_Click();
    }
    ventana->Command1_Click();  // and once it is gone
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("Esta empresa esta siendo usada por otro usuario, no puede ser abierta."));
    EXPECT_EQ(dialogs.asked()[1].text, QStringLiteral("Esta empresa quedo abierta por una salida anormal del programa. "
                                                      "Liberela con el boton de desbloqueo antes de abrirla."));
    for (const auto &preguntado : dialogs.asked()) {
        EXPECT_EQ(preguntado.title, QStringLiteral("Empresa Abierta"));
        EXPECT_EQ(preguntado.icon, ui::Icon::Critical);
    }
    // A refused opening must leave no trace in the session and must not show the main window.
    EXPECT_FALSE(padre.isVisible());
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());

    // The release button frees it, and it opens.
    dialogs.clear();
    // The answer is queued before the click because the question is asked while click() is still
    // running.
    dialogs.thenAnswer(ui::Answer::Yes);
    ventana->Command2->click();
    ventana->Command1_Click();
    EXPECT_EQ(padre.sesion.CFG_FILE, QStringLiteral("1.CFG"));
}

// Fault guarded: "Cambiar de Empresa" showed the selection window that was
// being deleted, leaving a disabled main window and the firm "EN USO".
TEST_F(Seleccion, ChangingFirmClosesItAndOpensItAgain)
{
    ventana->Command1_Click();
    ASSERT_EQ(estado(), QStringLiteral("EN USO"));
    padre.accion(QStringLiteral("ConfigurarEmpresa"))->trigger();
    // Removes the first selection window for good, so that the one fetched below has to be a new
    // and living one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(estado(), QStringLiteral("LIBRE"));
    // The main window stays disabled until a firm is chosen again.
    EXPECT_FALSE(padre.isEnabled());
    auto *otra = qobject_cast<FrmAbrirEmpresa *>(padre.ventanaSeleccion());
    ASSERT_NE(otra, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(otra));

    otra->Command1->click();
    EXPECT_TRUE(padre.isEnabled());
    EXPECT_EQ(estado(), QStringLiteral("EN USO"));
    // Written through the second session into its working copy. Finding the table in 1.mdb after
    // padre.close() proves that a firm opened after a change is closed properly too.
    ASSERT_TRUE(Configuracion::Ejecutar_SQL(padre.sesion, QStringLiteral("CREATE TABLE T_TRABAJO (A INTEGER)")));
    padre.close();
    EXPECT_EQ(estado(), QStringLiteral("LIBRE"));
    EXPECT_TRUE(db::Connection::sqliteFile(QStringLiteral("1.mdb")).tableExists(QStringLiteral("T_TRABAJO")));
}

TEST_F(Seleccion, NoFreeSlotAndEmptyCatalogue)
{
    // All slots name another firm, so the firm is free but has nowhere to be opened.
    ejecutar(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = '5.MDB'"));
    ventana->Command1_Click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("no hay accesos disponibles"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Mostrador"));
    EXPECT_EQ(estado(), QStringLiteral("LIBRE"));

    // With no firm in the grid there is no row to open, and the button does nothing: the count of
    // dialogs stays at 1.
    ejecutar(QStringLiteral("DELETE FROM T_EMPRESAS"));
    ventana->Command1_Click();
    EXPECT_EQ(dialogs.asked().size(), 1u);  // nothing more happens
}

TEST_F(Seleccion, ReleaseAsksFirstAndActsOnlyOnAFirmInUse)
{
    const QString pregunta = QStringLiteral(
        "Liberacion de Empresa Bloqueada. Se utiliza solo cuando una empresa ha quedado bloqueada debido a una salida "
        "anormal del programa, debe estar seguro que la empresa no esta siendo utilizada por ningun otro usuario. "
        "¿Desea Liberar Esta Empresa?");
    // The question is asked even for a free firm, but Yes then changes nothing.
    dialogs.thenAnswer(ui::Answer::Yes);
    QTest::mouseClick(ventana->Command2, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, pregunta);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Liberacion de Empresa"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(estado(), QStringLiteral("LIBRE"));

    // A firm left in use after an abnormal end.
    ASSERT_EQ(Empresas::Abrir(1).resultado, Empresas::Apertura::Resultado::Abierta);
    // The window took no part in that opening, so its grid has to be told.
    ventana->Refrescar();
    dialogs.thenAnswer(ui::Answer::No);
    ventana->Command2_Click();
    EXPECT_EQ(estado(), QStringLiteral("EN USO"));
    dialogs.thenAnswer(ui::Answer::Yes);
    ventana->Command2_Click();
    EXPECT_EQ(estado(), QStringLiteral("LIBRE"));
    // Column 6 is Estado. The test does not refresh here: the window has to do so itself after the
    // release.
    EXPECT_EQ(ventana->DTA_Empresas->model()->index(0, 6).data().toString(), QStringLiteral("LIBRE"));
    // One question for each of the three presses, whether answered Yes or No.
    EXPECT_EQ(dialogs.asked().size(), 3u);
}

TEST_F(Seleccion, TheVersionFileIsRewrittenOnlyWhenItDiffers)
{
    const QByteArray linea = "\"VERSION=" + Version_Programa().toLatin1() + "\"\r\n";
    EXPECT_EQ(folder.read(QStringLiteral("version.txt")), linea);  // created at load

    // The extra line shows whether the file was written: it survives because the version line
    // already matches, and a rewrite would drop it.
    folder.write(QStringLiteral("version.txt"), linea + "kept\r\n");
    ventana->Comprobar_Version();
    EXPECT_EQ(folder.read(QStringLiteral("version.txt")), linea + "kept\r\n");

    // Another version, a blank line and an empty file all count as different and are replaced by
    // the one version line.
    for (const QByteArray &otro : {QByteArray("\"VERSION=17.05.14\"\r\n"), QByteArray("\r\n"), QByteArray()}) {
        folder.write(QStringLiteral("version.txt"), otro);
        ventana->Comprobar_Version();
        EXPECT_EQ(folder.read(QStringLiteral("version.txt")), linea);
    }
}

TEST_F(Seleccion, CloseButtonEndsTheProgramWithoutClosingAnything)
{
    QTest::mouseClick(ventana->Command4, Qt::LeftButton);
    // Lets the window's deferred deletion happen, so the pointer can be seen to turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());
    EXPECT_FALSE(padre.isVisible());
    EXPECT_EQ(estado(), QStringLiteral("LIBRE"));
}

TEST_F(Seleccion, CatalogueButtonOpensTheCatalogueWindow)
{
    ventana->Command3_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());
    QWidget *empresas = nullptr;
    // The button hands out no pointer to the new window, so it is looked for among the top-level
    // widgets by its object name. It must also be visible.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmEmpresas") && w->isVisible())
            empresas = w;
    ASSERT_NE(empresas, nullptr);
    EXPECT_EQ(empresas->windowTitle(), QStringLiteral("Area de Empresas"));
    // Deleted here so that it does not outlive the fixture's folder and main window.
    delete empresas;
}

// A plain TEST without the fixture: Preparar is not run, so the folder has no catalogue when the
// program starts.
TEST(SeleccionSinCatalogo, AMissingCatalogueIsReportedByName)
{
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    Iniciar_Programa(padre);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    // The message has to name the file that could not be used, so the user knows what is absent.
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Empresas.udl")));
    // The selection window exists even after the failed start, and closing with no firm open must
    // get through without a catalogue.
    padre.ventanaSeleccion()->Cerrar_Empresa();  // nothing open: nothing to do
}

}  // namespace
