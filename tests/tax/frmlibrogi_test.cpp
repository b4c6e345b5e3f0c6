// The book of income and expenses as a user keeps it: add, modify, save,
// search, delete, through the boxes and the button column.
#include "platform/os/reloj.h"
#include "platform/ui/scripteddialogs.h"
#include "platform/ui/widgets.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "tax/frmlibrogi.h"
#include "tax/librogi.h"
#include "tax/ventanas.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Works the income and expenses window as a user would, with typed text and clicks on the button
// column, and compares the boxes, the grid and T_LIBROGI. The enum gives the positions of the
// buttons in CmdCliente. Agregar or Modificar starts an edit, and Grabar or Cancelar ends it; a
// refused save leaves the edit open, so a test must cancel before it can add again. Dialog answers
// are queued before the click that needs them, because the dialog is answered inside that click.
enum { Agregar = 0, Modificar, Grabar, Buscar, Borrar, Cancelar, Cerrar };

// Each test has its own firm, main window and scripted dialogs, with today pinned at 20 May 2026.
// As in any fixture, members die in reverse order, so padre must stay last to close while the
// others still exist.
class FrmLibroGIDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Tax::Registrar_Ventanas(padre);
        padre.resize(1024, 700);
        padre.show();
        reloj.emplace(QDateTime(QDate(2026, 5, 20), QTime(12, 0)));
        // UltimaFecha is static and outlives both window and test. Without clearing it, a date
        // saved by an earlier test in the same process would be proposed here instead of today.
        FrmLibroGI::UltimaFecha.clear();
    }

    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns one. A failed launch is therefore recorded, but the call still goes on
    // to look for the window.
    FrmLibroGI *abrir()
    {
        EXPECT_TRUE(padre.lanzar(QStringLiteral("MnuLibroGI")));
        return padre.hija<FrmLibroGI>();
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }
    // Runs one whole entry, from Agregar to Grabar, and leaves the outcome for the caller to
    // check. The boxes are cleared even for empty texts, which matters for the date: Agregar fills
    // it in, and an empty fecha has to remove that proposal.
    void entrada(FrmLibroGI *w, const QString &fecha, const QString &desc, const QString &ingreso, const QString &gasto)
    {
        clic(w->CmdCliente[Agregar]);
        // Same order as TxtCliente: date, description, income, expense.
        const QString t[4] = {fecha, desc, ingreso, gasto};
        for (int i = 0; i < 4; ++i)
            escribir(w->TxtCliente[i], t[i]);
        clic(w->CmdCliente[Grabar]);
    }
    qint64 filas() { return testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_LIBROGI")).toLongLong(); }
    // After a save or a search the boxes show the current entry, so this is how the tests learn
    // which one that is.
    QStringList cajas(FrmLibroGI *w)
    {
        QStringList t;
        for (QLineEdit *c : w->TxtCliente)
            t << c->text();
        return t;
    }

    std::optional<os::RelojFijo> reloj;
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmLibroGIDb, TheNewEntrysDateIsTodayThenTheLastSavedDate)
{
    FrmLibroGI *w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Libro de Gastos e Ingresos"));
    clic(w->CmdCliente[Agregar]);
    // Nothing has been saved yet, so the proposal comes from the pinned clock.
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("20/05/2026"));
    // A date and nothing else is an entry: empty description, amounts 0 and 0.
    escribir(w->TxtCliente[0], QStringLiteral("03/04/2026"));
    clic(w->CmdCliente[Grabar]);
    EXPECT_TRUE(dialogs.asked().empty());
    // The boxes now show the entry as stored, which is why the amounts left blank read 0,00.
    EXPECT_EQ(cajas(w), (QStringList{"03/04/2026", "", "0,00", "0,00"}));
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_LIBROGI WHERE FECHA_ES = '2026-04-03' "
                                                         "AND DESC_ES = '' AND INGRESO_ES = 0 AND GASTO_ES = 0"))
                  .toInt(),
              1);

    clic(w->CmdCliente[Agregar]);
    // The clock still says 20 May, so this date can only come from the entry just saved.
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("03/04/2026"));
    clic(w->CmdCliente[Cancelar]);
    // The last date outlives the window.
    w->close();
    // Deferred deletes are run by an event loop, and the test is not inside one, so they are
    // delivered by hand. The old pointer may be dead after this, hence w is assigned again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = abrir();
    clic(w->CmdCliente[Agregar]);
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("03/04/2026"));
    // "." typed in an amount is ",".
    QTest::keyClicks(w->TxtCliente[2], QStringLiteral("12.5"));
    EXPECT_EQ(w->TxtCliente[2]->text(), QStringLiteral("12,5"));
    clic(w->CmdCliente[Grabar]);
    // The first entry has an income of 0, so the filter leaves only the one just saved.
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT INGRESO_ES FROM T_LIBROGI WHERE INGRESO_ES <> 0"))
                  .toDouble(),
              12.5);
}

// Goes through the rules for a valid entry one combination at a time and checks message, table and
// buttons after each.
TEST_F(FrmLibroGIDb, SaveRefusesOnlyWhatThePartRefuses)
{
    FrmLibroGI *w = abrir();
    struct Caso {
        const char *fecha, *desc, *ingreso, *gasto;
        const char *mensaje;  // nullptr: saved
    };
    // Without date and description, one amount is not enough: "10" alone is refused, "10" with "0"
    // is saved. A description alone is enough too. What is typed must also be readable, so
    // 31/02/2026 and "doce" each get a message of their own.
    const Caso casos[] = {
        {"", "", "10", "", "Faltan datos por introducir"},
        {"", "", "", "", "Faltan datos por introducir"},
        {"", "", "10", "0", nullptr},  // both amounts typed: accepted without date
        {"", "Alquiler", "", "", nullptr},
        {"31/02/2026", "x", "", "", "La fecha no es correcta. Escríbela como DD/MM/AAAA"},
        {"01/03/2026", "x", "doce", "", "El importe de ingresos no es un número"},
    };
    // Holds the number of rows expected so far. It goes up only in the branch for saved entries,
    // so a refused case that stored something fails in its own pass.
    qint64 antes = filas();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + "|" + c.desc + "|" + c.ingreso + "|" + c.gasto);
        dialogs.clear();
        entrada(w, QString::fromLatin1(c.fecha), QString::fromLatin1(c.desc), QString::fromLatin1(c.ingreso),
                QString::fromLatin1(c.gasto));
        if (c.mensaje) {
            ASSERT_EQ(dialogs.asked().size(), 1u);
            // The messages contain accented letters and are read as UTF-8; the typed texts are
            // plain ASCII, where Latin-1 gives the same result.
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
            EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
            EXPECT_EQ(filas(), antes);
            // The window stays adding, with what was typed.
            EXPECT_TRUE(w->CmdCliente[Grabar]->isEnabled());
            EXPECT_FALSE(w->CmdCliente[Agregar]->isEnabled());
            // Agregar is disabled during an edit, so without cancelling, the next case would click
            // a dead button and type over this one.
            clic(w->CmdCliente[Cancelar]);
        } else {
            EXPECT_TRUE(dialogs.asked().empty());
            EXPECT_EQ(filas(), ++antes);
            EXPECT_FALSE(w->CmdCliente[Grabar]->isEnabled());
        }
    }
}

// A description longer than its column reached the data base, which refused
// it with its own text: the box takes 50 characters as typed, a longer one
// (stored by another path) is shown whole, and the save names the box.
TEST_F(FrmLibroGIDb, TheDescriptionTakesItsColumnsLength)
{
    FrmLibroGI *w = abrir();
    // Of the 60 letters typed the box keeps 50, so the save goes through without a message.
    entrada(w, QStringLiteral("01/03/2026"), QString(60, u'a'), QStringLiteral("10"), QString());
    ASSERT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT DESC_ES FROM T_LIBROGI")).toString(), QString(50, u'a'));
    // 51 is the first length over the limit; the other two check that much longer texts are also
    // shown whole and refused.
    for (const int largo : {51, 256, 10000}) {
        SCOPED_TRACE(largo);
        clic(w->CmdCliente[Modificar]);
        // Stands in for a long text that came from the table: it is put in the box by code, since
        // typing would stop at 50.
        ui::setStoredText(w->TxtCliente[1], QString(largo, u'b'), LibroGI::LargoDescripcion);
        EXPECT_EQ(w->TxtCliente[1]->text().size(), largo);
        dialogs.clear();
        clic(w->CmdCliente[Grabar]);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("La descripcion admite como mucho 50 caracteres"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
        // The edit stays open after the refusal, so the user can shorten the text instead of
        // losing it.
        EXPECT_TRUE(w->CmdCliente[Grabar]->isEnabled());
        clic(w->CmdCliente[Cancelar]);
    }
    // A new entry after a longer one takes 50 again.
    clic(w->CmdCliente[Agregar]);
    // Showing a longer text must not leave the box wider for the next entry.
    escribir(w->TxtCliente[1], QString(60, u'c'));
    EXPECT_EQ(w->TxtCliente[1]->text().size(), 50);
    clic(w->CmdCliente[Cancelar]);
    // One row with its first description: none of the three refused edits reached the table, and
    // neither did the cancelled entry.
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT DESC_ES FROM T_LIBROGI")).toString(), QString(50, u'a'));
}

TEST_F(FrmLibroGIDb, OpeningShowsTheLatestEntryAndSearchModifyDelete)
{
    // The latest date is inserted second, so opening on the last row stored, or on the first,
    // would show another entry.
    const struct {
        const char *fecha, *desc;
        double ingreso;
    } libro[] = {{"2026-03-01", "FACTURA Nº 7 - Ana", 100}, {"2026-06-01", "Alquiler junio", 0},
                 {"2026-01-15", "TICKET Nº 3 - Pan", 2.5}};
    for (const auto &e : libro)
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_LIBROGI (FECHA_ES, DESC_ES, INGRESO_ES, GASTO_ES) VALUES (?, ?, ?, 0)"),
                         {QString::fromLatin1(e.fecha), QString::fromUtf8(e.desc), e.ingreso});
    FrmLibroGI *w = abrir();
    EXPECT_EQ(cajas(w), (QStringList{"01/06/2026", "Alquiler junio", "0,00", "0,00"}));
    EXPECT_EQ(w->DTA_Clientes->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("FECHA"));

    // Modify rewrites the current entry.
    clic(w->CmdCliente[Modificar]);
    escribir(w->TxtCliente[3], QStringLiteral("1234,5"));
    clic(w->CmdCliente[Grabar]);
    // The typed 1234,5 comes back with thousands separator and two decimals, which shows that the
    // boxes were filled again after saving.
    EXPECT_EQ(cajas(w), (QStringList{"01/06/2026", "Alquiler junio", "0,00", "1.234,50"}));
    // Still three rows: Modificar updated the entry and did not insert a copy.
    EXPECT_EQ(filas(), 3);

    // Search by part of the description, then one that finds nothing.
    dialogs.thenText(QStringLiteral("nº"));
    clic(w->CmdCliente[Buscar]);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el la descripcion o parte de la descripcion a buscar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Entradas"));
    // "nº" finds both "Nº" descriptions, so the search ignores case; "Alquiler junio" drops out.
    EXPECT_EQ(w->DTA_Clientes->model()->rowCount(), 2);
    // After a search the current entry is the January ticket, although the March invoice is later.
    // The delete that follows acts on this entry, so the order matters.
    EXPECT_EQ(cajas(w)[1], QStringLiteral("TICKET Nº 3 - Pan"));

    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdCliente[Borrar]);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(filas(), 2);
    // The other match becomes current once the ticket is gone.
    EXPECT_EQ(cajas(w)[1], QStringLiteral("FACTURA Nº 7 - Ana"));

    dialogs.thenText(QStringLiteral("no existe"));
    clic(w->CmdCliente[Buscar]);
    EXPECT_EQ(w->DTA_Clientes->model()->rowCount(), 0);
    dialogs.clear();
    clic(w->CmdCliente[Borrar]);
    // With an empty grid the only dialog is the warning; the question about deleting is not asked,
    // so no answer is queued.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));
    EXPECT_EQ(filas(), 2);
}

// Saving an edit to an entry another station deleted said nothing, went back
// to browsing and left the old row in the grid.
TEST_F(FrmLibroGIDb, SavingAnEntryDeletedAtAnotherStationTellsIt)
{
    for (const char *desc : {"Primera", "Segunda"})
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_LIBROGI (FECHA_ES, DESC_ES, INGRESO_ES, GASTO_ES) "
                                        "VALUES ('2026-03-01', ?, 1, 0)"),
                         {QString::fromLatin1(desc)});
    FrmLibroGI *w = abrir();
    // Both entries have the same date, and the one inserted last is current. The test needs this,
    // because it is the one deleted below.
    ASSERT_EQ(cajas(w)[1], QStringLiteral("Segunda"));
    clic(w->CmdCliente[Modificar]);
    // Plain SQL deletes the row without the window's knowledge, as another station would, while
    // its edit is open.
    testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_LIBROGI WHERE DESC_ES = 'Segunda'"));
    escribir(w->TxtCliente[1], QStringLiteral("Segunda cambiada"));
    dialogs.clear();
    clic(w->CmdCliente[Grabar]);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("No se ha podido grabar la entrada.\nLa entrada ya no existe: la han borrado desde otro "
                             "puesto"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    // The grid was read again, so the deleted row is gone and the remaining entry becomes current.
    EXPECT_EQ(w->DTA_Clientes->model()->rowCount(), 1);
    EXPECT_EQ(cajas(w)[1], QStringLiteral("Primera"));
    // Unlike a refused entry, this one ends the edit: there is no row left to save to, so the
    // window returns to browsing.
    EXPECT_FALSE(w->CmdCliente[Grabar]->isEnabled());
    EXPECT_TRUE(w->CmdCliente[Agregar]->isEnabled());
    // The changed text was not stored as a new entry in place of the deleted one.
    EXPECT_EQ(filas(), 1);
}

}  // namespace
