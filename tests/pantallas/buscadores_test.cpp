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
#include "support/eleccion.h"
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

using pantalla::asentar;

QMdiSubWindow *marco(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p))
            return sub;
    }
    return nullptr;
}

class BuscadoresDb : public pantalla::Empresa {
protected:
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

// Fault guarded: once the article was picked in its dialog over the
// maximised editor, Units "2" and Enter moved nothing and stored nothing.
// Every key goes where the focus is, as the keyboard sends it.
TEST_F(BuscadoresDb, ASalesLineByEnterAloneAfterTheArticleSearch)
{
    FrmPrincipal *lista = nullptr;
    FrmAgregar *e = ventaBuscandoCliente(lista);
    ASSERT_NE(e, nullptr);
    testui::elegirFila(padre.hija<FrmBuscarCliente>()->DTA_Cliente, 0);
    QTest::mouseClick(e->Command4, Qt::LeftButton);
    asentar();
    ASSERT_NE(padre.hija<FrmBuscarArticulo>(), nullptr);
    testui::elegirFila(padre.hija<FrmBuscarArticulo>()->DTA_Articulos, 0);
    asentar();
    EXPECT_EQ(padre.mdiArea()->activeSubWindow(), marco(e));

    const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    ASSERT_EQ(foco(), QStringLiteral("TxtArticulo_3"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    for (const char *siguiente : {"TxtArticulo_4", "TxtArticulo_5", "TxtArticulo_6", "AceptarArticuloManual"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(foco(), QString::fromLatin1(siguiente));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // accepted
    const QAbstractItemModel *lineas = e->DTA_Articulos->model();
    ASSERT_EQ(lineas->rowCount(), 1);
    EXPECT_EQ(lineas->index(0, 1).data().toString(), QStringLiteral("AB12"));
    EXPECT_EQ(lineas->index(0, 3).data().toString(), QStringLiteral("2,00"));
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

// Fault guarded: Return on a row of a search dialog's grid did nothing. It
// hands the row back as the double-click does; on a document list it opens
// the document.
TEST_F(BuscadoresDb, ReturnOnARowDoesWhatTheDoubleClickDoes)
{
    const auto enRejilla = [](QTableView *grid, Qt::Key tecla) {
        ASSERT_NE(grid, nullptr);
        // A list reads its rows again a moment after its editor goes.
        for (int i = 0; i < 60 && grid->model()->rowCount() == 0; ++i)
            QTest::qWait(50);
        ASSERT_GT(grid->model()->rowCount(), 0);
        grid->setFocus();
        QTest::keyClick(grid, tecla);
        asentar();
    };
    // The article search from the till: the article goes to the line.
    FrmTickets *tienda = delMenu<FrmTickets>("Mnu_TPV");
    ASSERT_NE(tienda, nullptr);
    tienda->CmdPrincipal_Click(0);
    QTest::keyClick(tienda->TxtArticulo[1], Qt::Key_F2);
    asentar();
    ASSERT_NE(padre.hija<FrmBuscarArticulo>(), nullptr);
    enRejilla(padre.hija<FrmBuscarArticulo>()->DTA_Articulos, Qt::Key_Return);
    EXPECT_EQ(padre.hija<FrmBuscarArticulo>(), nullptr);
    EXPECT_EQ(tienda->TxtArticulo[2]->text(), QStringLiteral("Tornillo"));
    EXPECT_EQ(QApplication::focusWidget(), tienda->TxtArticulo[3]);
    tienda->CancelarArticuloManual_Click();
    tienda->close();
    asentar();

    // The customer search from a sales document, by the keypad's Enter: the
    // customer goes to the document, whose lines open.
    FrmPrincipal *lista = nullptr;
    FrmAgregar *e = ventaBuscandoCliente(lista);
    ASSERT_NE(e, nullptr);
    ASSERT_FALSE(e->Command4->isEnabled());
    enRejilla(padre.hija<FrmBuscarCliente>()->DTA_Cliente, Qt::Key_Enter);
    EXPECT_EQ(padre.hija<FrmBuscarCliente>(), nullptr);
    EXPECT_TRUE(e->Command4->isEnabled());
    QTest::mouseClick(e->CmdCerrar, Qt::LeftButton);
    asentar();
    ASSERT_EQ(padre.hija<FrmAgregar>(), nullptr);

    // The document list: Return opens the document.
    padre.mdiArea()->setActiveSubWindow(marco(lista));
    enRejilla(lista->DTA_Listado, Qt::Key_Return);
    EXPECT_NE(padre.hija<FrmAgregar>(), nullptr);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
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
