/*
 * Drives the families window with real clicks and keys as well as direct calls, then compares
 * three views of the outcome: the widgets, the rows read back through SQL, and the dialogs that
 * were asked. The fixture prepares the installation and opens a firm before each test; a test then
 * seeds rows, opens the window and acts on it. The window's Llamado tag splits the tests in two:
 * as an editor it adds, renames, searches and deletes, and with the tag "Almacen" it hands the
 * chosen name to a receiver and closes. The tag has to be set before the window is shown, because
 * the button layout is taken from it at that moment.
 */
#include "masterfiles/frmfamilias.h"
#include "masterfiles/receptores.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Stands for the article window: keeps every name handed to it.
class ReceptorDePrueba : public ReceptorFamilia {
public:
    void Recibir_Familia(const QString &nombre) override { recibidos << nombre; }
    // A list rather than the last value, so that a name handed over twice, or an empty name, can
    // be told apart from no hand-over at all.
    QStringList recibidos;
};

// Google Test builds a new fixture object for each test, so the scripted dialogs and the parent
// window carry nothing over from one test to the next. The helpers read and write the tables
// directly, which lets a test check what was stored without relying on what the window displays.
class FrmFamiliasDb : public ::testing::Test {
protected:
    // The order matters: the installation must be prepared before a firm can be opened in the
    // session. A fatal failure in either step keeps the test body from running. The one inside
    // openFirm would only leave that function, hence the wrapper that makes SetUp stop too.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
    }

    db::Connection conexion() { return Configuracion::Conexion_Empresa(padre.sesion); }

    // Inserts one row per name, in list order. The tests rely on this order matching the order of
    // ID_FAM, which is how familias() sorts. A failed insert ends only this helper and marks the
    // test as failed; the caller still carries on.
    void alta(const QStringList &nombres)
    {
        db::Connection c = conexion();
        for (const QString &n : nombres)
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_FAMILIAS (NOM_FAM) VALUES (?)"), {n}))
                << c.lastError().toStdString();
    }

    // Links the article to its family by name, as FAM_ART holds the text and not the key. That is
    // why renaming or deleting a family can leave an article with a name no longer in T_FAMILIAS.
    void articulo(const QString &codigo, const QString &familia)
    {
        db::Connection c = conexion();
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART) VALUES (?, 'x', ?)"),
                           {codigo, familia}))
            << c.lastError().toStdString();
    }

    QString familiaDe(const QString &codigo)
    {
        db::Connection c = conexion();
        return c.scalar(QStringLiteral("SELECT FAM_ART FROM T_ALMACEN WHERE COD_ART = ?"), {codigo}).toString();
    }

    // The stored families by key: "id:name".
    QStringList familias()
    {
        db::Connection c = conexion();
        auto q = c.select(QStringLiteral("SELECT ID_FAM, NOM_FAM FROM T_FAMILIAS ORDER BY ID_FAM"));
        QStringList filas;
        while (q && q->next())
            filas << q->value(0).toString() + u':' + q->value(1).toString();
        return filas;
    }

    // The tag is assigned before show() because loading reads it to choose the buttons. The wait
    // for activation is needed by the tests that check the focus widget, which Qt reports only for
    // the active window. The caller owns the window, so closing it merely hides it and it can be
    // shown again.
    std::unique_ptr<FrmFamilias> abrir(const QString &llamado)
    {
        auto w = std::make_unique<FrmFamilias>(padre);
        w->Llamado = llamado;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Reads the texts from the model in row order, so comparing the result checks both which rows
    // are listed and how they are sorted.
    static QStringList columna(const FrmFamilias &w, int c)
    {
        QStringList valores;
        const auto *m = w.DTA_Familias->model();
        for (int r = 0; r < m->rowCount(); ++r)
            valores << m->index(r, c).data().toString();
        return valores;
    }

    // Clicks the middle of the name cell. The click goes to the viewport, since that is the widget
    // of a table view that receives mouse events and the one visualRect() measures from.
    static void elegirFila(FrmFamilias &w, int fila)
    {
        QTableView *g = w.DTA_Familias;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 1)).center());
    }

    // Clears the box before typing, so an empty text still leaves it empty. Using key events
    // instead of setText() means the read-only state and the 25 character limit apply as they do
    // for a user.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }

    // True only when save (2) and cancel (5) are the sole enabled buttons of the seven and the
    // name can be typed. One button in the wrong state is enough to give false.
    static bool editando(const FrmFamilias &w)
    {
        for (int i = 0; i < 7; ++i) {
            if (w.CmdFamilia[i]->isEnabled() != (i == 2 || i == 5))
                return false;
        }
        return !w.TxtFamilia->isReadOnly();
    }
    // The resting state: every button but save (2) is enabled, cancel included, the name is
    // read-only and the list can be used.
    static bool navegando(const FrmFamilias &w)
    {
        for (int i = 0; i < 7; ++i) {
            if (w.CmdFamilia[i]->isEnabled() != (i != 2))
                return false;
        }
        return w.TxtFamilia->isReadOnly() && w.DTA_Familias->isEnabled();
    }
    // Eight values: the seven CmdFamilia buttons by index, then CmdAceptar. Qt counts a widget as
    // visible only if its parents are too, so the window must be on screen when this is called.
    static QList<bool> visibles(const FrmFamilias &w)
    {
        QList<bool> v;
        for (const QToolButton *b : w.CmdFamilia)
            v << b->isVisible();
        return v << w.CmdAceptar->isVisible();
    }

    // Members are destroyed in reverse order, so the parent window goes first, while the dialog
    // provider and the folder still exist. Keep padre last.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmFamiliasDb, TheEditorListsTheFamiliesAndShowsTheCurrentName)
{
    {
        // The bar till reads the name by position: key first, name second.
        db::Connection c = conexion();
        // SELECT * is deliberate here: it exposes the column order of the table itself, which a
        // list of named columns would hide.
        const auto q = c.select(QStringLiteral("SELECT * FROM T_FAMILIAS"));
        ASSERT_TRUE(q) << c.lastError().toStdString();
        const QSqlRecord r = q->record();
        ASSERT_EQ(r.count(), 2);
        EXPECT_EQ(r.fieldName(0).toUpper(), QStringLiteral("ID_FAM"));
        EXPECT_EQ(r.fieldName(1).toUpper(), QStringLiteral("NOM_FAM"));
    }
    alta({QStringLiteral("BEBIDAS"), QStringLiteral("ALIMENTACION"), QStringLiteral("LIMPIEZA")});
    auto w = abrir(QStringLiteral("PADRE"));

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Familias de Productos"));
    EXPECT_EQ(w->DTA_Familias->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CODIGO"));
    EXPECT_EQ(w->DTA_Familias->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(w->DTA_Familias->toolTip(), QStringLiteral("Pulse doble click o enter sobre la familia a elegir"));
    EXPECT_EQ(w->TxtFamilia->accessibleName(), QStringLiteral("NOMBRE DE LA FAMILIA"));
    EXPECT_EQ(w->TxtFamilia->maxLength(), 25);
    EXPECT_EQ(visibles(*w), QList<bool>(8, true));
    EXPECT_TRUE(navegando(*w));

    // In the order they were added, the first one current.
    EXPECT_EQ(columna(*w, 1), (QStringList{"BEBIDAS", "ALIMENTACION", "LIMPIEZA"}));
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("BEBIDAS"));
    elegirFila(*w, 2);
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("LIMPIEZA"));
    // Column 0 of the list holds the stored key, so the third row must carry the key of the third
    // family.
    EXPECT_EQ(w->DTA_Familias->model()->index(2, 0).data().toString(), familias()[2].section(u':', 0, 0));

    // The frame with the box and the buttons stays in the middle of the width.
    auto *marco = w->findChild<QFrame *>(QStringLiteral("Frame1"));
    ASSERT_TRUE(marco);
    for (int ancho : {700, 1200}) {
        w->resize(ancho, 500);
        QApplication::processEvents();
        // The tolerance of one pixel absorbs the integer division: a frame 401 wide in a window of
        // 700 gives 299 / 2 = 149, while the true middle is 149.5.
        EXPECT_NEAR(marco->x(), (w->width() - marco->width()) / 2, 1) << ancho;
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmFamiliasDb, AddWritesNothingUntilSaveThenShowsTheNewFamily)
{
    alta({QStringLiteral("BEBIDAS")});
    auto w = abrir(QStringLiteral("PADRE"));
    w->CmdFamilia_Click(0);
    EXPECT_TRUE(editando(*w));
    EXPECT_FALSE(w->DTA_Familias->isEnabled());
    EXPECT_TRUE(w->TxtFamilia->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->TxtFamilia);

    QTest::keyClicks(w->TxtFamilia, "Frutas y Verduras");
    // Enter in the name box neither saves nor moves on.
    QTest::keyClick(w->TxtFamilia, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtFamilia);
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(familias().size(), 1);

    // A real click, unlike the direct call used to start the edit, so this also checks that the
    // button is connected to the save.
    QTest::mouseClick(w->CmdFamilia[2], Qt::LeftButton);
    const QStringList guardadas = familias();
    ASSERT_EQ(guardadas.size(), 2);
    EXPECT_TRUE(guardadas[1].endsWith(QStringLiteral(":Frutas y Verduras"))) << guardadas[1].toStdString();
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(columna(*w, 1), (QStringList{"BEBIDAS", "Frutas y Verduras"}));
    // The list is in key order, so the new family lands after BEBIDAS and the selection has to
    // move to it.
    EXPECT_EQ(w->DTA_Familias->currentIndex().row(), 1);
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("Frutas y Verduras"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmFamiliasDb, ModifyRenamesTheFamilyAndLeavesItsArticlesWithTheOldName)
{
    alta({QStringLiteral("BEBIDAS"), QStringLiteral("REFRESCOS")});
    articulo(QStringLiteral("1"), QStringLiteral("REFRESCOS"));
    // Taken before the rename, so the check below can prove that the row kept its key and only the
    // name changed.
    const QStringList antes = familias();
    auto w = abrir(QStringLiteral("PADRE"));
    elegirFila(*w, 1);
    QTest::mouseClick(w->CmdFamilia[1], Qt::LeftButton);
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(QApplication::focusWidget(), w->TxtFamilia);
    escribir(w->TxtFamilia, QStringLiteral("BEBIDAS SIN ALCOHOL"));
    w->CmdFamilia_Click(2);

    EXPECT_EQ(familias(), (QStringList{antes[0], antes[1].section(u':', 0, 0) + QStringLiteral(":BEBIDAS SIN ALCOHOL")}));
    // The article still holds REFRESCOS, a name that no family has any more: the rename does not
    // reach T_ALMACEN.
    EXPECT_EQ(familiaDe(QStringLiteral("1")), QStringLiteral("REFRESCOS"));
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(w->DTA_Familias->currentIndex().row(), 1);
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("BEBIDAS SIN ALCOHOL"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmFamiliasDb, CancelOrClosingDropsTheFamilyBeingAddedOrRenamed)
{
    alta({QStringLiteral("BEBIDAS"), QStringLiteral("LIMPIEZA")});
    const QStringList antes = familias();
    // Runs four cases, add and modify, each ended by the cancel button and by closing the window.
    // None of them may write, so the one snapshot in antes serves for all four.
    for (int boton : {0, 1}) {
        for (bool cerrar : {false, true}) {
            const std::string caso = std::to_string(boton) + (cerrar ? " cerrando" : " cancelando");
            auto w = abrir(QStringLiteral("PADRE"));
            elegirFila(*w, 1);
            w->CmdFamilia_Click(boton);
            escribir(w->TxtFamilia, QStringLiteral("SIN GRABAR"));
            if (cerrar) {
                w->close();  // the window's own close box
                EXPECT_FALSE(w->isVisible()) << caso;
            } else {
                QTest::mouseClick(w->CmdFamilia[5], Qt::LeftButton);
                EXPECT_TRUE(navegando(*w)) << caso;
                // Cancelling returns to the family that was current before the edit, even when
                // adding, where the box had been emptied first.
                EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("LIMPIEZA")) << caso;
                EXPECT_EQ(w->DTA_Familias->currentIndex().row(), 1) << caso;
            }
            EXPECT_EQ(familias(), antes) << caso;
        }
    }
    // Closing in the middle of an edit drops the text without asking for confirmation.
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmFamiliasDb, ASaveTheDataBaseRefusesIsReportedAndTheEditStaysOpen)
{
    // One refused save: the label shown on failure, the button that starts the edit and the text
    // typed into the name box.
    struct Caso {
        const char *nombre;
        int boton;  // add, or modify the second family
        const char *texto;
    };
    // A family needs a name, and two families never share one, whatever the letter case.
    for (const Caso &caso : {Caso{"vacio", 0, ""}, Caso{"repetido", 0, "bebidas"}, Caso{"renombrado", 1, "Bebidas"},
                             Caso{"vaciado", 1, ""}}) {
        {
            db::Connection c = conexion();
            // Each round ends with a successful save, so the table is emptied and seeded again;
            // otherwise DROGUERIA would already exist in the next round and the corrected save
            // would be refused as a repeat.
            ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_FAMILIAS")));
        }
        alta({QStringLiteral("BEBIDAS"), QStringLiteral("LIMPIEZA")});
        const QStringList antes = familias();
        // Forgets the dialogs of earlier rounds, so that the counts of one below refer to this
        // case alone.
        dialogs.clear();
        auto w = abrir(QStringLiteral("PADRE"));
        elegirFila(*w, 1);
        w->CmdFamilia_Click(caso.boton);
        escribir(w->TxtFamilia, QString::fromUtf8(caso.texto));
        w->CmdFamilia_Click(2);

        ASSERT_EQ(dialogs.asked().size(), 1u) << caso.nombre;
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:")) << caso.nombre;
        EXPECT_EQ(dialogs.last().buttons, ui::Buttons::Ok);
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
        EXPECT_FALSE(dialogs.last().text.isEmpty()) << caso.nombre;
        EXPECT_TRUE(editando(*w)) << caso.nombre;
        // The rejected text stays in the box for the user to correct, rather than going back to
        // the stored name.
        EXPECT_EQ(w->TxtFamilia->text(), QString::fromUtf8(caso.texto)) << caso.nombre;
        EXPECT_EQ(familias(), antes) << caso.nombre;

        // Corrected, the same edit saves.
        const QString corregido = QStringLiteral("DROGUERIA");
        escribir(w->TxtFamilia, corregido);
        w->CmdFamilia_Click(2);
        // Still one, the refusal from before: the corrected save raised no further dialog.
        EXPECT_EQ(dialogs.asked().size(), 1u) << caso.nombre;
        EXPECT_TRUE(navegando(*w)) << caso.nombre;
        EXPECT_EQ(w->TxtFamilia->text(), corregido) << caso.nombre;
        const QStringList despues = familias();
        // Adding turns two rows into three, and modifying keeps two. In both cases the row just
        // saved has the highest key, so last() finds it, while the first row must be untouched.
        ASSERT_EQ(despues.size(), caso.boton == 0 ? 3 : 2) << caso.nombre;
        EXPECT_EQ(despues.last().section(u':', 1), corregido) << caso.nombre;
        EXPECT_EQ(despues.first(), antes.first()) << caso.nombre;
    }
}

TEST_F(FrmFamiliasDb, SearchListsTheFamiliesHoldingTheTextByName)
{
    alta({QStringLiteral("VINOS TINTOS"), QStringLiteral("BEBIDAS"), QStringLiteral("TINTES"),
          QStringLiteral("VINAGRES")});
    auto w = abrir(QStringLiteral("PADRE"));

    // The answer is queued before the click because the dialog is asked, and answered, while the
    // click is being handled.
    dialogs.thenText(QStringLiteral("tint"));
    QTest::mouseClick(w->CmdFamilia[3], Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogRequest::Kind::Input);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el nombre o parte del nombre a buscar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de FAMILIAS"));
    // The lower case "tint" matches at the start of TINTES and in the middle of VINOS TINTOS, but
    // not VINAGRES. The result is sorted by name, which puts TINTES first although it was added
    // later.
    EXPECT_EQ(columna(*w, 1), (QStringList{"TINTES", "VINOS TINTOS"}));
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("TINTES"));
    EXPECT_TRUE(navegando(*w));

    // A family saved outside the search is shown among all of them.
    w->CmdFamilia_Click(0);
    QTest::keyClicks(w->TxtFamilia, "CONSERVAS");
    w->CmdFamilia_Click(2);
    // Saving drops the search and goes back to key order, so the new family is the fifth row,
    // index 4. Had the filter stayed, CONSERVAS would not be in the list at all, as it does not
    // contain "tint".
    EXPECT_EQ(columna(*w, 1), (QStringList{"VINOS TINTOS", "BEBIDAS", "TINTES", "VINAGRES", "CONSERVAS"}));
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("CONSERVAS"));
    EXPECT_EQ(w->DTA_Familias->currentIndex().row(), 4);

    // A cancelled search lists every family by name.
    dialogs.thenCancel();
    w->CmdFamilia_Click(3);
    // The same five families as before the search, but now sorted by name, so cancelling differs
    // from not having searched: the order changes and the first row becomes current.
    EXPECT_EQ(columna(*w, 1), (QStringList{"BEBIDAS", "CONSERVAS", "TINTES", "VINAGRES", "VINOS TINTOS"}));
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(FrmFamiliasDb, DeleteAsksThenRemovesTheCurrentFamilyAndShowsTheFirst)
{
    alta({QStringLiteral("BEBIDAS"), QStringLiteral("LIMPIEZA"), QStringLiteral("PAPELERIA")});
    articulo(QStringLiteral("7"), QStringLiteral("LIMPIEZA"));
    auto w = abrir(QStringLiteral("PADRE"));
    elegirFila(*w, 1);

    // Answering No must leave both the table and the current row as they were, which the second
    // attempt depends on: it deletes whatever family is current.
    dialogs.thenAnswer(ui::Answer::No);
    w->CmdFamilia_Click(4);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(familias().size(), 3);
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("LIMPIEZA"));

    dialogs.thenAnswer(ui::Answer::Yes);
    QTest::mouseClick(w->CmdFamilia[4], Qt::LeftButton);
    EXPECT_EQ(columna(*w, 1), (QStringList{"BEBIDAS", "PAPELERIA"}));
    EXPECT_EQ(familias().size(), 2);
    // The selection goes to the first row and not to PAPELERIA, which has moved up into the
    // deleted place.
    EXPECT_EQ(w->DTA_Familias->currentIndex().row(), 0);
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(familiaDe(QStringLiteral("7")), QStringLiteral("LIMPIEZA"));  // articles keep the name
    EXPECT_TRUE(navegando(*w));

    // Emptied, the list has nothing to delete.
    for (int i = 0; i < 2; ++i) {
        dialogs.thenAnswer(ui::Answer::Yes);
        w->CmdFamilia_Click(4);
    }
    ASSERT_TRUE(familias().isEmpty());
    EXPECT_TRUE(w->TxtFamilia->text().isEmpty());
    // Clears the earlier confirmations, so the single dialog counted next is the notice. It
    // appears in place of the question, not after it.
    dialogs.clear();
    w->CmdFamilia_Click(4);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::Ok);
}

TEST_F(FrmFamiliasDb, ThePickerHandsTheChosenNameBackAndUnloads)
{
    alta({QStringLiteral("BEBIDAS"), QStringLiteral("LIMPIEZA")});
    // The windows below are children of this one and would not count as visible if it were hidden.
    padre.show();
    // One way of choosing a family: the label shown on failure and the action to carry out on the
    // open window. All three pick the second row, so a hand-over of the default first row would be
    // noticed.
    struct Caso {
        const char *nombre;
        std::function<void(FrmFamilias &)> elegir;
    };
    const Caso casos[] = {
        {"doble click",
         [](FrmFamilias &w) {
             QTableView *g = w.DTA_Familias;
             const QPoint p = g->visualRect(g->model()->index(1, 1)).center();
             // A double click by hand starts with a single one, which makes the row current. The
             // exact list compared later also proves that the pair hands the name over just once.
             QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
             QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
         }},
        {"enter",
         [](FrmFamilias &w) {
             elegirFila(w, 1);
             QTest::keyClick(w.DTA_Familias, Qt::Key_Return);
         }},
        {"aceptar",
         [](FrmFamilias &w) {
             elegirFila(w, 1);
             QTest::mouseClick(w.CmdAceptar, Qt::LeftButton);
         }},
    };
    for (const Caso &caso : casos) {
        ReceptorDePrueba articulos;
        // Held by a QPointer because a window placed in the parent destroys itself on closing; the
        // pointer then turns null, which is how the test sees it without touching freed memory.
        QPointer<FrmFamilias> w = new FrmFamilias(padre);
        w->Llamado = QStringLiteral("Almacen");
        w->receptor = &articulos;
        padre.mostrarHija(w, true, false);
        // Only the close and accept buttons.
        EXPECT_EQ(visibles(*w), (QList<bool>{false, false, false, false, false, false, true, true})) << caso.nombre;

        caso.elegir(*w);
        // The deletion is only posted on closing, and no event loop runs here to deliver it, so it
        // is forced before the checks. Without this the window would still exist when w is tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(articulos.recibidos, QStringList{"LIMPIEZA"}) << caso.nombre;
        EXPECT_TRUE(w.isNull()) << caso.nombre;
        EXPECT_EQ(padre.hija<FrmFamilias>(), nullptr) << caso.nombre;
    }

    // With no family, accepting hands back an empty name.
    {
        db::Connection c = conexion();
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_FAMILIAS")));
    }
    ReceptorDePrueba articulos;
    auto w = abrir(QStringLiteral("Almacen"));
    w->receptor = &articulos;
    // This window is owned by the test and not placed in the parent, so closing hides it and the
    // check is on visibility instead of a null pointer.
    w->CmdAceptar_Click();
    // A list with one empty name, which is not the same as an empty list: the receiver was called.
    EXPECT_EQ(articulos.recibidos, QStringList{QString()});
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmFamiliasDb, TheRoleIsTheTagAtLoadingAndOnlyThePickerTagHandsBack)
{
    alta({QStringLiteral("BEBIDAS")});
    // Declared before the windows that point to it, so it outlives them. It is shared by the whole
    // test, so the names received add up from one step to the next.
    ReceptorDePrueba articulos;
    // Anything but exactly "Almacen" hands nothing back and keeps the window open.
    for (const char *tag : {"PADRE", "almacen"}) {
        auto w = abrir(QString::fromLatin1(tag));
        w->receptor = &articulos;
        QTest::keyClick(w->DTA_Familias, Qt::Key_Return);
        QTest::mouseDClick(w->DTA_Familias->viewport(), Qt::LeftButton, {},
                           w->DTA_Familias->visualRect(w->DTA_Familias->model()->index(0, 1)).center());
        w->CmdAceptar_Click();
        EXPECT_TRUE(w->isVisible()) << tag;
        EXPECT_TRUE(articulos.recibidos.isEmpty()) << tag;
    }

    // A picker call while the editor is open changes the hand-back, not the
    // buttons, even after the window is minimised and restored.
    padre.show();
    QPointer<FrmFamilias> hija = new FrmFamilias(padre);
    hija->Llamado = QStringLiteral("PADRE");
    QMdiSubWindow *marco = padre.mostrarHija(hija, true, false);
    hija->Llamado = QStringLiteral("Almacen");
    hija->receptor = &articulos;
    // Showing a window that is already open returns the frame it has instead of making a second
    // one.
    EXPECT_EQ(padre.mostrarHija(hija), marco);
    // Minimising and restoring hides and shows the window again, which must not count as a new
    // loading; otherwise the picker tag would now remove the editing buttons.
    marco->showMinimized();
    marco->showNormal();
    EXPECT_EQ(visibles(*hija), QList<bool>(8, true));
    // Enter hands the name back although the editor's buttons are still there: the tag is read
    // again at the moment of choosing, while the layout dates from loading.
    QTest::keyClick(hija->DTA_Familias, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(articulos.recibidos, QStringList{"BEBIDAS"});
    EXPECT_TRUE(hija.isNull());

    // Opened again, it loads in the layout of the tag it is given; the tag
    // outlives the closing.
    auto w = abrir(QStringLiteral("PADRE"));
    w->Llamado = QStringLiteral("Almacen");
    w->receptor = &articulos;
    // Closing ends the loaded state, so the next show() chooses the buttons afresh from the
    // current tag. Changing the tag alone, as above, has no such effect.
    w->close();
    w->show();
    EXPECT_EQ(w->Llamado, QStringLiteral("Almacen"));
    EXPECT_EQ(visibles(*w), (QList<bool>{false, false, false, false, false, false, true, true}));
    EXPECT_EQ(w->TxtFamilia->text(), QStringLiteral("BEBIDAS"));

    // While a family is being edited there is nothing to hand back yet.
    w->close();
    w->Llamado = QStringLiteral("PADRE");
    w->show();
    EXPECT_EQ(visibles(*w), QList<bool>(8, true));
    w->CmdFamilia_Click(0);
    // The tag now allows a hand-back, so only the disabled list and accept button prevent one
    // until the edit is cancelled.
    w->Llamado = QStringLiteral("Almacen");
    EXPECT_FALSE(w->CmdAceptar->isEnabled());
    EXPECT_FALSE(w->DTA_Familias->isEnabled());
    w->CmdFamilia_Click(5);
    EXPECT_TRUE(w->CmdAceptar->isEnabled());
    // The one name is the BEBIDAS handed over earlier by the window inside the parent; nothing
    // done since has added another.
    EXPECT_EQ(articulos.recibidos.size(), 1);
    EXPECT_TRUE(dialogs.asked().empty());
}

}  // namespace
