// Tab and Shift+Tab through every window of the program on a 1024x768
// screen: each enabled, visible control is visited once, in the order the
// eye reads the window, and Shift+Tab walks the same way back.
#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmbuscarcliente.h"
#include "masterfiles/frmclientes.h"
#include "platform/ui/taborder.h"
#include "purchases/frmfactcomp.h"
#include "purchases/frmlistadofc.h"
#include "receipts_workshop/frmprincipalentradastaller.h"
#include "receipts_workshop/frmprincipalrecibos.h"
#include "sales/frmagregar.h"
#include "sales/frmprincipal.h"
#include "shell/frmempresas.h"
#include "shell/frmpadre.h"
#include "shell/seleccionempresa.h"
#include "shoptill/frmtickets.h"
#include "shoptill/frmtpvtotal.h"
#include "pantalla.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using pantalla::asentar;

QString nombre(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nada)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QRect sitio(const QWidget *w, const QWidget *ventana) { return {w->mapTo(ventana, QPoint(0, 0)), w->size()}; }

// What Tab must stop at: every control of the window that is shown, enabled
// and takes the focus by Tab, the insides of a grid or a list box aside; of a
// group of options, the chosen one.
bool parada(const QWidget *w)
{
    if (const auto *r = qobject_cast<const QRadioButton *>(w); r && !r->isChecked()) {
        for (const QRadioButton *otra : r->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (otra->isChecked() && otra->group() == r->group())
                return false;
    }
    return !w->isWindow() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

QWidget *paradaDe(QWidget *w, QWidget *ventana)
{
    QWidget *p = w;
    for (QWidget *a = w ? w->parentWidget() : nullptr; a && a != ventana; a = a->parentWidget()) {
        if (parada(a))
            p = a;
    }
    return p;
}

QList<QWidget *> paradas(QWidget *ventana)
{
    QList<QWidget *> todas;
    for (QWidget *w : ventana->findChildren<QWidget *>()) {
        if (parada(w) && paradaDe(w, ventana) == w && w->window() == ventana->window())
            todas << w;
    }
    return todas;
}

// Whether `b` stands before `a` for a reader: on the same row and at its
// left, or in the same column and above it.
bool delante(const QRect &b, const QRect &a)
{
    const int alto = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const int ancho = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    return (alto > 3 && b.right() < a.left()) || (ancho > 3 && b.bottom() < a.top());
}

// Walks `ventana` with Tab from its first control in reading order, then
// back with Shift+Tab; the controls seen, each once, in reading order.
void recorrer(QWidget *ventana)
{
    ASSERT_NE(ventana, nullptr);
    SCOPED_TRACE(nombre(ventana).toStdString());
    const QList<QWidget *> todas = paradas(ventana);
    if (todas.isEmpty())
        return;  // a window for the touch screen alone (the bar till)
    const QList<QWidget *> orden = ui::readingOrder(ventana);
    ASSERT_FALSE(orden.isEmpty());
    QWidget *primera = orden.first();
    primera->setFocus(Qt::OtherFocusReason);
    asentar();
    ASSERT_EQ(paradaDe(QApplication::focusWidget(), ventana), primera) << nombre(QApplication::focusWidget()).toStdString();

    const qsizetype n = todas.size();
    QList<QWidget *> adelante{primera};
    for (qsizetype i = 0; i < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        adelante << paradaDe(QApplication::focusWidget(), ventana);
    }
    QStringList vistas;
    for (QWidget *w : std::as_const(adelante))
        vistas << nombre(w);
    const std::string recorrido = vistas.join(u' ').toStdString();
    // Round to the first again, having seen every control once.
    EXPECT_EQ(adelante.last(), primera) << recorrido;
    adelante.removeLast();
    EXPECT_EQ(QSet<QWidget *>(adelante.cbegin(), adelante.cend()).size(), n) << recorrido;
    for (QWidget *w : todas)
        EXPECT_TRUE(adelante.contains(w)) << "never reached: " << nombre(w).toStdString() << " in " << recorrido;

    // In reading order within each frame.
    for (qsizetype i = 0; i < adelante.size(); ++i) {
        for (qsizetype j = i + 1; j < adelante.size(); ++j) {
            QWidget *a = adelante[i];
            QWidget *b = adelante[j];
            if (a->parentWidget() == b->parentWidget() && delante(sitio(b, ventana), sitio(a, ventana)))
                ADD_FAILURE() << nombre(b).toStdString() << " comes after " << nombre(a).toStdString() << " in "
                              << recorrido;
        }
    }

    // Shift+Tab: the same walk backwards.
    QList<QWidget *> atras;
    for (qsizetype i = 0; i < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        atras.prepend(paradaDe(QApplication::focusWidget(), ventana));
    }
    EXPECT_EQ(atras, adelante) << recorrido;
}

class TabulacionDb : public pantalla::Empresa {
protected:
    void TearDown() override
    {
        cerrarHijas();
        pantalla::Empresa::TearDown();
    }
    void cerrarHijas()
    {
        for (QMdiSubWindow *sub : padre.mdiArea()->subWindowList())
            sub->close();
        asentar();
    }
    // The window a menu item's launcher opens (also where the menu keeps the
    // item hidden: other windows open it), active in front.
    QWidget *delLanzador(const char *control)
    {
        if (!padre.lanzar(QString::fromLatin1(control)))
            return nullptr;
        asentar();
        return activa();
    }
    // A new purchase invoice from its list.
    FrmFactComp *nuevaCompra()
    {
        auto *compras = qobject_cast<FrmListadoFC *>(delLanzador("FacturasCompras"));
        if (!compras)
            return nullptr;
        QTest::mouseClick(compras->CmdPrincipal[0], Qt::LeftButton);
        asentar();
        return padre.hija<FrmFactComp>();
    }
};

// Every window the menus open, and the editors and dialogs those open.
TEST_F(TabulacionDb, TabWalksEveryWindowInReadingOrderAndShiftTabWalksItBack)
{
    const char *const Menus[] = {
        "Clientes", "Proveedores", "Personal", "Articulos", "Familias", "Mnu_NSerie", "FacturasVentas",
        "Presupuestos", "Albaranes", "Mnu_Clonar_Presupuesto", "ConvPresAlb", "FacturasCompras", "Mnu_TPV",
        "TPV_BAR", "MnuRecibos", "MnuEntradasTaller", "Cuentas", "LibroDiario", "LibroMayor", "BalanceS",
        "Auxiliar", "BalanceSituacion", "Mnu_PerdyGanan", "CalculoIVA", "MenuCambiarIVA", "MnuLibroGI",
        "BienesInversion", "Mnu_IRPF", "ConfigurarImpresiones", "MnuConsultaSQL",
        "MnuImpEtiquetas", "ImpEtiquetasEnvios", "LstCliComp", "LstFCComp", "AnalDescuadres", "ReorganizarAsientos",
    };
    for (const char *menu : Menus) {
        SCOPED_TRACE(menu);
        QWidget *w = delLanzador(menu);
        ASSERT_NE(w, nullptr);
        recorrer(w);
        cerrarHijas();
    }
    EXPECT_EQ(dialogs.unscripted(), 0) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(TabulacionDb, TabWalksTheEditorsAndTheSearchDialogsInReadingOrder)
{
    // A sales document and both its searches.
    FrmPrincipal *ventas = nullptr;
    FrmAgregar *documento = ventaBuscandoCliente(ventas);
    ASSERT_NE(documento, nullptr);
    recorrer(padre.hija<FrmBuscarCliente>());
    padre.hija<FrmBuscarCliente>()->DTA_Cliente_DblClick();
    asentar();
    QTest::mouseClick(documento->Command4, Qt::LeftButton);
    asentar();
    recorrer(padre.hija<FrmBuscarArticulo>());
    padre.hija<FrmBuscarArticulo>()->close();
    asentar();
    recorrer(documento);

    // A purchase invoice, a receipt, a workshop card, the cash window.
    recorrer(nuevaCompra());

    auto *recibos = qobject_cast<FrmPrincipalRecibos *>(delLanzador("MnuRecibos"));
    ASSERT_NE(recibos, nullptr);
    QTest::mouseClick(recibos->CmdPrincipal[0], Qt::LeftButton);
    asentar();
    recorrer(activa());

    auto *taller = qobject_cast<FrmPrincipalEntradasTaller *>(delLanzador("MnuEntradasTaller"));
    ASSERT_NE(taller, nullptr);
    QTest::mouseClick(taller->CmdPrincipal[0], Qt::LeftButton);
    asentar();
    recorrer(activa());

    recorrer(FrmTPVTotal::Mostrar(padre));
    EXPECT_EQ(dialogs.unscripted(), 0) << dialogs.texts().join(u'|').toStdString();
}

// The firm selection and the firm file stand on their own.
TEST_F(TabulacionDb, TabWalksTheFirmSelectionAndTheFirmFileInReadingOrder)
{
    SeleccionEmpresa *seleccion = padre.ventanaSeleccion();
    seleccion->show();
    seleccion->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(seleccion));
    recorrer(seleccion);

    FrmEmpresas empresas(padre);
    empresas.show();
    empresas.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&empresas));
    recorrer(&empresas);
}

// Fault guarded: Tab from "Base Imp." went to "%Ret", so 100, Tab, 21 booked
// a 21 % withholding instead of the VAT.
TEST_F(TabulacionDb, APurchaseLineTypedWithTabPutsTheVatInItsBox)
{
    FrmFactComp *f = nuevaCompra();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->CmdBuscarCliente, Qt::LeftButton);
    asentar();
    ASSERT_NE(padre.hija<FrmBuscarCliente>(), nullptr);
    padre.hija<FrmBuscarCliente>()->DTA_Cliente_DblClick();
    asentar();
    QTest::mouseClick(f->CmdNuevo, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f->TxtFinal[3]) << nombre(QApplication::focusWidget()).toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("21"));
    EXPECT_EQ(f->TxtFinal[5]->text(), QStringLiteral("21"));  // " % I.V.A."
    EXPECT_EQ(f->TxtFinal[4]->text(), QString());              // " %Ret"
    // On along the row: the VAT amount, then the withholding.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->TxtFinal[10]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->TxtFinal[4]);
}

// Fault guarded: DNI went to the address, past the telephones on its row.
TEST_F(TabulacionDb, TheCustomerEditorGoesAlongEachRowOfBoxes)
{
    auto *w = qobject_cast<FrmClientes *>(delLanzador("Clientes"));
    ASSERT_NE(w, nullptr);
    w->CmdCliente_Click(0);  // add: the code is given, the name comes first
    ASSERT_EQ(QApplication::focusWidget(), w->TxtCliente[1]) << nombre(QApplication::focusWidget()).toStdString();
    QStringList vistas{nombre(QApplication::focusWidget())};
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        vistas << nombre(QApplication::focusWidget());
    }
    EXPECT_EQ(vistas, (QStringList{"TxtCliente_1", "TxtCliente_2", "TxtCliente_6", "TxtCliente_7",
                                   "TxtCliente_8", "Check1", "TxtCliente_3", "TxtCliente_4", "TxtCliente_5",
                                   "TxtCliente_10"}));
}

// Fault guarded: with a line in the ARTICULOS grid, Tab and Shift+Tab went
// round inside the grid; the payment buttons were out of the keyboard's
// reach.
TEST_F(TabulacionDb, WithALineTabLeavesTheTillsGridAndReachesThePaymentButtons)
{
    auto *w = qobject_cast<FrmTickets *>(delLanzador("Mnu_TPV"));
    ASSERT_NE(w, nullptr);
    w->CmdPrincipal_Click(0);
    QTest::keyClicks(w->TxtArticulo[1], QStringLiteral("AB12"));
    QTest::keyClick(w->TxtArticulo[1], Qt::Key_Return);
    w->AceptarArticuloManual_Click();
    asentar();
    ASSERT_EQ(w->DTA_Articulos->model()->rowCount(), 1);
    ASSERT_FALSE(w->FraTickets->isVisible());
    recorrer(w);

    for (const bool atras : {false, true}) {
        w->DTA_Articulos->setFocus();
        QTest::keyClick(w->DTA_Articulos, Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_NE(QApplication::focusWidget(), w->DTA_Articulos) << atras;
        QSet<QWidget *> vistas;
        for (int i = 0; i < 60 && QApplication::focusWidget() != w->DTA_Articulos; ++i) {
            vistas << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
        }
        EXPECT_EQ(QApplication::focusWidget(), w->DTA_Articulos) << atras;
        const QWidget *const Cobro[] = {w->CmdCobrarRapido, w->CmdCobrarTarjeta, w->CmdCobrarNormal, w->TxtEntregado};
        for (const QWidget *cobro : Cobro)
            EXPECT_TRUE(vistas.contains(const_cast<QWidget *>(cobro))) << nombre(cobro).toStdString() << ' ' << atras;
    }
}

}  // namespace
