// The conversion and duplication windows, driven from the "Ventas" menu as a
// user drives them.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "sales/frmagregar.h"
#include "sales/frmclonarpresupuesto.h"
#include "sales/frmconvertirdocumentos.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Read once at program start, so the working year, the expected invoice date and the expected
// editor number derive from the same day.
const QDate Hoy = QDate::currentDate();
// Document numbers are built as year times 10000 plus a running number, so this is number 10 of
// 2025. B is the highest quotation stored, which makes B + 1 and B + 2 the numbers of the copies.
constexpr qint64 A = 20250010;
constexpr qint64 B = 20250011;

// Quotations A (two lines, customer 7) and B (one line, customer 8) and one
// invoice of last year.
class FrmConversionDb : public ::testing::Test {
protected:
    // The firm must be open before the connection is asked for, and the windows must be registered
    // before a menu action can open one.
    void SetUp() override
    {
        // A fatal failure inside a helper returns from that helper alone; the wrapper makes it end
        // the set-up as well.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_%1").arg(Hoy.year());
        Sales::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
        conexion.emplace(Configuracion::Conexion_Empresa(padre.sesion));
        for (const auto &[numero, cliente] : {std::pair{A, 7}, std::pair{B, 8}})
            ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_PRESUPUESTOS (COD_FACTV, FECHA, CLIENTE, "
                                                      "FORMA_PAGO) VALUES (?, '2025-05-01', ?, 'Contado')"),
                                       {numero, cliente}));
        // COD_ART holds the number of the document the line belongs to. The concept repeats number
        // and line, as in "L20250010.2", so a copied line still shows where it came from.
        for (const auto &[numero, nlinea] : {std::pair{A, 1}, std::pair{A, 2}, std::pair{B, 1}})
            ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_ARTPRESUPUESTOS (COD_ART, CONCEPTO, UNID, PREUNID, "
                                                      "IVA, NLINEA) VALUES (?, ?, 1, 10, 21, ?)"),
                                       {numero, QStringLiteral("L%1.%2").arg(numero).arg(nlinea), nlinea}));
        // As the highest invoice stored, it makes 20250100 the number of the first converted
        // invoice. It also serves as a number that exists, but not as a quotation.
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES "
                                                  "(20250099, '2025-12-31', 7)")));
    }
    // Triggers the menu action and returns the open window of type W. ASSERT macros cannot be used
    // in a function that returns a value, so the callers must check the pointer before using it.
    template <class W>
    W *menu(const char *control)
    {
        padre.accion(QString::fromLatin1(control))->trigger();
        W *w = padre.hija<W>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Sends the text key by key, so the box's own key handling takes part. An empty text leaves
    // the box cleared.
    static void teclear(QLineEdit *caja, const QString &texto)
    {
        caja->clear();
        QTest::keyClicks(caja, texto);
    }
    static void clic(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QStringList lista(FrmConvertirDocumentos *w)
    {
        QStringList l;
        for (int i = 0; i < w->LstConv->count(); ++i)
            l << w->LstConv->item(i)->text();
        return l;
    }
    // Checks the last message shown and then empties the record, so a later test for an empty
    // record speaks of what happened since. It asserts, hence the callers'
    // ASSERT_NO_FATAL_FAILURE.
    void esperar(const QString &texto, const QString &titulo)
    {
        ASSERT_FALSE(dialogs.asked().empty()) << texto.toStdString();
        EXPECT_EQ(dialogs.last().text, texto);
        EXPECT_EQ(dialogs.last().title, titulo);
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
        dialogs.clear();
    }
    // Gives the stored lines of a document as "number concept", with ID settling the order of
    // equal line numbers. The table name is pasted in because a bound value cannot stand for one.
    QStringList conceptos(const QString &tabla, qint64 numero)
    {
        QStringList c;
        auto q = conexion->select(QStringLiteral("SELECT NLINEA, CONCEPTO FROM %1 WHERE COD_ART = ? ORDER BY NLINEA, ID")
                                      .arg(tabla),
                                  {numero});
        // A failed query leaves q empty and the list too, so a comparison with expected lines
        // fails instead of reading through nothing.
        while (q && q->next())
            c << q->value(0).toString() + u' ' + q->value(1).toString();
        return c;
    }
    qint64 cuenta(const QString &sql) { return conexion->scalar(sql).toLongLong(); }

    // Members are destroyed in reverse order: the connection goes before the main window, and the
    // folder, made first, outlasts them both. The dialogs must likewise be declared before the
    // scope that refers to them.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    // Optional because it can be opened no earlier than SetUp, once the session has its firm.
    std::optional<db::Connection> conexion;
};

TEST_F(FrmConversionDb, QuotationsCollectedInTheListBecomeOneInvoice)
{
    auto *w = menu<FrmConvertirDocumentos>("ConvPresFact");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Convertir Presupuestos en Factura"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("CONVERTIR DOCUMENTOS"));
    // Labelled from the opening, before any button.
    EXPECT_EQ(w->Label1->text(), QStringLiteral(" Cod.Presupuesto"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral(" Lista de Presupuestos"));
    const QString noExiste = QStringLiteral("El numero de presupuesto no existe");
    const QString tituloNoExiste = QStringLiteral("Duplicacion de Presupuestos");

    // Unknown numbers add nothing: an invoice's, one with a blank, letters.
    for (const QString &texto : {QStringLiteral("20250099"), QStringLiteral(" 20250010"), QStringLiteral("abc'")}) {
        teclear(w->TxtCodigo, texto);
        // Button 2 looks the number up and adds it, button 1 converts the list and button 0 closes
        // the window. The blank in front of an existing number makes it unknown, so the text is
        // compared untrimmed.
        clic(w->CmdCliente[2]);
        ASSERT_NO_FATAL_FAILURE(esperar(noExiste, tituloNoExiste));
    }
    EXPECT_EQ(w->Label1->text(), QStringLiteral(" Cod.Presupuesto"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral(" Lista de Presupuestos"));
    EXPECT_EQ(w->LstConv->count(), 0);
    // An empty list converts nothing, without a word.
    clic(w->CmdCliente[1]);
    // The last esperar emptied the record, so this covers the press on the empty list alone.
    EXPECT_TRUE(dialogs.asked().empty());

    // A, B and B again; the second B removed once selected.
    for (const qint64 n : {A, B, B}) {
        teclear(w->TxtCodigo, QString::number(n));
        clic(w->CmdCliente[2]);
    }
    clic(w->Command1);  // nothing selected
    EXPECT_EQ(lista(w).size(), 3);
    w->LstConv->setCurrentRow(2);
    clic(w->Command1);
    EXPECT_EQ(lista(w), (QStringList{QString::number(A), QString::number(B)}));
    EXPECT_TRUE(dialogs.asked().empty());

    clic(w->CmdCliente[1]);
    ASSERT_NO_FATAL_FAILURE(esperar(QStringLiteral("Proceso Concluido Correctamente"), QStringLiteral("Conversion Finalizada")));
    // The number is 20250099 + 1. Every quotation brings a heading line before its own lines, and
    // the numbering runs on across them: 1 + 2 for A and 1 + 1 for B make five.
    EXPECT_EQ(conceptos(QStringLiteral("T_ARTFACTVENT"), 20250100),
              (QStringList{"1 --- PRESUPUESTO 20250010 ---", "2 L20250010.1", "3 L20250010.2",
                           "4 --- PRESUPUESTO 20250011 ---", "5 L20250011.1"}));
    // Customer 8 is B's: one invoice can hold a single customer, and B was the quotation looked up
    // last.
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT CLIENTE FROM T_FACTVENTAS WHERE COD_FACTV = 20250100")).toInt(), 8);
    EXPECT_EQ(db::fromDbDate(conexion->scalar(QStringLiteral("SELECT FECHA FROM T_FACTVENTAS WHERE COD_FACTV = 20250100"))),
              Hoy);
    // Converting copies: the list keeps its two numbers and the quotations keep their three lines.
    EXPECT_EQ(lista(w).size(), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_ARTPRESUPUESTOS")), 3);

    // After a conversion there is no header at hand until the next look-up.
    clic(w->CmdCliente[1]);
    ASSERT_NO_FATAL_FAILURE(esperar(noExiste, tituloNoExiste));
    // The invoice of the set-up and the converted one; the refused press stored no third.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS")), 2);

    // Another conversion chosen while open: the caption at once, the labels
    // at the next press; the list stays and is looked for among delivery notes.
    EXPECT_EQ(menu<FrmConvertirDocumentos>("ConvAlbFact"), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Convertir Albaranes en Factura"));
    EXPECT_EQ(w->T_Origen, QStringLiteral("T_ALBARANES"));
    EXPECT_EQ(w->T_DestinoArt, QStringLiteral("T_ARTFACTVENT"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral(" Cod.Presupuesto"));
    // A exists as a quotation but not as a delivery note, so the message shows which table is now
    // searched.
    teclear(w->TxtCodigo, QString::number(A));
    clic(w->CmdCliente[2]);
    ASSERT_NO_FATAL_FAILURE(esperar(QStringLiteral("El numero de albaran no existe"), tituloNoExiste));
    EXPECT_EQ(w->Label1->text(), QStringLiteral(" Cod. Albarán"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral(" Lista de Albaranes"));
    EXPECT_EQ(lista(w).size(), 2);

    clic(w->CmdCliente[0]);
    // Deferred deletions wait for a return to the event loop, which does not happen inside a test,
    // so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmConvertirDocumentos>(), nullptr);
}

// Fault guarded: a conversion took the number of a new invoice still open in
// the editor, whose header is stored only when the editor closes.
TEST_F(FrmConversionDb, AConversionSkipsTheNumberOfAnInvoiceOpenInTheEditor)
{
    auto *listado = menu<FrmPrincipal>("FacturasVentas");
    ASSERT_TRUE(listado);
    // Button 0 of the list opens the editor on a new document, which holds its number without a
    // stored header.
    clic(listado->CmdPrincipal[0]);
    ASSERT_NE(padre.hija<FrmAgregar>(), nullptr);
    // The editor's number: nothing of this year is stored, so today's year's first.
    const qint64 editor = qint64(Hoy.year()) * 10000 + 1;

    // An invoice stored just below it makes the editor's number the conversion's candidate.
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA, CLIENTE) VALUES (?, ?, 7)"),
                               {editor - 1, db::toDbDate(Hoy)}));
    auto *w = menu<FrmConvertirDocumentos>("ConvPresFact");
    ASSERT_TRUE(w);
    teclear(w->TxtCodigo, QString::number(A));
    clic(w->CmdCliente[2]);
    clic(w->CmdCliente[1]);
    ASSERT_NO_FATAL_FAILURE(esperar(QStringLiteral("Proceso Concluido Correctamente"), QStringLiteral("Conversion Finalizada")));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS WHERE COD_FACTV = %1").arg(editor)), 0);
    // Three lines under the following number: the heading and the two lines of A. With editor
    // number 20260001, for example, they stand under 20260002.
    EXPECT_EQ(conceptos(QStringLiteral("T_ARTFACTVENT"), editor + 1).size(), 3);
}

// Unlike a conversion, a copy has no heading line, and the typed number stays in the box, so a
// second press copies the same quotation again.
TEST_F(FrmConversionDb, DuplicatingAQuotation)
{
    auto *w = menu<FrmClonarPresupuesto>("Mnu_Clonar_Presupuesto");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Duplicar Presupuesto"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("DUPLICAR PRESUPUESTO"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral(" Cod. del Presupuesto"));
    // The buttons are looked up by key here, so the key is checked before the button is used.
    ASSERT_TRUE(w->CmdCliente.contains(2));

    // Two presses, two copies under consecutive numbers.
    teclear(w->TxtCodigo, QString::number(A));
    for (const qint64 copia : {B + 1, B + 2}) {
        clic(w->CmdCliente[2]);
        ASSERT_NO_FATAL_FAILURE(esperar(QStringLiteral("Proceso Concluido Correctamente"), QStringLiteral("Duplicacion Correcta")));
        EXPECT_EQ(conceptos(QStringLiteral("T_ARTPRESUPUESTOS"), copia), (QStringList{"1 L20250010.1", "2 L20250010.2"}));
    }
    EXPECT_EQ(w->TxtCodigo->text(), QString::number(A));

    for (const QString &texto : {QString(), QStringLiteral("20250099"), QStringLiteral("'; DELETE FROM T_PRESUPUESTOS")}) {
        teclear(w->TxtCodigo, texto);
        clic(w->CmdCliente[2]);
        ASSERT_NO_FATAL_FAILURE(
            esperar(QStringLiteral("El numero de presupuesto no existe"), QStringLiteral("Duplicacion de Presupuestos")));
    }
    // A, B and the two copies. The count also shows that the typed SQL text was taken as a value
    // and not run.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T_PRESUPUESTOS")), 4);

    clic(w->CmdCerrar);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(padre.hija<FrmClonarPresupuesto>(), nullptr);
}

}  // namespace
