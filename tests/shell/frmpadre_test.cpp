#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "seleccion_de_prueba.h"
#include "support/program_folder.h"

#include <QAction>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {


class FrmPadreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        padre.setFabricaSeleccion([this](FrmPadre &p) { return new SeleccionDePrueba(p, cierres); });
        padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
        padre.sesion.DB_FILE = QStringLiteral("EMP1.udl");
    }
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
        EXPECT_TRUE(otro.isMaximized());
        // A later firm opening shows the window again without a second load.
        otro.sesion.AnoActual = QStringLiteral("T_2016");
        otro.mostrar();
        EXPECT_EQ(barra, abre ? 1 : 0);
        EXPECT_EQ(otro.sesion.AnoActual, QStringLiteral("T_2016"));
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
    hija->setAttribute(Qt::WA_DeleteOnClose);
    hija->show();

    dialogs.thenAnswer(ui::Answer::Yes);
    EXPECT_TRUE(padre.Salir_Click());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hijaCerrada);
    EXPECT_EQ(cierres, 1);
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());

    // Closing again (the system close after the firm was already closed) closes nothing more.
    padre.show();
    padre.close();
    EXPECT_EQ(cierres, 1);
}

}  // namespace
