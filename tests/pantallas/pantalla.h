#pragma once
// The main window as a firm opens it on the test screen, for the window tests
// of this folder.

#include "bartill/ventanas.h"
#include "journal/ventanas.h"
#include "listings/ventanas.h"
#include "masterfiles/frmbuscarcliente.h"
#include "masterfiles/ventanas.h"
#include "platform/ui/scripteddialogs.h"
#include "printing/ventanas.h"
#include "purchases/ventanas.h"
#include "receipts_workshop/ventanas.h"
#include "sales/frmagregar.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "shell/frmpadre.h"
#include "shoptill/ventanas.h"
#include "statements/ventanas.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "tax/ventanas.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace pantalla {

// Maximised on the screen's free area and active, as the firm opens it.
inline void abrirComoLaEmpresa(FrmPadre &padre)
{
    padre.setGeometry(padre.screen()->availableGeometry());
    padre.showMaximized();
    padre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
}

// Closes every window standing on its own but the main one.
inline void cerrarLasDemas(const FrmPadre &padre)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &padre)
            w->close();
}

// Lets the events the showing queued run, as the event loop does between a
// click and the next thing a user sees.
inline void asentar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A firm open with every window of the program, a customer, a supplier and
// an article, the main window as the firm opens it.
class Empresa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768)) << "run with MOSTRADOR_TEST_SCREEN=1024x768";
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_%1").arg(QDate::currentDate().year());
        padre.sesion.CONTROL_STOCK = QStringLiteral("0");
        padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("0");
        MasterFiles::Registrar_Ventanas(padre);
        Journal::Registrar_Ventanas(padre);
        Statements::Registrar_Ventanas(padre);
        Sales::Registrar_Ventanas(padre);
        Purchases::Registrar_Ventanas(padre);
        Printing::Registrar_Ventanas(padre);
        Listings::Registrar_Ventanas(padre);
        ShopTill::Registrar_Ventanas(padre);
        BarTill::Registrar_Ventanas(padre);
        Tax::Registrar_Ventanas(padre);
        ReceiptsWorkshop::Registrar_Ventanas(padre);
        testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (7, 'Ana')"));
        testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE) VALUES (4, 'Norte')"));
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, STK_ART, STKM_ART, IVA_ART) "
                                        "VALUES ('AB12', 'Tornillo', 3.63, 100, 0, 21)"));
        ASSERT_NO_FATAL_FAILURE(abrirComoLaEmpresa(padre));
    }
    void TearDown() override { cerrarLasDemas(padre); }

    template <class W>
    W *delMenu(const char *control)
    {
        QAction *a = padre.accion(QString::fromLatin1(control));
        EXPECT_NE(a, nullptr) << control;
        if (a)
            a->trigger();
        asentar();
        return padre.hija<W>();
    }
    QWidget *activa() const
    {
        QMdiSubWindow *sub = padre.mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // A new sales invoice from its list, its customer search open.
    FrmAgregar *ventaBuscandoCliente(FrmPrincipal *&lista)
    {
        lista = delMenu<FrmPrincipal>("FacturasVentas");
        if (!lista)
            return nullptr;
        QTest::mouseClick(lista->CmdPrincipal[0], Qt::LeftButton);
        asentar();
        FrmAgregar *e = padre.hija<FrmAgregar>();
        if (!e)
            return nullptr;
        QTest::mouseClick(e->CmdBuscarCliente, Qt::LeftButton);
        asentar();
        return padre.hija<FrmBuscarCliente>() ? e : nullptr;
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

}  // namespace pantalla
