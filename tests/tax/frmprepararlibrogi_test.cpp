// The book-entry window as a user meets it: shown filled by a document's
// window, corrected, accepted or cancelled.
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "tax/frmprepararlibrogi.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Read once when the program starts, so the date box is compared with the same day throughout a
// run.
const QDate Hoy = QDate::currentDate();

// Each test gets its own program folder, an open firm and a visible main window, then drives the
// entry window with real key presses and clicks. Messages go to the scripted dialogs, which record
// them, and results are read back from the firm's T_LIBROGI.
class FrmPrepararLibroGIDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside openFirm only returns from that helper. The macro ends SetUp too,
        // so no window is built on a firm that did not open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.resize(1000, 700);
        padre.show();
    }

    // Proposes an income of 1.234,50 and no expense. With the window already open it gives back
    // the same pointer with its boxes refilled, which the tests use to start again from known
    // contents.
    FrmPrepararLibroGI *mostrar()
    {
        return FrmPrepararLibroGI::Mostrar(padre, QStringLiteral("FACTURA Nº 20260001 - Zurita Gil, Ana"),
                                           QStringLiteral("1.234,50"), QStringLiteral("0"));
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types key by key because the ten-character limit and the change of "." into "," are tested
    // as typing meets them; setText would not send any keys. An empty text types nothing and
    // leaves the box cleared, which is how the missing-data cases are made.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }
    // Qt deletes an object given to deleteLater() when an event loop runs, and these tests run
    // none of their own. Without this call a window closed that way would still exist when the
    // test looks for it.
    void procesar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Reads through a connection of its own, so the checks see what reached the data base and not
    // what the window holds. The statements name no row, so they suit a table with a single entry.
    QVariant valor(const QString &sql)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(sql);
    }
    qint64 filas() { return valor(QStringLiteral("SELECT count(*) FROM T_LIBROGI")).toLongLong(); }

    // Members are destroyed in reverse order: the main window goes first, while the dialogs and
    // the folder it may still use exist.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmPrepararLibroGIDb, AcceptingWritesTheCorrectedEntryOnceAndCloses)
{
    FrmPrepararLibroGI *w = mostrar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datos para Libro de Gastos e Ingresos"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("INSERTAR EN LIBRO G/I"));
    const QStringList etiquetas{QStringLiteral(" Fecha"), QStringLiteral(" Descripción"), QStringLiteral(" Ingresos"),
                                QStringLiteral(" Gastos")};
    // Each box must be reachable by its object name and by its place in TxtCliente, and a label
    // with the expected text must have it as buddy, the link Qt uses for a label's shortcut.
    for (int i = 0; i < 4; ++i) {
        QLineEdit *caja = w->findChild<QLineEdit *>(QStringLiteral("TxtCliente_%1").arg(i));
        ASSERT_EQ(caja, w->TxtCliente[i]);
        bool nombrada = false;
        for (QLabel *l : caja->parentWidget()->findChildren<QLabel *>())
            nombrada = nombrada || (l->buddy() == caja && l->text() == etiquetas[i]);
        EXPECT_TRUE(nombrada) << i;
    }
    EXPECT_EQ(w->TxtCliente[0]->text(), text::formatDate(Hoy));

    // Showing it again while open refills the same window.
    EXPECT_EQ(mostrar(), w);

    // The user turns it into an expense of 12,5 on another day; "." types ",".
    escribir(w->TxtCliente[0], QStringLiteral("02/01/2026"));
    escribir(w->TxtCliente[2], QStringLiteral("0"));
    escribir(w->TxtCliente[3], QStringLiteral("12.5"));
    EXPECT_EQ(w->TxtCliente[3]->text(), QStringLiteral("12,5"));
    // Button 0 accepts the entry and button 1, used further down, cancels it.
    clic(w->CmdACont[0]);
    procesar();

    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Entrada introducida correctamente"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Entrada Correcta"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    // Looked up only after procesar(), once the accepted window has really been deleted.
    EXPECT_EQ(padre.hija<FrmPrepararLibroGI>(), nullptr);
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(db::fromDbDate(valor(QStringLiteral("SELECT FECHA_ES FROM T_LIBROGI"))), QDate(2026, 1, 2));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_ES FROM T_LIBROGI")).toString(),
              QStringLiteral("FACTURA Nº 20260001 - Zurita Gil, Ana"));
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT INGRESO_ES FROM T_LIBROGI"))), db::Money());
    // Money counts ten-thousandths, so 12,5 is 125000 units.
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT GASTO_ES FROM T_LIBROGI"))),
              db::Money::fromUnits(125000));
}

// A document total longer than the box's ten characters was cut by the box
// (1.234.567,89 shown and stored as 1234567) and reported as done.
TEST_F(FrmPrepararLibroGIDb, APreFilledAmountIsShownAndStoredWholeWhileTypingKeepsTheLimit)
{
    // The total has twelve characters, two over the limit for typing, so a limit applied to the
    // filled-in text too would show here.
    FrmPrepararLibroGI *w = FrmPrepararLibroGI::Mostrar(padre, QStringLiteral("FACTURA Nº 20260002 - Ana"),
                                                        QStringLiteral("1.234.567,89"), QStringLiteral("0"));
    EXPECT_EQ(w->TxtCliente[2]->text(), QStringLiteral("1.234.567,89"));
    clic(w->CmdACont[0]);
    procesar();
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT INGRESO_ES FROM T_LIBROGI"))),
              db::Money::fromDecimalText(QStringLiteral("1234567.89")));

    // Typed, each amount box still takes ten characters at most.
    w = mostrar();
    // Twelve digits are typed into each amount box and the first ten stay.
    for (int caja : {2, 3}) {
        escribir(w->TxtCliente[caja], QStringLiteral("123456789012"));
        EXPECT_EQ(w->TxtCliente[caja]->text(), QStringLiteral("1234567890")) << caja;
    }
}

TEST_F(FrmPrepararLibroGIDb, WhatIsNotADateOrAnAmountIsReportedAndNothingIsWritten)
{
    struct Caso {
        int caja;
        const char *texto;
        const char *mensaje;
        const char *titulo;
    };
    const Caso casos[] = {
        {0, "", "Introduce todos los datos", "Faltan Datos"},
        {1, "", "Introduce todos los datos", "Faltan Datos"},
        {0, "30/02/2026", "La fecha no es correcta. Escríbela como DD/MM/AAAA", "Error en entrada de datos"},
        {2, "mil", "El importe de ingresos no es un número", "Error en entrada de datos"},
        {3, "1,2,3", "El importe de gastos no es un número", "Error en entrada de datos"},
    };
    // A refused entry leaves the window open, so the later cases reuse it. mostrar() refills every
    // box first, so each case has just one wrong value.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.caja) + " " + c.texto);
        // Forgets the message of the case before, so the count of one below belongs to this case.
        dialogs.clear();
        FrmPrepararLibroGI *w = mostrar();
        escribir(w->TxtCliente[c.caja], QString::fromUtf8(c.texto));
        clic(w->CmdACont[0]);
        procesar();
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogs.last().title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(padre.hija<FrmPrepararLibroGI>(), w);
        EXPECT_EQ(filas(), 0);
    }
}

TEST_F(FrmPrepararLibroGIDb, CancelOrARefusedWriteStoresNothing)
{
    // Cancelling must close the window without asking or telling anything.
    clic(mostrar()->CmdACont[1]);
    procesar();
    EXPECT_EQ(padre.hija<FrmPrepararLibroGI>(), nullptr);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(filas(), 0);

    // The data base refuses the row: the user is told, and the window stays
    // with the entry to try again.
    FrmPrepararLibroGI *w = mostrar();
    {
        // Without its table the insert has to fail. The inner block closes this connection before
        // the window tries to write.
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        ASSERT_TRUE(c.exec(QStringLiteral("DROP TABLE T_LIBROGI")));
    }
    clic(w->CmdACont[0]);
    procesar();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    // Only the start is compared, so the test does not depend on the wording that follows it.
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("No se ha podido introducir la entrada en el libro.")));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_EQ(padre.hija<FrmPrepararLibroGI>(), w);
}

}  // namespace
