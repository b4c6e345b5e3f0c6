/*
 * Drives the firm maintenance window against a real catalogue and real files in a temporary
 * program folder, with dialogs answered from a script. The tests start from a folder that holds
 * one firm, code 1; most then add rows through the catalogue functions, open the window and work
 * it by button index or by key and mouse events. Results are read from the window's boxes and
 * grid, from the catalogue over a fresh connection, and from the files in the folder. An answer
 * has to be queued before the click that raises its dialog, and the list of asked dialogs shows
 * what was said and that nothing more was.
 */
#include "platform/ui/scripteddialogs.h"
#include "shell/empresas.h"
#include "shell/frmempresas.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"
#include "shell/seleccionempresa.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using Dialogo = ui::DialogRequest;

// Controls are addressed by index throughout. Buttons: 0 add, 1 modify, 2 save, 3 search, 4
// delete, 5 cancel, 6 close. Boxes: 0 code, 1 name, 2 NIF/CIF, 3 address, 4 postcode, 5 town, 6
// state, 7 decimals.
class FrmEmpresasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs after the members are built, so the temporary folder already exists. A fatal
        // failure here skips the test body. Afterwards the tests count on a single firm, "EMPRESA
        // DE EJEMPLO" with code 1, and on its files 1.mdb and 1.CFG.
        QString e;
        ASSERT_TRUE(Instalacion::Preparar(&e)) << e.toStdString();
    }

    // Waits until the window is active because several tests read QApplication::focusWidget(),
    // which is null while no window of the program has the focus. The wait uses EXPECT since a
    // function that returns a value cannot use ASSERT. The caller owns the window, which was built
    // on padre and must be gone before it; a local in the test body is.
    std::unique_ptr<FrmEmpresas> abrir()
    {
        auto w = std::make_unique<FrmEmpresas>(padre);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // A firm written straight into the catalogue, with its two files.
    static void crear(int codigo, const QString &nombre)
    {
        // The other fields stay at their defaults. If creation fails, ASSERT leaves this helper
        // but not the calling test, which goes on with the failure recorded.
        Empresas::Empresa e;
        e.COD_EMP = codigo;
        e.NOMBRE_EMP = nombre;
        e.ESTADO = Empresas::Libre;
        e.DECIMALES = 2;
        QString error;
        ASSERT_TRUE(Empresas::Crear(e, &error)) << error.toStdString();
    }

    // Gives an empty optional when no row has the code, so tests also use it as an existence
    // check. It opens its own connection, so it sees what is stored and not what the window holds
    // in its boxes.
    static std::optional<Empresas::Empresa> leer(int codigo)
    {
        db::Connection c = Empresas::Catalogo();
        return Empresas::Leer(c, codigo);
    }

    // An untouched folder gives 1, so a later 1 means that no new firm was stored.
    static int firmas()
    {
        db::Connection c = Empresas::Catalogo();
        return c.scalar(QStringLiteral("SELECT count(*) FROM T_EMPRESAS")).toInt();
    }

    // The files of the program folder.
    QStringList ficheros() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    // One column of the grid, top to bottom.
    static QStringList columna(const FrmEmpresas &w, int c)
    {
        QStringList valores;
        // Asks the model and not the view, so c counts hidden columns too, and rows outside the
        // visible area are included. Column 0 is the code and column 1 the name.
        const auto *m = w.DTA_Empresas->model();
        for (int r = 0; r < m->rowCount(); ++r)
            valores << m->index(r, c).data().toString();
        return valores;
    }

    // Replaces the box's content through key events, which respect a read-only box where setText()
    // would not. The Backspace empties the box even when texto is empty.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }

    // Rows count from 0, so 1 is the second firm listed. visualRect() gives viewport coordinates,
    // hence the click goes to the viewport and not to the view itself; the row has to be in sight
    // for the click to hit it.
    static void elegirFila(FrmEmpresas &w, int fila)
    {
        QTableView *g = w.DTA_Empresas;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 1)).center());
    }

    // Editing means that save is on, add is off, the name box accepts text and the grid is locked,
    // so the chosen row cannot change under an open edit.
    static bool editando(const FrmEmpresas &w)
    {
        return w.CmdCliente[2]->isEnabled() && !w.CmdCliente[0]->isEnabled() && !w.DTA_Empresas->isEnabled() &&
               !w.TxtCliente[1]->isReadOnly();
    }
    // Not simply the opposite of editando(): a window switched halfway satisfies neither, so it
    // fails whichever mode a test expects. Cancel (5) is expected on while browsing as well as
    // while editing and does not tell the two apart.
    static bool navegando(const FrmEmpresas &w)
    {
        return !w.CmdCliente[2]->isEnabled() && w.CmdCliente[0]->isEnabled() && w.CmdCliente[5]->isEnabled() &&
               w.DTA_Empresas->isEnabled() && w.TxtCliente[1]->isReadOnly();
    }

    // Order matters here: members are built from top to bottom and destroyed in reverse. The main
    // window goes first, then the provider scope, then the dialogs it refers to, and the folder
    // with the files goes last.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmEmpresasTest, OpensBrowsingTheFirmsByCodeWithTheirCaptions)
{
    // "ALFA SL" sorts before "EMPRESA DE EJEMPLO" by name but has the higher code, so the expected
    // order 1, 2 proves that the window opens sorted by code.
    crear(2, QStringLiteral("ALFA SL"));
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Area de Empresas"));
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(navegando(*w));

    QStringList cabeceras;
    // Hidden columns are skipped, so the model may carry more columns than the six headings
    // expected below.
    for (int c = 0; c < w->DTA_Empresas->model()->columnCount(); ++c) {
        if (!w->DTA_Empresas->isColumnHidden(c))
            cabeceras << w->DTA_Empresas->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(cabeceras, (QStringList{"Codigo", "Denominacion", "NIF/CIF", "Direccion", "C.P.", "Poblacion"}));
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "2"}));

    const QStringList nombres{"Codigo", "Razon Social", "NIF/CIF", "Direccion", "C.P.", "Poblacion (Provincia)",
                              "Estado", "Nº de Decimales"};
    const int maximos[8] = {6, 50, 9, 45, 5, 40, 40, 40};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(w->TxtCliente[i]->objectName(), QStringLiteral("TxtCliente_%1").arg(i));
        EXPECT_EQ(w->TxtCliente[i]->accessibleName(), nombres[i]) << i;
        EXPECT_EQ(w->TxtCliente[i]->maxLength(), maximos[i]) << i;
    }
    const QStringList ayudas{"Agregar una empresa nueva",
                             "Modificar una empresa existente",
                             "Grabar datos, cuando estamos introduciendo una empresa",
                             "Buscar una o varias empresas, por su nombre",
                             "Borrar una empresa",
                             "Cancelar al introducir o modificar una empresa",
                             "Cerrar esta ventana"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w->CmdCliente[i]->toolTip(), ayudas[i]);
        EXPECT_EQ(w->CmdCliente[i]->accessibleName(), ayudas[i]);
    }

    // The first firm is shown; choosing another row shows that one.
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("EMPRESA DE EJEMPLO"));
    EXPECT_EQ(w->TxtCliente[6]->text(), QStringLiteral("LIBRE"));
    elegirFila(*w, 1);
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("ALFA SL"));
    EXPECT_EQ(w->TxtCliente[7]->text(), QStringLiteral("2"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmEmpresasTest, AddProposesTheHighestCodePlusOneEvenWhileASearchFilters)
{
    crear(2, QStringLiteral("BETA"));
    crear(7, QStringLiteral("GAMMA"));
    auto w = abrir();
    // The search leaves just firm 2 in the grid. A proposal taken from the listed rows would be 3;
    // the highest code in the catalogue is 7, which gives the 8 expected below.
    dialogs.thenText(QStringLiteral("BETA"));
    w->CmdCliente_Click(3);
    ASSERT_EQ(columna(*w, 0), QStringList{"2"});

    w->CmdCliente_Click(0);
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "2", "7"}));  // the filter is dropped
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("8"));
    EXPECT_EQ(w->TxtCliente[6]->text(), QStringLiteral("LIBRE"));
    // Boxes 0 and 6 are left out because add fills them itself, with the proposed code and the
    // state "LIBRE".
    for (int i : {1, 2, 3, 4, 5, 7})
        EXPECT_TRUE(w->TxtCliente[i]->text().isEmpty()) << i;
    EXPECT_TRUE(editando(*w));
    for (int i : {0, 1, 3, 4, 6})
        EXPECT_FALSE(w->CmdCliente[i]->isEnabled()) << i;
    EXPECT_TRUE(w->CmdCliente[5]->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->TxtCliente[1]);
    EXPECT_EQ(firmas(), 3);  // nothing is written before saving

    // An empty catalogue starts at 1.
    w.reset();
    // The firms are deleted through the catalogue function and not through the window, so no
    // confirmation adds to the dialog count checked at the end. The first window is already
    // destroyed, and the second one loads the emptied table.
    for (int codigo : {1, 2, 7}) {
        QString error;
        ASSERT_TRUE(Empresas::Borrar(codigo, &error)) << error.toStdString();
    }
    auto vacia = abrir();
    vacia->CmdCliente_Click(0);
    EXPECT_EQ(vacia->TxtCliente[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(dialogs.asked().size(), 1u);  // only the search
}

TEST_F(FrmEmpresasTest, SavingANewFirmTypedWithEnterCreatesItsRowAndBothFiles)
{
    auto w = abrir();
    w->CmdCliente_Click(0);
    ASSERT_EQ(w->TxtCliente[0]->text(), QStringLiteral("2"));
    // Box by box as a user types them, Enter moving on; the state keeps its "LIBRE".
    for (const char *texto : {"NUEVA SL", "B12345678", "C/ Real, 3", "28001", "Madrid (Madrid)", "", "3"}) {
        // The focused box is looked up again in each round because Enter has moved on. Add puts
        // the focus on the name, so the seven texts go to boxes 1 to 7; the empty sixth one falls
        // on the state and leaves it as it is.
        QWidget *caja = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit *>(caja)) << texto;
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // Enter in the last box leads to the save button, where Space presses it as it does any
    // focused Qt button. The whole entry thus works without the mouse.
    ASSERT_EQ(QApplication::focusWidget(), w->CmdCliente[2]);
    QTest::keyClick(w->CmdCliente[2], Qt::Key_Space);

    const auto e = leer(2);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->NOMBRE_EMP, QStringLiteral("NUEVA SL"));
    EXPECT_EQ(e->DNI, QStringLiteral("B12345678"));
    EXPECT_EQ(e->DIRECCION, QStringLiteral("C/ Real, 3"));
    EXPECT_EQ(e->CP, QStringLiteral("28001"));
    EXPECT_EQ(e->POBLACION, QStringLiteral("Madrid (Madrid)"));
    EXPECT_EQ(e->ESTADO, QStringLiteral("LIBRE"));
    EXPECT_EQ(e->DECIMALES.toInt(), 3);
    // A new firm's files are copies of the templates TALVERINOSADO.MDB and CONFIG.CFG. The data
    // bases are compared by their contents, the settings by what is read from the files.
    EXPECT_EQ(testdb::sqliteContents(QStringLiteral("2.mdb")), testdb::sqliteContents(QStringLiteral("TALVERINOSADO.MDB")));
    EXPECT_EQ(folder.read(QStringLiteral("2.CFG")), folder.read(QStringLiteral("CONFIG.CFG")));
    // Two empty reads would also compare equal, so the copy has to hold something for the previous
    // check to count.
    EXPECT_FALSE(folder.read(QStringLiteral("2.CFG")).isEmpty());

    EXPECT_TRUE(navegando(*w));
    // Rows count from 0: the new firm, code 2, comes after firm 1, and the window moves to it
    // after saving.
    EXPECT_EQ(w->DTA_Empresas->currentIndex().row(), 1);
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("NUEVA SL"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmEmpresasTest, SaveRefusesAMissingNameOrDecimalsAndKeepsEditing)
{
    const QStringList antes = ficheros();
    // One required value is missing in each round. Both rounds share the same folder, which works
    // because a refused save leaves neither a row nor a file behind. Clearing the dialogs makes
    // the count of 1 below refer to the current round alone.
    for (const auto &[nombre, decimales] : {std::pair{"", "2"}, {"SIN DECIMALES", ""}}) {
        dialogs.clear();
        auto w = abrir();
        w->CmdCliente_Click(0);
        QTest::keyClicks(w->TxtCliente[1], nombre);
        QTest::keyClicks(w->TxtCliente[7], decimales);
        QTest::mouseClick(w->CmdCliente[2], Qt::LeftButton);

        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("Debes introducir almenos el nombre de la empresa y el numero de decimales"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
        EXPECT_TRUE(editando(*w)) << nombre;
        EXPECT_EQ(w->TxtCliente[1]->text(), QString::fromUtf8(nombre));
        EXPECT_EQ(firmas(), 1);
        EXPECT_EQ(ficheros(), antes);
    }
}

TEST_F(FrmEmpresasTest, SaveRefusesACodeOrDecimalsThatIsNoNumber)
{
    const QStringList antes = ficheros();
    // Each pair holds the index of the box under test and the text that is no number.
    for (const auto &[caja, texto] : {std::pair{7, "dos"}, {0, "ocho"}}) {
        dialogs.clear();
        auto w = abrir();
        w->CmdCliente_Click(0);
        QTest::keyClicks(w->TxtCliente[1], "NUEVA");
        // When the code is under test the decimals get a valid value, so the code is the one thing
        // wrong in that round.
        if (caja != 7)
            QTest::keyClicks(w->TxtCliente[7], "2");
        // The code box already holds the proposed code, which must be cleared first; otherwise the
        // text would be typed next to the 2.
        escribir(w->TxtCliente[caja], texto);
        w->CmdCliente_Click(2);

        ASSERT_EQ(dialogs.asked().size(), 1u) << texto;
        // The message has to name the field at fault, since both refusals share the same title.
        EXPECT_TRUE(dialogs.last().text.contains(caja == 7 ? "decimales" : "codigo")) << dialogs.last().text.toStdString();
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
        EXPECT_TRUE(editando(*w));
        EXPECT_EQ(w->TxtCliente[caja]->text(), QString::fromUtf8(texto));
        EXPECT_EQ(firmas(), 1);
        EXPECT_EQ(ficheros(), antes);
    }
}

TEST_F(FrmEmpresasTest, NewFirmWhoseDataBaseExistsIsRefusedAndNothingIsOverwritten)
{
    // Left over by hand, in other letters.
    folder.write(QStringLiteral("2.MDB"), "datos de otra empresa");
    auto w = abrir();
    w->CmdCliente_Click(0);
    // The proposal comes from the catalogue, which knows nothing of the stray file, so code 2 is
    // still offered and the clash shows up on saving.
    ASSERT_EQ(w->TxtCliente[0]->text(), QStringLiteral("2"));
    QTest::keyClicks(w->TxtCliente[1], "NUEVA");
    QTest::keyClicks(w->TxtCliente[7], "2");
    w->CmdCliente_Click(2);

    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::Ok);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(dialogs.last().text.contains("2.mdb", Qt::CaseInsensitive)) << dialogs.last().text.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("2.MDB")), QByteArray("datos de otra empresa"));
    // The refusal leaves no half of a firm: no settings file, no row, and the stray file with its
    // bytes as before.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2.CFG"))));
    EXPECT_FALSE(leer(2));
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("NUEVA"));

    // Cancel drops the new firm and shows the stored one again.
    w->CmdCliente_Click(5);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("EMPRESA DE EJEMPLO"));
    EXPECT_EQ(firmas(), 1);
}

TEST_F(FrmEmpresasTest, ModifyRewritesTheChosenRowAndCreatesNoFileEvenWithANewCode)
{
    crear(2, QStringLiteral("ALFA SL"));
    crear(3, QStringLiteral("BETA SL"));
    // Taken after firms 2 and 3 were created, so the list already holds their files and any
    // difference later comes from the edit.
    const QStringList antes = ficheros();
    auto w = abrir();
    elegirFila(*w, 1);
    w->CmdCliente_Click(1);
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(QApplication::focusWidget(), w->TxtCliente[1]);
    escribir(w->TxtCliente[1], QStringLiteral("ALFA SA"));
    escribir(w->TxtCliente[0], QStringLiteral("9"));
    w->CmdCliente_Click(2);

    EXPECT_TRUE(dialogs.asked().empty());
    // The edit changes the code from 2 to 9 in the same row, so 2 is gone and no additional firm
    // appears. The file list stays as it was, with 2.mdb and 2.CFG still under their names and no
    // 9.mdb.
    EXPECT_FALSE(leer(2));
    const auto e = leer(9);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->NOMBRE_EMP, QStringLiteral("ALFA SA"));
    EXPECT_EQ(leer(3)->NOMBRE_EMP, QStringLiteral("BETA SL"));
    EXPECT_EQ(ficheros(), antes);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "3", "9"}));
    // Under its new code the firm sorts last and goes from row 1 to row 2; the selection follows
    // the firm and does not stay on the old position.
    EXPECT_EQ(w->DTA_Empresas->currentIndex().row(), 2);
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("ALFA SA"));

    // A code taken by another firm is refused; the edit stays open with the input.
    w->CmdCliente_Click(1);
    // The selected firm is now 9, and 3 belongs to "BETA SL". The count of 1 below also confirms
    // that the earlier save showed no dialog.
    escribir(w->TxtCliente[0], QStringLiteral("3"));
    w->CmdCliente_Click(2);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("3"));
    // Both firms are read back to show that the refused save changed neither the edited row nor
    // the one that owns the code.
    EXPECT_EQ(leer(9)->NOMBRE_EMP, QStringLiteral("ALFA SA"));
    EXPECT_EQ(leer(3)->NOMBRE_EMP, QStringLiteral("BETA SL"));

    // Cancel puts back the stored values.
    w->CmdCliente_Click(5);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("9"));
}

TEST_F(FrmEmpresasTest, DeleteNeedsYesAndExactlyValidar)
{
    crear(2, QStringLiteral("ALFA SL"));
    auto w = abrir();
    elegirFila(*w, 1);

    // The answers are kept as a function so that they are queued within their own round, after the
    // dialogs were cleared. preguntas is the number of dialogs expected: 1 when No ends the matter
    // at once, 2 when the typed word is asked for as well.
    struct Caso {
        const char *nombre;
        std::function<void()> respuestas;
        size_t preguntas;
    };
    const Caso casos[] = {
        {"No", [&] { dialogs.thenAnswer(ui::Answer::No); }, 1},
        {"minusculas", [&] { dialogs.thenAnswer(ui::Answer::Yes).thenText(QStringLiteral("validar")); }, 2},
        {"cancelado", [&] { dialogs.thenAnswer(ui::Answer::Yes).thenCancel(); }, 2},
    };
    // Firm 2 has to survive every round, so the row chosen above serves all three. The lower-case
    // "validar" must fail because the word is compared exactly.
    for (const Caso &caso : casos) {
        dialogs.clear();
        caso.respuestas();
        w->CmdCliente_Click(4);
        EXPECT_EQ(dialogs.asked().size(), caso.preguntas) << caso.nombre;
        EXPECT_TRUE(leer(2)) << caso.nombre;
        EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("2.mdb")))) << caso.nombre;
        EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("2.CFG")))) << caso.nombre;
    }
    // These checks read what the last round left behind, so the last case in the table must be one
    // that reaches both dialogs.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogs.asked()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.asked()[1].kind, Dialogo::Kind::Input);
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogs.asked()[1].text,
              QStringLiteral("Debido a que esto es una operacion muy peligrosa y perdera todos los datos de esta "
                             "empresa escriba VALIDAR (en mayusculas) y acepte"));
}

TEST_F(FrmEmpresasTest, DeleteRemovesTheRowAndBothFilesInAnyLetterCaseThenShowsTheFirstRow)
{
    crear(2, QStringLiteral("ALFA SL"));
    crear(3, QStringLiteral("BETA SL"));
    // The files get a letter case other than the one they were created with, so a search by exact
    // name would miss them on a file system that tells case apart.
    ASSERT_TRUE(QFile::rename(folder.file("2.mdb"), folder.file("2.Mdb")));
    ASSERT_TRUE(QFile::rename(folder.file("2.CFG"), folder.file("2.cfg")));
    auto w = abrir();
    elegirFila(*w, 1);
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QStringLiteral("VALIDAR"));
    w->CmdCliente_Click(4);

    EXPECT_EQ(dialogs.asked().size(), 2u);
    EXPECT_FALSE(leer(2));
    // The names are looked up in the folder listing exactly as renamed, and 3.mdb shows that the
    // neighbouring firm keeps its file.
    EXPECT_FALSE(ficheros().contains("2.Mdb"));
    EXPECT_FALSE(ficheros().contains("2.cfg"));
    EXPECT_TRUE(ficheros().contains("3.mdb"));
    EXPECT_EQ(columna(*w, 0), (QStringList{"1", "3"}));
    // The deleted firm stood in row 1; the window goes back to row 0 and not to the firm that
    // moved up into the gap.
    EXPECT_EQ(w->DTA_Empresas->currentIndex().row(), 0);
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(navegando(*w));
}

TEST_F(FrmEmpresasTest, DeleteOnAnEmptyListSaysThereIsNothingToDelete)
{
    auto w = abrir();
    // A search without matches empties the grid while the catalogue still holds firm 1, so
    // "nothing to delete" is judged by the list on screen.
    dialogs.thenText(QStringLiteral("NO EXISTE"));
    w->CmdCliente_Click(3);
    ASSERT_EQ(w->DTA_Empresas->model()->rowCount(), 0);
    EXPECT_TRUE(w->TxtCliente[1]->text().isEmpty());
    w->CmdCliente_Click(4);

    // The two dialogs are the search box and the message: with no row listed, no confirmation is
    // asked.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(firmas(), 1);
}

TEST_F(FrmEmpresasTest, DeleteOfAFirmInUseIsRefusedAndKeepsItsFiles)
{
    {
        // The inner block closes this connection before the window opens its own. The state is set
        // by plain SQL, since no button of the window is used to mark a firm as in use.
        db::Connection c = Empresas::Catalogo();
        ASSERT_TRUE(c.exec(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = ? WHERE COD_EMP = 1"), {Empresas::EnUso}));
    }
    auto w = abrir();
    dialogs.thenAnswer(ui::Answer::Yes).thenText(QStringLiteral("VALIDAR"));
    w->CmdCliente_Click(4);

    // Question, typed word and error make three: the refusal comes after the user has confirmed,
    // and row and files are still there afterwards.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::Ok);
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_TRUE(leer(1));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("1.mdb"))));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("1.CFG"))));
    EXPECT_EQ(w->TxtCliente[6]->text(), QStringLiteral("EN USO"));
    EXPECT_TRUE(navegando(*w));
}

TEST_F(FrmEmpresasTest, SearchListsFirmsHoldingThePartInNameOrder)
{
    crear(2, QStringLiteral("BETA ALFA"));
    crear(3, QStringLiteral("ALFAREROS SL"));
    crear(4, QStringLiteral("GAMMA"));
    auto w = abrir();

    // The part is in lower case and sits inside the words, so the match ignores case and position.
    // Firms 2 and 3 match; by name "ALFAREROS SL" (3) comes before "BETA ALFA" (2), the reverse of
    // the order by code.
    dialogs.thenText(QStringLiteral("lfa"));
    w->CmdCliente_Click(3);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, Dialogo::Kind::Input);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el nombre o parte del nombre a buscar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de EMPRESAS"));
    EXPECT_EQ(columna(*w, 1), (QStringList{"ALFAREROS SL", "BETA ALFA"}));
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("3"));

    // A cancelled search lists every firm by name.
    dialogs.thenCancel();
    w->CmdCliente_Click(3);
    // Unlike the order on opening, firm 1 is third here because "EMPRESA DE EJEMPLO" sorts after
    // the two names in A and B.
    EXPECT_EQ(columna(*w, 1), (QStringList{"ALFAREROS SL", "BETA ALFA", "EMPRESA DE EJEMPLO", "GAMMA"}));
    EXPECT_TRUE(navegando(*w));
}

TEST_F(FrmEmpresasTest, ClosingShowsTheSelectionWindowOfTheModeAndDropsThePendingEdit)
{
    struct Caso {
        bool multiusuario;
        bool botonCerrar;  // else the window's own close box
        const char *ventana;
    };
    // The two rounds pair each mode with one way of closing: single user with the button,
    // multiuser with the close box and an open edit.
    for (const Caso &caso : {Caso{false, true, "FrmAbrirEmpresa"}, Caso{true, false, "FrmAbrirEmpresaMultiUser"}}) {
        // Each round has its own main window, so the mode is set before its selection window
        // exists and nothing carries over from the round before.
        FrmPadre otro;
        otro.sesion.MULTIUSER = caso.multiusuario;
        // With WA_DeleteOnClose the window deletes itself, so no smart pointer may own it. The
        // QPointer turns null on deletion, which is what the check below relies on.
        QPointer<FrmEmpresas> w = new FrmEmpresas(otro);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        if (!caso.botonCerrar) {
            // The close button is off while editing; the close box still closes.
            w->CmdCliente_Click(1);
            escribir(w->TxtCliente[1], QStringLiteral("SIN GRABAR"));
        }

        if (caso.botonCerrar)
            QTest::mouseClick(w->CmdCliente[6], Qt::LeftButton);
        else
            w->close();
        // Deletion on close is deferred to the event loop, which does not run here, so the pending
        // deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(w.isNull()) << caso.ventana;
        SeleccionEmpresa *seleccion = otro.ventanaSeleccion();
        EXPECT_EQ(seleccion->objectName(), QString::fromLatin1(caso.ventana));
        EXPECT_TRUE(seleccion->isVisible()) << caso.ventana;
        // In the second round the name box held "SIN GRABAR" when the window closed; the stored
        // name shows that the edit was dropped without a save and, with no dialog asked, without a
        // question.
        EXPECT_EQ(leer(1)->NOMBRE_EMP, QStringLiteral("EMPRESA DE EJEMPLO"));
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmEmpresasTest, ACatalogueThatCannotBeOpenedIsReportedWithoutFailing)
{
    // Without Empresas.udl the catalogue cannot be opened, so this test makes no use of the
    // helpers that read or write it.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Empresas.udl"))));
    auto w = abrir();
    // The failure is reported while the window opens, and the window still comes up, with an empty
    // grid.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains("Empresas.udl")) << dialogs.last().text.toStdString();
    EXPECT_EQ(w->DTA_Empresas->model()->rowCount(), 0);

    // Add cannot find a code: it says so and stays browsing.
    w->CmdCliente_Click(0);
    EXPECT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(navegando(*w));
    dialogs.thenCancel();
    // Search and delete have to cope without a catalogue too. With no rows listed, delete falls
    // back on the message for an empty list; from here on just the last text is checked, not the
    // number of dialogs.
    w->CmdCliente_Click(3);
    w->CmdCliente_Click(4);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
}

}  // namespace
