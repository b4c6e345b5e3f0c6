// The main window, the shop till, the bar till and the cash window on a
// 1024x768 screen (a till's usual one), driven with the keyboard alone where
// a clerk does so.
#include "bartill/frmtpvbar.h"
#include "bartill/ventanas.h"
#include "masterfiles/frmbuscararticulo.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/frmtpvtotal.h"
#include "shoptill/ventanas.h"
#include "support/eleccion.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "pantalla.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QRect global(const QWidget *w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

// The controls of `ventana` a user sees or touches (buttons, boxes, labels,
// grids) that are shown but not whole on the screen's free area, or cut by
// a panel or window that holds them.
QStringList fuera(QWidget *ventana)
{
    const QRect pantalla = ventana->screen()->availableGeometry();
    QStringList cortados;
    for (QWidget *c : ventana->findChildren<QWidget *>()) {
        if (!c->isVisible() ||
            !(qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) ||
              qobject_cast<QTableView *>(c) || (qobject_cast<QLabel *>(c) && !qobject_cast<QLabel *>(c)->text().isEmpty())))
            continue;
        // Parts of a grid or a box are the grid's or the box's business.
        bool interior = false;
        for (QWidget *a = c->parentWidget(); a && a != ventana; a = a->parentWidget())
            interior = interior || qobject_cast<QAbstractScrollArea *>(a) || qobject_cast<QComboBox *>(a);
        if (interior)
            continue;
        const QRect r = global(c);
        bool dentro = pantalla.contains(r);
        // Up to the main window: a child window larger than the area that
        // holds it is cut as well.
        for (QWidget *a = c->parentWidget(); dentro && a; a = a->parentWidget())
            dentro = global(a).contains(r);
        if (!dentro) {
            const QString nombre = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                                             : c->objectName();
            cortados << QStringLiteral("%1 (%2,%3 %4x%5)").arg(nombre).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
    }
    return cortados;
}

class PantallaPequenaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768)) << "run with MOSTRADOR_TEST_SCREEN=1024x768";
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.CONTROL_STOCK = QStringLiteral("0");
        padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("0");
        padre.sesion.IVA_DEFAULT = 21;
        ShopTill::Registrar_Ventanas(padre);
        BarTill::Registrar_Ventanas(padre);
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, STK_ART, STKM_ART, IVA_ART) VALUES "
                                "('AB12', 'Tornillo largo', 12.1, 100, 0, 21), ('AB13', 'Tuerca', 0.5, 50, 0, NULL)"));
        ASSERT_NO_FATAL_FAILURE(pantalla::abrirComoLaEmpresa(padre));
    }
    void TearDown() override { pantalla::cerrarLasDemas(padre); }
    void ejecutar(const QString &sql, const QVariantList &valores = {}) { testdb::ejecutar(padre.sesion, sql, valores); }
    QVariant valor(const QString &sql, const QVariantList &valores = {}) { return testdb::valor(padre.sesion, sql, valores); }
    // A key pressed where the focus is, as the keyboard does.
    static void tecla(Qt::Key k)
    {
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k);
    }
    static void teclear(const QString &texto)
    {
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClicks(foco, texto);
    }
    static QString foco() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    QWidget *activa() const
    {
        return padre.mdiArea()->activeSubWindow() ? padre.mdiArea()->activeSubWindow()->widget() : nullptr;
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

// Fault guarded: the main window opened at 1200x800 whatever the screen, with
// half of a till off a 1024x768 one.
TEST(PantallaPequena, TheMainWindowOpensWithinTheScreenMaximisedWhereItDoesNotFit)
{
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(libre.size(), QSize(1024, 768));
    FrmPadre padre;
    padre.show();
    EXPECT_TRUE(padre.isMaximized());
    EXPECT_TRUE(libre.contains(padre.geometry()));
    EXPECT_EQ(padre.size(), libre.size());
}

// A sale of three lines by code with Enter alone (the main one and the
// keypad's): code, Enter through the boxes, Enter on "Aceptar", Enter on
// "Nuevo", and the next line's code box has the focus.
TEST_F(PantallaPequenaDb, TheTillSellsThreeLinesByCodeAndEnterAlone)
{
    padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
    FrmTickets *w = padre.hija<FrmTickets>();
    ASSERT_NE(w, nullptr);
    w->CmdPrincipal[0]->setFocus();
    tecla(Qt::Key_Return);  // "Nuevo": a ticket and its first line
    ASSERT_TRUE(w->FraTickets->isVisible());
    const struct {
        const char *codigo;
        Qt::Key enter;
    } Lineas[] = {{"AB12", Qt::Key_Return}, {"AB13", Qt::Key_Enter}, {"ab12", Qt::Key_Enter}};
    for (const auto &l : Lineas) {
        ASSERT_EQ(foco(), QStringLiteral("TxtArticulo_1")) << l.codigo;
        teclear(QString::fromLatin1(l.codigo));
        tecla(l.enter);
        ASSERT_EQ(foco(), QStringLiteral("TxtArticulo_3")) << l.codigo;  // units, the article found
        for (const char *siguiente : {"TxtArticulo_4", "TxtArticulo_5", "TxtArticulo_6", "AceptarArticuloManual"}) {
            tecla(l.enter);
            ASSERT_EQ(foco(), QString::fromLatin1(siguiente)) << l.codigo;
        }
        tecla(l.enter);  // accepted
        ASSERT_EQ(foco(), QStringLiteral("Command1")) << l.codigo;
        EXPECT_FALSE(w->FraTickets->isVisible());
        tecla(l.enter);  // "Nuevo articulo"
    }
    EXPECT_EQ(foco(), QStringLiteral("TxtArticulo_1"));
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTTICK")).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_ARTTICK WHERE REF_ART = 'AB12'")).toInt(), 2);
    EXPECT_EQ(w->TxtFinal[7]->text(), QStringLiteral("24,70"));
}

// Fault guarded: after F2 the chosen article left the focus on the text box
// and the till behind the search dialog. Enter on an empty code opens the
// dialog too.
TEST_F(PantallaPequenaDb, AnArticleChosenInTheSearchDialogLeavesTheFocusOnTheUnits)
{
    padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
    FrmTickets *w = padre.hija<FrmTickets>();
    ASSERT_NE(w, nullptr);
    w->CmdPrincipal_Click(0);
    for (const Qt::Key abrir : {Qt::Key_F2, Qt::Key_Return}) {
        ASSERT_EQ(foco(), QStringLiteral("TxtArticulo_1"));
        tecla(abrir);
        FrmBuscarArticulo *b = padre.hija<FrmBuscarArticulo>();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(activa(), b);
        ASSERT_GT(b->DTA_Articulos->model()->rowCount(), 0);
        testui::elegirFila(b->DTA_Articulos, 0);
        EXPECT_EQ(padre.hija<FrmBuscarArticulo>(), nullptr);
        EXPECT_EQ(activa(), w) << abrir;
        EXPECT_EQ(foco(), QStringLiteral("TxtArticulo_3")) << abrir;
        EXPECT_FALSE(w->TxtArticulo[2]->text().isEmpty());
        w->CancelarArticuloManual_Click();
        w->Command1_Click();
    }
}

TEST_F(PantallaPequenaDb, TheTillFitsWithFiveLinesShownUnderTheLinePanel)
{
    padre.accion(QStringLiteral("Mnu_TPV"))->trigger();
    FrmTickets *w = padre.hija<FrmTickets>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(fuera(w), QStringList());
    w->CmdPrincipal_Click(0);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClicks(w->TxtArticulo[1], QStringLiteral("AB13"));
        QTest::keyClick(w->TxtArticulo[1], Qt::Key_Return);
        w->AceptarArticuloManual_Click();
        w->Command1_Click();
    }
    ASSERT_TRUE(w->FraTickets->isVisible());
    EXPECT_EQ(fuera(w), QStringList());
    // The rows of the grid not covered by the panel.
    QTableView *g = w->DTA_Articulos;
    ASSERT_EQ(g->model()->rowCount(), 6);
    const QRect panel = global(w->FraTickets);
    int vistas = 0;
    for (int f = 0; f < g->model()->rowCount(); ++f) {
        const QRect fila = g->visualRect(g->model()->index(f, 1)).translated(global(g->viewport()).topLeft());
        if (global(g->viewport()).contains(fila) && !panel.intersects(fila))
            ++vistas;
    }
    EXPECT_GE(vistas, 5);
}

TEST_F(PantallaPequenaDb, TheBarTillAndItsPanelsFitAndTheirCaptionsAreReadable)
{
    ASSERT_TRUE(padre.lanzar(QStringLiteral("TPV_BAR")));
    FrmTPVBAR *w = padre.hija<FrmTPVBAR>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(fuera(w), QStringList());
    // "Articulo Manual" whole on its button.
    for (QToolButton *b : w->CmdMenu) {
        if (!b)
            continue;
        const QFontMetrics m(b->font());
        for (const QString &renglon : b->text().split(u'\n'))
            EXPECT_LE(m.horizontalAdvance(renglon), b->width() - 4) << renglon.toStdString();
    }
    w->Insertar_Articulo(QStringLiteral("AB12"), QStringLiteral("Tornillo largo"), 12.1, 21);
    w->CmdMenu_Click(3);
    ASSERT_TRUE(w->FraFinalTicket->isVisible());
    EXPECT_EQ(fuera(w), QStringList());
    // The three captions of the amounts: whole and at least 10 pixels high.
    for (const char *rotulo : {"A PAGAR", "ENTREGADO", "CAMBIO"}) {
        QLabel *l = nullptr;
        for (QLabel *c : w->FraFinalTicket->findChildren<QLabel *>())
            if (c->text() == QLatin1String(rotulo))
                l = c;
        ASSERT_NE(l, nullptr) << rotulo;
        const QFontMetrics m(l->font());
        EXPECT_GE(m.ascent(), 10) << rotulo;
        EXPECT_LE(m.horizontalAdvance(l->text()), l->width()) << rotulo;
        EXPECT_LE(m.height(), l->height()) << rotulo;
    }
    // Two keypads never stand open one over the other: the table keypad
    // takes the place of the payment panel, which gives up as its cancel does.
    w->CmdMenu_Click(0);
    EXPECT_TRUE(w->FraMesa->isVisible());
    EXPECT_FALSE(w->FraFinalTicket->isVisible());
    w->CmdMenu_Click(3);
    EXPECT_TRUE(w->FraFinalTicket->isVisible());
    EXPECT_FALSE(w->FraMesa->isVisible());
    EXPECT_EQ(fuera(w), QStringList());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_TICKETS")).toInt(), 0);
}

TEST_F(PantallaPequenaDb, TheCashWindowFits)
{
    FrmTPVTotal *w = FrmTPVTotal::Mostrar(padre);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(fuera(w), QStringList());
    w->CmdHistorial_Click();
    EXPECT_EQ(fuera(w), QStringList());
}

}  // namespace
