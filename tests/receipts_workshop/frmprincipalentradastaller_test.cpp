// The workshop entries list and card, driven as a user drives them from the
// main window's "Servicio Tecnico".
#include "platform/db/dates.h"
#include "platform/os/reloj.h"
#include "platform/ui/scripteddialogs.h"
#include "receipts_workshop/frmentradastaller.h"
#include "receipts_workshop/frmprincipalentradastaller.h"
#include "receipts_workshop/ventanas.h"
#include "shell/frmpadre.h"
#include "support/cola_pdf.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/pdf.h"
#include "support/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace Entradas;

// The helpers write rows straight into the tables and read them back with SQL, past the windows.
// What a window shows and what it stored can so be checked separately.
class FrmEntradasTallerDb : public ::testing::Test {
protected:
    // The order counts: the firm must be open in padre's session, and the windows registered,
    // before a menu action can open one. The main window is shown because simulated clicks and
    // focus need visible widgets.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        ReceiptsWorkshop::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
    }
    // The name comes from the number, as in CLIENTE 20260001, so a row can be recognised by its
    // text. No history row is written, unlike a save from the card; add those with historia().
    void entrada(int numero, const char *estado, double total = 10)
    {
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_ENTRADATALLER (COD_ENT, FECHA_ENT, NOMBRE_ENT, TOTAL_ENT, ESTADO_ENT) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {numero, db::toDbDate(QDate(2026, 12, 1)), QStringLiteral("CLIENTE %1").arg(numero), total,
                          QString::fromUtf8(estado)});
    }
    // COD_ESTADO_ENT takes the entry's number as text, hence the conversion here and in
    // historial().
    void historia(int numero, const char *estado, const QDate &fecha)
    {
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_ESTADOS_ENTRADAS (COD_ESTADO_ENT, FECHA_ESTADO, DESC_ESTADO) "
                                        "VALUES (?, ?, ?)"),
                         {QString::number(numero), db::toDbDate(fecha), QString::fromUtf8(estado)});
    }
    // Triggering the action while the list is open gives back the same window. The check is not
    // fatal, so a null pointer can still reach the caller.
    FrmPrincipalEntradasTaller *lista()
    {
        padre.accion(QStringLiteral("MnuEntradasTaller"))->trigger();
        auto *w = padre.hija<FrmPrincipalEntradasTaller>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void pulsar(FrmPrincipalEntradasTaller *w, int boton)
    {
        QTest::mouseClick(w->CmdPrincipal[boton], Qt::LeftButton);
    }
    static void pulsar(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Waits for the list's refresh after a save or a delete.
    static void refresco(FrmPrincipalEntradasTaller *w) { QTRY_VERIFY_WITH_TIMEOUT(!w->TimerRefresh->isActive(), 5000); }
    // Typing replaces the content of a one-line box, which is selected first. A several-line box
    // is not selected, so there the text goes in at the cursor and joins what is already written.
    static void escribir(QWidget *caja, const QString &texto)
    {
        caja->setFocus();
        if (auto *l = qobject_cast<QLineEdit *>(caja))
            l->selectAll();
        QTest::keyClicks(caja, texto);
    }
    static void filtrar(FrmPrincipalEntradasTaller *w, const QString &estado)
    {
        // Setting the text doesn't by itself apply the filter; the Enter key sent to the focused
        // box does.
        w->CmbFiltro->setCurrentText(estado);
        w->CmbFiltro->setFocus();
        QTest::keyClick(w->CmbFiltro, Qt::Key_Return);
    }
    // Reads through the card's own method, which gives the line ends of a several-line box as
    // \r\n, the form they are stored in.
    static QString caja(FrmEntradasTaller *f, int i) { return f->Texto(i); }
    static QStringList columna(QTableView *grid, int c)
    {
        QStringList v;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            v << grid->model()->index(r, c).data().toString();
        return v;
    }
    QVariant valor(const QString &sql, const QVariantList &v = {}) { return testdb::valor(padre.sesion, sql, v); }
    int historial(int numero)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS WHERE COD_ESTADO_ENT = ?"),
                     {QString::number(numero)})
            .toInt();
    }
    void cerrada(FrmPrincipalEntradasTaller *w)
    {
        // The card is deleted through a posted event, so it has to be delivered before ficha() can
        // be expected to be null. Call this after the card was closed, and don't use the card's
        // pointer afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w->ficha());
    }

    // Members are built in this order and destroyed in reverse. The folder, the scripted dialogs
    // and the fixed clock are therefore in place before the main window exists and outlive it.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // New cards take their date and the year in their number from this clock: 17/12/2026 and
    // 20260001. The automatic repair date and the dates of recorded states come from the same day.
    os::RelojFijo reloj{QDateTime(QDate(2026, 12, 17), QTime(10, 30))};
    FrmPadre padre;
};

TEST_F(FrmEntradasTallerDb, ListOpensFromMenuAndToolbarOnItsLastRow)
{
    // Stored with the higher number first, so that the order of the grid proves a sort: 20260002
    // must come out in row 1.
    entrada(20260002, "Entrada", 1234.5);
    entrada(20260001, "Archivado");
    padre.Toolbar1_ButtonClick(7);
    auto *w = padre.hija<FrmPrincipalEntradasTaller>();
    ASSERT_TRUE(w);
    // The toolbar opened the list, and the menu must bring back that window and not make a second
    // one.
    EXPECT_EQ(lista(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("FrmPrincipal"));
    const QAbstractItemModel *m = w->DTA_1->model();
    ASSERT_EQ(m->rowCount(), 2);
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c)
        captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Entrada Nº", "Fecha", "Cliente", "Telefono", "Marca", "Modelo", "Serie",
                                     "AVERIA_ENT", "OBSER_ENT", "REPAR_ENT", "Total", "Estado Reparacion"}));
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("01/12/2026"));
    EXPECT_EQ(m->index(1, 10).data().toString(), QStringLiteral("1.234,50"));
    // The role may carry a vertical flag as well, so the horizontal bit is masked out before it is
    // compared.
    EXPECT_EQ(m->index(1, 10).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20260002"));
    EXPECT_FALSE(w->TxtCodigo->isVisible());
    EXPECT_EQ(w->CmbFiltro->currentText(), QStringLiteral("Todos"));
    EXPECT_EQ(w->CmbFiltro->count(), 7);
    EXPECT_EQ(w->TimerRefresh->interval(), 300);
    const QStringList ayudas{"Nuevo Documento", "Modificar Documento", "Buscar por Fecha", "Mostrar Todos",
                             "Eliminar",        "Imprimir Documento",  "Cerrar esta Ventana"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->CmdPrincipal[i]->toolTip(), ayudas[i]);
    // "Buscar por Fecha" does nothing.
    pulsar(w, 2);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(m->rowCount(), 2);
}

TEST_F(FrmEntradasTallerDb, FilterThenDeleteWithItsHistory)
{
    entrada(20260001, "Entrada");
    entrada(20260002, "Archivado");
    // The lower case is deliberate: the filter "Entrada" must find this row too.
    entrada(20260003, "entrada");
    historia(20260002, "Entrada", QDate(2026, 12, 1));
    historia(20260002, "Archivado", QDate(2026, 12, 2));
    // History of another entry, which has to survive when 20260002 is deleted with its own.
    historia(20260003, "Entrada", QDate(2026, 12, 1));
    FrmPrincipalEntradasTaller *w = lista();

    // No entry has this state, so the grid is empty and Delete has no current row to work on.
    filtrar(w, QStringLiteral("Finalizado Para Entregar"));
    EXPECT_EQ(w->DTA_1->model()->rowCount(), 0);
    pulsar(w, 4);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registros"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);

    // Choosing an item applies it too; states compare as text does.
    w->CmbFiltro->setCurrentText(QStringLiteral("Entrada"));
    // Changing the text from code doesn't emit activated(), the signal a user's choice sends, so
    // it is emitted by hand.
    emit w->CmbFiltro->activated(w->CmbFiltro->currentIndex());
    EXPECT_EQ(columna(w->DTA_1, 0), (QStringList{"20260001", "20260003"}));

    pulsar(w, 3);  // "Mostrar Todos"
    ASSERT_EQ(w->DTA_1->model()->rowCount(), 3);
    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(1, 0));
    // Queued for two clicks on Delete: the first is answered No and must change nothing, the
    // second Yes and removes the entry with its two history rows.
    dialogs.thenAnswer(ui::Answer::No).thenAnswer(ui::Answer::Yes);
    pulsar(w, 4);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseas borrar el registro numero 20260002?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registro"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T_ENTRADATALLER")).toInt(), 3);
    EXPECT_EQ(historial(20260002), 2);
    pulsar(w, 4);
    // The grid is reloaded by a timer after the deletion, so it can't be read until the timer has
    // stopped.
    refresco(w);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T_ENTRADATALLER WHERE COD_ENT = 20260002")).toInt(), 0);
    EXPECT_EQ(historial(20260002), 0);
    EXPECT_EQ(historial(20260003), 1);
    EXPECT_EQ(columna(w->DTA_1, 0), (QStringList{"20260001", "20260003"}));
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20260003"));
}

TEST_F(FrmEntradasTallerDb, NewCardSavedUnderAFilter)
{
    // Maximised so that the card gets all the room the screen has for the check of its size below.
    padre.showMaximized();
    FrmPrincipalEntradasTaller *w = lista();
    // An empty list: "Modificar Documento" does nothing.
    pulsar(w, 1);
    EXPECT_FALSE(w->ficha());
    EXPECT_TRUE(dialogs.asked().empty());

    pulsar(w, 0);
    FrmEntradasTaller *f = w->ficha();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Ficha Servico Tecnico"));
    // A new card leaves the list enabled, while a modification disables it until the card closes.
    // That is why buttons 0 and 1 can still be pressed further down.
    EXPECT_TRUE(w->isEnabled());
    // With no entries stored, the number is the clock's year followed by 0001.
    EXPECT_EQ(caja(f, C_COD_ENT), QStringLiteral("20260001"));
    EXPECT_EQ(caja(f, C_FECHA_ENT), QStringLiteral("17/12/2026"));
    EXPECT_EQ(f->focusWidget(), f->TxtCampo[C_NOMBRE_ENT]);
    // The whole card stands on a 1024x768 screen.
    ASSERT_EQ(padre.screen()->size(), QSize(1024, 768));
    QTRY_VERIFY(f->isVisible());
    // The controls may have different parents, so the visible area and each control are brought to
    // screen coordinates before they are compared.
    const QRect area(padre.mdiArea()->viewport()->mapToGlobal(QPoint(0, 0)), padre.mdiArea()->viewport()->size());
    QList<QWidget *> controles = f->TxtCampo;
    controles << f->CmbTipo << f->CmbGarantia << f->DTA_Estados << f->CmdAceptar << f->CmdCancelar << f->CmdImprimir
              << f->CmdBorrar << f->CmdEstado[2] << f->CmdEstado[5];
    for (QWidget *c : controles)
        EXPECT_TRUE(area.contains(QRect(c->mapToGlobal(QPoint(0, 0)), c->size()))) << c->objectName().toStdString();
    QTest::keyClicks(f->TxtCampo[C_NOMBRE_ENT], QStringLiteral("ANA PEREZ"));
    escribir(f->TxtCampo[C_AVERIA_ENT], QStringLiteral("NO CARGA"));
    // Enter starts a new line in this box, and the column receives it as \r\n.
    QTest::keyClick(f->TxtCampo[C_AVERIA_ENT], Qt::Key_Return);
    QTest::keyClicks(f->TxtCampo[C_AVERIA_ENT], QStringLiteral("PANTALLA"));
    escribir(f->TxtCampo[C_TOTAL_ENT], QStringLiteral("12,5"));
    f->CmbTipo->setCurrentText(QStringLiteral("Movil"));
    // While the card is open a second "Nuevo" or "Modificar" changes nothing.
    pulsar(w, 0);
    pulsar(w, 1);
    EXPECT_EQ(w->ficha(), f);
    // Two subwindows, the list and one card: the extra clicks opened nothing, and the text already
    // typed is still there.
    EXPECT_EQ(padre.mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(caja(f, C_NOMBRE_ENT), QStringLiteral("ANA PEREZ"));

    pulsar(f->CmdAceptar);
    // Wait for the list before checking the card: the save starts the refresh timer, and the
    // deletion of the card is still posted.
    refresco(w);
    cerrada(w);
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTADO_ENT FROM T_ENTRADATALLER")).toString(), QStringLiteral("Entrada"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTAL_ENT FROM T_ENTRADATALLER")).toDouble(), 12.5);
    EXPECT_EQ(valor(QStringLiteral("SELECT AVERIA_ENT FROM T_ENTRADATALLER")).toString(),
              QStringLiteral("NO CARGA\r\nPANTALLA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPOART_ENT FROM T_ENTRADATALLER")).toString(), QStringLiteral("Movil"));
    // A choice never made is stored as null and not as an empty text.
    EXPECT_TRUE(valor(QStringLiteral("SELECT ENGARANTIA_ENT FROM T_ENTRADATALLER")).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_ESTADO FROM T_ESTADOS_ENTRADAS")).toString(), QStringLiteral("Entrada"));
    // The date may come back with a time after it, so just its first ten characters, yyyy-MM-dd,
    // are compared.
    EXPECT_EQ(valor(QStringLiteral("SELECT FECHA_ESTADO FROM T_ESTADOS_ENTRADAS")).toString().left(10),
              QStringLiteral("2026-12-17"));
    // One row, the "Entrada" that a save adds by itself when the card recorded no state.
    EXPECT_EQ(historial(20260001), 1);

    // Saved while a filter shows: every entry by number, the last current,
    // the filter's text kept.
    entrada(20260005, "Archivado");
    entrada(20260003, "Envio Externo");
    // The filter leaves 20260005 alone in the grid. The next number follows the highest stored one
    // and doesn't fill the gaps at 20260002 and 20260004, so the new card gets 20260006.
    filtrar(w, QStringLiteral("Archivado"));
    ASSERT_EQ(w->DTA_1->model()->rowCount(), 1);
    pulsar(w, 0);
    f = w->ficha();
    ASSERT_TRUE(f);
    EXPECT_EQ(caja(f, C_COD_ENT), QStringLiteral("20260006"));
    // The keyboard alone: Tab goes through the card as it reads (the save
    // button stands on the heading's row, after the date), and Enter on the
    // save button saves.
    QTest::keyClick(f->TxtCampo[C_NOMBRE_ENT], Qt::Key_Tab);
    EXPECT_EQ(f->focusWidget(), f->TxtCampo[C_TEL_ENT]);
    f->TxtCampo[C_FECHA_ENT]->setFocus();
    QTest::keyClick(f->TxtCampo[C_FECHA_ENT], Qt::Key_Tab);
    ASSERT_EQ(f->focusWidget(), f->CmdAceptar);
    QTest::keyClick(f->CmdAceptar, Qt::Key_Return);
    refresco(w);
    EXPECT_EQ(columna(w->DTA_1, 0), (QStringList{"20260001", "20260003", "20260005", "20260006"}));
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20260006"));
    // The box still reads "Archivado" although the grid now lists every entry; the filter applies
    // again when it is chosen or Enter is pressed.
    EXPECT_EQ(w->CmbFiltro->currentText(), QStringLiteral("Archivado"));
}

TEST_F(FrmEntradasTallerDb, StatesOnANewCardAndItsCancelling)
{
    FrmPrincipalEntradasTaller *w = lista();
    pulsar(w, 0);
    FrmEntradasTaller *f = w->ficha();
    ASSERT_TRUE(f);
    pulsar(f->CmdEstado[1]);
    EXPECT_EQ(caja(f, C_ESTADO_ENT), QStringLiteral("En S.A.T."));
    EXPECT_EQ(f->DTA_Estados->model()->rowCount(), 1);
    // A state button writes its history row at once, before the entry itself is stored. That is
    // why leaving a new card without saving has to remove it again.
    EXPECT_EQ(historial(20260001), 1);
    // Cancelling a new card takes back the history it recorded.
    pulsar(f->CmdCancelar);
    cerrada(w);
    EXPECT_EQ(historial(20260001), 0);

    // So does the close box; the next card has the same number, no history.
    pulsar(w, 0);
    f = w->ficha();
    ASSERT_TRUE(f);
    EXPECT_EQ(caja(f, C_COD_ENT), QStringLiteral("20260001"));
    EXPECT_EQ(f->DTA_Estados->model()->rowCount(), 0);
    pulsar(f->CmdEstado[2]);
    // The card is the active subwindow at this point, so closing that one acts as the close box.
    // It must clean up just as the Cancel button does.
    padre.mdiArea()->activeSubWindow()->close();
    cerrada(w);
    EXPECT_EQ(historial(20260001), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T_ENTRADATALLER")).toInt(), 0);

    // "Finalizado Para Entregar" asks once; Yes fills the repair date.
    pulsar(w, 0);
    f = w->ficha();
    ASSERT_TRUE(f);
    // Clears the record of earlier dialogs, so that the count below belongs to this button alone.
    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(f->CmdEstado[4]);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea agregar la fecha de reparacion automaticamente?"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().title, ui::applicationTitle());
    // Yes takes the date from the fixed clock.
    EXPECT_EQ(caja(f, C_FECHAREP_ENT), QStringLiteral("17/12/2026"));
    EXPECT_EQ(caja(f, C_ESTADO_ENT), QStringLiteral("Finalizado Para Entregar"));
    // No leaves the box as it is.
    escribir(f->TxtCampo[C_FECHAREP_ENT], QStringLiteral("01/12/2026"));
    dialogs.thenAnswer(ui::Answer::No);
    pulsar(f->CmdEstado[4]);
    EXPECT_EQ(caja(f, C_FECHAREP_ENT), QStringLiteral("01/12/2026"));
    // The second click records the same state again: the answer decides about the date and not
    // about the history, so there are now two rows.
    EXPECT_EQ(f->DTA_Estados->model()->rowCount(), 2);
    pulsar(f->CmdAceptar);
    refresco(w);
    // A state was recorded: no automatic "Entrada" row.
    EXPECT_EQ(historial(20260001), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTADO_ENT FROM T_ENTRADATALLER")).toString(),
              QStringLiteral("Finalizado Para Entregar"));
    // The date typed by hand is the one stored, since No left it in the box.
    EXPECT_EQ(valor(QStringLiteral("SELECT FECHAREP_ENT FROM T_ENTRADATALLER")).toString().left(10),
              QStringLiteral("2026-12-01"));
}

TEST_F(FrmEntradasTallerDb, ModifyShowsTheEntryAndKeepsItsHistory)
{
    entrada(20260001, "En S.A.T.", 12.5);
    entrada(20260002, "Entrada");
    // Stored newest first, while the card must list them by date: 01/12/2026 before 05/12/2026.
    historia(20260001, "En S.A.T.", QDate(2026, 12, 5));
    historia(20260001, "Entrada", QDate(2026, 12, 1));
    FrmPrincipalEntradasTaller *w = lista();
    // The list opens on its last row, so the first entry has to be made current before it is
    // modified.
    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(0, 0));
    pulsar(w, 1);
    FrmEntradasTaller *f = w->ficha();
    ASSERT_TRUE(f);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(w->Ultima_Seleccion, 1);
    EXPECT_EQ(caja(f, C_TOTAL_ENT), QStringLiteral("12,50"));
    EXPECT_EQ(caja(f, C_NOMBRE_ENT), QStringLiteral("CLIENTE 20260001"));
    EXPECT_EQ(columna(f->DTA_Estados, 2), (QStringList{"Entrada", "En S.A.T."}));
    EXPECT_EQ(columna(f->DTA_Estados, 1), (QStringList{"01/12/2026", "05/12/2026"}));

    // The newest history row goes; the current state stays.
    f->DTA_Estados->setCurrentIndex(f->DTA_Estados->model()->index(1, 0));
    // The row leaves the table at once, without waiting for the card to be saved. The state box is
    // separate from the history and doesn't step back to the row that remains.
    pulsar(f->CmdBorrar);
    EXPECT_EQ(columna(f->DTA_Estados, 2), (QStringList{"Entrada"}));
    EXPECT_EQ(caja(f, C_ESTADO_ENT), QStringLiteral("En S.A.T."));
    EXPECT_EQ(historial(20260001), 1);

    // A bad date is named and nothing is written; the card stays.
    escribir(f->TxtCampo[C_FECHA_ENT], QStringLiteral("32/12/2026"));
    // The name is emptied along with the bad date, so a save that wrote part of the card would
    // show in the stored name.
    f->findChild<QLineEdit *>(QStringLiteral("TxtCampo_2"))->clear();
    pulsar(f->CmdAceptar);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("La fecha de entrada no es correcta"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
    EXPECT_EQ(w->ficha(), f);
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE_ENT FROM T_ENTRADATALLER WHERE COD_ENT = 20260001")).toString(),
              QStringLiteral("CLIENTE 20260001"));

    // Cleared boxes empty their columns; the list comes back enabled.
    escribir(f->TxtCampo[C_FECHA_ENT], QStringLiteral("02/12/2026"));
    // The name box is still empty from the refused attempt, so this save also stores it as null.
    pulsar(f->CmdAceptar);
    refresco(w);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(valor(QStringLiteral("SELECT NOMBRE_ENT FROM T_ENTRADATALLER WHERE COD_ENT = 20260001")).isNull());
    EXPECT_EQ(historial(20260001), 1);
    // After a save the list goes to its last row and not back to the entry that was modified.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20260002"));

    // Cancelling a modification keeps what the card recorded.
    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(0, 0));
    pulsar(w, 1);
    f = w->ficha();
    ASSERT_TRUE(f);
    // Records a second history row and then cancels. The row stays, since its entry exists, but
    // the entry's own state is written by a save alone and remains "En S.A.T.".
    pulsar(f->CmdEstado[5]);
    pulsar(f->CmdCancelar);
    cerrada(w);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(historial(20260001), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTADO_ENT FROM T_ENTRADATALLER WHERE COD_ENT = 20260001")).toString(),
              QStringLiteral("En S.A.T."));
}

// The card opens with the focus on the stored name, selected: what is typed
// replaces it. Fault guarded: the typing went after the stored name.
TEST_F(FrmEntradasTallerDb, ACardOpensOnItsNameSelectedSoTypingReplacesIt)
{
    entrada(20260001, "Entrada");
    padre.activateWindow();
    // The application has a focus widget only while one of its windows is active, so the test
    // waits for that before it opens the card.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    FrmPrincipalEntradasTaller *w = lista();
    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(0, 0));
    pulsar(w, 1);
    FrmEntradasTaller *f = w->ficha();
    ASSERT_TRUE(f);
    // Lets pending events run, so that the focus and the selection have settled before they are
    // checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->TxtCampo[C_NOMBRE_ENT]);
    // The keys go to whatever widget has the focus, and escribir() is not used because it would
    // select the text itself. Without the card's own selection the stored name would still be part
    // of the result.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("EVA"));
    EXPECT_EQ(caja(f, C_NOMBRE_ENT), QStringLiteral("EVA"));
}

// A text longer than its column reached the data base, which refused it with
// its own text; a several-line box cut a longer stored text on opening. A
// stored text longer than its box is shown whole and saved as it stands;
// one longer than its column is shown whole and the save names its box.
TEST_F(FrmEntradasTallerDb, TextsLongerThanTheirBoxes)
{
    const QString nombre = QString(100, u'n');
    // 63 groups of four characters and three more: 63 * 4 + 3 = 255, exactly what the column
    // takes, with each line end counted as two.
    const QString averia = QStringLiteral("ab\r\n").repeated(63) + QStringLiteral("abc");  // 255 as stored
    testdb::ejecutar(padre.sesion,
                     QStringLiteral("INSERT INTO T_ENTRADATALLER (COD_ENT, NOMBRE_ENT, AVERIA_ENT, ESTADO_ENT) "
                                    "VALUES (20260001, ?, ?, 'Entrada')"),
                     {nombre, averia});
    FrmPrincipalEntradasTaller *w = lista();
    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(0, 0));
    pulsar(w, 1);
    FrmEntradasTaller *f = w->ficha();
    ASSERT_TRUE(f);
    EXPECT_EQ(caja(f, C_NOMBRE_ENT), nombre);
    EXPECT_EQ(caja(f, C_AVERIA_ENT), averia);
    // Nothing was edited, so both texts must come back from the save unchanged, neither cut nor
    // with other line ends.
    pulsar(f->CmdAceptar);
    refresco(w);
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE_ENT FROM T_ENTRADATALLER")).toString(), nombre);
    EXPECT_EQ(valor(QStringLiteral("SELECT AVERIA_ENT FROM T_ENTRADATALLER")).toString(), averia);

    struct Caso {
        int caja;
        const char *mensaje;
    };
    for (const Caso &c : {Caso{C_NOMBRE_ENT, "El campo Nombre y Apellidos admite como mucho 255 caracteres"},
                          Caso{C_OBSER_ENT, "El campo Observaciones admite como mucho 255 caracteres"}}) {
        // One character over the limit of 255, and a length far beyond it.
        for (const int largo : {256, 10000}) {
            SCOPED_TRACE(std::to_string(c.caja) + " " + std::to_string(largo));
            // Each pass opens the card anew, because the previous one ended by cancelling it.
            w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(0, 0));
            pulsar(w, 1);
            f = w->ficha();
            ASSERT_TRUE(f);
            // The text is put in by the card's own method instead of typed, and the size check
            // after it shows that the box didn't cut it.
            f->Poner_Texto(c.caja, QString(largo, u'x'));
            EXPECT_EQ(caja(f, c.caja).size(), largo);
            dialogs.clear();
            pulsar(f->CmdAceptar);
            ASSERT_FALSE(dialogs.asked().empty());
            EXPECT_EQ(dialogs.last().text, QString::fromLatin1(c.mensaje));
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
            // A refused save leaves the card open with its text, so it has to be cancelled before
            // the next pass.
            EXPECT_EQ(w->ficha(), f);
            pulsar(f->CmdCancelar);
            cerrada(w);
        }
    }
    // Four refused saves have written nothing: the name is still the 100 characters and the other
    // column is still null.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE_ENT FROM T_ENTRADATALLER")).toString(), nombre);
    EXPECT_TRUE(valor(QStringLiteral("SELECT OBSER_ENT FROM T_ENTRADATALLER")).isNull());
}

}  // namespace

namespace {

TEST_F(FrmEntradasTallerDb, CardPrintsTheSheetAsItsBoxesStand)
{
    // Stands in for the system's printers: these two names exist, and each job sent is kept in
    // trabajos for the test to read.
    testprint::Impresoras impresoras({QStringLiteral("TM-T20"), QStringLiteral("Laser")});
    entrada(20260001, "Entrada");
    FrmPrincipalEntradasTaller *w = lista();
    pulsar(w, 1);
    FrmEntradasTaller *f = w->ficha();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->FraImprimir->isVisible());
    pulsar(f->CmdImprimir);
    EXPECT_TRUE(f->FraImprimir->isVisible());
    EXPECT_EQ(f->CmbTituloDocumento->currentText(), QStringLiteral("Informe de Reparacion"));
    pulsar(f->CmdCancelarImpresion);
    EXPECT_FALSE(f->FraImprimir->isVisible());

    // A name differing only in letter case is no printer: the frame stays.
    padre.sesion.ImpresoraDefault = QStringLiteral("laser");
    // The printer is looked up when the sheet is sent and not when the print frame opens, so the
    // frame appears here and the message comes with the next button.
    pulsar(f->CmdImprimir);
    pulsar(f->CmdImprimirPaso2);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se encuentra la impresora seleccionada"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(f->FraImprimir->isVisible());
    EXPECT_TRUE(impresoras.trabajos.empty());

    // The boxes as they stand, saved or not.
    padre.sesion.ImpresoraDefault = QStringLiteral("Laser");
    escribir(f->TxtCampo[C_NOMBRE_ENT], QStringLiteral("NOMBRE SIN GRABAR"));
    f->CmbTituloDocumento->setCurrentText(QStringLiteral("Entrada"));
    pulsar(f->CmdImprimirPaso2);
    EXPECT_FALSE(f->FraImprimir->isVisible());
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const testprint::Trabajo &hoja = impresoras.trabajos[0];
    EXPECT_EQ(hoja.impresora, QStringLiteral("Laser"));
    // The chosen title "Entrada" is printed in capitals.
    EXPECT_TRUE(testprint::textoEn(hoja.items, QStringLiteral("ENTRADA"), 7));
    EXPECT_TRUE(testprint::textoEn(hoja.items, QStringLiteral("CLIENTE: NOMBRE SIN GRABAR"), 65));
    EXPECT_TRUE(testprint::textoEn(hoja.items, QStringLiteral("10,00 €"), 198));
    // Printing doesn't save: the sheet carries the name just typed, while the table keeps the old
    // one.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE_ENT FROM T_ENTRADATALLER")).toString(),
              QStringLiteral("CLIENTE 20260001"));
}

TEST_F(FrmEntradasTallerDb, ListPrintsTheReceiptOfItsCurrentRow)
{
    testprint::Impresoras impresoras({QStringLiteral("Laser"), QStringLiteral("TM-T20")});
    padre.sesion.FUENTETICKETS = QStringLiteral("Courier New");
    padre.sesion.TAMANOFUENTETICKETS = 9;
    padre.sesion.Imprimir_Ticket_Mini = QStringLiteral("1");  // not consulted
    FrmPrincipalEntradasTaller *w = lista();

    // Wrong in letter case, and the list is empty as well. The message is about the printer, so
    // that check comes before the one for a current row.
    padre.sesion.ImpresoraTickets = QStringLiteral("tm-t20");
    pulsar(w, 5);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se encuentra la impresora de tickets"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    padre.sesion.ImpresoraTickets = QStringLiteral("TM-T20");
    // With the printer found, the empty list is the next reason to refuse. Neither refusal leaves
    // a print job behind.
    pulsar(w, 5);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay articulos que imprimir"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(impresoras.trabajos.empty());

    entrada(20260001, "Entrada", 1234.5);
    entrada(20260002, "Entrada", 7);
    pulsar(w, 3);
    // Moves off the last row, where the reload leaves the list. The totals 1234.5 and 7 differ, so
    // the receipt shows which row was printed.
    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(0, 0));
    dialogs.clear();
    pulsar(w, 5);
    EXPECT_TRUE(dialogs.asked().empty());
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    const testprint::Trabajo &t = impresoras.trabajos[0];
    EXPECT_EQ(t.impresora, QStringLiteral("TM-T20"));
    // The width is a floating-point number, so it is compared with a small tolerance.
    EXPECT_NEAR(t.ancho, 80, 1e-6);
    EXPECT_TRUE(testprint::textoEn(t.items, QStringLiteral("Repacion Num. : 20260001"), 39));
    EXPECT_TRUE(testprint::textoEn(t.items, QStringLiteral("TOTAL ...... : 1.234,50 €"), 110));
}

// A sheet the print queue refuses is told with the reason, and the print
// choice stays shown.
TEST_F(FrmEntradasTallerDb, RefusedSheetIsToldAndTheFrameStays)
{
    testprint::ColaPdf cola{QStringLiteral("Taller")};
    // The session is given the queue's own name, so the sheet passes through a print queue and
    // comes out as a PDF that can be read back.
    padre.sesion.ImpresoraDefault = cola.nombre();
    FrmPrincipalEntradasTaller *w = lista();
    pulsar(w, 0);
    FrmEntradasTaller *f = w->ficha();
    ASSERT_TRUE(f);
    // The card is new and not saved, and its sheet can be printed all the same, with the number it
    // was offered.
    escribir(f->TxtCampo[C_NOMBRE_ENT], QStringLiteral("ANA"));
    pulsar(f->CmdImprimir);
    pulsar(f->CmdImprimirPaso2);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_FALSE(f->FraImprimir->isVisible());
    // value(0) gives an empty entry if no PDF arrived, where indexing would go out of range.
    const testpdf::PdfText papel = testpdf::readPdf(cola.pdfs(1).value(0));
    EXPECT_TRUE(papel.find(QStringLiteral("INFORME"))) << papel.allWords();
    EXPECT_TRUE(papel.find(QStringLiteral("20260001"))) << papel.allWords();

    // From here on the queue takes no more jobs. The sheet before it went through, so the
    // difference lies in the queue and not in the card.
    cola.rechazar();
    pulsar(f->CmdImprimir);
    pulsar(f->CmdImprimirPaso2);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    // The reason comes from the print system, so the test looks for its words within the message
    // and doesn't compare the whole text.
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("not accepting jobs"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_TRUE(f->FraImprimir->isVisible());
    // Still the one sheet from before the refusal.
    EXPECT_EQ(cola.recibidos(), 1);
}

}  // namespace
