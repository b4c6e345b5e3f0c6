// The purchase invoice list, driven as a user drives it from the main
// window's "Facturas de Compras".
#include "masterfiles/frmnserie.h"
#include "masterfiles/nserie.h"
#include "platform/db/dates.h"
#include "tax/frmprepararlibrogi.h"
#include "ventanacompras.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Two suppliers, one with a quote in its name.
class FrmListadoFCDb : public VentanaComprasDb {
protected:
    // The base class opens the firm and registers the windows first. The ASSERT wrapper returns
    // from here if that failed, so the insert is never tried without an open firm.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VentanaComprasDb::SetUp());
        // The doubled quote is SQL's escape, so the stored name is O'Neill with one quote. Codes 1
        // and 2 are the suppliers that exist; an invoice given code 9 stands for one whose
        // supplier is gone.
        ejecutar(QStringLiteral("INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE, DNI) VALUES (1, 'Suministros O''Neill', "
                                "'B12345678'), (2, 'Papeleria Sol', 'B87654321')"));
    }
    qint64 cuenta(const QString &sql) { return valor(sql).toLongLong(); }
    // Writes the invoice header alone, straight into the table. The quarter is '1' whatever the
    // date, and sujeto is stored as -1 or 0, which the grid shows as SI or NO. Amounts come from
    // linea().
    void factura(qint64 numero, const QDate &fecha, int proveedor, const char *nfact = "F-1", bool sujeto = false)
    {
        ejecutar(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT, GASTO, TRIMESTRE, "
                                "SUJETOPASIVO) VALUES (?, ?, ?, ?, 'Compras', '1', ?)"),
                 {numero, db::toDbDate(fecha), proveedor, QString::fromLatin1(nfact), sujeto ? -1 : 0});
    }
    // Adds one line to an invoice; call it again with the same number for more. The percentages
    // are fixed at 21, 15 and 5.2 and nothing is computed here, so the caller passes amounts that
    // agree with them: for a base of 100, "21", "15" and "5.2", or "0" to leave one out.
    void linea(qint64 numero, const char *base, const char *civa, const char *cret, const char *crefc)
    {
        ejecutar(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC) "
                                "VALUES (?, ?, 21, ?, 15, ?, 5.2, ?)"),
                 {numero, QString::fromLatin1(base), QString::fromLatin1(civa), QString::fromLatin1(cret),
                  QString::fromLatin1(crefc)});
    }
    static void pulsar(FrmListadoFC *w, int boton) { QTest::mouseClick(w->CmdPrincipal[boton], Qt::LeftButton); }
    static int filas(FrmListadoFC *w) { return w->DTA_Listado->model()->rowCount(); }
    // The row as the grid shows it, in the grid's column order, hidden
    // columns left out.
    static QStringList fila(FrmListadoFC *w, int f)
    {
        QStringList textos;
        const QAbstractItemModel *m = w->DTA_Listado->model();
        const QHeaderView *h = w->DTA_Listado->horizontalHeader();
        // The loop runs over positions on screen, and logicalIndex() turns each into a model
        // column. Reading by model column directly would give the wrong order once the header has
        // moved sections.
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!w->DTA_Listado->isColumnHidden(c))
                textos << m->index(f, c).data().toString();
        }
        return textos;
    }
    static QStringList captions(FrmListadoFC *w)
    {
        // Walks the header exactly as fila() does, so caption n belongs to text n of a row.
        QStringList textos;
        const QHeaderView *h = w->DTA_Listado->horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!w->DTA_Listado->isColumnHidden(c))
                textos << w->DTA_Listado->model()->headerData(c, Qt::Horizontal).toString();
        }
        return textos;
    }
    void clicFila(FrmListadoFC *w, int f)
    {
        // visualRect() gives viewport coordinates, so the click has to go to the viewport and not
        // to the table itself. The row must be scrolled into view and column 0 must be shown, or
        // the click misses it.
        QTest::mouseClick(w->DTA_Listado->viewport(), Qt::LeftButton, {},
                          w->DTA_Listado->visualRect(w->DTA_Listado->model()->index(f, 0)).center());
    }
};

TEST_F(FrmListadoFCDb, TheMenuAndToolbarListTheWorkingYearWithSuppliersAndTotals)
{
    factura(20170001, QDate(2017, 1, 10), 1, "A-1", true);
    // The total is base plus IVA plus surcharge minus retention: 100 + 21 + 5.2 - 15 = 111.2.
    linea(20170001, "100", "21", "15", "5.2");
    factura(20170002, QDate(2017, 2, 1), 2, "B-7");
    linea(20170002, "100", "21", "0", "0");
    // A second line makes the list add up: base 100 + 50 = 150, IVA 21 + 10.5 = 31.5, total 181.5,
    // still in one row.
    linea(20170002, "50", "10.5", "0", "0");
    factura(20170003, QDate(2017, 3, 1), 9, "C-3");  // supplier gone, no lines
    // One day before the working year begins, so four invoices are stored and three are listed.
    factura(20160009, QDate(2016, 12, 31), 1);        // another year

    // Opens the list from the toolbar; the other tests go through the menu with lista().
    padre.botonToolbar(10)->trigger();
    FrmListadoFC *w = padre.hija<FrmListadoFC>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listado de Facturas de Compras"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("FACTURAS DE COMPRAS"));
    EXPECT_EQ(w->Nombre_Cap, QStringLiteral("Detallado de Factura Numero "));
    EXPECT_EQ(captions(w), QStringList({"Codigo", "Fecha", "Nº Factura", "Proveedor", "NIF/CIF", "Base Imp.",
                                        "Cant. IVA", "Cant. Ret", "Total", "Gasto", "Suj. Pasivo", "Trim."}));
    ASSERT_EQ(filas(w), 3);
    EXPECT_EQ(fila(w, 0), QStringList({"20170001", "10/01/2017", "A-1", "Suministros O'Neill", "B12345678", "100,00",
                                       "21,00", "15,00", "111,20", "Compras", "SI", "1"}));
    EXPECT_EQ(fila(w, 1), QStringList({"20170002", "01/02/2017", "B-7", "Papeleria Sol", "B87654321", "150,00",
                                       "31,50", "0,00", "181,50", "Compras", "NO", "1"}));
    // A missing supplier blanks its two columns but keeps the row, and an invoice without lines
    // shows blank amounts, not 0,00 as the retention of the row above does.
    EXPECT_EQ(fila(w, 2), QStringList({"20170003", "01/03/2017", "C-3", "", "", "", "", "", "", "Compras", "NO", "1"}));
    // The last row is current.
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20170003"));
    EXPECT_EQ(w->CmdPrincipal[8]->toolTip(), QStringLiteral("Abre la ventana de Asignacion de Numeros de Serie e "
                                                            "introduce automaticamente los datos de la factura."));
    // Button indexes don't follow the order on screen: 8 stands above 7.
    EXPECT_LT(w->CmdPrincipal[8]->y(), w->CmdPrincipal[7]->y());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmListadoFCDb, SearchesTakeTheTypedTextAsItStandsAndFallBackToTheWorkingYear)
{
    factura(20170001, QDate(2017, 1, 10), 1);
    factura(20170002, QDate(2017, 2, 1), 2);
    factura(20170003, QDate(2017, 3, 1), 9);
    factura(20160001, QDate(2016, 5, 3), 2);
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);

    // Answers are queued before the click, because the dialog is asked and answered within it.
    // Part of a date is enough: "/2016" finds the invoice of 03/05/2016, outside the working year.
    dialogs.thenText(QStringLiteral("/2016"));
    pulsar(w, 2);
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20160001"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda por fecha"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce la fecha a buscar\r\n\r\nFormato DD/MM/AAAA"));

    dialogs.clear();
    // Two answers in the order they are used: the text for the search box, then Ok for the message
    // that nothing was found.
    dialogs.thenText(QStringLiteral("/2015")).thenAnswer(ui::Answer::Ok);
    pulsar(w, 2);
    EXPECT_EQ(filas(w), 3);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20170003"));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se ha encontrado ningun registro con esa fecha"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Registros"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);

    // A quote is an ordinary character; a gone supplier is never found.
    dialogs.clear();
    // Typed in lower case and still finds O'Neill. The quote must reach the query as data, or it
    // would end the SQL literal early.
    dialogs.thenText(QStringLiteral("o'n"));
    pulsar(w, 3);
    ASSERT_EQ(filas(w), 1);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20170001"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda por Cliente"));
    dialogs.clear();
    // Cancelling searches for an empty name, which every existing supplier matches. Invoice
    // 20170003 drops out because supplier 9 doesn't exist, so 20170002 becomes the last row and
    // the current one.
    dialogs.thenCancel();
    pulsar(w, 3);
    EXPECT_EQ(filas(w), 3);  // every invoice whose supplier exists, of any year
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20170002"));
    dialogs.clear();
    dialogs.thenText(QStringLiteral("nadie")).thenAnswer(ui::Answer::Ok);
    pulsar(w, 3);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No se ha encontrado ningun registro con ese nombre"));
    EXPECT_EQ(filas(w), 3);

    // "Mostrar Todos": the working year again.
    dialogs.clear();
    // Narrows the list to the single 2016 invoice first, so that the return to three rows can be
    // put down to button 4.
    dialogs.thenText(QStringLiteral("/2016"));
    pulsar(w, 2);
    pulsar(w, 4);
    EXPECT_EQ(filas(w), 3);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20170003"));
}

TEST_F(FrmListadoFCDb, DeletingAsksAndRemovesTheInvoiceWithItsLines)
{
    // The list is opened before any invoice is stored, to reach the answer given when there is no
    // current row.
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    dialogs.thenAnswer(ui::Answer::Ok);
    pulsar(w, 5);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registros"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);

    factura(20170002, QDate(2017, 1, 10), 1);
    factura(20170003, QDate(2017, 1, 11), 1);
    linea(20170003, "100", "21", "15", "5.2");
    linea(20170003, "10", "2.1", "1.5", "0.52");
    // The invoices were inserted behind the open window, so the list has to be reloaded before it
    // can show them.
    pulsar(w, 4);
    ASSERT_EQ(w->TxtCodigo->text(), QStringLiteral("20170003"));

    dialogs.clear();
    // Answering No must leave both lines in place.
    dialogs.thenAnswer(ui::Answer::No);
    pulsar(w, 5);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseas borrar el registro numero 20170003?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Borrado de Registro"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::None);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")), 2);

    // The No was used up by the previous click, so this Yes answers the next one. Both lines have
    // to go with their header, and the invoice left becomes current.
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(w, 5);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_ARTFACTCOMP")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS")), 1);
    EXPECT_EQ(filas(w), 1);
    EXPECT_EQ(w->TxtCodigo->text(), QStringLiteral("20170002"));
}

TEST_F(FrmListadoFCDb, TheCurrentInvoiceGoesToTheBookOfIncomeAndToTheSerialNumbers)
{
    factura(20170001, QDate(2017, 1, 10), 1, "A-1");
    linea(20170001, "100", "21", "15", "5.2");
    factura(20170002, QDate(2017, 2, 1), 2, "B-7");
    FrmListadoFC *w = lista();
    ASSERT_NE(w, nullptr);
    // The list opens on its last row, so the first invoice has to be clicked to become current.
    clicFila(w, 0);
    pulsar(w, 6);
    FrmPrepararLibroGI *libro = padre.hija<FrmPrepararLibroGI>();
    ASSERT_NE(libro, nullptr);
    EXPECT_EQ(libro->TxtCliente[1]->text(), QStringLiteral("FACTURA Nº A-1 - Suministros O'Neill"));
    EXPECT_EQ(libro->TxtCliente[2]->text(), QStringLiteral("0"));
    // The invoice total goes to the expense box without padding zeros: 111,2 here, against 111,20
    // in the grid. The income box before it gets 0.
    EXPECT_EQ(libro->TxtCliente[3]->text(), QStringLiteral("111,2"));
    libro->close();
    // A closed window is deleted through a posted event, and no event loop runs here to deliver
    // it. Without this call the next search for the window could find the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An invoice without lines leaves the expense empty.
    clicFila(w, 1);
    pulsar(w, 6);
    libro = padre.hija<FrmPrepararLibroGI>();
    ASSERT_NE(libro, nullptr);
    EXPECT_EQ(libro->TxtCliente[1]->text(), QStringLiteral("FACTURA Nº B-7 - Papeleria Sol"));
    EXPECT_EQ(libro->TxtCliente[3]->text(), QString());
    // Sending an invoice to the book leaves the list open, and it is the same window as before.
    EXPECT_EQ(padre.hija<FrmListadoFC>(), w);

    clicFila(w, 0);
    // Button 8 closes the list as it opens the serial numbers. Once the posted deletion is
    // delivered w points to nothing, so what follows asks padre for the list and leaves w alone.
    pulsar(w, 8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmNSerie *series = padre.hija<FrmNSerie>();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->TxtCliente[NSerie::CajaFactCompra]->text(), QStringLiteral("A-1"));
    EXPECT_EQ(series->TxtCliente[NSerie::CajaAlta]->text(), QStringLiteral("10/01/2017"));
    EXPECT_EQ(padre.hija<FrmListadoFC>(), nullptr);
}

}  // namespace
