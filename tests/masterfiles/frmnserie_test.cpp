/*
 * Drives the serial-number window with real clicks and key presses, then compares its boxes and
 * list with the rows stored in T_NSERIE. The fixture opens a firm in a temporary program folder,
 * and tests that need existing units insert them by SQL before opening the window, because the
 * list is read on opening. Answers to dialogs are queued before the click that raises them, since
 * the scripted provider replies inside that click. Sales editors and purchase entries are played
 * by calling the window's static entry points with the data those callers would pass.
 */
#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmnserie.h"
#include "masterfiles/nserie.h"
#include "masterfiles/receptores.h"
#include "platform/db/dates.h"
#include "platform/text/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// These values index CmdCliente, which holds twelve buttons. The search test uses the remaining
// ones as bare numbers: 7 searches by sales invoice, 8 by product name, 9 by entry date, 10 by
// purchase invoice and 11 by product code.
enum { Agregar = 0, Modificar = 1, Grabar = 2, BuscarNumero = 3, Borrar = 4, Cancelar = 5, Cerrar = 6 };

// Stands for the sales editor or the till: the line being written, and its
// serial-number button.
struct LineaDePrueba {
    // Held by reference, so the main window must outlive the line; the fixture's own padre does.
    FrmPadre &padre;
    LineaConSerie linea;
    // The same stored line is passed on each press, so a second press after closing the window
    // gives the new window the same date, document, line and concept.
    FrmNSerie &pulsarNumerosDeSerie() { return FrmNSerie::Asignar_A_Linea(padre, linea); }
};

class FrmNSerieDb : public ::testing::Test {
protected:
    // Preparation comes before the firm is opened. The firm helper asserts inside itself, and a
    // fatal failure there returns from the helper alone, so ASSERT_NO_FATAL_FAILURE is what stops
    // SetUp as well. The main window is shown so that its child windows can be exposed, clicked
    // and focused.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.show();
    }

    db::Connection conexion() { return Configuracion::Conexion_Empresa(padre.sesion); }

    // A unit; `baja` (dd/mm/yyyy) and `documento` when it is sold.
    void unidad(const char *codigo, const char *ref, const char *desc, const char *alta, const char *factCompra,
                const char *baja = nullptr, int documento = 0, int linea = 0)
    {
        db::Connection c = conexion();
        // An unsold unit gets a null date, document 0 and a null line id, which fila prints as
        // "null|0|null". A sold one such as ("10/02/2026", 7, 3) prints as "10/02/2026|7|3".
        // Without `baja` the `linea` argument is ignored. Dates must be valid dd/mm/yyyy text,
        // because the parse result is dereferenced at once.
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_NSERIE (COD_NS, REF_NS, DESC_NS, FALTA_NS, FBAJA_NS, CPER_NS, "
                                          "IDPER_NS, NFACT_COMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {QString::fromUtf8(codigo), QString::fromUtf8(ref), QString::fromUtf8(desc),
                            db::toDbDate(*text::parseDate(QString::fromLatin1(alta))),
                            db::toDbDate(baja ? *text::parseDate(QString::fromLatin1(baja)) : QDate()), documento,
                            baja ? QVariant(linea) : QVariant(QMetaType(QMetaType::Int)),
                            QString::fromUtf8(factCompra)}))
            << c.lastError().toStdString();
    }

    // The stored row of the serial `codigo`: "COD|DESC|REF|alta|baja|CPER|IDPER|NFACT".
    QString fila(const QString &codigo)
    {
        db::Connection c = conexion();
        auto q = c.select(QStringLiteral("SELECT COD_NS, DESC_NS, REF_NS, FALTA_NS, FBAJA_NS, CPER_NS, IDPER_NS, "
                                         "NFACT_COMP FROM T_NSERIE WHERE COD_NS = ?"),
                          {codigo});
        if (!q || !q->next())
            return QStringLiteral("<none>");
        QStringList v;
        for (int i = 0; i < 8; ++i) {
            const QVariant x = q->value(i);
            // Positions 3 and 4 of the SELECT are the entry and sale dates. They are turned back
            // into dd/mm/yyyy so that expectations don't depend on how the data base stores a
            // date; changing the column order above means changing these two numbers.
            if (i == 3 || i == 4) {
                const auto d = db::fromDbDate(x);
                v << (d ? text::formatDate(*d) : QStringLiteral("null"));
            } else {
                // NULL is spelled out so that it can be told from an empty string, which would
                // leave nothing between two bars.
                v << (x.isNull() ? QStringLiteral("null") : x.toString());
            }
        }
        return v.join(u'|');
    }

    // Counts sold and unsold units alike, unlike the window's default list, so it shows whether a
    // refused save wrote anything.
    int cuantas()
    {
        db::Connection c = conexion();
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_NSERIE")).toInt();
    }

    FrmNSerie &abrir()
    {
        FrmNSerie &w = FrmNSerie::Abrir(padre);
        // Clicks are aimed with the list's on-screen geometry, so the window has to be exposed
        // first. EXPECT is used because the ASSERT macros return without a value and can't be used
        // in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    // The serial numbers the list shows, top to bottom.
    static QStringList listadas(const FrmNSerie &w)
    {
        QStringList v;
        const auto *m = w.DTA_Clientes->model();
        for (int r = 0; r < m->rowCount(); ++r)
            v << m->index(r, NSerie::ColCodigo).data().toString();
        return v;
    }

    static void elegirFila(FrmNSerie &w, int fila)
    {
        QTableView *g = w.DTA_Clientes;
        // The viewport of a table view is what receives its mouse events, so the click goes there,
        // at the middle of the row's cell in column 1. The click makes the row current, and the
        // boxes then show that unit.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 1)).center());
    }

    // Types `texto` key by key, Spanish letters included.
    static void teclear(QWidget *caja, const QString &texto)
    {
        // The key code is the upper-case code point while the text stays as given: 'ñ' is sent as
        // key U+00D1, which is Qt::Key_Ntilde, with the text "ñ". Upper case found later in a
        // stored row is therefore the window's work and not the helper's.
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, caja, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }

    static void escribir(QLineEdit *caja, const QString &texto)
    {
        // The old text is removed by selecting it and pressing Backspace, so the box sees ordinary
        // editing rather than setText. An empty `texto` simply leaves the box cleared, which is
        // how the sale date and document are wiped in the modify test.
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        teclear(caja, texto);
    }

    static void pulsar(FrmNSerie &w, int boton) { QTest::mouseClick(w.CmdCliente[boton], Qt::LeftButton); }

    static bool editando(const FrmNSerie &w)
    {
        for (int i = 0; i < 12; ++i) {
            // While editing, Save and Cancel must be the enabled buttons and the other ten
            // disabled: index 2 has to be on, index 0 off. The first button that disagrees ends
            // the check.
            if (w.CmdCliente[i]->isEnabled() != (i == Grabar || i == Cancelar))
                return false;
        }
        return !w.TxtCliente[1]->isReadOnly() && w.Command1->isEnabled() && w.CmdBuscarArticulo->isEnabled();
    }
    static bool navegando(const FrmNSerie &w)
    {
        for (int i = 0; i < 12; ++i) {
            // Browsing is not the mirror image of editing. Everything but Save is enabled, Cancel
            // included, so index 5 must be on in both states.
            if (w.CmdCliente[i]->isEnabled() == (i == Grabar))
                return false;
        }
        // The serial and article code boxes, 0 and 8, stay writable while browsing; the
        // description box does not, which makes box 1 the one that tells the two states apart.
        return w.TxtCliente[1]->isReadOnly() && !w.Command1->isEnabled() && !w.CmdBuscarArticulo->isEnabled() &&
               !w.TxtCliente[0]->isReadOnly() && !w.TxtCliente[8]->isReadOnly();
    }

    // The order of these members matters. The provider scope needs the dialogs to exist already,
    // and destruction runs backwards: the main window goes first, while dialogs can still be
    // answered, and the program folder goes last.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmNSerieDb, TheTableKeepsTheSaleColumnsAtPositionsFourToSix)
{
    db::Connection c = conexion();
    // Selecting * returns the columns in the order the table declares them, and the record
    // describes them even when there are no rows. Positions count from 0, so FBAJA_NS at 4 is the
    // fifth of nine columns.
    auto q = c.select(QStringLiteral("SELECT * FROM T_NSERIE"));
    ASSERT_TRUE(q);
    const QSqlRecord r = q->record();
    ASSERT_EQ(r.count(), 9);
    EXPECT_EQ(r.fieldName(4).toUpper(), QStringLiteral("FBAJA_NS"));
    EXPECT_EQ(r.fieldName(5).toUpper(), QStringLiteral("CPER_NS"));
    EXPECT_EQ(r.fieldName(6).toUpper(), QStringLiteral("IDPER_NS"));
}

TEST_F(FrmNSerieDb, OpensOnTheUnitsInStockAtTheLastRowInBrowseState)
{
    // The middle unit is the sold one, so the default list must skip it and still stand on S3, the
    // last row.
    unidad("S1", "R1", "UNO", "01/02/2026", "FC1");
    unidad("S2", "R2", "DOS", "02/02/2026", "FC1", "10/02/2026", 7, 3);
    unidad("S3", "R3", "TRES", "03/02/2026", "FC2");

    FrmNSerie &w = abrir();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Area de Numeros de Serie"));
    EXPECT_EQ(w.Tabla, QStringLiteral("T_NSerie"));
    EXPECT_EQ(listadas(w), (QStringList{QStringLiteral("S1"), QStringLiteral("S3")}));
    EXPECT_EQ(w.TxtCliente[0]->text(), QStringLiteral("S3"));  // the last row
    EXPECT_EQ(w.TxtCliente[2]->text(), QStringLiteral("03/02/2026"));
    EXPECT_EQ(w.TxtCliente[0]->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_EQ(w.TxtCliente[8]->accessibleName(), QStringLiteral("Codigo Articulo"));
    EXPECT_TRUE(navegando(w));
    // isHidden tells whether the button itself was hidden; isVisible would also be false merely
    // because a parent was not shown.
    EXPECT_TRUE(w.CmdAsignar->isHidden());
    const auto *m = w.DTA_Clientes->model();
    EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Nº Factura Ventas"));
    const auto *fecha = qobject_cast<QStyledItemDelegate *>(w.DTA_Clientes->itemDelegateForColumn(NSerie::ColAlta));
    ASSERT_NE(fecha, nullptr);
    // Row 1 of the model is S3, since S2 is not in the list. The text comes from the column's
    // delegate, so it is the delegate that has to give dd/mm/yyyy.
    EXPECT_EQ(fecha->displayText(m->index(1, NSerie::ColAlta).data(), {}), QStringLiteral("03/02/2026"));
}

TEST_F(FrmNSerieDb, SavesWhatTheUserTypesInUpperCaseAndCarriesTheDeliveryToTheNextUnit)
{
    FrmNSerie &w = abrir();
    pulsar(w, Agregar);
    ASSERT_TRUE(editando(w));
    EXPECT_EQ(QApplication::focusWidget(), w.TxtCliente[0]);

    // Missing description: told, nothing written, still editing.
    teclear(w.TxtCliente[0], QStringLiteral("sn-ñ1"));
    // Enter in the serial box goes to the article code, box 8, and not to box 1, although the
    // boxes are numbered otherwise.
    QTest::keyClick(w.TxtCliente[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TxtCliente[8]);
    escribir(w.TxtCliente[7], QStringLiteral("fc-900"));
    escribir(w.TxtCliente[2], QStringLiteral("05/03/2026"));
    pulsar(w, Grabar);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("Debes introducir el numero de serie, la fecha de alta y la descripcion del articulo"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    EXPECT_EQ(cuantas(), 0);
    EXPECT_TRUE(editando(w));

    escribir(w.TxtCliente[8], QStringLiteral("ref-a"));
    escribir(w.TxtCliente[1], QStringLiteral("portátil ligero"));
    pulsar(w, Grabar);
    // Serial, description and article code are stored in upper case, but the purchase invoice
    // keeps the case it was typed in, "fc-900". A new unit has document 0 and no line id.
    EXPECT_EQ(fila(QStringLiteral("SN-Ñ1")), QStringLiteral("SN-Ñ1|PORTÁTIL LIGERO|REF-A|05/03/2026|null|0|null|fc-900"));
    EXPECT_TRUE(navegando(w));
    EXPECT_EQ(w.TxtCliente[0]->text(), QStringLiteral("SN-Ñ1"));
    EXPECT_EQ(w.TxtCliente[4]->text(), QStringLiteral("0"));
    EXPECT_EQ(listadas(w), QStringList{QStringLiteral("SN-Ñ1")});

    // The next unit of the delivery starts with its invoice and date; the
    // repeat button brings back the article.
    pulsar(w, Agregar);
    EXPECT_EQ(w.TxtCliente[7]->text(), QStringLiteral("fc-900"));
    EXPECT_EQ(w.TxtCliente[2]->text(), QStringLiteral("05/03/2026"));
    EXPECT_TRUE(w.TxtCliente[0]->text().isEmpty());
    QTest::keyClicks(w.TxtCliente[0], QStringLiteral("sn-2"));
    // Command2 fills in the description and article code of the unit saved before and leaves the
    // focus on Save. A delivery of equal units then needs a serial, this button and the space bar
    // for each one.
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.TxtCliente[1]->text(), QStringLiteral("PORTÁTIL LIGERO"));
    EXPECT_EQ(w.TxtCliente[8]->text(), QStringLiteral("REF-A"));
    EXPECT_EQ(QApplication::focusWidget(), w.CmdCliente[Grabar]);
    QTest::keyClick(w.CmdCliente[Grabar], Qt::Key_Space);
    EXPECT_EQ(fila(QStringLiteral("SN-2")), QStringLiteral("SN-2|PORTÁTIL LIGERO|REF-A|05/03/2026|null|0|null|fc-900"));

    // A date of entry that is not a date is refused before anything is written.
    pulsar(w, Agregar);
    QTest::keyClicks(w.TxtCliente[0], QStringLiteral("sn-3"));
    escribir(w.TxtCliente[1], QStringLiteral("x"));
    // February has no day 31, so the text has the shape of a date without being one. Serial and
    // description are filled in, which leaves the date as the reason for the refusal; the count
    // stays at the two units saved above.
    escribir(w.TxtCliente[2], QStringLiteral("31/02/2026"));
    pulsar(w, Grabar);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
    EXPECT_EQ(cuantas(), 2);
    pulsar(w, Cancelar);
    EXPECT_TRUE(navegando(w));
    EXPECT_EQ(w.TxtCliente[0]->text(), QStringLiteral("SN-2"));
}

TEST_F(FrmNSerieDb, TodayButtonAndModifyPutASoldUnitBackInStock)
{
    unidad("S1", "R1", "UNO", "01/02/2026", "FC1", "10/02/2026", 7, 3);
    FrmNSerie &w = abrir();
    EXPECT_TRUE(listadas(w).isEmpty());
    pulsar(w, Modificar);  // nothing to modify: nothing happens
    EXPECT_TRUE(navegando(w));

    // The unit is sold and so absent from the default list; the search by number also lists sold
    // units, which is the way to reach it for changing.
    dialogs.thenText(QStringLiteral("S1"));
    pulsar(w, BuscarNumero);
    ASSERT_EQ(listadas(w), QStringList{QStringLiteral("S1")});
    pulsar(w, Modificar);
    ASSERT_TRUE(editando(w));
    EXPECT_EQ(QApplication::focusWidget(), w.TxtCliente[0]);
    // Boxes 5 and 4 hold the sale date and the document. Cleared, they are stored as a null date
    // and document 0, which is what puts the unit back in stock.
    escribir(w.TxtCliente[5], QString());
    escribir(w.TxtCliente[4], QString());
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.TxtCliente[2]->text(), text::formatDate(QDate::currentDate()));
    pulsar(w, Grabar);
    // The line id is not a box the user sees: it stays as it was.
    EXPECT_EQ(fila(QStringLiteral("S1")),
              QStringLiteral("S1|UNO|R1|%1|null|0|3|FC1").arg(text::formatDate(QDate::currentDate())));
    pulsar(w, Agregar);  // back to the default list
    pulsar(w, Cancelar);
    EXPECT_EQ(listadas(w), QStringList{QStringLiteral("S1")});
}

TEST_F(FrmNSerieDb, SearchesSixWaysWithTheAnswerBoundAsAPattern)
{
    unidad("ABC-001", "PORT-1", "PORTATIL GRIS", "05/03/2026", "FC-10");
    unidad("ABC-002", "PORT-1", "PORTATIL GRIS", "05/03/2026", "FC-10", "01/04/2026", 123, 9);
    unidad("XYZ-100", "TEL-9", "TELEFONO MOVIL", "17/11/2025", "FC-22", "02/04/2026", 4123, 2);
    unidad("Q'1", "MON-3", "MONITOR", "20/12/2025", "FC-30");

    struct Caso {
        int boton;
        const char *respuesta;
        QStringList esperadas;
        // A null question means that the wording is not checked for that row; it is checked once
        // for each button that has one.
        const char *pregunta;
    };
    const QString a1 = QStringLiteral("ABC-001"), a2 = QStringLiteral("ABC-002"), x = QStringLiteral("XYZ-100"),
                  q = QStringLiteral("Q'1");
    // Two kinds of matching are covered. Buttons 3, 7 and 10 use the answer as typed, so "123"
    // finds document 123 alone while "%123" finds 4123 too. Buttons 8, 9 and 11 match inside the
    // value: "2025" finds 17/11/2025, and "t%l" finds PORTATIL GRIS as well as TELEFONO MOVIL.
    // Quotes in an answer are plain characters, so "q'1" finds Q'1.
    const Caso casos[] = {
        {3, "abc%", {a1, a2}, nullptr},  // sold units are listed too; case ignored
        {3, "%", {a1, a2, x, q}, nullptr},
        {3, "q'1", {q}, nullptr},
        {3, "' OR '1'='1", {}, nullptr},
        {10, "fc-10", {a1, a2}, "Introduce el codigo de la factura de compras a buscar, (Poner % si es un comodin)"},
        {10, "FC-1", {}, nullptr},  // the pattern as typed: no implicit wildcard
        {7, "123", {a2}, "Introduce el codigo de la factura a buscar, (Poner % si es un comodin)"},
        {7, "%123", {a2, x}, nullptr},
        {9, "03/2026", {a1, a2}, "Introduce la fecha a buscar, (Poner % si es un comodin)"},
        {9, "2025", {x, q}, nullptr},
        {8, "gris", {a1, a2}, "Introduce el nombre del producto a buscar, (Poner % si es un comodin)"},
        {8, "t%l", {a1, a2, x}, nullptr},
        {11, "-1", {a1, a2}, "Introduce el codigo del producto a buscar, (Poner % si es un comodin)"},
        {11, "tel", {x}, nullptr},
    };
    FrmNSerie &w = abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.boton << " " << c.respuesta);
        // Earlier questions are dropped so that the count of one below belongs to this search.
        dialogs.clear();
        dialogs.thenText(QString::fromUtf8(c.respuesta));
        pulsar(w, c.boton);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().kind, ui::DialogRequest::Kind::Input);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Numeros de Serie"));
        // Only the search by number offers "%" ready typed; the others start with an empty answer.
        EXPECT_EQ(dialogs.last().defaultText, c.boton == 3 ? QStringLiteral("%") : QString());
        if (c.pregunta) {
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.pregunta));
        }
        EXPECT_EQ(listadas(w), c.esperadas);
    }

    // An empty answer (or Cancel) leaves the list as it was.
    dialogs.clear();
    dialogs.thenText(QStringLiteral("gris"));
    pulsar(w, 8);
    dialogs.thenCancel();
    pulsar(w, 11);
    dialogs.thenText(QString());
    pulsar(w, 3);
    EXPECT_EQ(listadas(w), (QStringList{a1, a2}));
}

TEST_F(FrmNSerieDb, AssignsSerialsToTheLineOfTheCallerAndAsksBeforeReassigningASoldOne)
{
    unidad("SN-1", "P1", "PORTATIL", "05/03/2026", "FC-1");
    unidad("SN-2", "P1", "PORTATIL", "05/03/2026", "FC-1");
    unidad("SN-9", "P1", "PORTATIL", "05/03/2026", "FC-1", "01/03/2026", 40, 4);

    // These four values are the sale date, the document, the line id and the concept. The first
    // three are written to the unit as FBAJA_NS, CPER_NS and IDPER_NS; the concept appears in the
    // question only.
    LineaDePrueba factura{padre, {QDate(2026, 4, 2), 57, 812, QStringLiteral("PORTATIL 15 PULGADAS")}};
    dialogs.thenText(QStringLiteral("%"));  // accepts the pre-typed wildcard: every serial
    // The search question is raised and answered within this call, so its answer had to be queued
    // before.
    FrmNSerie &w = factura.pulsarNumerosDeSerie();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().defaultText, QStringLiteral("%"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el Numero de Serie a buscar, (Poner % si es un comodin)\n\n"
                                                  " Articulo Seleccionado: \n\nPORTATIL 15 PULGADAS"));
    EXPECT_TRUE(w.CmdAsignar->isVisible());
    ASSERT_EQ(listadas(w), (QStringList{QStringLiteral("SN-1"), QStringLiteral("SN-2"), QStringLiteral("SN-9")}));

    // Two units on the same line: click and the button, then Enter in the list.
    elegirFila(w, 0);
    QTest::mouseClick(w.CmdAsignar, Qt::LeftButton);
    elegirFila(w, 1);
    QTest::keyClick(w.DTA_Clientes, Qt::Key_Return);
    // Assigning fills just the sale columns, here 02/04/2026, 57 and 812. Description and article
    // code remain those of the unit and are not replaced by the line's concept.
    EXPECT_EQ(fila(QStringLiteral("SN-1")), QStringLiteral("SN-1|PORTATIL|P1|05/03/2026|02/04/2026|57|812|FC-1"));
    EXPECT_EQ(fila(QStringLiteral("SN-2")), QStringLiteral("SN-2|PORTATIL|P1|05/03/2026|02/04/2026|57|812|FC-1"));
    db::Connection c = conexion();
    EXPECT_EQ(NSerie::Series_De_Linea(c, 57, 812), (QStringList{QStringLiteral("SN-1"), QStringLiteral("SN-2")}));
    EXPECT_EQ(dialogs.asked().size(), 1u);  // neither was sold: nothing asked

    // The assigned units stay in the list, showing their sale.
    EXPECT_EQ(listadas(w).size(), 3);
    elegirFila(w, 0);
    EXPECT_EQ(w.TxtCliente[5]->text(), QStringLiteral("02/04/2026"));

    // A sold unit: asked first; No leaves it, Yes moves it to this line.
    elegirFila(w, 2);
    dialogs.thenAnswer(ui::Answer::No);
    QTest::mouseClick(w.CmdAsignar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("El numero de serie elegido ya esta asignado, ¿Desea continuar de todos modos?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Numero de Serie Asignado"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::None);
    EXPECT_EQ(fila(QStringLiteral("SN-9")), QStringLiteral("SN-9|PORTATIL|P1|05/03/2026|01/03/2026|40|4|FC-1"));
    dialogs.thenAnswer(ui::Answer::Yes);
    // Key_Enter is the keypad key, where the earlier assignment used Key_Return; both must assign
    // the current row. SN-9 is still current after the No, so no new click is needed.
    QTest::keyClick(w.DTA_Clientes, Qt::Key_Enter);
    EXPECT_EQ(fila(QStringLiteral("SN-9")), QStringLiteral("SN-9|PORTATIL|P1|05/03/2026|02/04/2026|57|812|FC-1"));

    // Re-assigning one just assigned asks too, since the row shows its sale.
    elegirFila(w, 0);
    dialogs.thenAnswer(ui::Answer::No);
    QTest::mouseClick(w.CmdAsignar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Numero de Serie Asignado"));
    // No scripted answer is left over, which shows that both Yes/No questions were really asked.
    EXPECT_EQ(dialogs.pending(), 0u);

    // Closing empties the line's concept; a search with nothing found leaves
    // nothing to assign, and assigning then writes nothing and says nothing.
    w.close();
    QPointer<FrmNSerie> nueva = &factura.pulsarNumerosDeSerie();  // answered: Cancel
    EXPECT_EQ(nueva->Articulo_Seleccionado, QStringLiteral("PORTATIL 15 PULGADAS"));
    EXPECT_TRUE(listadas(*nueva).isEmpty());  // the default list: nothing in stock
    // Counting before and after shows that the click raised no message, whatever was asked
    // earlier.
    const size_t antes = dialogs.asked().size();
    QTest::mouseClick(nueva->CmdAsignar, Qt::LeftButton);
    EXPECT_EQ(dialogs.asked().size(), antes);
    nueva->close();
    // A closed window is deleted by a posted event. With no event loop running here, the event has
    // to be delivered by hand before the pointer can be seen to clear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(nueva.isNull());
    EXPECT_TRUE(FrmNSerie::Abrir(padre).Articulo_Seleccionado.isEmpty());
}

TEST_F(FrmNSerieDb, APurchaseEntryOpensANewRecordWhoseInvoiceAndDateOutliveTheWindow)
{
    unidad("OLD-1", "R", "VIEJO", "01/01/2026", "FC-0");
    // The caller hands over the purchase invoice and its date. The window must come up already
    // adding, with both in their boxes and the focus on the serial.
    QPointer<FrmNSerie> w = &FrmNSerie::Entrada_Compra(padre, {QStringLiteral("A-2026/77"), QDate(2026, 3, 14)});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data()));
    EXPECT_EQ(w->Tabla, QStringLiteral("T_NSerie"));
    ASSERT_TRUE(editando(*w));
    EXPECT_EQ(w->TxtCliente[7]->text(), QStringLiteral("A-2026/77"));
    EXPECT_EQ(w->TxtCliente[2]->text(), QStringLiteral("14/03/2026"));
    EXPECT_EQ(QApplication::focusWidget(), w->TxtCliente[0]);
    QTest::keyClicks(w->TxtCliente[0], QStringLiteral("n1"));
    escribir(w->TxtCliente[1], QStringLiteral("impresora"));
    pulsar(*w, Grabar);
    // The article code was left empty and is stored as NULL, not as an empty string.
    EXPECT_EQ(fila(QStringLiteral("N1")), QStringLiteral("N1|IMPRESORA|null|14/03/2026|null|0|null|A-2026/77"));

    // Closed and opened again from the main window: Add still starts from that purchase.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.isNull());
    FrmNSerie &otra = abrir();
    pulsar(otra, Agregar);
    EXPECT_EQ(otra.TxtCliente[7]->text(), QStringLiteral("A-2026/77"));
    EXPECT_EQ(otra.TxtCliente[2]->text(), QStringLiteral("14/03/2026"));
    // The last saved article also outlives the window: Command2 in the new window still brings
    // back the description stored by the old one.
    QTest::mouseClick(otra.Command2, Qt::LeftButton);
    EXPECT_EQ(otra.TxtCliente[1]->text(), QStringLiteral("IMPRESORA"));
    // The new record follows the last row of the default list.
    EXPECT_EQ(listadas(otra), (QStringList{QStringLiteral("OLD-1"), QStringLiteral("N1")}));
}

TEST_F(FrmNSerieDb, EnterOnAnArticleCodeOpensTheArticleSearchAndASecondEnterFillsTheArticle)
{
    {
        // The inner block lets go of this connection before the window is opened.
        db::Connection c = conexion();
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART) VALUES ('IMP-4', 'Impresora laser'), "
                                          "('TEL-1', 'Telefono')")))
            << c.lastError().toStdString();
    }
    FrmNSerie &w = abrir();
    pulsar(w, Agregar);
    QTest::keyClicks(w.TxtCliente[0], QStringLiteral("z1"));
    QTest::keyClick(w.TxtCliente[0], Qt::Key_Return);
    // An empty code goes on to the description.
    QTest::keyClick(w.TxtCliente[8], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TxtCliente[1]);
    escribir(w.TxtCliente[8], QStringLiteral("imp"));
    // With text in the code box, Enter opens the article search as a child of the main window,
    // carrying over the typed text. Llamado holds the name of the window that asked.
    QTest::keyClick(w.TxtCliente[8], Qt::Key_Return);
    FrmBuscarArticulo *buscador = padre.hija<FrmBuscarArticulo>();
    ASSERT_NE(buscador, nullptr);
    EXPECT_EQ(buscador->Llamado, QStringLiteral("FRMNSERIE"));
    EXPECT_EQ(buscador->TxtBuscarRef->text(), QStringLiteral("imp"));
    // Of the two articles just IMP-4 matches "imp", case ignored. The focus must then be on
    // Command1, so that a second Enter takes the article without the mouse.
    buscador->buscarYa();
    EXPECT_EQ(buscador->ADO_Articulos->rowCount(), 1);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(buscador->Command1));
    QTest::keyClick(static_cast<QWidget *>(buscador->Command1), Qt::Key_Return);
    EXPECT_EQ(w.TxtCliente[8]->text(), QStringLiteral("IMP-4"));
    EXPECT_EQ(w.TxtCliente[1]->text(), QStringLiteral("Impresora laser"));
    // Pending events are let through before the focus is checked; it has to end on Save.
    QTest::qWait(0);
    EXPECT_EQ(QApplication::focusWidget(), w.CmdCliente[Grabar]);
    // A unit can't be saved without an entry date, and nothing has filled it in here, so the today
    // button supplies it. The stored description is in upper case although the article brought
    // "Impresora laser".
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    pulsar(w, Grabar);
    EXPECT_EQ(fila(QStringLiteral("Z1")),
              QStringLiteral("Z1|IMPRESORA LASER|IMP-4|%1|null|0|null|null").arg(text::formatDate(QDate::currentDate())));
}

TEST_F(FrmNSerieDb, DeletesAfterAskingAndSaysWhenThereIsNothingToDelete)
{
    FrmNSerie &w = abrir();
    pulsar(w, Borrar);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    // The rows are inserted after closing, so that the window opened next reads them.
    w.close();

    unidad("S1", "R", "UNO", "01/01/2026", "F");
    unidad("S2", "R", "DOS", "01/01/2026", "F");
    unidad("S3", "R", "TRES", "01/01/2026", "F");
    FrmNSerie &v = abrir();
    // The window opens on the last row; S1 is chosen so that the deletion happens away from it and
    // the later jump to S3 can be seen.
    elegirFila(v, 0);
    dialogs.thenAnswer(ui::Answer::No);
    pulsar(v, Borrar);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atencion"));
    EXPECT_EQ(cuantas(), 3);
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(v, Borrar);
    EXPECT_EQ(fila(QStringLiteral("S1")), QStringLiteral("<none>"));
    EXPECT_EQ(listadas(v), (QStringList{QStringLiteral("S2"), QStringLiteral("S3")}));
    EXPECT_EQ(v.TxtCliente[0]->text(), QStringLiteral("S3"));  // the last row
}

}  // namespace
