#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "seleccion_de_prueba.h"
#include "support/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {


// The members are destroyed in reverse order, so `padre` goes first, while the counter its
// selection window refers to, the dialog provider and the folder still exist.
class FrmPadreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        padre.setFabricaSeleccion([this](FrmPadre &p) { return new SeleccionDePrueba(p, cierres); });
        // A non-empty CFG_FILE stands for an open firm: with it empty, the test selection's
        // Cerrar_Empresa returns without counting.
        padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
        padre.sesion.DB_FILE = QStringLiteral("EMP1.udl");
    }
    // Writes 48 quoted lines with the touch-till setting at index 28, the 29th line; the others
    // are filler. The value goes in as given, so " 1" keeps its blank.
    void configuracion(const QByteArray &tpvTactil)
    {
        QByteArray cfg;
        for (int n = 0; n < 48; ++n)
            cfg += n == 28 ? "\"TPVTACTIL_INICIO=" + tpvTactil + "\"\r\n" : QByteArray("\"CLAVE=0\"\r\n");
        folder.write(QStringLiteral("1.CFG"), cfg);
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    int cierres = 0;
    FrmPadre padre;
};

TEST_F(FrmPadreTest, FirstShowingLoadsOnceAndOpensTheBarTillOnlyForExactlyOne)
{
    // " 1" shows that the value is compared whole, without trimming: only "1" starts the till.
    for (const auto &[valor, abre] : {std::pair{QByteArray("1"), true}, {QByteArray(" 1"), false}, {QByteArray("0"), false}}) {
        FrmPadre otro;
        otro.setFabricaSeleccion([this](FrmPadre &p) { return new SeleccionDePrueba(p, cierres); });
        otro.sesion.CFG_FILE = QStringLiteral("1.CFG");
        configuracion(valor);
        int barra = 0;
        otro.setLanzador(QStringLiteral("TPV_BAR"), [&barra] { ++barra; });
        otro.mostrar();
        EXPECT_EQ(barra, abre ? 1 : 0) << valor.constData();
        EXPECT_EQ(otro.sesion.Ruta_Programa, folder.path());
        EXPECT_EQ(otro.sesion.AnoActual, QStringLiteral("T_%1").arg(QDate::currentDate().year()));
        // T_2016 serves as a marker: a second load would put the current year back over it.
        EXPECT_TRUE(otro.isMaximized());
        // A later firm opening shows the window again without a second load.
        otro.sesion.AnoActual = QStringLiteral("T_2016");
        otro.mostrar();
        EXPECT_EQ(barra, abre ? 1 : 0);
        EXPECT_EQ(otro.sesion.AnoActual, QStringLiteral("T_2016"));
        // Marks the firm as closed before the window is destroyed, so the selection would count no
        // closing.
        otro.sesion.CFG_FILE.clear();
    }
}

TEST_F(FrmPadreTest, ReleaseLocksItemIsVisibleOnlyInMultiUserMode)
{
    configuracion("0");
    padre.mostrar();
    EXPECT_FALSE(padre.MnuLiberarBloqueos->isVisible());

    FrmPadre multi;
    multi.sesion.MULTIUSER = true;
    multi.mostrar();
    EXPECT_TRUE(multi.MnuLiberarBloqueos->isVisible());
}

TEST_F(FrmPadreTest, ExitAsksAndNoChangesNothing)
{
    configuracion("0");
    padre.mostrar();
    // Queued before Salir_Click, which takes it as the reply to its question.
    dialogs.thenAnswer(ui::Answer::No);
    EXPECT_FALSE(padre.Salir_Click());
    EXPECT_TRUE(padre.isVisible());
    EXPECT_EQ(cierres, 0);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Realmente desea salir?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Salir"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::None);
}

TEST_F(FrmPadreTest, ExitClosesChildWindowsThenTheFirmExactlyOnce)
{
    configuracion("0");
    padre.mostrar();
    bool hijaCerrada = false;
    auto *hija = padre.mdiArea()->addSubWindow(new QWidget);
    QObject::connect(hija, &QObject::destroyed, [&] { hijaCerrada = true; });
    // Closing then also destroys the child, and the destroyed signal is what sets `hijaCerrada`.
    hija->setAttribute(Qt::WA_DeleteOnClose);
    hija->show();

    dialogs.thenAnswer(ui::Answer::Yes);
    EXPECT_TRUE(padre.Salir_Click());
    // The deletion on close is only posted, and no event loop runs here to carry it out; without
    // this call the flag would still be false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hijaCerrada);
    EXPECT_EQ(cierres, 1);
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());

    // Closing again (the system close after the firm was already closed) closes nothing more.
    padre.show();
    // CFG_FILE is already empty, so a second request to close the firm returns before the count
    // and it stays at 1.
    padre.close();
    EXPECT_EQ(cierres, 1);
}

}  // namespace

// Fault guarded: a child window hidden by its frame on the way from one state
// to another (maximised, restored) was taken for gone, and the window that
// opened it came back in front of it. A window shown at its size keeps that
// size inside its frame, over a maximised one.
TEST_F(FrmPadreTest, AChildWindowChangingStateStaysInFrontAtItsSize)
{
    padre.resize(1024, 768);
    padre.show();
    padre.activateWindow();
    // Keyboard focus belongs to the active window; without this wait the focusWidget checks below
    // could find none.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    auto *editor = new QLineEdit;
    auto *dialogo = new QWidget;
    auto *caja = new QLineEdit(dialogo);
    // Focus given to the dialog passes on to its text box, so the checks look for `caja`, not
    // `dialogo`.
    dialogo->setFocusProxy(caja);
    dialogo->resize(500, 320);  // its design size, without a layout to ask
    QMdiArea *mdi = padre.mdiArea();
    QMdiSubWindow *subEditor = padre.mostrarHija(editor);
    QMdiSubWindow *subDialogo = padre.mostrarHija(dialogo, true, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(subEditor->isMaximized());
    EXPECT_FALSE(subDialogo->isMaximized());
    EXPECT_EQ(dialogo->size(), QSize(500, 320));
    EXPECT_EQ(mdi->activeSubWindow(), subDialogo);
    // StackingOrder lists from the bottom up, so the last entry is the window in front.
    EXPECT_EQ(mdi->subWindowList(QMdiArea::StackingOrder).last(), subDialogo);

    // Maximises first, so that the second round is a real return from maximised to normal.
    for (const bool maximizar : {true, false}) {
        if (maximizar)
            subDialogo->showMaximized();
        else
            subDialogo->showNormal();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(mdi->activeSubWindow(), subDialogo) << maximizar;
        EXPECT_EQ(mdi->subWindowList(QMdiArea::StackingOrder).last(), subDialogo) << maximizar;
        EXPECT_EQ(QApplication::focusWidget(), caja) << maximizar;
    }

    // Going, it gives the opener back.
    subDialogo->close();
    // Plain processEvents does not deliver deferred deletions, so the closed child is removed
    // explicitly before checking who became active.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(mdi->activeSubWindow(), subEditor);
    EXPECT_EQ(QApplication::focusWidget(), editor);
}
