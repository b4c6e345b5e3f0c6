#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/receptores.h"
#include "platform/db/money.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Stands for the window that asked: keeps every article handed to it, and
// whether the dialog was on screen at that moment.
class Llamador : public QObject, public ReceptorArticulo {
public:
    struct Recibido {
        QString llamado;
        ArticuloElegido articulo;
        bool dialogoVisible = false;
    };
    void Recibir_Articulo(const QString &llamado, const ArticuloElegido &articulo) override
    {
        recibidos.push_back({llamado, articulo, dialogo && dialogo->isVisible()});
    }
    std::vector<Recibido> recibidos;
    QPointer<QWidget> dialogo;
};

enum class Gesto { DobleClic, Aceptar, IntroEnNombre };

class FrmBuscarArticuloDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.IVA_DEFAULT = 21;
        padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("0");

        alta("100001", "PIÑA EN ALMIBAR", "121", 21);
        alta("100002", "Camión de juguete", "1234.5", 21);
        alta("AB-77", "Agua mineral", "0", 10);
        alta("100010", "Servicio técnico", "121", std::nullopt);  // no rate of its own
        alta("C-5", "Zumo de piña", "2.42", 10.5);
        padre.show();
    }

    void alta(const char *codigo, const char *descripcion, const char *precio, std::optional<double> iva)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, IVA_ART) VALUES (?, ?, ?, ?)"),
                           {QString::fromUtf8(codigo), QString::fromUtf8(descripcion),
                            precio ? db::Money::fromDecimalText(QString::fromLatin1(precio))->toVariant()
                                   : QVariant(QMetaType(QMetaType::Double)),
                            iva ? QVariant(*iva) : QVariant(QMetaType(QMetaType::Double))}))
            << c.lastError().toStdString();
    }

    // The dialog shown as the main window's child, asked for by `llamador`.
    FrmBuscarArticulo &abrir(const QString &llamado)
    {
        FrmBuscarArticulo &w = FrmBuscarArticulo::Instancia(padre);
        w.Llamado = llamado;
        w.setReceptor(&llamador);
        llamador.dialogo = &w;
        w.Mostrar();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    static QStringList columna(const FrmBuscarArticulo &w, int c)
    {
        QStringList valores;
        for (int r = 0; r < w.ADO_Articulos->rowCount(); ++r)
            valores << w.ADO_Articulos->index(r, c).data().toString();
        return valores;
    }

    // What the grid shows in column `c`: its rows' text, which is also what
    // assistive technology reads, and where the cells stand.
    static QStringList mostrado(const FrmBuscarArticulo &w, int c, Qt::Alignment *alineado = nullptr)
    {
        QStringList textos;
        const QAbstractItemModel *m = w.DTA_Articulos->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, c);
            textos << i.data().toString();
            if (alineado)
                *alineado = Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt());
        }
        return textos;
    }

    static int filaDe(const FrmBuscarArticulo &w, const QString &codigo)
    {
        return int(columna(w, 0).indexOf(codigo));
    }

    // Types into a search box of `w`, then lets the filter run without
    // waiting for the pause.
    static void escribir(FrmBuscarArticulo &w, QLineEdit *caja, const QString &texto)
    {
        teclear(caja, texto);
        w.buscarYa();
    }
    static void teclear(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        // Key by key as typed, Spanish letters included.
        for (const QChar letra : texto)
            QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_unknown, QString(letra), Qt::NoModifier);
    }

    static void dobleClic(FrmBuscarArticulo &w, int fila)
    {
        QTableView *g = w.DTA_Articulos;
        const QPoint centro = g->visualRect(g->model()->index(fila, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
    }

    static int twips(const QWidget &w, int t) { return t * w.logicalDpiX() / 1440; }

    static void descargas() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Unloaded: out of the main window, hidden, its search boxes empty and
    // nothing listed, waiting to be loaded again by its next use.
    static bool descargado(const FrmBuscarArticulo *w)
    {
        return w && !w->isVisible() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()) &&
               w->TxtBuscarRef->text().isEmpty() && w->TxtBuscarNom->text().isEmpty() &&
               w->ADO_Articulos->rowCount() == 0;
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    Llamador llamador;
};

TEST_F(FrmBuscarArticuloDb, OpensAsAChildWindowListingEveryArticleByDescription)
{
    FrmBuscarArticulo &w = abrir(QStringLiteral("Facturas"));
    EXPECT_EQ(&FrmBuscarArticulo::Instancia(padre), &w);  // one instance
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Busqueda de Articulos"));
    auto *sub = qobject_cast<QMdiSubWindow *>(w.parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(padre.mdiArea()->subWindowList().contains(sub));
    EXPECT_EQ(sub->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QStringList cabeceras;
    for (int c = 0; c < 4; ++c)
        cabeceras << w.ADO_Articulos->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabeceras, (QStringList{"Referencia", "Articulo", "Precio", "IVA"}));
    for (const auto &[c, ancho] : {std::pair{0, 1500}, {1, 6000}, {2, 1305}})
        EXPECT_EQ(w.DTA_Articulos->columnWidth(c), twips(w, ancho)) << c;

    EXPECT_EQ(columna(w, 0), (QStringList{"AB-77", "100002", "100001", "100010", "C-5"}));
    // Fault guarded: the price column read "1234.5" where the screen showed
    // "1.234,50".
    Qt::Alignment alineado;
    EXPECT_EQ(mostrado(w, 2, &alineado), (QStringList{"0,00", "1.234,50", "121,00", "121,00", "2,42"}));
    EXPECT_TRUE(alineado & Qt::AlignRight);
    EXPECT_EQ(mostrado(w, 3), (QStringList{"10", "21", "21", "", "10,5"}));
    EXPECT_EQ(w.DTA_Articulos->currentIndex().row(), 0);

    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral(" Por Referencia"));
    EXPECT_EQ(w.TxtBuscarRef->accessibleName(), QStringLiteral("Por Referencia"));
    EXPECT_EQ(w.TxtBuscarNom->accessibleName(), QStringLiteral("Por Nombre"));
    EXPECT_EQ(QApplication::focusWidget(), w.TxtBuscarRef);
    QTest::keyClick(w.TxtBuscarRef, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.TxtBuscarNom);
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(w.CmdCerrar->text(), QStringLiteral("Cerrar"));
    // Both side by side above the list.
    EXPECT_LT(w.TxtBuscarRef->geometry().right(), w.TxtBuscarNom->geometry().left());
    EXPECT_LT(w.TxtBuscarNom->geometry().bottom(), w.DTA_Articulos->geometry().top());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarArticuloDb, TheTwoFiltersNarrowTheListAsTheUserTypes)
{
    FrmBuscarArticulo &w = abrir(QStringLiteral("Tickets"));
    const struct {
        const char *ref;
        const char *nom;
        QStringList codigos;
    } casos[] = {
        {"", "piña", {"100001", "C-5"}},           // any letter case, ñ included
        {"", "CAMIÓN", {"100002"}},                // accented capitals
        {"ab", "", {"AB-77"}},                     // the reference anywhere, any case
        {"1000", "", {"100002", "100001", "100010"}},
        {"1000", "TÉCNICO", {"100010"}},           // both must hold
        {"0", "zumo", {}},
        {"", "", {"AB-77", "100002", "100001", "100010", "C-5"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.ref) + " / " + c.nom);
        ui::setCurrentRow(w.DTA_Articulos, w.ADO_Articulos->rowCount() - 1);
        escribir(w, w.TxtBuscarRef, QString::fromUtf8(c.ref));
        escribir(w, w.TxtBuscarNom, QString::fromUtf8(c.nom));
        EXPECT_EQ(columna(w, 0), c.codigos);
        if (!c.codigos.isEmpty()) {
            EXPECT_EQ(ui::currentRow(w.DTA_Articulos), 0);  // from the first row again
        }
    }
    // A caller writing the reference box filters as typing does.
    w.TxtBuscarRef->setText(QStringLiteral("c-"));
    w.buscarYa();
    EXPECT_EQ(columna(w, 0), QStringList{"C-5"});
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(llamador.recibidos.empty());
}

// An empty box set a condition all the same: articles without a description
// were left out, and the index could not serve the order.
TEST_F(FrmBuscarArticuloDb, EmptyBoxesListEveryArticleByDescriptionThenFamilyThenCode)
{
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        const QVariant nulo;
        const QVariantList filas[] = {
            {"V-2", "Vale regalo", "Regalos"}, {"V-1", "Vale regalo", "Regalos"}, {"V-3", "Vale regalo", nulo},
            {"V-0", "Vale regalo", "Bazar"},   {"SIN", nulo, nulo},
        };
        for (const QVariantList &f : filas)
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVP1_ART, IVA_ART) "
                                              "VALUES (?, ?, ?, 1, 21)"),
                               f))
                << c.lastError().toStdString();
    }
    FrmBuscarArticulo &w = abrir(QStringLiteral("Tickets"));
    const QStringList vales{"V-3", "V-0", "V-1", "V-2"};
    EXPECT_EQ(columna(w, 0), QStringList({"SIN", "AB-77", "100002", "100001", "100010"}) + vales + QStringList{"C-5"});
    escribir(w, w.TxtBuscarNom, QStringLiteral("vale"));
    EXPECT_EQ(columna(w, 0), vales);
    escribir(w, w.TxtBuscarNom, QString());
    escribir(w, w.TxtBuscarRef, QStringLiteral("v-"));
    EXPECT_EQ(columna(w, 0), vales);
}

// Every change of a search box read the article file again at once: a burst
// of typing read it as many times as it had keys.
TEST_F(FrmBuscarArticuloDb, TheFilterRunsOnceThePauseInTypingComesAndAcceptingRunsItFirst)
{
    FrmBuscarArticulo &w = abrir(QStringLiteral("Tickets"));
    QSignalSpy lecturas(w.ADO_Articulos, &QAbstractItemModel::modelReset);
    teclear(w.TxtBuscarNom, QStringLiteral("piña"));
    teclear(w.TxtBuscarRef, QStringLiteral("c"));
    EXPECT_EQ(lecturas.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lecturas.count() > 0; }));
    EXPECT_EQ(columna(w, 0), QStringList{"C-5"});
    // Keys that change no text read nothing.
    for (const Qt::Key tecla : {Qt::Key_Left, Qt::Key_End, Qt::Key_Shift, Qt::Key_Home})
        QTest::keyClick(w.TxtBuscarRef, tecla);
    QTest::qWait(2 * ui::ListWindow::PausaBusqueda);
    EXPECT_EQ(lecturas.count(), 1);

    // Enter before the pause hands back from the list as typed.
    teclear(w.TxtBuscarRef, QStringLiteral("1"));
    QTest::keyClick(w.TxtBuscarRef, Qt::Key_Return);
    ASSERT_EQ(llamador.recibidos.size(), 1u);
    EXPECT_EQ(llamador.recibidos.front().articulo.Codigo, QStringLiteral("100001"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarArticuloDb, HandsTheArticleBackByTagConvertingThePriceAndCloses)
{
    const struct {
        const char *llamado;
        const char *codigo;
        Gesto gesto;
        const char *precio;
        double precioIVA;
        const char *iva;
        qint16 ivaEntero;
    } casos[] = {
        // The sales editor takes the price without VAT.
        {"Facturas", "100001", Gesto::DobleClic, "100,00", 121, "21", 21},
        {"Facturas", "C-5", Gesto::Aceptar, "2,19", 2.42, "10,5", 10},
        // No rate of its own: the firm's default divides and fills the rate box.
        {"Facturas", "100010", Gesto::IntroEnNombre, "100,00", 121, "21", 21},
        {"FacturasAuto", "100010", Gesto::DobleClic, "100,00", 121, "21", 21},
        // The shop till takes it with VAT, two decimals, no grouping; zero is "0".
        {"Tickets", "100001", Gesto::Aceptar, "121,00", 121, "21", 21},
        {"Tickets", "100010", Gesto::DobleClic, "121,00", 121, "21", 21},
        {"Tickets", "AB-77", Gesto::IntroEnNombre, "0", 0, "10", 10},
        {"Tickets", "100002", Gesto::Aceptar, "1234,50", 1234.5, "21", 21},
        // Label printing takes the price as stored.
        {"ImpresionEtiquetas", "100001", Gesto::DobleClic, "121", 121, "21", 21},
        {"ImpresionEtiquetas", "100002", Gesto::Aceptar, "1234,5", 1234.5, "21", 21},
        // The bar till takes the stored price and the rate as a whole number.
        {"TPVBAR", "100001", Gesto::IntroEnNombre, "121", 121, "21", 21},
        {"TPVBAR", "C-5", Gesto::DobleClic, "2,42", 2.42, "10,5", 10},
        {"FRMNSERIE", "100002", Gesto::Aceptar, "1234,5", 1234.5, "21", 21},
        // No price at all: the price box is left empty for the user to fill.
        {"Tickets", "VALE", Gesto::Aceptar, "", 0, "21", 21},
        {"Facturas", "VALE", Gesto::Aceptar, "", 0, "21", 21},
    };
    alta("VALE", "Vale regalo", nullptr, std::nullopt);
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.llamado) + " " + c.codigo);
        llamador.recibidos.clear();
        QPointer<FrmBuscarArticulo> w = &abrir(QString::fromLatin1(c.llamado));
        const int fila = filaDe(*w, QString::fromLatin1(c.codigo));
        ASSERT_GE(fila, 0);
        const QString descripcion = w->ADO_Articulos->index(fila, 1).data().toString();
        switch (c.gesto) {
        case Gesto::DobleClic: dobleClic(*w, fila); break;
        case Gesto::Aceptar:
            ui::setCurrentRow(w->DTA_Articulos, fila);
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            break;
        case Gesto::IntroEnNombre:
            ui::setCurrentRow(w->DTA_Articulos, fila);
            QTest::keyClick(w->TxtBuscarNom, Qt::Key_Return);
            break;
        }
        ASSERT_EQ(llamador.recibidos.size(), 1u);
        const auto &r = llamador.recibidos.front();
        EXPECT_EQ(r.llamado, QString::fromLatin1(c.llamado));
        EXPECT_EQ(r.articulo.Codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.articulo.Descripcion, descripcion);
        EXPECT_EQ(r.articulo.Precio, QString::fromUtf8(c.precio));
        EXPECT_DOUBLE_EQ(r.articulo.PrecioIVA, c.precioIVA);
        EXPECT_EQ(r.articulo.Iva, QString::fromUtf8(c.iva));
        EXPECT_EQ(r.articulo.IvaEntero, c.ivaEntero);
        EXPECT_FALSE(r.articulo.Aceptar);
        descargas();
        EXPECT_TRUE(descargado(w));
        EXPECT_TRUE(padre.mdiArea()->subWindowList().isEmpty());
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarArticuloDb, OnlyTheShopTillAcceptsAtOnceAndOnlyWhenTheFirmAutomatesIt)
{
    const struct {
        const char *llamado;
        const char *automatizar;
        bool aceptar;
    } casos[] = {
        {"Tickets", "1", true}, {"Tickets", "0", false}, {"Tickets", "", false}, {"Facturas", "1", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.llamado) + " " + c.automatizar);
        llamador.recibidos.clear();
        padre.sesion.AUTOMATIZARTICKETS = QString::fromLatin1(c.automatizar);
        abrir(QString::fromLatin1(c.llamado)).DTA_Articulos_DblClick();
        ASSERT_EQ(llamador.recibidos.size(), 1u);
        EXPECT_EQ(llamador.recibidos.front().articulo.Aceptar, c.aceptar);
        descargas();
    }
}

TEST_F(FrmBuscarArticuloDb, ATagWithoutARuleOrAGoneReceiverGetsNothingAndTheDialogCloses)
{
    for (const char *llamado : {"tickets", "FACTURAS", ""}) {
        SCOPED_TRACE(llamado);
        QPointer<FrmBuscarArticulo> w = &abrir(QString::fromLatin1(llamado));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        descargas();
        EXPECT_TRUE(descargado(w));
    }
    EXPECT_TRUE(llamador.recibidos.empty());

    // The asking window closed while the dialog stayed open.
    auto ido = std::make_unique<Llamador>();
    QPointer<FrmBuscarArticulo> w = &abrir(QStringLiteral("Tickets"));
    w->setReceptor(ido.get());
    ido.reset();
    w->DTA_Articulos_DblClick();
    descargas();
    EXPECT_TRUE(descargado(w));

    // Close hands nothing back.
    w = &abrir(QStringLiteral("Tickets"));
    QTest::mouseClick(w->CmdCerrar, Qt::LeftButton);
    descargas();
    EXPECT_TRUE(descargado(w));
    EXPECT_TRUE(llamador.recibidos.empty());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarArticuloDb, AnEmptyListWarnsAndStaysOpenWithItsSearchTexts)
{
    FrmBuscarArticulo &w = abrir(QStringLiteral("Tickets"));
    escribir(w, w.TxtBuscarNom, QStringLiteral("agua"));
    escribir(w, w.TxtBuscarRef, QStringLiteral("zz"));
    ASSERT_EQ(w.ADO_Articulos->rowCount(), 0);

    QTest::keyClick(w.TxtBuscarRef, Qt::Key_Return);
    QTest::keyClick(w.TxtBuscarNom, Qt::Key_Enter);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 3u);
    for (const auto &d : dialogs.asked()) {
        EXPECT_EQ(d.text, QStringLiteral("No hay articulo seleccionado"));
        EXPECT_EQ(d.title, QStringLiteral("Busqueda de articulos"));
        EXPECT_EQ(d.icon, ui::Icon::Exclamation);
        EXPECT_EQ(d.buttons, ui::Buttons::Ok);
    }
    descargas();
    EXPECT_EQ(&FrmBuscarArticulo::Instancia(padre), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.TxtBuscarRef->text(), QStringLiteral("zz"));
    EXPECT_EQ(w.TxtBuscarNom->text(), QStringLiteral("agua"));
    EXPECT_TRUE(llamador.recibidos.empty());

    // Another search, then the hand-back.
    escribir(w, w.TxtBuscarRef, QStringLiteral("ab"));
    QTest::keyClick(w.TxtBuscarRef, Qt::Key_Return);
    ASSERT_EQ(llamador.recibidos.size(), 1u);
    EXPECT_EQ(llamador.recibidos.front().articulo.Codigo, QStringLiteral("AB-77"));
}

TEST_F(FrmBuscarArticuloDb, TheDirectLookupHandsATypedCodeBackWithoutShowing)
{
    QPointer<FrmBuscarArticulo> w = &FrmBuscarArticulo::Instancia(padre);
    w->Llamado = QStringLiteral("FacturasAuto");
    w->setReceptor(&llamador);
    llamador.dialogo = w;
    EXPECT_TRUE(w->Buscar_Codigo(QStringLiteral("ab-77")));  // codes compare without letter case
    ASSERT_EQ(llamador.recibidos.size(), 1u);
    const auto &r = llamador.recibidos.front();
    EXPECT_FALSE(r.dialogoVisible);
    EXPECT_EQ(r.llamado, QStringLiteral("FacturasAuto"));
    EXPECT_EQ(r.articulo.Codigo, QStringLiteral("AB-77"));
    EXPECT_EQ(r.articulo.Descripcion, QStringLiteral("Agua mineral"));
    EXPECT_EQ(r.articulo.Precio, QStringLiteral("0,00"));
    EXPECT_EQ(r.articulo.Iva, QStringLiteral("10"));
    descargas();
    EXPECT_TRUE(descargado(w));

    // A code found only inside another is no match. Nothing is reported here
    // (the caller reports it); the dialog stays loaded and unseen, and shows
    // that same list the next time it is shown.
    llamador.recibidos.clear();
    w = &FrmBuscarArticulo::Instancia(padre);
    w->TxtBuscarNom->setText(QStringLiteral("agua"));
    w->Llamado = QStringLiteral("Tickets");
    w->setReceptor(&llamador);
    EXPECT_FALSE(w->Buscar_Codigo(QStringLiteral("10000")));
    EXPECT_TRUE(llamador.recibidos.empty());
    EXPECT_TRUE(dialogs.asked().empty());
    descargas();
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(&FrmBuscarArticulo::Instancia(padre), w.data());
    w->Mostrar();
    EXPECT_TRUE(w->isVisible());
    // Nor does the filter the caller's writing asked for run after the pause.
    QTest::qWait(2 * ui::ListWindow::PausaBusqueda);
    EXPECT_EQ(w->ADO_Articulos->rowCount(), 0);
    EXPECT_EQ(w->TxtBuscarNom->text(), QStringLiteral("agua"));

    // Once unloaded, the next use loads it afresh and shows every article;
    // loaded unseen for a code, it reads that code alone.
    QTest::mouseClick(w->CmdCerrar, Qt::LeftButton);
    descargas();
    EXPECT_TRUE(descargado(w));
    FrmBuscarArticulo &nueva = FrmBuscarArticulo::Instancia(padre);
    EXPECT_EQ(&nueva, w.data());  // the same window, loaded again
    EXPECT_TRUE(nueva.TxtBuscarNom->text().isEmpty());
    nueva.Mostrar();
    EXPECT_EQ(nueva.ADO_Articulos->rowCount(), 5);
}

TEST_F(FrmBuscarArticuloDb, TheListTakesTheWindowLessItsMarginsAndNothingBelowZero)
{
    FrmBuscarArticulo &w = abrir(QStringLiteral("Tickets"));
    auto *sub = qobject_cast<QMdiSubWindow *>(w.parentWidget());
    ASSERT_TRUE(sub);
    const QSize marco = sub->size() - w.size();
    for (const QSize tamano : {QSize(twips(w, 12000), twips(w, 6000)), QSize(twips(w, 6000), twips(w, 1500))}) {
        sub->resize(tamano + marco);
        ASSERT_EQ(w.size(), tamano);
        EXPECT_EQ(w.DTA_Articulos->width(), tamano.width() - twips(w, 800));
        EXPECT_EQ(w.DTA_Articulos->height(), std::max(0, tamano.height() - twips(w, 2100)));
    }
    EXPECT_EQ(w.DTA_Articulos->height(), 0);
}

}  // namespace
