// The printer-and-copies dialog, driven as a user drives it, with stand-in
// printers and a stand-in for each window that calls it.

#include "platform/print/printers.h"
#include "platform/print/recordingsurface.h"
#include "platform/ui/scripteddialogs.h"
#include "printing/frmconfigimpresionlistados.h"
#include "shell/frmpadre.h"
#include "support/program_folder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A window that prints through the dialog: it keeps each call with the copies
// it was given and the printer current at that moment.
class Llamador : public QWidget, public ImpresionConCopias {
public:
    explicit Llamador(const char *nombre) { setObjectName(QString::fromLatin1(nombre)); }
    // The printer is read during the call, so an entry such as "Almacen x3" proves that the dialog
    // had set both the printer and the copies before calling.
    void Imprimelo_Ya() override { llamadas << QStringLiteral("%1 x%2").arg(print::currentPrinter()).arg(CopiasAImprimir); }
    QStringList llamadas;
};

class FrmConfigImpresion : public ::testing::Test {
protected:
    // The firm's printer is deliberately the second in the list. Were it the first, choosing it
    // could not be told from falling back to the first entry.
    void SetUp() override
    {
        ponerImpresoras({QStringLiteral("Oficina"), QStringLiteral("Tickets"), QStringLiteral("Almacen")});
        padre.sesion.ImpresoraDefault = QStringLiteral("Tickets");
        padre.resize(1024, 768);
        padre.show();
        for (Llamador *l : {listados, recibos})
            padre.mostrarHija(l, false, false);
    }
    // The backend is set through a free function and outlives the fixture, so it is emptied here
    // to keep these printers from reaching the next test.
    void TearDown() override { print::setPrinterBackend({}); }

    // The lambdas hold their own copy of the names, so they stay valid after this returns. With an
    // empty list value(0) gives an empty name instead of reading past the end.
    void ponerImpresoras(QStringList nombres)
    {
        print::PrinterBackend b;
        b.list = [nombres] { return nombres; };
        b.defaultPrinter = [nombres] { return nombres.value(0); };
        b.open = [](const QString &, QString *) { return std::make_unique<print::RecordingSurface>(); };
        print::setPrinterBackend(b);
    }
    FrmConfigImpresionListados *abrir(const QString &llamado)
    {
        return FrmConfigImpresionListados::Mostrar(padre, llamado);
    }
    // Types the copies, presses the print button; true when the window closed.
    bool imprimir(FrmConfigImpresionListados *w, const QString &copias)
    {
        // The box opens with "1", so it is emptied first. The digits then go in as key events,
        // passing through whatever the box does with typed input.
        w->TxtCopias->clear();
        QTest::keyClicks(w->TxtCopias, copias);
        QTest::mouseClick(w->CmdImprimir, Qt::LeftButton);
        // No event loop runs in the test, so the deferred deletion of a closed window has to be
        // delivered by hand before asking whether the window is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return padre.hija<FrmConfigImpresionListados>() == nullptr;
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    // Members are built in this order and destroyed in reverse: the main window comes after the
    // temporary folder and the dialog provider, so both are in place for its whole life.
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    Llamador *listados = new Llamador("FrmListados");
    Llamador *recibos = new Llamador("FrmPrincipalRecibos");
};

TEST_F(FrmConfigImpresion, OpensWithThePrintersInOrderAndTheFirmsPrinterChosen)
{
    auto *w = abrir(QStringLiteral("LISTADOS"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configurar Impresion Listados"));
    EXPECT_EQ(w->CmdImprimir->toolTip(), QStringLiteral("Imprime el listado completo"));
    EXPECT_EQ(w->TxtCopias->text(), QStringLiteral("1"));
    QStringList lista;
    for (int i = 0; i < w->CmbImpresora->count(); ++i)
        lista << w->CmbImpresora->itemText(i);
    EXPECT_EQ(lista, (QStringList{QStringLiteral("Oficina"), QStringLiteral("Tickets"), QStringLiteral("Almacen")}));
    EXPECT_EQ(w->CmbImpresora->currentText(), QStringLiteral("Tickets"));
    w->close();

    // A name differing only in case is another printer: the first one stays.
    padre.sesion.ImpresoraDefault = QStringLiteral("tickets");
    // Removes the window closed above, so that the next opening starts afresh and reads the
    // changed default.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(abrir(QStringLiteral("LISTADOS"))->CmbImpresora->currentText(), QStringLiteral("Oficina"));
}

TEST_F(FrmConfigImpresion, TheCallerNamedByTheTagPrintsOnTheChosenPrinterWhichStaysCurrent)
{
    struct Caso {
        const char *llamado;
        QStringList listados, recibos;
    };
    // Tags are matched exactly. In lower case or empty they reach nobody, yet the window still
    // closes and the chosen printer still becomes current.
    const Caso casos[] = {
        {"LISTADOS", {QStringLiteral("Almacen x3")}, {}},
        {"RECIBOS", {}, {QStringLiteral("Almacen x3")}},
        {"listados", {}, {}},
        {"", {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.llamado);
        listados->llamadas.clear();
        recibos->llamadas.clear();
        // Starts each case on a printer other than the one chosen, so finding "Almacen" afterwards
        // shows a change made in this pass.
        print::setCurrentPrinter(QStringLiteral("Oficina"));
        auto *w = abrir(QString::fromLatin1(c.llamado));
        w->CmbImpresora->setCurrentIndex(2);
        EXPECT_TRUE(imprimir(w, QStringLiteral("3")));
        EXPECT_EQ(listados->llamadas, c.listados);
        EXPECT_EQ(recibos->llamadas, c.recibos);
        EXPECT_EQ(print::currentPrinter(), QStringLiteral("Almacen"));
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmConfigImpresion, AnUnknownPrinterIsReportedAndTheWindowStays)
{
    auto *w = abrir(QStringLiteral("LISTADOS"));
    // Typed text is matched with case as well: "oficina" is not "Oficina", so it counts as
    // unknown.
    w->CmbImpresora->setEditText(QStringLiteral("oficina"));
    EXPECT_FALSE(imprimir(w, QStringLiteral("1")));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se encuentra la impresora seleccionada"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(listados->llamadas.isEmpty());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No printer installed: the list opens empty and printing says the same.
    ponerImpresoras({});
    // Drops the first message, so the check below sees only what the empty printer list caused.
    dialogs.clear();
    w = abrir(QStringLiteral("LISTADOS"));
    EXPECT_EQ(w->CmbImpresora->count(), 0);
    EXPECT_FALSE(imprimir(w, QStringLiteral("1")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No se encuentra la impresora seleccionada")});
    EXPECT_TRUE(listados->llamadas.isEmpty());
}

TEST_F(FrmConfigImpresion, CopiesThatAreNotAWholeNumberCallNobody)
{
    auto *w = abrir(QStringLiteral("LISTADOS"));
    // One window serves all the cases, since each refusal leaves it open. The last value is just
    // above 32767, the largest signed 16-bit number, which is accepted after the loop.
    for (const char *copias : {"", "dos", "1,5", "-1", "32768"}) {
        dialogs.clear();
        EXPECT_FALSE(imprimir(w, QString::fromLatin1(copias))) << copias;
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error en entrada de datos")}) << copias;
    }
    EXPECT_TRUE(listados->llamadas.isEmpty());
    EXPECT_TRUE(imprimir(w, QStringLiteral("32767")));
    EXPECT_EQ(listados->llamadas, QStringList{QStringLiteral("Tickets x32767")});
}

TEST_F(FrmConfigImpresion, ClosingPrintsNothing)
{
    // Setting a known printer first shows that opening and closing the dialog leaves the current
    // one alone; only printing changes it.
    print::setCurrentPrinter(QStringLiteral("Oficina"));
    auto *w = abrir(QStringLiteral("RECIBOS"));
    QTest::mouseClick(w->CmdCerrar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmConfigImpresionListados>(), nullptr);
    EXPECT_TRUE(recibos->llamadas.isEmpty());
    EXPECT_EQ(print::currentPrinter(), QStringLiteral("Oficina"));
}

}  // namespace
