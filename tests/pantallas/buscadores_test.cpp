// The search dialogs from every window that opens them, on a 1024x768
// screen, with the opener maximised as it opens from the menu: the dialog
// stands at its size in front of it, active, with the focus in its search
// box, and going it gives the opener back.
#include "bartill/frmtpvbar.h"
#include "bartill/ventanas.h"
#include "listings/frmselcampos.h"
#include "listings/ventanas.h"
#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmbuscarcliente.h"
#include "masterfiles/frmnserie.h"
#include "masterfiles/ventanas.h"
#include "platform/ui/scripteddialogs.h"
#include "printing/frmetiquetas.h"
#include "printing/frmimpresionetiquetas.h"
#include "printing/ventanas.h"
#include "purchases/frmfactcomp.h"
#include "purchases/frmlistadofc.h"
#include "purchases/ventanas.h"
#include "sales/frmagregar.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/ventanas.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "pantalla.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Lets the events the showing queued run, as the event loop does between a
// click and the next thing a user sees.
void asentar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QMdiSubWindow *marco(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p))
            return sub;
    }
    return nullptr;
}

class BuscadoresDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768)) << "run with MOSTRADOR_TEST_SCREEN=1024x768";
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_%1").arg(QDate::currentDate().year());
        padre.sesion.CONTROL_STOCK = QStringLiteral("0");
        padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("0");
        MasterFiles::Registrar_Ventanas(padre);
        Sales::Registrar_Ventanas(padre);
        Purchases::Registrar_Ventanas(padre);
        Printing::Registrar_Ventanas(padre);
        Listings::Registrar_Ventanas(padre);
        ShopTill::Registrar_Ventanas(padre);
        BarTill::Registrar_Ventanas(padre);
        testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (7, 'Ana')"));
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, STK_ART, STKM_ART, IVA_ART) "
                                        "VALUES ('AB12', 'Tornillo', 3.63, 100, 0, 21)"));
        ASSERT_NO_FATAL_FAILURE(pantalla::abrirComoLaEmpresa(padre));
    }
    void TearDown() override { pantalla::cerrarLasDemas(padre); }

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

    // A search dialog opened from `abridor`: in front of it at a usable
    // size, active, the focus in `caja`; the opener keeps its state. Closing
    // the dialog gives the opener back, in the state it had.
    void enFrente(QWidget *abridor, QWidget *dialogo, QWidget *caja, QAbstractButton *cerrar, bool abridorMaximizado)
    {
        ASSERT_NE(dialogo, nullptr);
        QMdiArea *mdi = padre.mdiArea();
        QMdiSubWindow *sub = marco(dialogo);
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(marco(abridor), nullptr);
        ASSERT_NE(mdi->activeSubWindow(), nullptr);
        EXPECT_EQ(mdi->activeSubWindow(), sub) << mdi->activeSubWindow()->windowTitle().toStdString();
        EXPECT_EQ(mdi->subWindowList(QMdiArea::StackingOrder).last(), sub);
        EXPECT_TRUE(sub->isVisible());
        EXPECT_FALSE(sub->isMinimized());
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_TRUE(mdi->viewport()->rect().contains(sub->geometry())) << sub->geometry().x() << ','
                                                                        << sub->geometry().y() << ' '
                                                                        << sub->width() << 'x' << sub->height();
        EXPECT_GE(dialogo->width(), 500);
        EXPECT_GE(dialogo->height(), 300);
        EXPECT_EQ(QApplication::focusWidget(), caja)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(marco(abridor)->isMaximized(), abridorMaximizado);

        QTest::mouseClick(cerrar, Qt::LeftButton);
        asentar();
        ASSERT_NE(mdi->activeSubWindow(), nullptr);
        EXPECT_EQ(mdi->activeSubWindow(), marco(abridor));
        EXPECT_EQ(marco(abridor)->isMaximized(), abridorMaximizado);
        EXPECT_TRUE(abridor->isAncestorOf(QApplication::focusWidget()));
    }
    void clienteEnFrente(QWidget *abridor, bool maximizado = true)
    {
        FrmBuscarCliente *b = padre.hija<FrmBuscarCliente>();
        ASSERT_NE(b, nullptr);
        enFrente(abridor, b, b->Text1, b->CmdCerrar, maximizado);
    }
    void articuloEnFrente(QWidget *abridor, bool maximizado = true)
    {
        FrmBuscarArticulo *b = padre.hija<FrmBuscarArticulo>();
        ASSERT_NE(b, nullptr);
        enFrente(abridor, b, b->TxtBuscarRef, b->CmdCerrar, maximizado);
    }

    // Opens a search dialog from `abridor` with `pulsar`, checks it as
    // enFrente does, then closes the opener.
    void buscarDesde(QWidget *abridor, const std::function<void()> &pulsar, bool articulo)
    {
        ASSERT_NE(marco(abridor), nullptr);
        const bool maximizado = marco(abridor)->isMaximized();
        pulsar();
        asentar();
        if (articulo)
            articuloEnFrente(abridor, maximizado);
        else
            clienteEnFrente(abridor, maximizado);
        abridor->close();
        asentar();
    }
    void buscarDesde(QWidget *abridor, QAbstractButton *boton, bool articulo)
    {
        buscarDesde(abridor, [boton] { QTest::mouseClick(boton, Qt::LeftButton); }, articulo);
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

// Fault guarded: from a maximised editor the customer search opened as a
// bare title bar behind the editor, and the article search behind it at its
// size.
TEST_F(BuscadoresDb, FromEachSalesDocumentKindBothSearchesStandInFrontOfTheEditor)
{
    for (const char *menu : {"FacturasVentas", "Presupuestos", "Albaranes"}) {
        SCOPED_TRACE(menu);
        FrmPrincipal *lista = delMenu<FrmPrincipal>(menu);
        ASSERT_NE(lista, nullptr);
        QTest::mouseClick(lista->CmdPrincipal[0], Qt::LeftButton);
        asentar();
        FrmAgregar *e = padre.hija<FrmAgregar>();
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(marco(e)->isMaximized());

        QTest::mouseClick(e->CmdBuscarCliente, Qt::LeftButton);
        asentar();
        clienteEnFrente(e);

        // The customer chosen, the article search.
        QTest::mouseClick(e->CmdBuscarCliente, Qt::LeftButton);
        asentar();
        ASSERT_NE(padre.hija<FrmBuscarCliente>(), nullptr);
        padre.hija<FrmBuscarCliente>()->DTA_Cliente_DblClick();
        asentar();
        ASSERT_TRUE(e->Command4->isEnabled());
        QTest::mouseClick(e->Command4, Qt::LeftButton);
        asentar();
        articuloEnFrente(e);

        QTest::mouseClick(e->CmdCerrar, Qt::LeftButton);
        asentar();
        ASSERT_EQ(padre.hija<FrmAgregar>(), nullptr);
        lista->close();
        asentar();
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(BuscadoresDb, FromThePurchaseEditorLabelsListingsAndSerialNumbers)
{
    FrmListadoFC *compras = delMenu<FrmListadoFC>("FacturasCompras");
    ASSERT_NE(compras, nullptr);
    QTest::mouseClick(compras->CmdPrincipal[0], Qt::LeftButton);
    asentar();
    FrmFactComp *factura = padre.hija<FrmFactComp>();
    ASSERT_NE(factura, nullptr);
    ASSERT_NO_FATAL_FAILURE(buscarDesde(factura, factura->CmdBuscarCliente, false));
    compras->close();
    asentar();

    FrmEtiquetas *envios = delMenu<FrmEtiquetas>("ImpEtiquetasEnvios");
    ASSERT_NE(envios, nullptr);
    ASSERT_NO_FATAL_FAILURE(buscarDesde(envios, envios->CmdBuscarCliente, false));

    FrmImpresionEtiquetas *precios = FrmImpresionEtiquetas::Mostrar(padre);
    asentar();
    ASSERT_NE(precios, nullptr);
    ASSERT_NO_FATAL_FAILURE(buscarDesde(precios, precios->CmdBoton[0], true));

    FrmSelCampos *seleccion = delMenu<FrmSelCampos>("LstFICliente");
    ASSERT_NE(seleccion, nullptr);
    ASSERT_NO_FATAL_FAILURE(buscarDesde(seleccion, seleccion->CmdBuscarCliente, false));

    FrmNSerie *series = delMenu<FrmNSerie>("Mnu_NSerie");
    ASSERT_NE(series, nullptr);
    ASSERT_NO_FATAL_FAILURE(buscarDesde(series, [series] { series->CmdBuscarArticulo_Click(); }, true));
}

TEST_F(BuscadoresDb, FromBothTills)
{
    FrmTickets *tienda = delMenu<FrmTickets>("Mnu_TPV");
    ASSERT_NE(tienda, nullptr);
    tienda->CmdPrincipal_Click(0);
    asentar();
    ASSERT_EQ(QApplication::focusWidget(), tienda->TxtArticulo[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    asentar();
    articuloEnFrente(tienda);
    tienda->CancelarArticuloManual_Click();
    tienda->Command1_Click();
    tienda->close();
    asentar();

    FrmTPVBAR *bar = delMenu<FrmTPVBAR>("TPV_BAR");
    ASSERT_NE(bar, nullptr);
    padre.mdiArea()->setActiveSubWindow(marco(bar));
    bar->CmdMenu_Click(9);
    asentar();
    articuloEnFrente(bar);
}

// Fault guarded: with "Articulos" maximised, the toolbar's "F.Ventas" opened
// its list behind it, and "Nuevo Documento" then an editor out of sight.
TEST_F(BuscadoresDb, AWindowOpenedFromTheMenuOrTheToolbarComesInFront)
{
    padre.accion(QStringLiteral("Articulos"))->trigger();
    asentar();
    ASSERT_NE(padre.mdiArea()->activeSubWindow(), nullptr);
    ASSERT_EQ(padre.mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("FrmAlmacen"));
    ASSERT_TRUE(padre.mdiArea()->activeSubWindow()->isMaximized());

    QAction *ventas = padre.botonToolbar(13);
    ASSERT_NE(ventas, nullptr);
    ASSERT_EQ(ventas->text(), QStringLiteral("F.Ventas"));
    ventas->trigger();
    asentar();
    FrmPrincipal *lista = padre.hija<FrmPrincipal>();
    ASSERT_NE(lista, nullptr);
    QMdiArea *mdi = padre.mdiArea();
    EXPECT_EQ(mdi->activeSubWindow(), marco(lista));
    EXPECT_EQ(mdi->subWindowList(QMdiArea::StackingOrder).last(), marco(lista));
    EXPECT_TRUE(lista->isAncestorOf(QApplication::focusWidget()));

    QTest::mouseClick(lista->CmdPrincipal[0], Qt::LeftButton);
    asentar();
    FrmAgregar *e = padre.hija<FrmAgregar>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(mdi->activeSubWindow(), marco(e));
    EXPECT_EQ(mdi->subWindowList(QMdiArea::StackingOrder).last(), marco(e));
    EXPECT_TRUE(e->isAncestorOf(QApplication::focusWidget()));
}

}  // namespace
