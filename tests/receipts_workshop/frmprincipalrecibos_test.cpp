// The receipts list and editor, driven as a user drives them from the main
// window's "Recibos".
#include "platform/db/dates.h"
#include "platform/os/reloj.h"
#include "platform/ui/scripteddialogs.h"
#include "platform/ui/widgets.h"
#include "printing/frmconfigimpresionlistados.h"
#include "receipts_workshop/frmprincipalrecibos.h"
#include "receipts_workshop/frmrecibos.h"
#include "receipts_workshop/ventanas.h"
#include <QComboBox>
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/impresoras.h"
#include "support/program_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Opens a fresh firm in a visible main window for each test, then works the receipts list and its
// editor through menu actions, clicks and keystrokes. Results are checked on both sides: what the
// widgets show and what T_RECIBOS holds. Dialog answers are queued before the click that asks for
// them, and saves and deletes are followed by refresco() before the list is read again.
class FrmPrincipalRecibosDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper; the wrapper makes SetUp stop
        // too, so no window is built on a firm that did not open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        ReceiptsWorkshop::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
    }
    // Writes rows straight to the table, so a list already open does not learn of them from this
    // call. Number and content are tied: the day is n % 9 + 1 and odd numbers get IMPAR, so 3
    // becomes "IMPAR 3" on 04/03/2026 and 10 becomes "PAR 10" on 02/03/2026. The searches below
    // count on this.
    void recibos(std::initializer_list<int> numeros)
    {
        for (int n : numeros)
            testdb::ejecutar(padre.sesion,
                             QStringLiteral("INSERT INTO T_RECIBOS (COD_REC, FECHA_REC, CLIENTE_REC, CANTNUM_REC) "
                                            "VALUES (?, ?, ?, 10)"),
                             {n, db::toDbDate(QDate(2026, 3, n % 9 + 1)), n % 2 ? QStringLiteral("IMPAR %1").arg(n) : QStringLiteral("PAR %1").arg(n)});
    }
    // Uses EXPECT because gtest's ASSERT macros need a void function; a null window is therefore
    // reported, but the calling test carries on with it.
    FrmPrincipalRecibos *lista()
    {
        padre.accion(QStringLiteral("MnuRecibos"))->trigger();
        auto *w = padre.hija<FrmPrincipalRecibos>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The index is the button's place in CmdPrincipal: 0 new, 1 modify, 2 search by date, 3 show
    // all, 4 delete, 5 print, 6 close, 7 search by client. The tooltips in the first test pin this
    // order.
    static void pulsar(FrmPrincipalRecibos *w, int boton) { QTest::mouseClick(w->CmdPrincipal[boton], Qt::LeftButton); }
    // Waits for the list's refresh after a save or a delete.
    static void refresco(FrmPrincipalRecibos *w)
    {
        // Keeps processing events while it polls, which is what lets the timer fire; it goes on as
        // soon as the timer is idle and gives up after 5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!w->TimerRefresh->isActive(), 5000);
    }
    // Selecting everything first makes the keystrokes replace the old text. Real key events are
    // sent so that length limits and per-key handling act as they do for a user.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }
    QVariant valor(const QString &sql) { return testdb::valor(padre.sesion, sql); }

    TempProgramFolder folder;
    // Must be declared before scope, which refers to it: members are built in this order and
    // destroyed in reverse, so the main window goes first and the dialogs outlive their provider.
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    // The fixed day is what a new receipt proposes as its date, 17/12/2026.
    os::RelojFijo reloj{QDateTime(QDate(2026, 12, 17), QTime(10, 30))};
    FrmPadre padre;
};

TEST_F(FrmPrincipalRecibosDb, ListShowsEveryReceiptWithItsFormats)
{
    // Inserted in reverse so that the checks on row 1 prove the list sorts by number: that row
    // must be receipt 2, dated 2 % 9 + 1 = 3 March.
    recibos({2, 1});
    testdb::ejecutar(padre.sesion, QStringLiteral("UPDATE T_RECIBOS SET CANTNUM_REC = 1234.5 WHERE COD_REC = 2"));
    FrmPrincipalRecibos *w = lista();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("FrmPrincipal"));
    const QAbstractItemModel *m = w->DTA_1->model();
    ASSERT_EQ(m->rowCount(), 2);
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c)
        captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Recibo Nº", "Fecha", "Cliente", "Cantidad Texto", "Concepto", "Cantidad"}));
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("03/03/2026"));
    EXPECT_EQ(m->index(1, 5).data().toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("1"));  // starts on the first row
    const QStringList ayudas{"Nuevo Documento",  "Modificar Documento", "Buscar por Fecha",   "Mostrar Todos",
                             "Eliminar",         "Imprimir Documento",  "Cerrar esta Ventana", "Buscar por Cliente"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->CmdPrincipal[i]->toolTip(), ayudas[i]);
}

TEST_F(FrmPrincipalRecibosDb, NewReceiptNumbersAndReturnsToTheLastRow)
{
    FrmPrincipalRecibos *w = lista();
    pulsar(w, 0);
    FrmRecibos *e = w->editor();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(e->TxtCampo[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(e->TxtCampo[1]->text(), QStringLiteral("17/12/2026"));
    EXPECT_EQ(e->focusWidget(), e->TxtCampo[2]);
    // Typed without escribir(), since the editor has just been shown to open with the focus in
    // this box.
    QTest::keyClicks(e->TxtCampo[2], QStringLiteral("JUAN"));
    escribir(e->TxtCampo[5], QStringLiteral("12.3456"));  // the "." becomes ","
    EXPECT_EQ(e->TxtCampo[5]->text(), QStringLiteral("12,3456"));
    QTest::mouseClick(e->CmdAceptar, Qt::LeftButton);
    refresco(w);
    EXPECT_FALSE(w->editor());
    // The box keeps the four decimals as typed; the rounding to two, 12,3456 to 12.35, happens on
    // the way to the table.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CANTNUM_REC FROM T_RECIBOS WHERE COD_REC = 1")).toDouble(), 12.35);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("1"));

    // Added after the list's last refresh, so the 6 proposed next has to take in rows the list had
    // not loaded.
    recibos({2, 3, 4, 5});
    pulsar(w, 0);
    ASSERT_TRUE(w->editor());
    EXPECT_EQ(w->editor()->TxtCampo[0]->text(), QStringLiteral("6"));
    // While the editor is open a second "Nuevo" takes no second number.
    pulsar(w, 0);
    // Two subwindows are the list and the one editor; a second editor would make three.
    EXPECT_EQ(padre.mdiArea()->subWindowList().size(), 2);
    QTest::mouseClick(w->editor()->CmdAceptar, Qt::LeftButton);
    refresco(w);
    EXPECT_EQ(w->DTA_1->model()->rowCount(), 6);
    // The list lands on 5, the last receipt before the save, and not on the new number 6.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("5"));
    EXPECT_EQ(w->Ultima_Seleccion, 5);

    // Numbers 1, 2 and 10 propose 11; cancelling writes nothing.
    testdb::ejecutar(padre.sesion, QStringLiteral("DELETE FROM T_RECIBOS WHERE COD_REC > 2"));
    recibos({10});
    pulsar(w, 0);
    // The proposal is the highest number plus one, so the gap from 3 to 9 is not filled.
    EXPECT_EQ(w->editor()->TxtCampo[0]->text(), QStringLiteral("11"));
    QTest::mouseClick(w->editor()->CmdCancelar, Qt::LeftButton);
    // No refresco() follows a cancel, so pending deferred deletions are delivered by hand before
    // the editor is expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->editor());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T_RECIBOS")).toInt(), 3);
}

TEST_F(FrmPrincipalRecibosDb, ModifyFromASearchReturnsToThatRowOfTheWholeList)
{
    recibos({1, 2, 3, 4, 5, 6, 7});
    FrmPrincipalRecibos *w = lista();
    dialogs.thenText(QStringLiteral("par"));  // PAR 2, 4, 6 and IMPAR 1, 3, 5, 7: all seven
    // Answers are used in the order queued, one per search: the first click takes "par", the
    // second "IMPAR".
    dialogs.thenText(QStringLiteral("IMPAR"));
    pulsar(w, 7);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Recibos"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el nombre o parte del nombre a buscar"));
    EXPECT_EQ(w->DTA_1->model()->rowCount(), 7);
    pulsar(w, 7);
    ASSERT_EQ(w->DTA_1->model()->rowCount(), 4);
    // The filtered rows are 1, 3, 5 and 7, so row index 2 is receipt 5.
    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(2, 0));
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("5"));
    pulsar(w, 1);
    FrmRecibos *e = w->editor();
    ASSERT_TRUE(e);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(e->TxtCampo[2]->text(), QStringLiteral("IMPAR 5"));
    EXPECT_EQ(e->TxtCampo[5]->text(), QStringLiteral("10,00"));
    // Clearing a box empties its column.
    e->TxtCampo[2]->clear();
    QTest::mouseClick(e->CmdAceptar, Qt::LeftButton);
    refresco(w);
    EXPECT_TRUE(w->isEnabled());
    // The emptied box is stored as NULL, not as an empty string.
    EXPECT_TRUE(valor(QStringLiteral("SELECT CLIENTE_REC FROM T_RECIBOS WHERE COD_REC = 5")).isNull());
    EXPECT_EQ(w->DTA_1->model()->rowCount(), 7);
    // What is kept across the save is the position, not the receipt: the third row of the search
    // was number 5, and the third row of the whole list is number 3.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("3"));

    // The date search on the dd/mm/yyyy text; an empty answer lists all.
    dialogs.thenText(QStringLiteral("04/03/2026"));
    pulsar(w, 2);
    // Among receipts 1 to 7 only number 3 falls on 4 March, as 3 % 9 + 1 = 4.
    ASSERT_EQ(w->DTA_1->model()->rowCount(), 1);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("3"));
    // A cancelled dialog counts as the empty answer and brings back all seven rows.
    dialogs.thenCancel();
    pulsar(w, 2);
    EXPECT_EQ(w->DTA_1->model()->rowCount(), 7);
}

TEST_F(FrmPrincipalRecibosDb, BadBoxesAreNamedAndNothingIsWritten)
{
    recibos({1});
    FrmPrincipalRecibos *w = lista();
    pulsar(w, 0);
    FrmRecibos *e = w->editor();
    ASSERT_TRUE(e);
    // November has 30 days, so the text is well formed but names no real date. Each wrong box is
    // put right before the next is spoiled, which ties every message to a single cause.
    escribir(e->TxtCampo[1], QStringLiteral("31/11/2026"));
    QTest::mouseClick(e->CmdAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("La fecha no es correcta"));
    escribir(e->TxtCampo[1], QStringLiteral("30/11/2026"));
    escribir(e->TxtCampo[5], QStringLiteral("doce"));
    QTest::mouseClick(e->CmdAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("La cantidad no es correcta"));
    escribir(e->TxtCampo[5], QStringLiteral("12"));
    escribir(e->TxtCampo[0], QStringLiteral("1"));
    QTest::mouseClick(e->CmdAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Ya existe un recibo con el numero 1"));
    // A refused save leaves the same editor open, so e stays valid for the next attempt.
    ASSERT_EQ(w->editor(), e);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T_RECIBOS")).toInt(), 1);
    escribir(e->TxtCampo[0], QStringLiteral("2"));
    QTest::mouseClick(e->CmdAceptar, Qt::LeftButton);
    refresco(w);
    // Only the first ten characters are compared, so a time part after the date does not matter.
    EXPECT_EQ(valor(QStringLiteral("SELECT FECHA_REC FROM T_RECIBOS WHERE COD_REC = 2")).toString().left(10),
              QStringLiteral("2026-11-30"));
}

// Every box takes at most what its column holds, as typed; a text stored
// longer (written by another path) is shown whole and the save names it.
TEST_F(FrmPrincipalRecibosDb, BoxesTakeTheirColumnsLength)
{
    FrmPrincipalRecibos *w = lista();
    pulsar(w, 0);
    FrmRecibos *e = w->editor();
    ASSERT_TRUE(e);
    escribir(e->TxtCampo[1], QStringLiteral("30/11/2026 y mas"));
    EXPECT_EQ(e->TxtCampo[1]->text(), QStringLiteral("30/11/2026"));
    for (int i = 2; i <= 4; ++i) {
        // Each box gets its own letter, c, d and e for boxes 2 to 4, so finding 255 times "e" in
        // CONCEP_REC also proves that box 4 feeds that column.
        escribir(e->TxtCampo[i], QString(300, QChar(u'a' + i)));
        EXPECT_EQ(e->TxtCampo[i]->text().size(), 255);
    }
    QTest::mouseClick(e->CmdAceptar, Qt::LeftButton);
    refresco(w);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCEP_REC FROM T_RECIBOS WHERE COD_REC = 1")).toString(),
              QString(255, u'e'));

    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(0, 0));
    pulsar(w, 1);
    e = w->editor();
    ASSERT_TRUE(e);
    // Puts in 300 characters past the typing limit, standing for an overlong stored text; the save
    // must then refuse it and leave the column as it was.
    ui::setStoredText(e->TxtCampo[4], QString(300, u'z'), Recibos::LargoTexto);
    EXPECT_EQ(e->TxtCampo[4]->text().size(), 300);
    QTest::mouseClick(e->CmdAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("El concepto admite como mucho 255 caracteres"));
    EXPECT_EQ(w->editor(), e);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCEP_REC FROM T_RECIBOS WHERE COD_REC = 1")).toString(),
              QString(255, u'e'));
}

TEST_F(FrmPrincipalRecibosDb, DeleteAsksAndKeepsThePlace)
{
    FrmPrincipalRecibos *w = lista();
    pulsar(w, 4);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registros"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);

    recibos({1, 2, 3});
    pulsar(w, 3);
    // Showing all leaves the selection on the last row, whereas opening the list starts on the
    // first.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("3"));
    w->DTA_1->setCurrentIndex(w->DTA_1->model()->index(1, 0));
    // Both answers are queued at once: the first delete is declined and must leave three rows, the
    // second goes through.
    dialogs.thenAnswer(ui::Answer::No).thenAnswer(ui::Answer::Yes);
    pulsar(w, 4);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseas borrar el registro numero 2?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registro"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T_RECIBOS")).toInt(), 3);
    pulsar(w, 4);
    refresco(w);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T_RECIBOS WHERE COD_REC = 2")).toInt(), 0);
    EXPECT_EQ(w->DTA_1->model()->rowCount(), 2);
    // Receipt 3 has moved up into the second row, the position the deleted one held.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("3"));
}

TEST_F(FrmPrincipalRecibosDb, PrintsOnTheRollOrThroughThePrinterDialog)
{
    testprint::Impresoras impresoras({QStringLiteral("Laser"), QStringLiteral("TM-T20")});
    recibos({1});
    FrmPrincipalRecibos *w = lista();

    padre.sesion.USAR_IMPRESORA_TICKETS_EN_RECIBOS = QStringLiteral("1");
    // Not among the two printers set up above, so the click must end in the error and send no job.
    padre.sesion.ImpresoraTickets = QStringLiteral("Tickets Barra");
    pulsar(w, 5);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se encuentra la impresora de tickets"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Impresiones"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(impresoras.trabajos.empty());

    padre.sesion.ImpresoraTickets = QStringLiteral("TM-T20");
    padre.sesion.FUENTETICKETS = QStringLiteral("Courier New");
    padre.sesion.TAMANOFUENTETICKETS = 9;
    pulsar(w, 5);
    ASSERT_EQ(impresoras.trabajos.size(), 1u);
    EXPECT_EQ(impresoras.trabajos[0].impresora, QStringLiteral("TM-T20"));
    EXPECT_NEAR(impresoras.trabajos[0].ancho, 80, 1e-6);
    EXPECT_TRUE(testprint::textoEn(impresoras.trabajos[0].items, QStringLiteral("IMPAR 1"), 60));

    // The A4 form: the dialog picks the printer; 3 copies still print the
    // page with its two copies once.
    padre.sesion.USAR_IMPRESORA_TICKETS_EN_RECIBOS = QStringLiteral("0");
    pulsar(w, 5);
    // The print dialog does not block the click that opens it, so the test can look it up and fill
    // it in afterwards.
    auto *dialogo = padre.hija<FrmConfigImpresionListados>();
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->Llamado, QStringLiteral("RECIBOS"));
    dialogo->CmbImpresora->setCurrentText(QStringLiteral("Laser"));
    dialogo->TxtCopias->setText(QStringLiteral("3"));
    dialogo->CmdImprimir_Click();
    // One job from the roll and one from the dialog; asking for 3 copies adds no further jobs.
    ASSERT_EQ(impresoras.trabajos.size(), 2u);
    const testprint::Trabajo &a4 = impresoras.trabajos[1];
    EXPECT_EQ(a4.impresora, QStringLiteral("Laser"));
    EXPECT_EQ(a4.paginas(), 1);
    // Both copies share the single page, the client's at 117 and the firm's further down at 262.
    EXPECT_TRUE(testprint::textoEn(a4.items, QStringLiteral("Ejemplar para el Cliente"), 117));
    EXPECT_TRUE(testprint::textoEn(a4.items, QStringLiteral("Ejemplar para la Empresa"), 262));
    // The number typed in the dialog still reaches the list window, even though the page is
    // printed once.
    EXPECT_EQ(w->CopiasAImprimir, 3);
}

}  // namespace
