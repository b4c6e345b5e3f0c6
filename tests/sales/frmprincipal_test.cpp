// The document list and the document editor, driven as a user drives them
// from the main window's "Ventas" menu.
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripteddialogs.h"
#include "sales/frmagregar.h"
#include "masterfiles/frmnserie.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "tax/frmprepararlibrogi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QStringListModel>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Read once at program start; the working year, the new document numbers and the expected dates of
// the tests below are built from it.
const QDate Hoy = QDate::currentDate();

// The main window of an open firm in today's working year, with the sales
// windows registered and one customer under the equivalence surcharge.
class FrmPrincipalDb : public ::testing::Test {
protected:
    // The session must have its firm before the insert below, which asks for a connection to that
    // firm.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_%1").arg(Hoy.year());
        Sales::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
        // The flag RE is bound and not written into the statement, so the driver gives the boolean
        // the form its database expects.
        ASSERT_TRUE(ejecutar(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DNI, DOMICILIO, CP, POBLACION, "
                                            "CUENTA, RE) VALUES (7, 'Zurita Gil, Ana', '11111111H', 'C/ Mayor 1', "
                                            "'28001', 'Madrid', '430000007', ?)"),
                             {true}));
    }

    // Reports the database's error itself, so a test that ignores the result still fails. The
    // result is returned for SetUp, which must stop when the customer is missing.
    bool ejecutar(const QString &sql, const QVariantList &valores = {})
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        const bool ok = c.exec(sql, valores);
        EXPECT_TRUE(ok) << c.lastError().toStdString();
        return ok;
    }
    // Reads the database directly and not through the windows, so a test can tell what is stored
    // from what is shown.
    QVariant valor(const QString &sql, const QVariantList &valores = {})
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(sql, valores);
    }
    // A null or invalid result converts to 0. It is also used to read a single number, such as the
    // ID of a line.
    qint64 cuenta(const QString &sql, const QVariantList &valores = {}) { return valor(sql, valores).toLongLong(); }
    // Stores a header without lines for customer 7. The list chooses a year's documents by this
    // date and not by the number, so the two may disagree.
    void factura(qint64 numero, const QDate &fecha)
    {
        ejecutar(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE, FORMA_PAGO) VALUES (?, ?, 7, "
                                "'Contado')"),
                 {numero, db::toDbDate(fecha)});
    }

    // Opens the invoice list from the menu. It cannot use ASSERT because it returns a value, so
    // callers check the pointer.
    FrmPrincipal *facturas()
    {
        padre.accion(QStringLiteral("FacturasVentas"))->trigger();
        FrmPrincipal *w = padre.hija<FrmPrincipal>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Buttons go by index: 0 new, 1 open the current document, 2 search by date, 3 search by
    // customer, 4 read the year's list again, 5 delete, 8 offer to the income and expense book.
    static void pulsar(FrmPrincipal *w, int boton) { QTest::mouseClick(w->CmdPrincipal[boton], Qt::LeftButton); }
    // Leaves the editor open on a new document; the list stays disabled until that editor closes.
    FrmAgregar *nuevo(FrmPrincipal *w)
    {
        pulsar(w, 0);
        FrmAgregar *e = padre.hija<FrmAgregar>();
        EXPECT_NE(e, nullptr);
        return e;
    }
    // The customer picked in the customer search, as the user double-clicks it.
    void elegirCliente(FrmAgregar *e)
    {
        QTest::mouseClick(e->CmdBuscarCliente, Qt::LeftButton);
        FrmBuscarCliente *b = padre.hija<FrmBuscarCliente>();
        ASSERT_NE(b, nullptr);
        // The slot is called directly, without choosing a row first; the tests rely on customer 7
        // being the one taken.
        b->DTA_Cliente_DblClick();
    }
    // Closes the editor; a closed window is gone once the events are processed.
    static void cerrar(FrmAgregar *e)
    {
        // The editor may refuse to close, for instance over a date that does not exist. When it
        // does close, the pointer e must not be used again, so anything needed from it is read
        // before.
        QTest::mouseClick(e->CmdCerrar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives the row in the model's column order, not the displayed one: 0 to 3 are code, date,
    // name and NIF, and 5 to 9 the five sums. Column 4 is the type, which the grid shows last.
    static QStringList fila(FrmPrincipal *w, int f)
    {
        QStringList textos;
        const QAbstractItemModel *m = w->DTA_Listado->model();
        for (int c = 0; c < m->columnCount(); ++c)
            textos << m->index(f, c).data().toString();
        return textos;
    }
    // Boxes 3 to 7 hold, in this order, base, VAT, withholding, surcharge and total.
    static QStringList totales(FrmAgregar *e)
    {
        QStringList t;
        for (int i = 3; i <= 7; ++i)
            t << e->TxtFinal[i]->text();
        return t;
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types a line into the open line frame and accepts it.
    static void teclear(FrmAgregar *e, const QString &ref, const QString &concepto, const QString &unid,
                        const QString &precio)
    {
        // The four texts go to boxes 1 to 4. They are typed as keys because the price box changes
        // some of them. VAT and the other boxes keep what they hold, and a refused line leaves the
        // frame open.
        const QString textos[4] = {ref, concepto, unid, precio};
        for (int i = 0; i < 4; ++i) {
            e->TxtArticulo[i + 1]->clear();
            QTest::keyClicks(e->TxtArticulo[i + 1], textos[i]);
        }
        clic(e->AceptarArticuloManual);
    }
    // A stored invoice of customer 7 with the editor open on it.
    FrmAgregar *abrir(FrmPrincipal *w, int fila)
    {
        // Item views take mouse events on their viewport, so the click goes to the centre of a
        // cell there. The row must be scrolled into view; the result is null when the editor does
        // not open.
        QTest::mouseClick(w->DTA_Listado->viewport(), Qt::LeftButton, {},
                          w->DTA_Listado->visualRect(w->DTA_Listado->model()->index(fila, 2)).center());
        pulsar(w, 1);
        return padre.hija<FrmAgregar>();
    }
    // The stored units of an article; a code that is not in the table reads as 0.
    qint64 stock(const char *codigo)
    {
        return valor(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"), {QString::fromLatin1(codigo)})
            .toLongLong();
    }
    // The concepts of the editor's lines in the grid's order.
    static QStringList conceptos(FrmAgregar *e)
    {
        // Column 2 of the editor's grid holds the concept.
        QStringList c;
        for (int f = 0; f < e->DTA_Articulos->model()->rowCount(); ++f)
            c << e->DTA_Articulos->model()->index(f, 2).data().toString();
        return c;
    }

    // Destroyed in reverse order, so the main window goes while the scripted dialogs and the
    // program folder still exist. The scope comes after the dialogs because it refers to them.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmPrincipalDb, AnEmptyYearListsNothingAndANewInvoiceClosedWithoutCustomerLeavesNoTrace)
{
    // Both rounds use the same database. The second expects number 0001 again, so the first must
    // leave neither a header nor a lock behind.
    for (const bool multiusuario : {false, true}) {
        SCOPED_TRACE(multiusuario ? "multi-user" : "single-user");
        padre.sesion.MULTIUSER = multiusuario;
        // The toolbar button opens the same list as the invoice menu entry.
        padre.botonToolbar(13)->trigger();
        FrmPrincipal *w = padre.hija<FrmPrincipal>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Listado de Facturas de Ingresos"));
        EXPECT_EQ(w->Label2->text(), QStringLiteral("FACTURAS DE INGRESOS"));
        EXPECT_TRUE(w->Label2->font().bold() && w->Label2->font().italic());
        EXPECT_DOUBLE_EQ(w->Label2->font().pointSizeF(), 11.25);
        // The chosen kind is held twice, in the session and in the list window, next to the table
        // of its lines. The check after the kind menus below covers both copies.
        EXPECT_EQ(padre.sesion.T_Principal, QStringLiteral("T_FACTVENTAS"));
        EXPECT_EQ(w->T_Articulos, QStringLiteral("T_ARTFACTVENT"));
        EXPECT_EQ(w->DTA_Listado->model()->rowCount(), 0);
        EXPECT_TRUE(w->TxtCodigo->text().isEmpty());
        pulsar(w, 1);  // nothing selected: nothing opens
        EXPECT_EQ(padre.hija<FrmAgregar>(), nullptr);

        FrmAgregar *e = nuevo(w);
        ASSERT_NE(e, nullptr);
        // The year followed by four digits; the first document of 2026, for example, is 20260001.
        const QString numero = QString::number(Hoy.year()) + QStringLiteral("0001");
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Detallado de Factura Numero ") + numero);
        EXPECT_EQ(e->Label7->text(), QStringLiteral("FACTURA Nr...."));
        EXPECT_EQ(e->TxtFinal[0]->text(), numero);
        EXPECT_TRUE(e->TxtFinal[0]->isReadOnly());
        EXPECT_EQ(e->TxtFinal[2]->text(), text::formatDate(Hoy));
        EXPECT_EQ(e->CmbFormaPago->currentText(), QStringLiteral("Contado"));
        // A new document shows a bare "0" in its five sums; once there are lines they read like
        // "30,00 €".
        EXPECT_EQ(totales(e), QStringList(5, QStringLiteral("0")));
        // Stays false until a customer is chosen; with it false, closing stores no header.
        EXPECT_FALSE(e->ValidoParaModificar);
        EXPECT_FALSE(w->isEnabled());
        // The row that marks a document as in use is written in multi-user mode alone.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")), multiusuario ? 1 : 0);

        // The kind menus bring the editor forward and change nothing.
        padre.accion(QStringLiteral("Presupuestos"))->trigger();
        // Had the menu switched the list's kind here, the editor would be left open over tables
        // that are not its own.
        EXPECT_EQ(w->T_Principal, QStringLiteral("T_FACTVENTAS"));
        EXPECT_EQ(padre.sesion.T_Principal, QStringLiteral("T_FACTVENTAS"));
        EXPECT_EQ(padre.mdiArea()->activeSubWindow()->widget(), e);

        cerrar(e);
        EXPECT_EQ(padre.hija<FrmAgregar>(), nullptr);
        EXPECT_TRUE(w->isEnabled());
        // No customer, no header: the number is free again for the next new document.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")), 0);
        EXPECT_EQ(w->DTA_Listado->model()->rowCount(), 0);
        EXPECT_TRUE(dialogs.asked().empty());
    }
}

// The working year's list reads only its last rows, along the numbers; the
// rows it shows, read up to the first, are those of the grouped statement
// over the whole year: in number order, with invoices of other years between
// and above them, dates that do not follow the numbers, a header without
// lines (no sums) and one without its customer (no name).
TEST_F(FrmPrincipalDb, TheYearsListReadsItsLastRowsAndShowsTheWholeYearInNumberOrder)
{
    const int y = Hoy.year();
    {
        // One transaction takes the 400 headers, 399 lines and the extra invoice. The block ends
        // it and its connection before the window opens.
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        db::Transaction t(c);
        for (int i = 0; i < 400; ++i) {
            // One in four belongs to last year, which leaves 300 of the 400. The others lie up to
            // 359 days before 31 December, so still in this year, and jump about: i = 1 gives 24
            // November, i = 10 gives 21 December.
            const QDate fecha = i % 4 == 3 ? QDate(y - 1, 6, 1) : QDate(y, 12, 31).addDays(-((i * 37) % 360));
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (?, ?, ?)"),
                               {1000 + i, db::toDbDate(fecha), i == 1 ? 99 : 7}));
            // Number 1002 is the header without lines; the header just above gives 1001 the
            // unknown customer 99.
            if (i != 2) {
                ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, REF, UNID, PREUNID, IVA, "
                                                  "RETENCION, REQ, NLINEA) VALUES (?, 'A', 2, 50, 21, 15, 5.2, 1)"),
                                   {1000 + i}));
            }
        }
        // The highest number of all, but dated next year: it must not push its way in as the last
        // row.
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (5000, ?, 7)"),
                           {db::toDbDate(QDate(y + 1, 1, 2))}));
        ASSERT_TRUE(t.commit());
    }
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    // Taken before more rows are asked for, so it counts what the opening alone has read.
    const int leidas = w->DTA_Listado->model()->rowCount();
    EXPECT_LT(leidas, 300);  // the last rows only
    // The last number stored from the loop is 1399, but 399 % 4 is 3, which puts it in last year.
    // The list therefore ends at 1398 and starts on that row.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("1398"));
    EXPECT_EQ(ui::currentRow(w->DTA_Listado), leidas - 1);

    // Reads the earlier blocks until the first row of the year is reached; the window itself does
    // this bit by bit.
    while (w->lista()->canFetchBefore())
        w->lista()->fetchBefore();
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 300);
    // Here f counts rows and i counts numbers, and i jumps over last year's. Row 2 is 1002, then i
    // = 3 is skipped and row 3 is 1004.
    for (int f = 0, i = 0; f < 300; ++f, ++i) {
        if (i % 4 == 3)
            ++i;
        ASSERT_EQ(fila(w, f).at(0), QString::number(1000 + i)) << f;
    }
    // 398 * 37 is 14726, which leaves 326 after division by 360, so the date is 326 days before 31
    // December. The line of 2 x 50 gives 100 + 21 - 15 + 5,20 = 111,20.
    const QString dia = text::formatDate(QDate(y, 12, 31).addDays(-((398 * 37) % 360)));
    EXPECT_EQ(fila(w, 299), QStringList({"1398", dia, "Zurita Gil, Ana", "11111111H", "", "100,00", "21,00", "15,00",
                                         "5,20", "111,20"}));
    // A missing customer empties the name and NIF cells but must not drop the document from the
    // list.
    EXPECT_EQ(fila(w, 1).mid(2, 2), QStringList({"", ""}));                                // no customer 99
    // The sums of a document without lines are empty, not "0,00".
    EXPECT_EQ(fila(w, 2).mid(5), QStringList({"", "", "", "", ""}));                      // no lines
}

// Each opening of a list logged in to the server again (or opened the file
// again); once the session holds a connection, a list opens on it.
TEST_F(FrmPrincipalDb, AListOpensOnTheSessionsConnection)
{
    factura(1, Hoy);
    // The first round may still open a connection for the session and is not judged; the later two
    // must open none.
    for (int vez = 0; vez < 3; ++vez) {
        // A running count for the whole program, so the difference taken below belongs to this
        // round alone.
        const quint64 antes = db::Connection::opened();
        FrmPrincipal *w = facturas();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("1"));
        w->close();
        QApplication::processEvents();
        if (vez > 0) {
            EXPECT_EQ(db::Connection::opened() - antes, 0u) << vez;
        }
    }
}

TEST_F(FrmPrincipalDb, TheGridShowsItsColumnsAndTheButtonsStandInTheirOrder)
{
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    // Walks the header by visual position and turns each into its model column, so the captions
    // come in the order the user sees.
    const QHeaderView *h = w->DTA_Listado->horizontalHeader();
    QStringList captions;
    for (int v = 0; v < h->count(); ++v)
        captions << w->DTA_Listado->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Codigo", "Fecha", "Nombre", "NIF", "Base Imp.", "IVA", "Ret.", "R.E.", "Total",
                                     "Tipo"}));
    // Top to bottom: 0 to 6, then 8, then 7.
    QList<QToolButton *> botones = w->CmdPrincipal;
    std::sort(botones.begin(), botones.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
    QStringList orden, ayudas;
    // The name's first 13 characters, "CmdPrincipal" and a separator, are dropped and the index
    // remains.
    for (QToolButton *b : botones)
        orden << b->objectName().mid(13);
    EXPECT_EQ(orden.join(u','), QStringLiteral("0,1,2,3,4,5,6,8,7"));
    // Every button shows its picture, the book's too, and no word.
    for (QToolButton *b : botones) {
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
    }
    EXPECT_EQ(w->CmdPrincipal[8]->toolTip(), QStringLiteral("Añade este documento al libro de gastos e ingresos"));
    EXPECT_FALSE(w->CmdPrincipal[6]->isEnabled());
    EXPECT_TRUE(w->CmdPrincipal[8]->isEnabled());
    // The timer waits 100 ms once started, and must be idle after a plain opening.
    EXPECT_EQ(w->TimerRefresh->interval(), 100);
    EXPECT_FALSE(w->TimerRefresh->isActive());
}

TEST_F(FrmPrincipalDb, ADocumentWithCustomerIsStoredListedWithItsTotalsAndReopened)
{
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    FrmAgregar *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    // Choosing the customer fills the customer boxes and is what makes the document fit to be
    // stored.
    ASSERT_NO_FATAL_FAILURE(elegirCliente(e));
    EXPECT_EQ(e->TxtCliente[1]->text(), QStringLiteral("Zurita Gil, Ana"));
    EXPECT_EQ(e->TxtCliente[6]->text(), QStringLiteral("430000007"));
    EXPECT_TRUE(e->ChkRE->isChecked());
    EXPECT_EQ(e->TxtCliente[7]->text(), QStringLiteral("1"));
    EXPECT_TRUE(e->ValidoParaModificar);
    e->CmbFormaPago->setCurrentText(QStringLiteral("Pagare"));  // typed text is kept
    // Read now because the editor is gone after cerrar.
    const qint64 numero = e->TxtFinal[0]->text().toLongLong();
    cerrar(e);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS WHERE COD_FACTV = ? AND CLIENTE = 7 AND "
                                    "FORMA_PAGO = 'Pagare' AND FECHA = ?"),
                     {numero, db::toDbDate(Hoy)}),
              1);
    // Closing the editor is enough for the list to show the new document; no button is pressed.
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 1);
    EXPECT_EQ(fila(w, 0).mid(0, 5),
              (QStringList{QString::number(numero), text::formatDate(Hoy), "Zurita Gil, Ana", "11111111H", ""}));
    EXPECT_EQ(fila(w, 0).mid(5), QStringList(5, QString()));  // no lines: empty sums

    // 2 x 10 and 1 x 100, at 21 % VAT, the second with 15 % withholding and 5,2 % surcharge.
    const QString linea = QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, RETENCION, "
                                         "REQ, NLINEA) VALUES (?, 'x', ?, ?, 21, ?, ?, ?)");
    // Base 20 + 100 = 120 and VAT 25,20. Withholding and surcharge fall on the 100 alone, 15,00
    // and 5,20, so the total is 120 + 25,20 - 15 + 5,20 = 135,40.
    ejecutar(linea, {numero, 2, 10, 0, 0, 1});
    ejecutar(linea, {numero, 1, 100, 15, 5.2, 2});
    // The lines were written past the windows, so the list has to be read again to show their
    // sums.
    pulsar(w, 4);
    EXPECT_EQ(fila(w, 0).mid(5), (QStringList{"120,00", "25,20", "15,00", "5,20", "135,40"}));

    // The signal is emitted by hand; a double click on a row opens the same editor as button 1.
    emit w->DTA_Listado->doubleClicked(w->DTA_Listado->model()->index(0, 2));
    e = padre.hija<FrmAgregar>();
    ASSERT_NE(e, nullptr) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(e->ValidoParaModificar);
    EXPECT_EQ(totales(e), (QStringList{"120,00 €", "25,20 €", "15,00 €", "5,20 €", "135,40 €"}));
    EXPECT_EQ(e->TxtCliente[2]->text(), QStringLiteral("11111111H"));
    EXPECT_EQ(e->CmbFormaPago->currentText(), QStringLiteral("Pagare"));

    // A date that is none keeps the editor open and writes nothing.
    e->TxtFinal8->setPlainText(QStringLiteral("Entrega en obra"));
    // February has no 31st. The observations set just before must not be stored either, since the
    // header is written as a whole or not at all.
    e->TxtFinal[2]->setText(QStringLiteral("31/02/2026"));
    cerrar(e);
    // The same editor is still there, so the pointer stays valid and the date can be corrected in
    // it.
    ASSERT_EQ(padre.hija<FrmAgregar>(), e);
    EXPECT_EQ(dialogs.texts(), QStringList{"Error en entrada de datos"});
    // COALESCE counts a null and an empty text alike as "no observations yet".
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS WHERE COALESCE(OBSER, '') = ''")), 1);
    e->TxtFinal[2]->setText(text::formatDate(Hoy.addDays(-1)));
    cerrar(e);
    EXPECT_EQ(padre.hija<FrmAgregar>(), nullptr);
    EXPECT_EQ(valor(QStringLiteral("SELECT OBSER FROM T_FACTVENTAS")).toString(), QStringLiteral("Entrega en obra"));
}

// Fault guarded: observations stored longer than the box's 100 characters
// were cut on opening and written back cut on closing.
TEST_F(FrmPrincipalDb, LongObservationsAreShownWholeAndNeverCutUnasked)
{
    // 150 characters, 50 over the limit. The two letters make a cut visible: one at 100 would
    // leave 30 of the 80 b's.
    const QString larga = QString(70, u'a') + QString(80, u'b');
    factura(Hoy.year() * 10000 + 1, Hoy);
    ejecutar(QStringLiteral("UPDATE T_FACTVENTAS SET OBSER = ?"), {larga});
    FrmAgregar *e = abrir(facturas(), 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TxtFinal8->toPlainText(), larga);
    // Typing may shorten it but not lengthen it.
    e->TxtFinal8->moveCursor(QTextCursor::End);
    // The text is already over the limit, so typed keys are turned away without the stored part
    // being touched.
    QTest::keyClicks(e->TxtFinal8, QStringLiteral("zz"));
    EXPECT_EQ(e->TxtFinal8->toPlainText(), larga);
    cerrar(e);
    EXPECT_EQ(valor(QStringLiteral("SELECT OBSER FROM T_FACTVENTAS")).toString(), larga);

    // A new document keeps the box's limit.
    e = nuevo(facturas());
    // Typing 105 characters into an empty box must stop at 100; the longer limit of the document
    // opened before does not carry over.
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e->TxtFinal8, QString(105, u'c'));
    EXPECT_EQ(e->TxtFinal8->toPlainText(), QString(100, u'c'));
    cerrar(e);
}

// The list and the editor rounded the sums at four decimals and then at two:
// 7 x 1,14 at R.E. 5,2 % showed a surcharge of 0,42 beside a total of 10,07.
// And a total of more than ten characters reached the book entry cut short.
TEST_F(FrmPrincipalDb, SumsAreRoundedOnceAndTheBookGetsTheWholeTotal)
{
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    // The first invoice tests the rounding and the second the width of the total.
    const qint64 primera = Hoy.year() * 10000 + 1;
    factura(primera, Hoy);
    factura(primera + 1, Hoy);
    const QString linea = QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, RETENCION, "
                                         "REQ, NLINEA) VALUES (?, 'x', ?, ?, ?, 0, ?, 1)");
    // 7 x 1,14 = 7,98. The surcharge is 0,41496: rounded once it is 0,41, but by way of 0,4150 it
    // becomes 0,42. VAT is 1,6758, shown as 1,68, and 7,98 + 1,68 + 0,41 gives the 10,07 shown.
    ejecutar(linea, {primera, 7, 1.14, 21, 5.2});
    ejecutar(linea, {primera + 1, 1, 1234567.89, 0, 0});
    // Reads the list again after the inserts made past it.
    w->Command1_Click();
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 2);
    EXPECT_EQ(fila(w, 0).mid(5), (QStringList{"7,98", "1,68", "0,00", "0,41", "10,07"}));

    emit w->DTA_Listado->doubleClicked(w->DTA_Listado->model()->index(0, 2));
    FrmAgregar *e = padre.hija<FrmAgregar>();
    ASSERT_NE(e, nullptr) << dialogs.texts().join(u'|').toStdString();
    // The editor must reach the same sums as the list, here with the euro sign.
    EXPECT_EQ(totales(e), (QStringList{"7,98 €", "1,68 €", "0,00 €", "0,41 €", "10,07 €"}));
    cerrar(e);

    // Positions count from 1, so this is the second row, the invoice of 1.234.567,89.
    w->Ir_A_Posicion(2);
    pulsar(w, 8);
    FrmPrepararLibroGI *libro = padre.hija<FrmPrepararLibroGI>();
    ASSERT_NE(libro, nullptr);
    // Twelve characters with its separators, so a box limited to ten would lose the cents.
    EXPECT_EQ(libro->TxtCliente[2]->text(), QStringLiteral("1.234.567,89"));
}

// Fault guarded: the header was stored only when the editor closed, so a
// kill while it was open left the accepted lines (and their stock) under a
// number no list shows.
TEST_F(FrmPrincipalDb, EveryKindStoresItsHeaderWithTheFirstLineAndEachChangeOfItAtOnce)
{
    // Without an active window the boxes receive no change of focus, and the storing on leaving a
    // box would not be tried at all.
    padre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    const struct {
        const char *menu, *cabeceras, *lineas;
    } Tipos[] = {{"FacturasVentas", "T_FACTVENTAS", "T_ARTFACTVENT"},
                 {"Presupuestos", "T_PRESUPUESTOS", "T_ARTPRESUPUESTOS"},
                 {"Albaranes", "T_ALBARANES", "T_ARTALBARANES"}};
    // Each kind has header and line tables of its own, which start empty; the counts of 0 and 1
    // below therefore need no filter by number.
    for (const auto &tipo : Tipos) {
        SCOPED_TRACE(tipo.menu);
        const QString cabeceras = QString::fromLatin1(tipo.cabeceras);
        padre.accion(QString::fromLatin1(tipo.menu))->trigger();
        FrmPrincipal *w = padre.hija<FrmPrincipal>();
        ASSERT_NE(w, nullptr);
        FrmAgregar *e = nuevo(w);
        ASSERT_NE(e, nullptr);
        const qint64 numero = e->TxtFinal[0]->text().toLongLong();
        ASSERT_NO_FATAL_FAILURE(elegirCliente(e));
        e->TxtFinal8->setPlainText(QStringLiteral("Primera"));
        // Neither the customer nor the observations store anything by themselves; the first
        // accepted line does.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1").arg(cabeceras)), 0);

        // Opens the frame for a new line, which teclear then fills and accepts.
        clic(e->Command1);
        teclear(e, QString(), QStringLiteral("Portes"), QStringLiteral("1"), QStringLiteral("10"));
        // Read by another connection, as after a kill: header and line together.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE COD_FACTV = ? AND CLIENTE = 7 AND OBSER = "
                                        "'Primera' AND FECHA = ?")
                             .arg(cabeceras),
                         {numero, db::toDbDate(Hoy)}),
                  1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE COD_ART = ?").arg(QString::fromLatin1(tipo.lineas)),
                         {numero}),
                  1);

        // Each change is stored as the user leaves the box.
        e->TxtFinal8->setFocus();
        e->TxtFinal8->setPlainText(QStringLiteral("Segunda"));
        // Moving the focus to the date box takes it from the observations, and that loss of focus
        // is what stores them.
        e->TxtFinal[2]->setFocus();
        EXPECT_EQ(valor(QStringLiteral("SELECT OBSER FROM %1").arg(cabeceras)).toString(), QStringLiteral("Segunda"));
        // Setting the text stores nothing yet; the Return key that follows does. The date is
        // written day first, so this is 2 January.
        e->TxtFinal[2]->setText(QStringLiteral("02/01/%1").arg(Hoy.year()));
        QTest::keyClick(e->TxtFinal[2], Qt::Key_Return);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE FECHA = ?").arg(cabeceras),
                         {db::toDbDate(QDate(Hoy.year(), 1, 2))}),
                  1);
        // Changing the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand.
        e->CmbFormaPago->setCurrentIndex(2);
        emit e->CmbFormaPago->activated(2);
        EXPECT_EQ(valor(QStringLiteral("SELECT FORMA_PAGO FROM %1").arg(cabeceras)).toString(),
                  QStringLiteral("Tarjeta"));
        cerrar(e);
        EXPECT_EQ(padre.hija<FrmAgregar>(), nullptr);
        // Closing updates the header already stored and must not add another.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1").arg(cabeceras)), 1);
        EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    }
}

// Fault guarded: "Salir" ended the program, and "Cambiar de Empresa" closed the
// firm, under an editor that could not store its header (lost, with its
// lines left behind).
TEST_F(FrmPrincipalDb, QuittingAndChangingFirmStopAtAnEditorThatRefusesToClose)
{
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    FrmAgregar *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    ASSERT_NO_FATAL_FAILURE(elegirCliente(e));
    clic(e->Command1);
    teclear(e, QString(), QStringLiteral("Portes"), QStringLiteral("1"), QStringLiteral("10"));
    // November has 30 days, so the editor can neither store its header nor close.
    e->TxtFinal[2]->setText(QStringLiteral("31/11/2026"));
    const QString firma = padre.sesion.CFG_FILE;

    // The answers are used in the order given: Yes to the question about quitting, then Ok to the
    // date error.
    dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Ok);
    // False means the program goes on: the refusal of the editor has to reach the caller.
    EXPECT_FALSE(padre.Salir_Click());
    dialogs.thenAnswer(ui::Answer::Ok);
    // Changing the firm asks nothing first here, so the editor's date error is the one message it
    // adds.
    padre.accion(QStringLiteral("ConfigurarEmpresa"))->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{"¿Realmente desea salir?", "Error en entrada de datos",
                                            "Error en entrada de datos"}));
    // Windows already marked for deletion would vanish here, so the checks below see what really
    // stayed open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(padre.isVisible());
    EXPECT_TRUE(padre.isEnabled());
    // The session must still point at the same firm, or the editor would later store its header in
    // another.
    EXPECT_EQ(padre.sesion.CFG_FILE, firma);
    EXPECT_EQ(padre.hija<FrmAgregar>(), e);
    EXPECT_EQ(padre.hija<FrmPrincipal>(), w);  // the list that opened it stays too

    // Mended, the editor stores its header and closes.
    e->TxtFinal[2]->setText(QStringLiteral("30/11/2026"));
    cerrar(e);
    EXPECT_EQ(padre.hija<FrmAgregar>(), nullptr);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS WHERE FECHA = ?"), {db::toDbDate(QDate(2026, 11, 30))}),
              1);
}

TEST_F(FrmPrincipalDb, NewDocumentsKeptAtTodaysDateNeverShareANumber)
{
    // The working year gives the number while the date stays today's, so a new document falls
    // outside the very year it is numbered in.
    padre.sesion.AnoActual = QStringLiteral("T_2016");
    for (qint64 n = 20160001; n <= 20160003; ++n)
        factura(n, QDate(2016, 5, 1));
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 3);
    // The second number is 20160005 only if the search for the last number also counts the
    // document just stored, which the 2016 list does not take by date.
    for (const char *esperado : {"20160004", "20160005"}) {
        FrmAgregar *e = nuevo(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->TxtFinal[0]->text(), QString::fromLatin1(esperado));
        ASSERT_NO_FATAL_FAILURE(elegirCliente(e));
        cerrar(e);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS WHERE COD_FACTV = ? AND FECHA = ?"),
                         {QString::fromLatin1(esperado).toLongLong(), db::toDbDate(Hoy)}),
                  1);
    }
}

TEST_F(FrmPrincipalDb, MultiUserADocumentInUseElsewhereDoesNotOpenAndTheListReturnsToTheEditedRow)
{
    padre.sesion.MULTIUSER = true;
    const qint64 primero = Hoy.year() * 10000LL + 1;
    for (int i = 0; i < 3; ++i)
        factura(primero + i, Hoy);
    // Stands for another user's lock: the zone "FACTURAS" and the document number as text. It
    // covers the middle one of the three invoices.
    ejecutar(QStringLiteral("INSERT INTO T_BLOQUEO (ZONA, REGISTRO) VALUES ('FACTURAS', ?)"),
             {QString::number(primero + 1)});
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 3);
    // Opening starts on the last row, so a return to the middle row at the end cannot come from
    // the default.
    EXPECT_EQ(w->TxtCodigo->text(), QString::number(primero + 2));  // the last row

    QTest::mouseClick(w->DTA_Listado->viewport(), Qt::LeftButton, {},
                      w->DTA_Listado->visualRect(w->DTA_Listado->model()->index(1, 2)).center());
    // The lock is found before the editor is made: one message, no window, and the list usable
    // again.
    pulsar(w, 1);
    EXPECT_EQ(padre.hija<FrmAgregar>(), nullptr);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("El registro esta en uso actualmente por otro usuario, espere a que sea liberado"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Registro en uso"));
    EXPECT_TRUE(w->isEnabled());

    ejecutar(QStringLiteral("DELETE FROM T_BLOQUEO"));
    // The refusal left the row selected, so the same button now opens the same document.
    pulsar(w, 1);
    FrmAgregar *e = padre.hija<FrmAgregar>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TxtFinal[0]->text(), QString::number(primero + 1));
    // Positions count from 1: the row with index 1 is kept as 2, to be returned to after editing.
    EXPECT_EQ(w->Ultima_Seleccion, 2);
    // The editor has written a lock of its own, which closing must take away.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_BLOQUEO WHERE ZONA = 'FACTURAS' AND REGISTRO = ?"),
                     {QString::number(primero + 1)}),
              1);
    cerrar(e);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")), 0);
    // The return to the edited row comes after the editor has closed, through the timer, so the
    // test waits up to two seconds for it to stop.
    EXPECT_TRUE(QTest::qWaitFor([w] { return !w->TimerRefresh->isActive(); }, 2000));
    EXPECT_EQ(w->TxtCodigo->text(), QString::number(primero + 1));
}

TEST_F(FrmPrincipalDb, AcceptedLinesMoveStockAndWarnAtTheMinimumAndTheTotalsFollow)
{
    // The setting carries a blank before the 1 and must still turn stock control on.
    padre.sesion.CONTROL_STOCK = QStringLiteral(" 1");
    // 12,10 with 21 % VAT included is 10,00 without it. With 10 in stock and a minimum of 7, a
    // sale of 3 lands exactly on the minimum.
    ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART, STKM_ART, PVP1_ART, IVA_ART) VALUES "
                            "('A1', 'Tornillo', 10, 7, 12.1, 21)"));
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    FrmAgregar *e = nuevo(w);
    ASSERT_NE(e, nullptr);
    // Lines cannot be entered before the document has a customer.
    EXPECT_FALSE(e->Command1->isEnabled());
    ASSERT_NO_FATAL_FAILURE(elegirCliente(e));
    ASSERT_TRUE(e->Command1->isEnabled());
    EXPECT_FALSE(e->TxtArticulo[7]->isHidden());  // the customer is under the surcharge
    EXPECT_EQ(e->findChild<QLabel *>(QStringLiteral("TxtArticulo_7_Caption"))->text(), QStringLiteral(" R.E. %"));

    clic(e->Command1);
    EXPECT_TRUE(e->FraInsertar->isVisibleTo(e));
    EXPECT_EQ(e->LblTitulo2->text(), QStringLiteral("INSERTAR LINEA"));
    // The grid is locked while a line is in entry, so the current line cannot change under the
    // open frame.
    EXPECT_FALSE(e->DTA_Articulos->isEnabled());
    EXPECT_FALSE(e->Command5->isEnabled());
    EXPECT_EQ(e->TxtArticulo[6]->text(), QString::number(padre.sesion.IVA_DEFAULT));
    // Enter in the reference looks the code up: description, price without VAT, VAT.
    QTest::keyClicks(e->TxtArticulo[1], QStringLiteral("a1"));
    // The code is stored as "A1" but typed as "a1", so the look-up must ignore case.
    QTest::keyClick(e->TxtArticulo[1], Qt::Key_Return);
    EXPECT_EQ(e->TxtArticulo[2]->text(), QStringLiteral("Tornillo"));
    EXPECT_EQ(e->TxtArticulo[4]->text(), QStringLiteral("10,00"));
    EXPECT_EQ(e->TxtArticulo[6]->text(), QStringLiteral("21"));
    // The description is already filled, so the focus passes over it to the units.
    EXPECT_EQ(e->focusWidget(), e->TxtArticulo[3]);
    QTest::keyClicks(e->TxtArticulo[3], QStringLiteral("3"));
    QTest::keyClick(e->TxtArticulo[3], Qt::Key_Return);
    EXPECT_EQ(e->focusWidget(), e->TxtArticulo[4]);
    clic(e->AceptarArticuloManual);
    EXPECT_FALSE(e->FraInsertar->isVisibleTo(e));
    // 10 - 3 = 7. Reaching the minimum is enough for the warning; the stock need not fall below
    // it.
    EXPECT_EQ(stock("A1"), 7);
    EXPECT_EQ(dialogs.texts(), QStringList{"El stock de este producto ha alcanzado su minimo."});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Stock minimo"));
    // 3 x 10,00 is 30,00, with 6,30 of VAT.
    EXPECT_EQ(totales(e), (QStringList{"30,00 €", "6,30 €", "0,00 €", "0,00 €", "36,30 €"}));
    EXPECT_EQ(e->TxtArticulo[1]->text(), QStringLiteral("A1"));  // stored upper-cased

    // Modified to 5 and then to 2: the stock follows the change of units.
    const struct {
        const char *unidades;
        qint64 stock;
        bool aviso;
    } Cambios[] = {{"5", 5, true}, {"2", 8, false}};
    // The stock moves by the difference and not by the new units: from 3 to 5 takes 2 more, 7 - 2
    // = 5, and warns. From 5 to 2 gives 3 back, 5 + 3 = 8, above the minimum and silent.
    for (const auto &c : Cambios) {
        dialogs.clear();
        clic(e->Command2);
        EXPECT_EQ(e->LblTitulo2->text(), QStringLiteral("MODIFICAR LINEA"));
        // While a line is being modified, no new one can be started.
        EXPECT_FALSE(e->Command1->isEnabled());
        EXPECT_TRUE(e->Command4->isEnabled());
        e->TxtArticulo[3]->setText(QString::fromLatin1(c.unidades));
        clic(e->AceptarArticuloManual);
        EXPECT_EQ(stock("A1"), c.stock) << c.unidades;
        EXPECT_EQ(dialogs.asked().size(), c.aviso ? 1u : 0u) << c.unidades;
    }
    EXPECT_EQ(totales(e), (QStringList{"20,00 €", "4,20 €", "0,00 €", "0,00 €", "24,20 €"}));

    // A failed check writes nothing and keeps the line in entry; cancelling
    // discards it.
    dialogs.clear();
    clic(e->Command1);
    // The units "x" are no number, so the line is refused and its frame stays open with what was
    // typed.
    teclear(e, QString(), QStringLiteral("Porte"), QStringLiteral("x"), QStringLiteral("5"));
    EXPECT_EQ(dialogs.texts(), QStringList{"El campo Unid. no es correcto."});
    EXPECT_TRUE(e->FraInsertar->isVisibleTo(e));
    clic(e->Command9);
    EXPECT_FALSE(e->FraInsertar->isVisibleTo(e));
    // The grid holds the stored line alone, with its concept in capitals like the reference.
    EXPECT_EQ(conceptos(e), QStringList{"TORNILLO"});

    // "." typed in the price is a decimal comma; the VAT button divides it out.
    clic(e->Command1);
    // The rate must be in the box before the VAT button is pressed, because it is the divisor: 121
    // / 1,21 = 100.
    e->TxtArticulo[6]->setText(QStringLiteral("21"));
    QTest::keyClicks(e->TxtArticulo[4], QStringLiteral("121.0"));
    EXPECT_EQ(e->TxtArticulo[4]->text(), QStringLiteral("121,0"));
    clic(e->Command8);
    EXPECT_EQ(e->TxtArticulo[4]->text(), QStringLiteral("100"));
    // Closing with a line in entry accepts it as accepting would.
    teclear(e, QString(), QStringLiteral("Porte"), QStringLiteral("1"), QStringLiteral("100"));
    // The second row is the line "Porte" just accepted; it is opened for change and left in entry.
    e->DTA_Articulos->setCurrentIndex(e->DTA_Articulos->model()->index(1, 2));
    clic(e->Command2);
    e->TxtArticulo[3]->setText(QStringLiteral("4"));
    cerrar(e);
    EXPECT_EQ(valor(QStringLiteral("SELECT UNID FROM T_ARTFACTVENT WHERE CONCEPTO = 'PORTE'")).toDouble(), 4.0);
    // That line has no reference, so changing its units from 1 to 4 moves no stock.
    EXPECT_EQ(stock("A1"), 8);
}

TEST_F(FrmPrincipalDb, LinesAreDeletedMovedAndNumberedAndPricesFollowTheDecimals)
{
    factura(Hoy.year() * 10000LL + 1, Hoy);
    const QString linea = QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, RETENCION, "
                                         "REQ, NLINEA) VALUES (?, ?, 1, 12.34, 21, 0, 0, ?)");
    for (int n = 1; n <= 3; ++n)
        ejecutar(linea, {Hoy.year() * 10000LL + 1, QStringLiteral("L%1").arg(n), n});
    // The setting is not a count of decimals: with 12.34 stored, 1 shows "12" and 7 shows "12,34".
    // The box and the grid must agree.
    for (const auto &[decimales, precio] : {std::pair{1, "12"}, std::pair{7, "12,34"}}) {
        padre.sesion.Decimales = qint16(decimales);
        FrmPrincipal *w = facturas();
        ASSERT_NE(w, nullptr);
        FrmAgregar *e = abrir(w, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->TxtArticulo[4]->text(), QString::fromLatin1(precio));
        EXPECT_EQ(e->DTA_Articulos->model()->index(0, 4).data().toString(), QString::fromLatin1(precio));
        cerrar(e);
    }
    FrmAgregar *e = abrir(facturas(), 0);
    ASSERT_NE(e, nullptr);
    // Reads the line numbers from the database and not from the grid, so each move is checked as
    // stored.
    auto numeros = [this] {
        QStringList n;
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        auto q = c.select(QStringLiteral("SELECT CONCEPTO, NLINEA FROM T_ARTFACTVENT ORDER BY NLINEA"));
        while (q && q->next())
            n << q->value(0).toString() + QLatin1Char('=') + q->value(1).toString();
        return n.join(u' ');
    };
    ASSERT_EQ(conceptos(e), (QStringList{"L1", "L2", "L3"}));
    e->DTA_Articulos->setCurrentIndex(e->DTA_Articulos->model()->index(1, 2));
    // Moving a line down exchanges its number with the next one's, and the moved line stays
    // current, so a second press acts on L2 again.
    clic(e->CmdBajarLinea);
    EXPECT_EQ(numeros(), QStringLiteral("L1=1 L3=2 L2=3"));
    EXPECT_EQ(e->TxtArticulo[2]->text(), QStringLiteral("L2"));
    clic(e->CmdBajarLinea);  // the last line stays
    // L2 is last at this point, so one step up restores the first order; had the press before it
    // moved anything, this would not.
    clic(e->CmdSubirLinea);
    EXPECT_EQ(numeros(), QStringLiteral("L1=1 L2=2 L3=3"));

    // The answer must be queued before the click, because the question is put during it.
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(e->Command3);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Deseas borrar el articulo L2 ?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrar Articulo"));
    // L3 closes the gap, moving from 3 to 2, and becomes the current line in place of the deleted
    // one.
    EXPECT_EQ(numeros(), QStringLiteral("L1=1 L3=2"));
    EXPECT_EQ(e->TxtArticulo[2]->text(), QStringLiteral("L3"));
    // Twice 12,34: showing the price as "12" earlier did not change the stored one.
    EXPECT_EQ(totales(e)[0], QStringLiteral("24,68 €"));

    clic(e->Command1);
    teclear(e, QString(), QStringLiteral("L4"), QStringLiteral("1"), QStringLiteral("1"));
    clic(e->Command1);
    teclear(e, QString(), QStringLiteral("L5"), QStringLiteral("1"), QStringLiteral("1"));
    // New lines take the number after the last, which is 3 and then 4 because the deletion left no
    // gap.
    EXPECT_EQ(numeros(), QStringLiteral("L1=1 L3=2 L4=3 L5=4"));

    // The last line deleted: none is current.
    e->DTA_Articulos->setCurrentIndex(e->DTA_Articulos->model()->index(3, 2));
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(e->Command3);
    // With no line following the deleted one, the selection is cleared and the boxes are emptied,
    // so they do not show a line that is gone.
    EXPECT_FALSE(e->DTA_Articulos->currentIndex().isValid());
    EXPECT_TRUE(e->TxtArticulo[2]->text().isEmpty());
}

TEST_F(FrmPrincipalDb, TheSerialGridFollowsTheCurrentInvoiceLine)
{
    // Turns on the serial-number grid and the "Gar." column; near the end it is set to "0" for the
    // quotation.
    padre.sesion.ControlGarantia = QStringLiteral("1");
    const qint64 numero = Hoy.year() * 10000LL + 1;
    factura(numero, Hoy);
    const QString linea = QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, CONCEPTO, UNID, PREUNID, IVA, RETENCION, "
                                         "REQ, NLINEA) VALUES (?, ?, 1, 1, 21, 0, 0, ?)");
    ejecutar(linea, {numero, QStringLiteral("L1"), 1});
    ejecutar(linea, {numero, QStringLiteral("L2"), 2});
    // The line's ID is given by the database, so it has to be read back before a serial number can
    // point to it.
    const qint64 id2 = cuenta(QStringLiteral("SELECT ID FROM T_ARTFACTVENT WHERE NLINEA = 2"));
    // A serial number is tied to its sale twice, by invoice number and by line ID. This one
    // belongs to L2.
    ejecutar(QStringLiteral("INSERT INTO T_NSERIE (COD_NS, DESC_NS, CPER_NS, IDPER_NS) VALUES ('S-9', 'X', ?, ?)"),
             {numero, id2});
    FrmAgregar *e = abrir(facturas(), 0);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->DTA_NSerie->isVisibleTo(e));
    EXPECT_EQ(e->DTA_Articulos->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gar."));
    // The editor opens on L1, which has no serial number, so the grid must start empty and not
    // show the invoice's others.
    EXPECT_TRUE(e->ADO_NSerie->stringList().isEmpty());
    e->DTA_Articulos->setCurrentIndex(e->DTA_Articulos->model()->index(1, 2));
    EXPECT_EQ(e->ADO_NSerie->stringList(), QStringList{"S-9"});
    e->DTA_Articulos->setCurrentIndex(e->DTA_Articulos->model()->index(0, 2));
    EXPECT_TRUE(e->ADO_NSerie->stringList().isEmpty());

    // The serial-number window takes the current line.
    dialogs.thenCancel();
    // The current line is L1 again, and the window must receive it together with the invoice
    // number.
    clic(e->Command5);
    FrmNSerie *s = padre.hija<FrmNSerie>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CodFactura, numero);
    EXPECT_EQ(s->Articulo_Seleccionado, QStringLiteral("L1"));
    EXPECT_TRUE(s->CmdAsignar->isVisibleTo(s));
    // Closed before the editor, whose line it was opened for.
    s->close();
    cerrar(e);

    // Quotations take none.
    padre.sesion.ControlGarantia = QStringLiteral("0");
    ejecutar(QStringLiteral("INSERT INTO T_PRESUPUESTOS (COD_FACTV, FECHA, CLIENTE) VALUES (?, ?, 7)"),
             {numero, db::toDbDate(Hoy)});
    // The menu turns the open list to quotations, and the editor below is opened from that same
    // list.
    padre.accion(QStringLiteral("Presupuestos"))->trigger();
    e = abrir(padre.hija<FrmPrincipal>(), 0);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->DTA_NSerie->isVisibleTo(e));
    EXPECT_TRUE(e->DTA_Articulos->model()->headerData(0, Qt::Horizontal).toString().isEmpty());
    dialogs.clear();
    clic(e->Command5);
    // For a quotation the button answers with a message instead of opening the window.
    EXPECT_EQ(dialogs.texts(), QStringList{"Solo se pueden asignar numeros de serie en facturas"});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Aviso"));
}

TEST_F(FrmPrincipalDb, DeletingAnInvoiceGivesItsStockBackAndSearchesReachEveryYear)
{
    padre.sesion.CONTROL_STOCK = QStringLiteral(" 1");
    // Both articles start at 10, so the stock after the deletion shows the returned units
    // directly.
    ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, STK_ART) VALUES ('A1', 'a', 10), ('A2', 'b', 10)"));
    const qint64 numero = Hoy.year() * 10000LL + 1;
    factura(numero, Hoy);
    // A document outside the working year, which the searches must find and the plain list must
    // not.
    factura(20150001, QDate(2015, 3, 25));
    const QString linea = QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, "
                                         "RETENCION, REQ, NLINEA) VALUES (?, ?, 'x', ?, 1, 21, 0, 0, 1)");
    // Units of 3, of -2 and a line without reference cover a sale, a return and a line that
    // concerns no stock.
    ejecutar(linea, {numero, QStringLiteral("A1"), 3});
    ejecutar(linea, {numero, QStringLiteral("A2"), -2});
    ejecutar(linea, {numero, QString(), 5});
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DTA_Listado->model()->rowCount(), 1);

    // The customer's documents of every year, typed in lower case.
    dialogs.thenText(QStringLiteral("zurita"));
    // The typed name is matched without regard to case and as a part of the stored one; both
    // years' documents come, with the cursor on the highest number.
    pulsar(w, 3);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda por Cliente"));
    EXPECT_EQ(w->DTA_Listado->model()->rowCount(), 2);
    EXPECT_EQ(w->TxtCodigo->text(), QString::number(numero));
    // No match: the working year's list behind the message.
    dialogs.thenText(QStringLiteral("/13/"));
    // No date has a month 13, so the search finds nothing, and the list falls back to the one
    // document of this year.
    pulsar(w, 2);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se ha encontrado ningun registro con esa fecha"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Registros"));
    EXPECT_EQ(w->DTA_Listado->model()->rowCount(), 1);
    dialogs.thenText(QStringLiteral("25/03/2015"));
    pulsar(w, 2);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20150001"));

    // Back to the working year first: the search left the 2015 invoice current, and it would be
    // the one deleted.
    pulsar(w, 4);
    dialogs.clear();
    // Two answers: the first confirms the deletion, the second the return of the stock.
    dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Yes);
    pulsar(w, 5);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Deseas borrar el registro numero %1?").arg(numero),
                                            "¿Deseas devolver el stock de los productos al almacen?"}));
    // Deleting adds the units back: 10 + 3 = 13 here and 10 + (-2) = 8 below. The line without
    // reference changes neither.
    EXPECT_EQ(stock("A1"), 13);
    EXPECT_EQ(stock("A2"), 8);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_ARTFACTVENT")), 0);
    EXPECT_EQ(w->DTA_Listado->model()->rowCount(), 0);
    dialogs.clear();
    // On an empty list the button gives this message and asks no question.
    pulsar(w, 5);
    EXPECT_EQ(dialogs.texts(), QStringList{"No hay nada que borrar"});

    // A quotation is only asked whether to delete it.
    ejecutar(QStringLiteral("INSERT INTO T_PRESUPUESTOS (COD_FACTV, FECHA, CLIENTE) VALUES (?, ?, 7)"),
             {numero, db::toDbDate(Hoy)});
    padre.accion(QStringLiteral("Presupuestos"))->trigger();
    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(w, 5);
    // A single question, as a quotation has taken no stock that could be given back.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Deseas borrar el registro numero %1?").arg(numero)});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registro"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_PRESUPUESTOS")), 0);
}

}  // namespace

namespace {

TEST_F(FrmPrincipalDb, TheBookButtonOffersTheCurrentDocumentAsIncomeAndWritesItOnlyOnAccept)
{
    // Nothing listed: nothing to offer.
    FrmPrincipal *w = facturas();
    ASSERT_NE(w, nullptr);
    pulsar(w, 8);
    EXPECT_EQ(padre.hija<FrmPrepararLibroGI>(), nullptr);
    EXPECT_TRUE(dialogs.asked().empty());

    // Two lines: 1000 at 21 % VAT and 24,5 without VAT make 1.234,50.
    factura(Hoy.year() * 10000 + 1, Hoy);
    // The second invoice makes the choice of row matter: without it, any position would offer the
    // first.
    factura(Hoy.year() * 10000 + 2, Hoy);
    const QString linea = QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, "
                                         "RETENCION, REQ) VALUES (?, 'R', 'C', 1, ?, ?, 0, 0)");
    // The income offered is the total with VAT: 1000 + 210 + 24,50 = 1.234,50.
    ejecutar(linea, {Hoy.year() * 10000 + 1, 1000, 21});
    ejecutar(linea, {Hoy.year() * 10000 + 1, 24.5, 0});
    w->Command1_Click();
    // Moves to the first row by position, counted from 1.
    w->Ir_A_Posicion(1);
    pulsar(w, 8);
    FrmPrepararLibroGI *libro = padre.hija<FrmPrepararLibroGI>();
    ASSERT_NE(libro, nullptr);
    QStringList cajas;
    // The boxes come in the order date, description, income and expense.
    for (QLineEdit *c : libro->TxtCliente)
        cajas << c->text();
    const QString descripcion = QStringLiteral("FACTURA Nº %1 - Zurita Gil, Ana").arg(Hoy.year() * 10000 + 1);
    EXPECT_EQ(cajas,
              (QStringList{text::formatDate(Hoy), descripcion, QStringLiteral("1.234,50"), QStringLiteral("0")}));
    // Unlike the document editor, this window leaves the list enabled.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_LIBROGI")), 0);

    // Button 0 accepts: it writes the entry, says so and closes the window.
    QTest::mouseClick(libro->CmdACont[0], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Entrada introducida correctamente")});
    EXPECT_EQ(padre.hija<FrmPrepararLibroGI>(), nullptr);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_LIBROGI")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_ES FROM T_LIBROGI")).toString(), descripcion);
    // Money counts in ten-thousandths, so 1234,50 is 12345000 units. Comparing as Money avoids
    // depending on the type in which the driver returns the column.
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT INGRESO_ES FROM T_LIBROGI"))),
              db::Money::fromUnits(12345000));
    EXPECT_EQ(db::Money::fromVariant(valor(QStringLiteral("SELECT GASTO_ES FROM T_LIBROGI"))), db::Money());

    // A quotation without lines is offered as well, with a zero income.
    padre.accion(QStringLiteral("Presupuestos"))->trigger();
    // Number 5 does not follow the year's numbering, but its date puts it in the working year's
    // list.
    ejecutar(QStringLiteral("INSERT INTO T_PRESUPUESTOS (COD_FACTV, FECHA, CLIENTE) VALUES (5, ?, 7)"),
             {db::toDbDate(Hoy)});
    w->Command1_Click();
    w->Ir_A_Posicion(1);
    pulsar(w, 8);
    libro = padre.hija<FrmPrepararLibroGI>();
    ASSERT_NE(libro, nullptr);
    // The description begins with "FACTURA" for a quotation as well.
    EXPECT_EQ(libro->TxtCliente[1]->text(), QStringLiteral("FACTURA Nº 5 - Zurita Gil, Ana"));
    // The list leaves the sums of a document without lines empty, but here the income must be a
    // written zero.
    EXPECT_EQ(libro->TxtCliente[2]->text(), QStringLiteral("0,00"));
}

}  // namespace
