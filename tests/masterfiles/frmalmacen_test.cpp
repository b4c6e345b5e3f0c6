/*
 * Tests the article window as a user works it: real key presses and mouse clicks go in, and the
 * boxes, the grid, the recorded dialogs and the stored rows are checked. The window has two
 * states, browsing and editing, which the helpers navegando and editando recognise by what is
 * enabled. Add and Modify lead into editing, a successful Save or a Cancel leads out, and a
 * refused Save stays there with the typed text kept. Stored rows are written and read through
 * separate connections, so the window is not told of them.
 */
#include "masterfiles/frmalmacen.h"
#include "platform/db/money.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Positions in CmdAlm, so the order must stay that of the window's buttons; the tool tips checked
// in the first test follow the same order.
enum { Agregar = 0, Modificar, Grabar, Buscar, Borrar, Cancelar, Cerrar };

const QString Repetido = QStringLiteral(
    "El codigo del articulo introducido esta ya usado. Los codigos de articulos no pueden repetirse. Cambie el "
    "codigo y vuelva a grabar los datos");

// The file-open dialog of a desktop that moves the current folder, as real ones may.
class DialogosQueCambianDeCarpeta : public ui::ScriptedDialogs {
public:
    // The move happens before the answer is given, so the window has to restore the folder even
    // when the dialog is cancelled.
    QString openFileName(const ui::DialogRequest &request) override
    {
        QDir::setCurrent(QDir::tempPath());
        return ScriptedDialogs::openFileName(request);
    }
};

// An open firm (data link "1.UDL") whose data base has every table and no
// articles, and the main window that holds the article window.
class FrmAlmacenDb : public ::testing::Test {
protected:
    // The default VAT rate is set before any article window opens, because Add copies it into the
    // VAT box. The main window must be active, or the checks on focusWidget would fail for want of
    // focus.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.IVA_DEFAULT = 21;
        padre.show();
        padre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    }

    // Opens the window as the main window's menu does.
    QPointer<FrmAlmacen> abrir()
    {
        // The QPointer turns null when the window is destroyed, which is how the closing test can
        // tell that it is gone.
        auto *w = new FrmAlmacen(padre);
        padre.mostrarHija(w);
        QApplication::processEvents();
        return w;
    }

    // An article written straight into the file. Null values stay null.
    void alta(const QString &codigo, const QString &descripcion, const QVariant &pvd, const QVariant &pvp,
              const QVariant &iva = 21, const QVariant &familia = QVariant(), const QVariant &mar1 = QVariant())
    {
        // Writes through a connection of its own. A window already open learns nothing of the row,
        // so this can also play another station.
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVD_ART, MAR1_ART, "
                                          "PVP1_ART, IVA_ART) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {codigo, descripcion, nulo(familia), nulo(pvd), nulo(mar1), nulo(pvp), nulo(iva)}))
            << c.lastError().toStdString();
    }
    // Replaces an invalid QVariant by a null that has a type, so that each parameter is bound as
    // NULL.
    static QVariant nulo(const QVariant &v) { return v.isValid() ? v : QVariant(QMetaType(QMetaType::Double)); }

    // The stored row of an article by column name, or nullopt when there is none.
    std::optional<QVariantMap> leer(const QString &codigo)
    {
        // One list gives both the SELECT and the keys of the result, so position i belongs to the
        // same name in both. A new column needs adding here alone.
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        const QStringList columnas{"COD_ART", "DES_ART", "FAM_ART",  "PRO_ART", "PVD_ART", "MAR1_ART", "MAR2_ART",
                                   "PVP1_ART", "PVP2_ART", "STK_ART", "STKM_ART", "GAR_ART", "IMG_ART", "IVA_ART"};
        auto q = c.select(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM T_ALMACEN WHERE COD_ART = ?"),
                          {codigo});
        // A query that fails and a code that is not found both give nullopt.
        if (!q || !q->next())
            return std::nullopt;
        QVariantMap fila;
        for (int i = 0; i < columnas.size(); ++i)
            fila[columnas[i]] = q->value(i);
        return fila;
    }
    int articulos()
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(QStringLiteral("SELECT count(*) FROM T_ALMACEN")).toInt();
    }
    // Amounts are compared as Money, so that 7.5 and 7.50 count as equal. The value must convert,
    // since the result is dereferenced without a check.
    static db::Money dinero(const QVariant &v) { return *db::Money::fromVariant(v); }
    static db::Money dinero(const char *decimal) { return *db::Money::fromDecimalText(QString::fromLatin1(decimal)); }

    // One column of the grid as it shows it (and assistive technology reads
    // it), top to bottom.
    static QStringList columna(const FrmAlmacen &w, int c)
    {
        // Covers the rows the model has read so far, which with a small page size are fewer than
        // the table holds.
        QStringList valores;
        const auto *m = w.DTA_Almacen->model();
        for (int r = 0; r < m->rowCount(); ++r)
            valores << m->index(r, c).data().toString();
        return valores;
    }
    // Gives -1 when no row is current.
    static int filaActual(const FrmAlmacen &w) { return w.DTA_Almacen->currentIndex().row(); }
    // The row of the grid that holds an article.
    static int filaDe(const FrmAlmacen &w, const QString &codigo) { return int(columna(w, 0).indexOf(codigo)); }

    // Types into a box as a user does: into the box, its text replaced.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        // Uses key events and not setText, because price and margin are recomputed on keys, and
        // because read-only state and length limits then apply as for a user. With an empty text
        // the Backspace is still a key press in the box.
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }
    // A click on a disabled button does nothing, so a test can also use this to show that a button
    // is not offered.
    static void pulsar(FrmAlmacen &w, int boton) { QTest::mouseClick(w.CmdAlm[boton], Qt::LeftButton); }
    static void elegirFila(FrmAlmacen &w, int fila)
    {
        // Clicks the middle of the description cell. The position comes from visualRect, so the
        // row must be loaded and within the visible part of the grid.
        QTableView *g = w.DTA_Almacen;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 1)).center());
    }
    static bool editando(const FrmAlmacen &w)
    {
        // The grid is disabled while editing, so the current article cannot change under the typed
        // text.
        return w.CmdAlm[Grabar]->isEnabled() && w.CmdAlm[Cancelar]->isEnabled() && !w.CmdAlm[Agregar]->isEnabled() &&
               !w.CmdAlm[Cerrar]->isEnabled() && !w.DTA_Almacen->isEnabled() && !w.TxtAlm[1]->isReadOnly() &&
               w.CmdBuscarFamilia->isEnabled() && w.CmdBuscarImagen->isEnabled();
    }
    // Checks that each box is read-only, not just one. Cancel is enabled in this state too, so it
    // does not tell the two states apart.
    static bool navegando(const FrmAlmacen &w)
    {
        bool bloqueadas = true;
        for (QLineEdit *caja : w.TxtAlm)
            bloqueadas = bloqueadas && caja->isReadOnly();
        return bloqueadas && !w.CmdAlm[Grabar]->isEnabled() && w.CmdAlm[Agregar]->isEnabled() &&
               w.CmdAlm[Borrar]->isEnabled() && w.CmdAlm[Cancelar]->isEnabled() && w.DTA_Almacen->isEnabled() &&
               !w.CmdBuscarFamilia->isEnabled() && !w.CmdBuscarImagen->isEnabled();
    }

    // A small picture in the program folder.
    void imagen(const QString &nombre, QColor color)
    {
        // A single colour throughout, so one pixel of the preview tells which picture is on show.
        QImage i(24, 24, QImage::Format_RGB32);
        i.fill(color);
        ASSERT_TRUE(i.save(folder.file(nombre)));
    }

    // The provider scope comes after the dialogs it refers to and before the main window, which is
    // thus destroyed while the scripted dialogs are still in place.
    TempProgramFolder folder;
    DialogosQueCambianDeCarpeta dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmAlmacenDb, ShowsTheArticlesWithTheirCaptionsFormatsAndTheMarginOfTheirPrices)
{
    // Inserted in reverse code order, so that a grid showing insertion order would fail. The
    // second article stores a margin of 99 that its prices do not bear out.
    alta(QStringLiteral("100002"), QStringLiteral("PAN"), 10, 14.52, 10);
    alta(QStringLiteral("100001"), QStringLiteral("AGUA MINERAL"), 1234.5, 2000, 21, QStringLiteral("BEBIDAS"), 99);
    QPointer<FrmAlmacen> w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Almacen de Productos"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("ARTICULOS"));
    EXPECT_EQ(w->DTA_Almacen->accessibleName(), QStringLiteral("LISTADO DE ARTICULOS"));
    EXPECT_TRUE(navegando(*w));

    QStringList cabeceras;
    for (int c = 0; c < w->DTA_Almacen->model()->columnCount(); ++c) {
        if (!w->DTA_Almacen->isColumnHidden(c))
            cabeceras << w->DTA_Almacen->model()->headerData(c, Qt::Horizontal).toString();
    }
    // Eleven captions for twelve columns: column 10, the minimum stock, is hidden but keeps its
    // caption.
    EXPECT_EQ(cabeceras, (QStringList{"Codigo", "Articulo", "Familia", "Proveedor", "PVD", "Margen", "Margen 2", "IVA",
                                      "PVP 2", "Stock", "PVP"}));
    EXPECT_EQ(w->DTA_Almacen->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Stock Minino"));
    // In the order of the file's key at load; amounts with two decimals, grouping and a blank.
    EXPECT_EQ(columna(*w, 0), (QStringList{"100001", "100002"}));
    EXPECT_EQ(columna(*w, 4), (QStringList{"1.234,50 ", "10,00 "}));
    // Grid columns and boxes are numbered differently: column 7 is the VAT rate and column 11 the
    // price, while box 7 is the price and box 12 the VAT rate.
    EXPECT_EQ(columna(*w, 7), (QStringList{"21,00 ", "10,00 "}));
    EXPECT_EQ(columna(*w, 11), (QStringList{"2.000,00 ", "14,52 "}));

    // An empty label marks a box that is not visible: 3, 6 and 8. They still carry the supplier,
    // second margin and second price of the article through a save.
    const QStringList etiquetas{"Codigo", "Articulo", "Familia", "", "Pr. Compra", "Margen", "",
                                "Pr. Venta", "", "Stock", "Stock Minimo", "Imagen", "IVA"};
    // 32767 is the default limit of a QLineEdit, so these boxes have no limit of their own.
    const int limites[13] = {30, 100, 25, 35, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
    ASSERT_EQ(w->TxtAlm.size(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(w->TxtAlm[i]->objectName(), QStringLiteral("TxtAlm_%1").arg(i));
        EXPECT_EQ(w->TxtAlm[i]->isVisible(), !etiquetas[i].isEmpty()) << i;
        if (!etiquetas[i].isEmpty()) {
            EXPECT_EQ(w->TxtAlm[i]->accessibleName(), etiquetas[i]) << i;
        }
        EXPECT_EQ(w->TxtAlm[i]->maxLength(), limites[i]) << i;
    }
    const QStringList ayudas{"Agregar nuevo producto",
                             "Modificar un producto existente",
                             "Grabar un producto que estemos introduciendo",
                             "Buscar un producto o varios segun el nombre de este",
                             "Borrar Producto",
                             "Cancelar al introducir un nuevo producto",
                             "Cerrar esta ventana"};
    ASSERT_EQ(w->CmdAlm.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->CmdAlm[i]->toolTip(), ayudas[i]);

    // The first article: its amounts as the boxes show them, and the margin of
    // its prices (2.000 / 1,21 over 1.234,50), not the stored 99.
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("100001"));
    EXPECT_EQ(w->TxtAlm[2]->text(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(w->TxtAlm[4]->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(w->TxtAlm[7]->text(), QStringLiteral("2.000,00"));
    EXPECT_EQ(w->TxtAlm[12]->text(), QStringLiteral("21"));
    EXPECT_EQ(w->TxtAlm[5]->text(), QStringLiteral("33,89"));
    // While browsing, keys in the margin box price nothing.
    w->TxtAlm[5]->setFocus();
    // An arrow key changes no text but is still a key press, which while editing would recompute
    // the price.
    QTest::keyClick(w->TxtAlm[5], Qt::Key_Right);
    EXPECT_EQ(w->TxtAlm[7]->text(), QStringLiteral("2.000,00"));
    elegirFila(*w, 1);
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("100002"));
    EXPECT_EQ(w->TxtAlm[5]->text(), QStringLiteral("32,00"));  // 14,52 / 1,10 = 13,20 over 10
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmAlmacenDb, MovingToAnArticleShowsTheMarginItsStoredValuesGive)
{
    // The stored margin of 55 matches none of the margins the prices give, so each result shows
    // where the text came from: computed, emptied or stored.
    struct Caso {
        const char *que;
        QVariant pvd, pvp, iva, mar1;
        const char *margen;
    };
    const Caso casos[] = {
        {"from the prices", 10, 14.52, 21, 55, "20,00"},
        {"no sale price: emptied", 10, QVariant(), 21, 55, ""},
        {"no purchase price: emptied", QVariant(), 14.52, 21, 55, ""},
        {"no VAT rate: emptied", 10, 14.52, QVariant(), 55, ""},
        {"purchase price 0: the text it had", 0, 14.52, 21, 55, "55,00"},
    };
    int n = 0;
    for (const Caso &c : casos)
        alta(QStringLiteral("A%1").arg(n++), QString::fromLatin1(c.que), c.pvd, c.pvp, c.iva, QVariant(), c.mar1);
    // 2.42 / 1.21 = 2, which is 100 % over the cost of 1. No case expects that margin, so a box
    // left unchanged by the move is noticed.
    alta(QStringLiteral("B"), QStringLiteral("OTRO"), 1, 2.42);
    QPointer<FrmAlmacen> w = abrir();
    for (int i = 0; i < n; ++i) {
        // The row is looked up by code each time and not assumed from the order of insertion.
        elegirFila(*w, filaDe(*w, QStringLiteral("B")));  // away, so that each case is a move
        ASSERT_EQ(w->TxtAlm[5]->text(), QStringLiteral("100,00"));
        ASSERT_GE(filaDe(*w, QStringLiteral("A%1").arg(i)), 0);
        elegirFila(*w, filaDe(*w, QStringLiteral("A%1").arg(i)));
        EXPECT_EQ(w->TxtAlm[5]->text(), QString::fromLatin1(casos[i].margen)) << casos[i].que;
    }
    EXPECT_TRUE(navegando(*w));
    // Showing the computed 20,00 must not write it back: the row keeps its 55.
    EXPECT_EQ(dinero(leer(QStringLiteral("A0"))->value(QStringLiteral("MAR1_ART"))), dinero("55"));  // only shown
}

TEST_F(FrmAlmacenDb, AddProposesTheCodeAndTheUsersTypingKeepsPriceAndMarginInStep)
{
    QPointer<FrmAlmacen> w = abrir();
    pulsar(*w, Agregar);
    EXPECT_TRUE(editando(*w));
    // With no articles in the table the proposal starts at 100001.
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("100001"));
    // The code is already filled in, so typing starts at the description.
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAlm[1]);
    EXPECT_EQ(w->TxtAlm[4]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtAlm[12]->text(), QStringLiteral("21"));
    EXPECT_TRUE(w->TxtAlm[5]->text().isEmpty());
    EXPECT_TRUE(w->TxtAlm[7]->text().isEmpty());

    QTest::keyClicks(w->TxtAlm[1], QStringLiteral("TORNILLO"));
    // A "." is a decimal comma in the amounts, and stays a point elsewhere.
    escribir(w->TxtAlm[4], QStringLiteral("10.5"));
    EXPECT_EQ(w->TxtAlm[4]->text(), QStringLiteral("10,5"));
    // The stock box is not an amount, so the point is left alone here; a save would refuse such a
    // text, which is why it is replaced by 7 below.
    escribir(w->TxtAlm[9], QStringLiteral("1.5"));
    EXPECT_EQ(w->TxtAlm[9]->text(), QStringLiteral("1.5"));
    escribir(w->TxtAlm[9], QStringLiteral("7"));

    escribir(w->TxtAlm[4], QStringLiteral("10"));
    escribir(w->TxtAlm[5], QStringLiteral("20"));
    // 10 x 1.20 x 1.21 = 14.52.
    EXPECT_EQ(w->TxtAlm[7]->text(), QStringLiteral("14,52"));
    escribir(w->TxtAlm[7], QStringLiteral("14,52"));
    // The way back: 14.52 / 1.21 = 12, 20 % over 10. Typing the price replaces the 20 of the user
    // by the computed 20,00.
    EXPECT_EQ(w->TxtAlm[5]->text(), QStringLiteral("20,00"));
    // A new VAT rate recomputes nothing until the next margin or price key.
    escribir(w->TxtAlm[12], QStringLiteral("10"));
    EXPECT_EQ(w->TxtAlm[7]->text(), QStringLiteral("14,52"));
    EXPECT_EQ(w->TxtAlm[5]->text(), QStringLiteral("20,00"));
    escribir(w->TxtAlm[12], QStringLiteral("21"));
    // Enter in the purchase price lands in the margin box, which prices the new cost.
    escribir(w->TxtAlm[4], QStringLiteral("20"));
    QTest::keyClick(w->TxtAlm[4], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAlm[5]);
    // 20 x 1.20 x 1.21 = 29.04. Typing the cost alone had left the old price of 14,52 in place.
    EXPECT_EQ(w->TxtAlm[7]->text(), QStringLiteral("29,04"));
    EXPECT_EQ(articulos(), 0);  // nothing before saving

    pulsar(*w, Grabar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    const auto a = leer(QStringLiteral("100001"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value("DES_ART").toString(), QStringLiteral("TORNILLO"));
    // The expected row reflects the last cost of 20, not the 10 typed first, together with the
    // price computed from it.
    EXPECT_EQ(dinero(a->value("PVD_ART")), dinero("20"));
    EXPECT_EQ(dinero(a->value("MAR1_ART")), dinero("20"));
    EXPECT_EQ(dinero(a->value("PVP1_ART")), dinero("29.04"));
    EXPECT_EQ(a->value("IVA_ART").toDouble(), 21.0);
    EXPECT_EQ(a->value("STK_ART").toInt(), 7);
    // A new article: an empty supplier text, no second margin or price, no stock minimum.
    EXPECT_FALSE(a->value("PRO_ART").isNull());
    // Empty but not NULL, unlike the four columns below; code that reads the supplier has to
    // expect both forms.
    EXPECT_EQ(a->value("PRO_ART").toString(), QString());
    for (const char *nulos : {"MAR2_ART", "PVP2_ART", "STKM_ART", "GAR_ART"})
        EXPECT_TRUE(a->value(QString::fromLatin1(nulos)).isNull()) << nulos;

    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(columna(*w, 0), QStringList{"100001"});
    EXPECT_EQ(w->TxtAlm[7]->text(), QStringLiteral("29,04"));

    // The next one follows it.
    pulsar(*w, Agregar);
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("100002"));
}

// Fault guarded: the price rule rounded twice, and cost 1,06 at 15 % with 21 %
// VAT (1,47499...) showed and stored 1,48.
TEST_F(FrmAlmacenDb, ThePriceFromTheMarginIsRoundedOnce)
{
    QPointer<FrmAlmacen> w = abrir();
    pulsar(*w, Agregar);
    escribir(w->TxtAlm[1], QStringLiteral("CLAVO"));
    escribir(w->TxtAlm[4], QStringLiteral("1,06"));
    escribir(w->TxtAlm[5], QStringLiteral("15"));
    EXPECT_EQ(w->TxtAlm[7]->text(), QStringLiteral("1,47"));
    pulsar(*w, Grabar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    // What is stored is the rounded amount of the box, not the 1.47499 behind it.
    EXPECT_EQ(dinero(leer(QStringLiteral("100001"))->value("PVP1_ART")), dinero("1.47"));
}

// Fault guarded: two stations adding an article at once got the same proposed
// code and the second save was refused as a repeated code.
TEST_F(FrmAlmacenDb, ACodeAnotherStationTookWhileAddingGivesTheNextFreeCode)
{
    QPointer<FrmAlmacen> w = abrir();
    pulsar(*w, Agregar);
    ASSERT_EQ(w->TxtAlm[0]->text(), QStringLiteral("100001"));
    // Written after the window made its proposal, so the collision is found when saving and not
    // before.
    alta(QStringLiteral("100001"), QStringLiteral("OTRO PUESTO"), 1, 2);  // the other station
    escribir(w->TxtAlm[1], QStringLiteral("ESTE PUESTO"));
    escribir(w->TxtAlm[7], QStringLiteral("5"));
    pulsar(*w, Grabar);

    EXPECT_TRUE(navegando(*w));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    // The untouched proposal is replaced by the next code and the save goes through, but the user
    // must be told, since the article now has a code other than the one on the screen.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Otro puesto ha grabado entretanto con el codigo 100001. Este registro "
                                                  "se ha grabado con el codigo 100002."));
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("100002"));
    EXPECT_EQ(w->TxtAlm[1]->text(), QStringLiteral("ESTE PUESTO"));
    EXPECT_EQ(leer(QStringLiteral("100001"))->value("DES_ART").toString(), QStringLiteral("OTRO PUESTO"));
    EXPECT_EQ(leer(QStringLiteral("100002"))->value("DES_ART").toString(), QStringLiteral("ESTE PUESTO"));

    // A code the user typed over the proposal is still refused as repeated.
    dialogs.clear();
    pulsar(*w, Agregar);
    // A code chosen by the user is not exchanged for another silently: the window keeps editing
    // and leaves the decision to the user.
    escribir(w->TxtAlm[0], QStringLiteral("100001"));
    escribir(w->TxtAlm[1], QStringLiteral("TECLEADO"));
    escribir(w->TxtAlm[7], QStringLiteral("5"));
    pulsar(*w, Grabar);
    EXPECT_EQ(dialogs.texts(), QStringList{Repetido});
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(articulos(), 2);
}

// Fault guarded: the boxes' length limits cut longer stored codes and texts, so
// deleting an article with a 40-character code deleted the article whose code
// is its first 30 characters, and modifying one renamed it.
TEST_F(FrmAlmacenDb, LongStoredCodesAndTextsAreShownWholeAndActedOnAsStored)
{
    // 40 characters against the code box's limit of 30, with corto being exactly the first 30. An
    // operation that used a cut code would therefore hit the other article. The description passes
    // its limit of 100 in the same way.
    const QString largo = QStringLiteral("ABCDEFGHIJ").repeated(4);
    const QString corto = largo.left(30);
    const QString descripcion = QStringLiteral("D").repeated(110);
    alta(largo, descripcion, 1, 2);
    alta(corto, QStringLiteral("CORTO"), 1, 2);
    QPointer<FrmAlmacen> w = abrir();
    pulsar(*w, Agregar);  // every article by code: the short one first
    pulsar(*w, Cancelar);
    ASSERT_EQ(columna(*w, 0), (QStringList{corto, largo}));

    elegirFila(*w, 1);
    // The limits must give way when a stored article is loaded, because QLineEdit cuts text set
    // from code as well as typed text.
    EXPECT_EQ(w->TxtAlm[0]->text(), largo);
    EXPECT_EQ(w->TxtAlm[1]->text(), descripcion);
    pulsar(*w, Modificar);
    // Changes the stock and nothing else, so code and description are written back just as they
    // were loaded.
    escribir(w->TxtAlm[9], QStringLiteral("4"));
    pulsar(*w, Grabar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    const auto a = leer(largo);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value("DES_ART").toString(), descripcion);
    EXPECT_EQ(a->value("STK_ART").toInt(), 4);
    EXPECT_EQ(leer(corto)->value("DES_ART").toString(), QStringLiteral("CORTO"));
    EXPECT_EQ(articulos(), 2);

    // A new article is typed within the limits again.
    pulsar(*w, Agregar);
    // Typing stops at 30 characters, which yields exactly the short code. The edit is cancelled,
    // since saving it would be a repeated code.
    escribir(w->TxtAlm[0], largo);
    EXPECT_EQ(w->TxtAlm[0]->text(), corto);
    pulsar(*w, Cancelar);

    elegirFila(*w, 1);
    ASSERT_EQ(w->TxtAlm[0]->text(), largo);
    // The deletion must go by the full stored code: the long article disappears and the short one
    // stays.
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(*w, Borrar);
    EXPECT_FALSE(leer(largo));
    EXPECT_TRUE(leer(corto));
}

TEST_F(FrmAlmacenDb, EnterMovesAlongTheBoxesTheUserFillsInOrder)
{
    QPointer<FrmAlmacen> w = abrir();
    pulsar(*w, Agregar);
    // Pairs of a box and where Enter leads. The path is 0, 1, 2 and then, from the purchase price,
    // 4, 5, 9, 10 and the Save button. Boxes 2, 7, 11 and 12 lead to themselves, meaning that
    // Enter leaves the focus there.
    const std::pair<int, QWidget *> casos[] = {
        {0, w->TxtAlm[1]},  {1, w->TxtAlm[2]},  {2, w->TxtAlm[2]},   {4, w->TxtAlm[5]},
        {5, w->TxtAlm[9]},  {9, w->TxtAlm[10]}, {10, w->CmdAlm[Grabar]}, {11, w->TxtAlm[11]},
        {12, w->TxtAlm[12]}, {7, w->TxtAlm[7]},
    };
    for (const auto &[caja, destino] : casos) {
        // The focus is set anew for each pair, so one wrong step does not upset the pairs after
        // it.
        w->TxtAlm[caja]->setFocus();
        QTest::keyClick(w->TxtAlm[caja], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), destino) << caja;
    }
}

TEST_F(FrmAlmacenDb, SaveRefusesMissingDataAndBoxesThatAreNotWhatTheirColumnHolds)
{
    // One wrong entry and what it must cause. The last two fields are for entries that change
    // another box while being typed; a null otroTexto skips that check.
    struct Caso {
        int caja;
        const char *texto;
        const char *mensaje;
        int foco;  // -1: the focus stays where it was
        // What the rules made of the text meanwhile: box and its text.
        int otra = -1;
        const char *otroTexto = nullptr;
    };
    // A margin of 0 % on a cost of 10 gives 10 x 1.21 = 12,10. The stock limits are those of a
    // 16-bit integer, so 40000 is refused, and 1,5 is refused for not being whole.
    const Caso casos[] = {
        {12, "", "Faltan datos por introducir", -1},
        {7, "", "Faltan datos por introducir", -1},
        {1, "", "Faltan datos por introducir", -1},
        {0, "", "Faltan datos por introducir", -1},
        {4, "diez", "El campo Pr. Compra debe contener un numero", 4},
        // A margin that is no number prices as 0 %; a price that is no number gives -100 %.
        {5, "x", "El campo Margen debe contener un numero", 5, 7, "12,10"},
        {7, "1,2,3", "El campo Pr. Venta debe contener un numero", 7, 5, "-100,00"},
        {12, "iva", "El campo IVA debe contener un numero", 12},
        {9, "1,5", "El campo Stock debe contener un numero entero de unidades entre -32768 y 32767", 9},
        {10, "40000", "El campo Stock Minimo debe contener un numero entero de unidades entre -32768 y 32767", 10},
        {9, "muchos", "El campo Stock debe contener un numero entero de unidades entre -32768 y 32767", 9},
    };
    // The same window goes through all the cases: each starts with Add and ends with Cancel, so
    // nothing typed in one may remain in the next.
    QPointer<FrmAlmacen> w = abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensaje);
        dialogs.clear();
        pulsar(*w, Agregar);
        escribir(w->TxtAlm[1], QStringLiteral("TUERCA"));
        escribir(w->TxtAlm[4], QStringLiteral("10"));
        escribir(w->TxtAlm[5], QStringLiteral("20"));
        // A complete, valid article first, so that the single box changed next is the sole reason
        // for the refusal.
        ASSERT_EQ(w->TxtAlm[7]->text(), QStringLiteral("14,52"));
        escribir(w->TxtAlm[c.caja], QString::fromLatin1(c.texto));
        if (c.otroTexto) {
            EXPECT_EQ(w->TxtAlm[c.otra]->text(), QString::fromLatin1(c.otroTexto));
        }
        pulsar(*w, Grabar);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QString::fromLatin1(c.mensaje));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
        EXPECT_TRUE(editando(*w));
        // The refused text stays in its box, so the user can correct it and need not type it
        // again.
        EXPECT_EQ(w->TxtAlm[c.caja]->text(), QString::fromLatin1(c.texto));
        if (c.foco >= 0) {
            EXPECT_EQ(QApplication::focusWidget(), w->TxtAlm[c.foco]);
        }
        EXPECT_EQ(articulos(), 0);
        pulsar(*w, Cancelar);
    }
}

TEST_F(FrmAlmacenDb, ARepeatedCodeIsReportedWithTheFocusInTheCodeAndNothingWritten)
{
    // The codes are letters on purpose: XYZ is the highest, and no next number can be made from
    // it.
    alta(QStringLiteral("ABC"), QStringLiteral("PRIMERO"), 1, 2);
    alta(QStringLiteral("XYZ"), QStringLiteral("SEGUNDO"), 3, 4);
    QPointer<FrmAlmacen> w = abrir();

    // A new article under a code in use, in other letters.
    pulsar(*w, Agregar);
    EXPECT_EQ(w->TxtAlm[0]->text(), QString());  // the highest code is not a number
    // With no code proposed the focus starts in the code box and not in the description.
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAlm[0]);
    // Codes are unique without regard to letter case, so abc collides with the stored ABC.
    QTest::keyClicks(w->TxtAlm[0], QStringLiteral("abc"));
    escribir(w->TxtAlm[1], QStringLiteral("NUEVO"));
    escribir(w->TxtAlm[7], QStringLiteral("5"));
    pulsar(*w, Grabar);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, Repetido);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAlm[0]);
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(w->TxtAlm[1]->text(), QStringLiteral("NUEVO"));
    EXPECT_EQ(articulos(), 2);
    EXPECT_EQ(leer(QStringLiteral("ABC"))->value("DES_ART").toString(), QStringLiteral("PRIMERO"));
    // Another code saves it.
    escribir(w->TxtAlm[0], QStringLiteral("ABD"));
    pulsar(*w, Grabar);
    // Still the one dialog from before: the corrected save raised no new one, and the window had
    // kept the other boxes for it.
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(leer(QStringLiteral("ABD"))->value("DES_ART").toString(), QStringLiteral("NUEVO"));

    // Modifying an article onto another's code.
    elegirFila(*w, 2);
    // The third row: ABC, ABD, XYZ in code order.
    ASSERT_EQ(w->TxtAlm[0]->text(), QStringLiteral("XYZ"));
    pulsar(*w, Modificar);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAlm[1]);
    escribir(w->TxtAlm[0], QStringLiteral("ABC"));
    escribir(w->TxtAlm[1], QStringLiteral("CAMBIADO"));
    pulsar(*w, Grabar);
    // The second dialog in total, as the list was not cleared after the first refusal.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().text, Repetido);
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(leer(QStringLiteral("XYZ"))->value("DES_ART").toString(), QStringLiteral("SEGUNDO"));
    EXPECT_EQ(leer(QStringLiteral("ABC"))->value("DES_ART").toString(), QStringLiteral("PRIMERO"));
    pulsar(*w, Cancelar);
    EXPECT_TRUE(navegando(*w));
    // ABC, ABD and XYZ: the refused change neither removed an article nor added one.
    EXPECT_EQ(articulos(), 3);
}

TEST_F(FrmAlmacenDb, ModifyWritesBackWhatTheWindowHoldsAndEmptiedNumbersAsNoValue)
{
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    // All 14 columns have a value, including those with hidden boxes, so a save that dropped one
    // would be noticed. The 12.345 has more decimals than a box shows.
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN VALUES ('100001', 'LIMA', 'HERRAMIENTAS', 'FERRETERIA "
                                      "SA', 5, 10, 12.345, 7.26, 7.5, 5, 2, 'DOS AÑOS', 'lima.png', 21)")))
        << c.lastError().toStdString();
    QPointer<FrmAlmacen> w = abrir();
    // No row was chosen: the first article is current when the window opens.
    pulsar(*w, Modificar);
    escribir(w->TxtAlm[0], QStringLiteral("200001"));
    escribir(w->TxtAlm[1], QStringLiteral("LIMA PLANA"));
    escribir(w->TxtAlm[9], QString());
    escribir(w->TxtAlm[10], QStringLiteral("-3"));
    escribir(w->TxtAlm[7], QStringLiteral("7,255"));  // saved with the two decimals shown
    pulsar(*w, Grabar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    // A changed code renames the row: the old code is gone and no second article remains beside
    // the new one.
    EXPECT_FALSE(leer(QStringLiteral("100001")));
    const auto a = leer(QStringLiteral("200001"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value("DES_ART").toString(), QStringLiteral("LIMA PLANA"));
    EXPECT_EQ(a->value("FAM_ART").toString(), QStringLiteral("HERRAMIENTAS"));
    EXPECT_EQ(a->value("PRO_ART").toString(), QStringLiteral("FERRETERIA SA"));
    // The second margin was not touched, yet it is written back from its box, so 12.345 becomes
    // 12.35.
    EXPECT_EQ(dinero(a->value("MAR2_ART")), dinero("12.35"));
    EXPECT_EQ(dinero(a->value("PVP2_ART")), dinero("7.5"));
    EXPECT_EQ(dinero(a->value("PVP1_ART")), dinero("7.26"));
    // 7.255 / 1.21 = 5.99587, which is 19.92 % over 5. The rounded price of 7.26 would give 20.00,
    // so this shows that the margin follows the text as typed.
    EXPECT_EQ(dinero(a->value("MAR1_ART")), dinero("19.92"));  // 7,255 / 1,21 over 5, as the box showed it
    // An emptied stock is stored as NULL and not as 0.
    EXPECT_TRUE(a->value("STK_ART").isNull());
    EXPECT_EQ(a->value("STKM_ART").toInt(), -3);
    EXPECT_EQ(a->value("GAR_ART").toString(), QStringLiteral("DOS AÑOS"));
    EXPECT_EQ(a->value("IMG_ART").toString(), QStringLiteral("lima.png"));
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("200001"));
}

TEST_F(FrmAlmacenDb, TheFamilyComesFromTheFamiliesWindowAndIsSaved)
{
    QPointer<FrmAlmacen> w = abrir();
    int abiertas = 0;
    // Puts a counter in place of the action that opens the families window, so the test needs no
    // second window.
    w->abrirFamilias = [&] { ++abiertas; };
    pulsar(*w, Agregar);
    QTest::mouseClick(w->CmdBuscarFamilia, Qt::LeftButton);
    EXPECT_EQ(abiertas, 1);
    // The call by which a chosen family comes back; the box is filled, and the save then writes it
    // like a typed value.
    w->Recibir_Familia(QStringLiteral("BEBIDAS"));
    EXPECT_EQ(w->TxtAlm[2]->text(), QStringLiteral("BEBIDAS"));
    escribir(w->TxtAlm[1], QStringLiteral("ZUMO"));
    escribir(w->TxtAlm[7], QStringLiteral("1,50"));
    pulsar(*w, Grabar);
    EXPECT_EQ(leer(QStringLiteral("100001"))->value("FAM_ART").toString(), QStringLiteral("BEBIDAS"));
    EXPECT_TRUE(dialogs.asked().empty());
    // While browsing the picker is not offered.
    QTest::mouseClick(w->CmdBuscarFamilia, Qt::LeftButton);
    // The count has not moved: after the save the button is disabled and the click has no effect.
    EXPECT_EQ(abiertas, 1);
}

TEST_F(FrmAlmacenDb, ThePictureIsChosenPreviewedAndSaved)
{
    imagen(QStringLiteral("rojo.png"), Qt::red);
    imagen(QStringLiteral("azul.png"), Qt::blue);
    // Exists under the name of a picture but cannot be decoded, which differs from a file that is
    // missing.
    folder.write(QStringLiteral("roto.png"), "no es una imagen");
    // Noted before the dialog opens, because the scripted dialog moves the current folder.
    const QString carpeta = QDir::currentPath();
    alta(QStringLiteral("1"), QStringLiteral("CON FOTO"), 1, 2);
    QPointer<FrmAlmacen> w = abrir();
    EXPECT_TRUE(w->ImgArt->pixmap().isNull());
    // Reads the preview anew on each call; the preview must hold a picture at that moment.
    auto color = [&] { return w->ImgArt->pixmap().toImage().pixelColor(5, 5); };

    pulsar(*w, Modificar);
    dialogs.thenText(folder.file(QStringLiteral("rojo.png")));
    QTest::mouseClick(w->CmdBuscarImagen, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogRequest::Kind::OpenFile);
    EXPECT_EQ(w->TxtAlm[11]->text(), folder.file(QStringLiteral("rojo.png")));
    // If the folder stayed where the dialog left it, a bare name such as azul.png below would be
    // looked for in the wrong place.
    EXPECT_EQ(QDir::currentPath(), carpeta);
    EXPECT_EQ(color(), QColor(Qt::red));
    // Cancelled: nothing changes, and the folder is the program's again.
    dialogs.thenCancel();
    QTest::mouseClick(w->CmdBuscarImagen, Qt::LeftButton);
    EXPECT_EQ(w->TxtAlm[11]->text(), folder.file(QStringLiteral("rojo.png")));
    EXPECT_EQ(QDir::currentPath(), carpeta);
    // A name typed bare is taken from the program folder; one that does not load leaves the preview.
    escribir(w->TxtAlm[11], QStringLiteral("azul.png"));
    // Typing passes through names such as "a" and "azul.p", which match no picture; the preview
    // must settle on the whole name.
    EXPECT_EQ(color(), QColor(Qt::blue));
    // The file is there but does not load, so the blue picture stays on show.
    w->TxtAlm[11]->setText(QStringLiteral("roto.png"));
    EXPECT_EQ(color(), QColor(Qt::blue));
    escribir(w->TxtAlm[11], QStringLiteral("azul.png"));
    pulsar(*w, Grabar);
    // The name is stored as typed, without a folder, whereas a picture chosen in the dialog puts
    // its full path in the box.
    EXPECT_EQ(leer(QStringLiteral("1"))->value("IMG_ART").toString(), QStringLiteral("azul.png"));
    // An article without a picture clears it.
    pulsar(*w, Agregar);
    EXPECT_TRUE(w->ImgArt->pixmap().isNull());
}

TEST_F(FrmAlmacenDb, SearchListsByDescriptionAndAddListsEveryArticleByCode)
{
    // Codes, descriptions and families are arranged so that ordering by code and ordering by
    // description give different lists.
    alta(QStringLiteral("3"), QStringLiteral("Agua con gas"), 1, 1, 21, QStringLiteral("B"));
    alta(QStringLiteral("1"), QStringLiteral("AGUA"), 1, 1, 21, QStringLiteral("Z"));
    alta(QStringLiteral("2"), QStringLiteral("PAN"), 1, 1);
    alta(QStringLiteral("4"), QStringLiteral("AGUA"), 1, 1, 21, QStringLiteral("A"));
    QPointer<FrmAlmacen> w = abrir();

    dialogs.thenText(QStringLiteral("agua"));
    pulsar(*w, Buscar);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el articulo a buscar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de articulo"));
    // The search ignores letter case. The two AGUA rows tie, and family A puts code 4 before code
    // 1 of family Z; "Agua con gas" comes after both.
    EXPECT_EQ(columna(*w, 0), (QStringList{"4", "1", "3"}));  // by description, then family
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("4"));
    // A search text is a text, not a pattern for the statement.
    dialogs.thenText(QStringLiteral("' OR '1'='1"));
    pulsar(*w, Buscar);
    // If the quotes reached the statement as SQL, the condition would be true for each row and the
    // four articles would be listed.
    EXPECT_EQ(columna(*w, 0), QStringList());
    dialogs.thenCancel();
    pulsar(*w, Buscar);
    // A cancelled search lists the four articles again, still ordered by description and family,
    // so PAN comes last.
    EXPECT_EQ(columna(*w, 0), (QStringList{"4", "1", "3", "2"}));

    pulsar(*w, Agregar);
    // Add drops the search order, and the list stays by code after the Cancel below.
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("5"));
    // Cancel reloads the list on show, the first article current.
    pulsar(*w, Cancelar);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(filaActual(*w), 0);
    EXPECT_EQ(w->TxtAlm[1]->text(), QStringLiteral("AGUA"));
    EXPECT_EQ(articulos(), 4);
}

// The list reads a few rows at a time: a saved article past the rows read is
// read on its own and becomes current, showing what was stored.
TEST_F(FrmAlmacenDb, ASavedArticleBeyondTheRowsReadBecomesCurrentWithItsStoredValues)
{
    for (const char *codigo : {"1", "2", "3", "4", "5", "6"})
        alta(QString::fromLatin1(codigo), QStringLiteral("ART ") + QString::fromLatin1(codigo), 1, 1);
    QPointer<FrmAlmacen> w = abrir();
    // Takes effect when the list is next loaded, which the Add below brings about.
    w->lista()->setPageSize(2);
    pulsar(*w, Agregar);
    ASSERT_EQ(columna(*w, 0), (QStringList{"1", "2"}));
    // The grid has read no further than article 2, so the proposal of 7 must come from the table
    // and not from the rows on show.
    ASSERT_EQ(w->TxtAlm[0]->text(), QStringLiteral("7"));
    escribir(w->TxtAlm[1], QStringLiteral("NUEVO"));
    escribir(w->TxtAlm[7], QStringLiteral("7,255"));
    pulsar(*w, Grabar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(navegando(*w));
    // The row number itself is not fixed here, as it depends on how many rows were read around the
    // article. It just has to be a valid one that holds code 7.
    ASSERT_GE(filaActual(*w), 0);
    EXPECT_EQ(columna(*w, 0).value(filaActual(*w)), QStringLiteral("7"));
    EXPECT_EQ(w->TxtAlm[1]->text(), QStringLiteral("NUEVO"));
    EXPECT_EQ(w->TxtAlm[7]->text(), QStringLiteral("7,26"));  // as stored, with two decimals

    // Modified under another code, it is shown under that one.
    pulsar(*w, Modificar);
    // The code changes from 7 to 9, so looking for the old code after the save would find nothing
    // to make current.
    escribir(w->TxtAlm[0], QStringLiteral("9"));
    escribir(w->TxtAlm[1], QStringLiteral("CAMBIADO"));
    pulsar(*w, Grabar);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(columna(*w, 0).value(filaActual(*w)), QStringLiteral("9"));
    EXPECT_EQ(columna(*w, 1).value(filaActual(*w)), QStringLiteral("CAMBIADO"));
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("9"));
    EXPECT_FALSE(leer(QStringLiteral("7")));
    // Scrolling back up gives the articles before it, each once.
    while (w->lista()->canFetchBefore())
        w->lista()->fetchBefore();
    // Reading upwards from a row that was fetched on its own must neither skip nor repeat one.
    // There is no 7, since that article now has code 9.
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "2", "3", "4", "5", "6", "9"}));
}

TEST_F(FrmAlmacenDb, DeleteAsksAndKeepsThePlaceInTheList)
{
    for (const char *codigo : {"1", "2", "3", "4"})
        alta(QString::fromLatin1(codigo), QStringLiteral("ART ") + QString::fromLatin1(codigo), 1, 1);
    QPointer<FrmAlmacen> w = abrir();
    // Add followed by Cancel is a way to get the list in code order with the first article
    // current, so that row numbers are known.
    pulsar(*w, Agregar);
    pulsar(*w, Cancelar);

    elegirFila(*w, 1);
    dialogs.thenAnswer(ui::Answer::No);
    pulsar(*w, Borrar);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    // After No nothing may have gone, although article 2 was the current one.
    EXPECT_EQ(articulos(), 4);

    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(*w, Borrar);
    EXPECT_FALSE(leer(QStringLiteral("2")));
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(filaActual(*w), 1);  // the same row number
    // The boxes must follow to the article that moved up into the row, or the next Modify would
    // act on one no longer there.
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("3"));

    elegirFila(*w, 2);
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(*w, Borrar);
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "3"}));
    // Row 2 no longer exists after its deletion, so the place moves back by one.
    EXPECT_EQ(filaActual(*w), 1);  // the new last row
    EXPECT_EQ(w->TxtAlm[0]->text(), QStringLiteral("3"));

    for (int i = 0; i < 2; ++i) {
        dialogs.thenAnswer(ui::Answer::Yes);
        pulsar(*w, Borrar);
    }
    EXPECT_EQ(articulos(), 0);
    // With no article left the boxes must be emptied and not go on showing the last one deleted.
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(w->TxtAlm[i]->text().isEmpty()) << i;
    dialogs.clear();
    pulsar(*w, Borrar);
    // A single dialog: with an empty list the user is told at once and no confirmation is asked.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    // Modify with no article writes nothing.
    pulsar(*w, Modificar);
    EXPECT_TRUE(navegando(*w));
}

TEST_F(FrmAlmacenDb, ClosingWhileAddingLeavesTheFileWithoutTheNewArticle)
{
    alta(QStringLiteral("100001"), QStringLiteral("VIEJO"), 1, 1);
    QPointer<FrmAlmacen> w = abrir();
    pulsar(*w, Agregar);
    escribir(w->TxtAlm[1], QStringLiteral("NUEVO"));
    escribir(w->TxtAlm[7], QStringLiteral("3"));
    w->close();
    // A window deleted through deleteLater lives on until its event is handled, and no event loop
    // is running here, so the pending deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The null pointer proves that the window was destroyed and not merely hidden.
    EXPECT_FALSE(w);
    EXPECT_EQ(articulos(), 1);
    // Closing in the middle of an edit drops the typed article without asking.
    EXPECT_TRUE(dialogs.asked().empty());
}

}  // namespace
