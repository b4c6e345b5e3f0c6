/*
 * Drives the booking window the way its callers do: a test obtains the window, fills its numbered
 * lines with text, presses the accept or the cancel button, and then compares the rows of T_2024
 * and the messages recorded by the scripted dialogs. On success the window closes itself, and
 * because Qt deletes it later, procesarCierres must run before a test can see it gone. On a
 * refusal the window must stay with its lines and the table must be unchanged. The key test goes
 * the other way, from a line to the chart window and back.
 */
#include "diariodb.h"
#include "journal/frmagregarlibro.h"
#include "journal/frmcuentas.h"
#include "journal/ventanas.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/text/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "purchases/frmfactcomp.h"
#include "purchases/frmlistadofc.h"
#include "purchases/ventanas.h"
#include "sales/frmagregar.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Linea = AgregarLibro::LineaCajas;

// The main window of an open firm working in 2024 with the journal's,
// sales' and purchases' windows registered; the booking window's tests act
// as its callers.
class FrmAgregarLibroDb : public DiarioDb {
protected:
    // Hides the six-argument apunte of DiarioDb. The row exists just to raise the highest entry
    // number, and its description previo keeps it out of what escritas returns by default.
    void apunte(int asiento)
    {
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES "
                                        "(?, '2024-01-02', '572000000', 'previo', 1, 1)"),
                         {asiento});
    }
    // The lines written, "asiento|fecha|cuenta|descripcion|debe|haber", in order.
    QStringList escritas(const QString &condicion = QStringLiteral("Descripcion <> 'previo'"))
    {
        QStringList filas;
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        // The condition is pasted into the statement as it stands, so callers pass literal SQL.
        // Dates come back in the form the window takes, such as 20/03/2024.
        auto q = c.select(QStringLiteral("SELECT Asiento, Fecha, Cuenta, Descripcion, Debe, Haber FROM T_2024 WHERE ") +
                          condicion + QStringLiteral(" ORDER BY ID"));
        EXPECT_TRUE(q) << c.lastError().toStdString();
        while (q && q->next())
            filas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(q->value(0).toString(),
                              text::formatDate(db::fromDbDate(q->value(1)).value_or(QDate())), q->value(2).toString(),
                              q->value(3).toString(), db::Money::fromVariant(q->value(4))->format(QStringLiteral("0.00")),
                              db::Money::fromVariant(q->value(5))->format(QStringLiteral("0.00")));
        return filas;
    }

    // The sales editor's lines for an invoice with VAT and no withholding.
    FrmAgregarLibro *factura()
    {
        FrmAgregarLibro *w = FrmAgregarLibro::Mostrar(padre);
        const QString texto = QStringLiteral("Factura Ingr. Nº 20240001");
        w->Escribir_Linea(0, {"20/03/2024", "430000001", texto, "121,00", "0"});
        w->Escribir_Linea(1, {"20/03/2024", "700000000", texto, "0", "100,00"});
        w->Escribir_Linea(2, {"20/03/2024", "477000000", texto, "0", "21,00"});
        return w;
    }
    // Button 0 books the lines and button 1 cancels.
    static void pulsar(FrmAgregarLibro *w, int boton) { QTest::mouseClick(w->CmdACont[boton], Qt::LeftButton); }
    // The closed window is deleted through a posted event, which a test without a running event
    // loop has to deliver itself.
    static void procesarCierres() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(FrmAgregarLibroDb, ASalesInvoiceIsBookedAsTheNextEntry)
{
    // Entries 12 and 57 leave a gap, so the expected 58 shows that the number is the highest one
    // plus one and not the count of entries.
    apunte(12);
    apunte(57);
    FrmAgregarLibro *w = factura();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Agregar a Contabilidad"));
    EXPECT_TRUE(w->LblAyuda->text().startsWith(QStringLiteral("Pulsando F2 en \"Cuenta\"")));
    EXPECT_EQ(w->TxtCuenta[0]->maxLength(), 9);
    EXPECT_EQ(w->TxtDescripcion[0]->maxLength(), 50);
    EXPECT_FALSE(w->CmdACont[0]->accessibleName().isEmpty());
    pulsar(w, 0);
    const QString texto = QStringLiteral("Factura Ingr. Nº 20240001");
    EXPECT_EQ(escritas(), (QStringList{"58|20/03/2024|430000001|" + texto + "|121,00|0,00",
                                       "58|20/03/2024|700000000|" + texto + "|0,00|100,00",
                                       "58|20/03/2024|477000000|" + texto + "|0,00|21,00"}));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Los datos se han agregado correctamente."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Insercion Correcta"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    procesarCierres();
    EXPECT_EQ(padre.hija<FrmAgregarLibro>(), nullptr);

    // Loaded afresh: empty lines. Beyond the 16-bit range the count goes on.
    w = FrmAgregarLibro::Mostrar(padre);
    EXPECT_TRUE(w->TxtFecha[0]->text().isEmpty());
    apunte(32767);
    // The amount carries a thousands point and a euro sign and is stored as 1234,50; the empty
    // credit box is stored as 0,00.
    w->Escribir_Linea(0, {"21/03/2024", "430000001", "Cobro", "1.234,50 €", ""});
    pulsar(w, 0);
    EXPECT_EQ(escritas(QStringLiteral("Descripcion = 'Cobro'")), QStringList{"32768|21/03/2024|430000001|Cobro|1234,50|0,00"});
}

TEST_F(FrmAgregarLibroDb, APurchaseInvoiceInAnEmptyYearIsEntryOne)
{
    FrmAgregarLibro *w = FrmAgregarLibro::Mostrar(padre);
    const QString texto = QStringLiteral("Factura Comp. Nº 77");
    // The entry balances at 1.210,00: 1.000,00 plus 210,00 debit against 1.060,00 plus 150,00
    // credit. With no earlier entry in the table the number starts at 1.
    w->Escribir_Linea(0, {"15/02/2024", "400000001", texto, "0", "1.060,00"});
    w->Escribir_Linea(1, {"15/02/2024", "600000000", texto, "1.000,00", "0"});
    w->Escribir_Linea(2, {"15/02/2024", "472000000", texto, "210,00", "0"});
    w->Escribir_Linea(3, {"15/02/2024", "47510000", texto, "0", "150,00"});
    // A line with account and amounts but no date is not written.
    w->Escribir_Linea(6, {"", "629000000", texto, "5", "0"});
    pulsar(w, 0);
    EXPECT_EQ(escritas(), (QStringList{"1|15/02/2024|400000001|" + texto + "|0,00|1060,00",
                                       "1|15/02/2024|600000000|" + texto + "|1000,00|0,00",
                                       "1|15/02/2024|472000000|" + texto + "|210,00|0,00",
                                       "1|15/02/2024|47510000|" + texto + "|0,00|150,00"}));
}

// Every dated line is read before anything is written; a line that does not
// read is named and the window stays with its lines.
TEST_F(FrmAgregarLibroDb, ALineThatDoesNotReadWritesNothing)
{
    struct Caso {
        int linea;
        Linea valores;
        const char *nombra;  // what the message names
    };
    const Caso casos[] = {
        {1, {"20/03/2024", "700000000", "x", "abc", "0"}, "Linea 1: el importe del Debe \"abc\""},
        {2, {"32/13/2024", "477000000", "x", "0", "21"}, "Linea 2: la fecha \"32/13/2024\""},
        {2, {"20/03/2024", "477000000", "x", "0", "21,0,0"}, "Linea 2: el importe del Haber \"21,0,0\""},
    };
    for (const Caso &c : casos) {
        FrmAgregarLibro *w = factura();
        w->Escribir_Linea(c.linea, c.valores);
        dialogs.clear();
        pulsar(w, 0);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_TRUE(dialogs.last().text.startsWith(QString::fromUtf8(c.nombra))) << dialogs.last().text.toStdString();
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
        // Pending deletions are delivered first; otherwise a window that had wrongly closed would
        // still be found.
        procesarCierres();
        EXPECT_EQ(padre.hija<FrmAgregarLibro>(), w);
        EXPECT_EQ(w->TxtCuenta[0]->text(), QStringLiteral("430000001"));
        EXPECT_TRUE(escritas().isEmpty());
    }
}

TEST_F(FrmAgregarLibroDb, NothingDatedOrNoYearTableIsTold)
{
    FrmAgregarLibro *w = FrmAgregarLibro::Mostrar(padre);
    // An account and an amount without a date do not count as a line to book, so nothing remains
    // to write and success must not be announced.
    w->Escribir_Linea(0, {"", "430000001", "x", "1", "0"});
    pulsar(w, 0);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_NE(dialogs.last().text, QStringLiteral("Los datos se han agregado correctamente."));
    procesarCierres();
    EXPECT_EQ(padre.hija<FrmAgregarLibro>(), w);

    // The fixture created T_2024 alone, so this dated and readable line passes the checks and
    // fails for want of its table, which the message must name.
    padre.sesion.AnoActual = QStringLiteral("T_2031");
    w->Escribir_Linea(0, {"01/01/2031", "430000001", "x", "1", "0"});
    pulsar(w, 0);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("T_2031"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(padre.hija<FrmAgregarLibro>(), w);
}

// F1 writes today's date in its own line; F2 opens the chart on the codes
// beginning with the box's text, and the double click fills that line.
TEST_F(FrmAgregarLibroDb, KeysOfTheLines)
{
    for (const char *c : {"430", "430000001", "430000002", "4300", "572000000"})
        testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                         {QString::fromLatin1(c), QStringLiteral("CUENTA ") + QString::fromLatin1(c)});
    FrmAgregarLibro *w = FrmAgregarLibro::Mostrar(padre);
    w->TxtFecha[5]->setFocus();
    QTest::keyClick(w->TxtFecha[5], Qt::Key_F1);
    for (int i = 0; i < FrmAgregarLibro::Lineas; ++i)
        EXPECT_EQ(w->TxtFecha[i]->text(), i == 5 ? text::formatDate(QDate::currentDate()) : QString()) << i;

    w->TxtCuenta[4]->setText(QStringLiteral("430"));
    QTest::keyClick(w->TxtCuenta[4], Qt::Key_F2);
    FrmCuentas *picker = padre.hija<FrmCuentas>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Llamado, QStringLiteral("agregarlibro"));
    EXPECT_EQ(picker->Indice, 4);
    EXPECT_TRUE(dialogs.asked().empty());
    const QAbstractItemModel *m = picker->DTA_Clientes->model();
    QStringList codigos;
    for (int r = 0; r < m->rowCount(); ++r)
        codigos << m->index(r, 0).data().toString();
    // The order is that of text: 4300 is a prefix of 430000001 and sorts before it, though entered
    // later. 572000000 does not begin with 430 and is left out.
    EXPECT_EQ(codigos, (QStringList{"430", "4300", "430000001", "430000002"}));
    // Opened from a line, the chart is for picking: buttons 7 and 8 stay enabled and buttons 0 to
    // 6 are off.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(picker->CmdCliente[i]->isEnabled(), i >= 7) << i;
    QTableView *g = picker->DTA_Clientes;
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(3, 1)).center());
    procesarCierres();
    EXPECT_EQ(padre.hija<FrmCuentas>(), nullptr);
    EXPECT_EQ(w->TxtCuenta[4]->text(), QStringLiteral("430000002"));
    EXPECT_EQ(w->TxtDescripcion[4]->text(), QStringLiteral("CUENTA 430000002"));
    EXPECT_TRUE(w->TxtCuenta[3]->text().isEmpty());
}

// Cancel writes nothing, says nothing, and closes the sales editor (through
// its own closing steps) but not a purchase editor.
TEST_F(FrmAgregarLibroDb, CancelClosesTheSalesEditorToo)
{
    Sales::Registrar_Ventanas(padre);
    Purchases::Registrar_Ventanas(padre);
    // The purchase editor is opened through its menu item and list window, so it is a real open
    // child when Cancel is pressed.
    padre.accion(QStringLiteral("FacturasCompras"))->trigger();
    FrmListadoFC *compras = padre.hija<FrmListadoFC>();
    ASSERT_NE(compras, nullptr);
    QTest::mouseClick(compras->CmdPrincipal[0], Qt::LeftButton);
    ASSERT_NE(padre.hija<FrmFactComp>(), nullptr);
    FrmAgregarLibro *w = factura();
    // No sales editor is open in this first round, so Cancel must cope with its absence.
    pulsar(w, 1);
    procesarCierres();
    EXPECT_EQ(padre.hija<FrmAgregarLibro>(), nullptr);
    EXPECT_NE(padre.hija<FrmFactComp>(), nullptr);
    EXPECT_TRUE(escritas().isEmpty());

    padre.accion(QStringLiteral("FacturasVentas"))->trigger();
    FrmPrincipal *ventas = padre.hija<FrmPrincipal>();
    ASSERT_NE(ventas, nullptr);
    QTest::mouseClick(ventas->CmdPrincipal[0], Qt::LeftButton);
    ASSERT_NE(padre.hija<FrmAgregar>(), nullptr);
    w = factura();
    dialogs.clear();
    pulsar(w, 1);
    procesarCierres();
    EXPECT_EQ(padre.hija<FrmAgregar>(), nullptr);
    EXPECT_EQ(padre.hija<FrmAgregarLibro>(), nullptr);
    // The purchase editor opened at the start has survived both cancels.
    EXPECT_NE(padre.hija<FrmFactComp>(), nullptr);
    EXPECT_TRUE(escritas().isEmpty());
}

}  // namespace
