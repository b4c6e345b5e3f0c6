/*
 * Operates the chart of accounts window by mouse and keys on a test firm and checks three things
 * against each other: the list and boxes on screen, the rows of T_CUENTAS, and the dialogs asked.
 * Tests store accounts and journal lines first, then open the window, because the list is read on
 * opening and on a search or button 5, and not after a save or an import. The window is either
 * browsing or editing, which navegando and editando recognise from its controls. A picked account
 * leaves through a receiver registered under the caller's tag.
 */
#include "journal/frmcuentas.h"
#include "journal/plancontable.h"
#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using Cuentas = std::map<QString, QString>;

// A window that takes picked accounts, as the journal and booking windows do.
class ReceptorDePrueba : public ReceptorCuenta {
public:
    struct Recibida {
        QString llamado;
        qint16 indice;
        QString codigo;
        QString nombre;
    };
    // Records without acting on it; the size of recibidas tells how often an account was handed
    // over.
    void Recibir_Cuenta(const QString &llamado, qint16 indice, const QString &codigo, const QString &nombre) override
    {
        recibidas.push_back({llamado, indice, codigo, nombre});
    }
    std::vector<Recibida> recibidas;
};

// An open firm in the working year 2026 with an empty chart of accounts and
// an empty journal table "T_2026".
class FrmCuentasDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        db::Connection c = conexion();
        Configuracion::Crear_Tabla_Ejercicio(c, QStringLiteral("T_2026"));
    }

    db::Connection conexion() { return Configuracion::Conexion_Empresa(padre.sesion); }

    void cuenta(const QString &codigo, const QString &nombre)
    {
        db::Connection c = conexion();
        // ASSERT leaves this helper alone, not the test that called it; the failure is still
        // recorded with the engine's text.
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                           {codigo, nombre}))
            << c.lastError().toStdString();
    }

    void apunte(const QString &tabla, const QString &cuenta, const char *debe, const char *haber)
    {
        db::Connection c = conexion();
        // The table name cannot be a bound value and goes in through arg. Amounts are written with
        // a decimal point, such as 1000.25, unlike the Spanish text the window shows.
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO %1 (Asiento, L_Asiento, Fecha, Cuenta, Descripcion, Debe, "
                                          "Haber) VALUES (1, 1, '2026-03-05', ?, 'apunte', ?, ?)")
                               .arg(tabla),
                           {cuenta, db::Money::fromDecimalText(QString::fromLatin1(debe))->toVariant(),
                            db::Money::fromDecimalText(QString::fromLatin1(haber))->toVariant()}))
            << c.lastError().toStdString();
    }

    Cuentas guardadas()
    {
        // A map orders the rows by code, so comparisons do not depend on the order the data base
        // returns them in.
        Cuentas todas;
        db::Connection c = conexion();
        auto q = c.select(QStringLiteral("SELECT COD_CUENTA, DESCRIPCION FROM T_CUENTAS"));
        EXPECT_TRUE(q) << c.lastError().toStdString();
        while (q && q->next())
            todas[q->value(0).toString()] = q->value(1).toString();
        return todas;
    }

    std::unique_ptr<FrmCuentas> abrir()
    {
        // The caller owns the window, and a local one is destroyed before the fixture's padre,
        // which it was built from.
        auto w = std::make_unique<FrmCuentas>(padre);
        w->resize(1100, 700);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Sees the rows loaded in the model so far, which in a long chart may be fewer than those
    // stored.
    static QStringList columna(const FrmCuentas &w, int c)
    {
        QStringList valores;
        const auto *m = w.DTA_Clientes->model();
        for (int r = 0; r < m->rowCount(); ++r)
            valores << m->index(r, c).data().toString();
        return valores;
    }

    static int filaActual(const FrmCuentas &w) { return w.DTA_Clientes->currentIndex().row(); }

    static void elegirFila(FrmCuentas &w, int fila)
    {
        QTableView *g = w.DTA_Clientes;
        // The click lands in the middle of the row's description cell; the row must be loaded and
        // in view for visualRect to give a usable place.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 1)).center());
    }

    static void dobleClic(FrmCuentas &w, int fila)
    {
        QTableView *g = w.DTA_Clientes;
        // A negative row means the blank area near the bottom left corner, which lies below the
        // rows as long as the list is short.
        const QPoint punto = fila < 0 ? QPoint(5, g->viewport()->height() - 5)
                                      : g->visualRect(g->model()->index(fila, 1)).center();
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
    }

    static void escribir(QLineEdit *caja, const QString &texto)
    {
        // The text is replaced by keystrokes and not with setText, which would also change a
        // read-only box and so hide a window that is not editing.
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }

    static void pulsar(FrmCuentas &w, int boton) { QTest::mouseClick(w.CmdCliente[boton], Qt::LeftButton); }

    // Editing means that just Save (2) and Cancel (6) are enabled, the list is locked so a click
    // cannot move the current row, and both boxes take text.
    static bool editando(const FrmCuentas &w)
    {
        for (int i = 0; i < 9; ++i) {
            if (w.CmdCliente[i]->isEnabled() != (i == 2 || i == 6))
                return false;
        }
        return !w.DTA_Clientes->isEnabled() && !w.TxtCliente[0]->isReadOnly() && !w.TxtCliente[1]->isReadOnly();
    }
    // Browsing is the reverse: the buttons other than Save are enabled, Cancel among them, the
    // list is open and the boxes are read-only.
    static bool navegando(const FrmCuentas &w)
    {
        for (int i = 0; i < 9; ++i) {
            if (w.CmdCliente[i]->isEnabled() != (i != 2))
                return false;
        }
        return w.DTA_Clientes->isEnabled() && w.TxtCliente[0]->isReadOnly() && w.TxtCliente[1]->isReadOnly();
    }

    // The order of declaration matters: padre is destroyed first, while the dialog provider and
    // the program folder are still there.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmCuentasDb, OpensBrowsingEveryAccountWithItsCaptionsAndBarInOrder)
{
    // Stored in descending order of code, so the ascending list below does not come from the order
    // of insertion.
    cuenta(QStringLiteral("430000001"), QStringLiteral("CLIENTE UNO"));
    cuenta(QStringLiteral("129000000"), QStringLiteral("RESULTADO"));
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Area de Cuentas"));
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(columna(*w, 0), (QStringList{"129000000", "430000001"}));
    // With rows present, the first one is current on opening and fills the boxes.
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("129000000"));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("RESULTADO"));

    QStringList cabeceras;
    for (int c = 0; c < w->DTA_Clientes->model()->columnCount(); ++c)
        cabeceras << w->DTA_Clientes->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabeceras, (QStringList{"Cuenta", "Descripcion", "Debe", "Haber"}));
    EXPECT_EQ(w->DTA_Clientes->accessibleName(), QStringLiteral("Listado de Cuentas"));
    EXPECT_EQ(w->findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(), QStringLiteral("Datos de la Cuenta"));
    EXPECT_EQ(w->TxtCliente[0]->accessibleName(), QStringLiteral("Numero Cuenta"));
    EXPECT_EQ(w->TxtCliente[1]->accessibleName(), QStringLiteral("Descripcion"));
    EXPECT_EQ(w->TxtCliente[0]->maxLength(), 9);
    EXPECT_EQ(w->TxtCliente[1]->maxLength(), 50);

    const QStringList ayudas{"Agregar un nuevo cliente",
                             "Modificar un cliente existente",
                             "Grabar datos, cuando estamos introduciendo un cliente",
                             "Buscar uno o varios clientes, por su nombre",
                             "Borrar un cliente",
                             "Mostrar Todos",
                             "Cancelar al introducir o modificar un cliente",
                             "Cerrar esta ventana",
                             "Buscar uno o varios clientes, por su nombre"};
    ASSERT_EQ(w->CmdCliente.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(w->CmdCliente[i]->objectName(), QStringLiteral("CmdCliente_%1").arg(i));
        EXPECT_EQ(w->CmdCliente[i]->toolTip(), ayudas[i]) << i;
        EXPECT_EQ(w->CmdCliente[i]->size(), w->CmdCliente[0]->size()) << i;
    }
    // Left to right: 0, 1, 2, 3, 8, 5, 4, 6, 7; the import just below, at the left.
    const int orden[9] = {0, 1, 2, 3, 8, 5, 4, 6, 7};
    // Eight comparisons of neighbours prove the whole order; for example button 8 must lie between
    // 3 and 5 although its index is last.
    for (int i = 0; i + 1 < 9; ++i) {
        EXPECT_LT(w->CmdCliente[orden[i]]->x(), w->CmdCliente[orden[i + 1]]->x()) << orden[i];
        EXPECT_EQ(w->CmdCliente[orden[i]]->y(), w->CmdCliente[orden[i + 1]]->y()) << orden[i];
    }
    EXPECT_EQ(w->Command1->text(), QStringLiteral("Command1"));
    EXPECT_GE(w->Command1->y(), w->CmdCliente[0]->geometry().bottom());
    EXPECT_LE(w->Command1->x(), w->CmdCliente[0]->x());
    EXPECT_TRUE(dialogs.asked().empty());
}

// Fault guarded: with no account yet, the grid showed column numbers in place
// of its captions.
TEST_F(FrmCuentasDb, AnEmptyChartKeepsItsCaptions)
{
    auto w = abrir();
    ASSERT_EQ(w->DTA_Clientes->model()->rowCount(), 0);
    QStringList cabeceras;
    for (int c = 0; c < w->DTA_Clientes->model()->columnCount(); ++c)
        cabeceras << w->DTA_Clientes->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabeceras, (QStringList{"Cuenta", "Descripcion", "Debe", "Haber"}));
}

TEST_F(FrmCuentasDb, ListShowsTheSumsOfTheWorkingYearPerAccount)
{
    cuenta(QStringLiteral("430000001"), QStringLiteral("CLIENTE UNO"));
    // 430 gets no journal line of its own. Its empty sums show that the amounts of 430000001 are
    // not carried up to the shorter code.
    cuenta(QStringLiteral("430"), QStringLiteral("CLIENTES"));
    cuenta(QStringLiteral("572000001"), QStringLiteral("BANCO"));
    cuenta(QStringLiteral("700000000"), QStringLiteral("VENTAS"));
    // Two lines for one account: 1000.25 plus 234.25 gives 1234.50, shown as 1.234,50.
    apunte(QStringLiteral("T_2026"), QStringLiteral("430000001"), "1000.25", "0");
    apunte(QStringLiteral("T_2026"), QStringLiteral("430000001"), "234.25", "100");
    apunte(QStringLiteral("T_2026"), QStringLiteral("572000001"), "0", "1234567.5");
    // Lines of another year, and of an account without a chart row, do not show.
    Configuracion::Crear_Tabla_Ejercicio(padre.sesion, QStringLiteral("T_2025"));
    apunte(QStringLiteral("T_2025"), QStringLiteral("700000000"), "0", "99");
    apunte(QStringLiteral("T_2026"), QStringLiteral("999999999"), "5", "5");

    auto w = abrir();
    EXPECT_EQ(columna(*w, 0), (QStringList{"430", "430000001", "572000001", "700000000"}));
    // A side that sums to zero shows 0,00, as for 572000001, while an account without lines in the
    // year shows nothing at all.
    EXPECT_EQ(columna(*w, 2), (QStringList{"", "1.234,50", "0,00", ""}));
    EXPECT_EQ(columna(*w, 3), (QStringList{"", "100,00", "1.234.567,50", ""}));
    const auto alineacion = w->DTA_Clientes->model()->index(1, 2).data(Qt::TextAlignmentRole).toInt();
    EXPECT_TRUE(alineacion & Qt::AlignRight);

    // Another working year shows its own sums; a year without a journal
    // table still lists the accounts, with no sums and no message.
    for (const auto &[ano, debe] : {std::pair{"T_2025", QStringList{"", "", "", "0,00"}},
                                    std::pair{"T_2031", QStringList{"", "", "", ""}}}) {
        // The year is taken from the session when button 5 lists the accounts again. In T_2025,
        // 700000000 has 99 on the credit side and hence 0,00 here.
        padre.sesion.AnoActual = QString::fromLatin1(ano);
        pulsar(*w, 5);
        EXPECT_EQ(columna(*w, 0).size(), 4) << ano;
        EXPECT_EQ(columna(*w, 2), debe) << ano;
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

// A chart longer than the list reads at once: the sums of accounts far down,
// the working year's table given its account index when it was made
// with the account alone (as earlier versions did), and a new account put
// after the last one.
TEST_F(FrmCuentasDb, ALongChartShowsItsSumsAndTakesANewAccountAtTheEnd)
{
    {
        // The block ends the use of this connection before the window opens and touches the same
        // indexes.
        db::Connection c = conexion();
        ASSERT_TRUE(c.exec(QStringLiteral("DROP INDEX IX_T_2026_CUENTA_ASIENTO"))) << c.lastError().toStdString();
        ASSERT_TRUE(c.exec(QStringLiteral("CREATE INDEX IX_T_2026_CUENTA ON T_2026 (Cuenta)")));
        // One transaction around the 600 inserts saves a commit per row; it takes the commit below
        // for the rows to be kept.
        db::Transaction t(c);
        // Padding to seven digits gives 430000001 to 430000600, so code order equals number order
        // and row r holds account r + 1.
        for (int i = 1; i <= 600; ++i)
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                               {QStringLiteral("43%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("CLIENTE")}));
        ASSERT_TRUE(t.commit());
    }
    apunte(QStringLiteral("T_2026"), QStringLiteral("430000590"), "10", "2.5");
    auto w = abrir();
    {
        db::Connection c = conexion();
        EXPECT_TRUE(c.indexExists(QStringLiteral("IX_T_2026_CUENTA_ASIENTO")));
        EXPECT_FALSE(c.indexExists(QStringLiteral("IX_T_2026_CUENTA")));
    }
    QAbstractItemModel *m = w->DTA_Clientes->model();
    ASSERT_LT(m->rowCount(), 600);  // read a page at a time
    elegirFila(*w, 1);
    // Adding must first load the pages still outstanding, or the new row would stand after the
    // last loaded account and not after 430000600.
    pulsar(*w, 0);
    EXPECT_EQ(filaActual(*w), m->rowCount() - 1);
    EXPECT_EQ(m->index(m->rowCount() - 2, 0).data().toString(), QStringLiteral("430000600"));
    // With 601 rows loaded, 601 - 12 = 589 is the row of 430000590, the one account with a journal
    // line.
    EXPECT_EQ(m->index(m->rowCount() - 12, 2).data().toString(), QStringLiteral("10,00"));
    EXPECT_EQ(m->index(m->rowCount() - 12, 3).data().toString(), QStringLiteral("2,50"));
    // Cancel drops it and goes back to the account current before.
    pulsar(*w, 6);
    // Row 1 was current before the add, which is 430000002, so Cancel returns across the whole
    // loaded list.
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("430000002"));
    EXPECT_EQ(m->index(filaActual(*w), 0).data().toString(), QStringLiteral("430000002"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmCuentasDb, SearchesByNameContainedAndByCodeBeginning)
{
    // 143000000 contains 43 without beginning with it, which tells a search for the beginning from
    // one for any part.
    cuenta(QStringLiteral("143000000"), QStringLiteral("Otra caja"));
    cuenta(QStringLiteral("430"), QStringLiteral("Clientes"));
    cuenta(QStringLiteral("430000001"), QStringLiteral("CAJA RURAL"));
    cuenta(QStringLiteral("570000000"), QStringLiteral("Cañas y Cía"));
    apunte(QStringLiteral("T_2026"), QStringLiteral("430000001"), "12.5", "0");
    auto w = abrir();
    const QStringList todas{"143000000", "430", "430000001", "570000000"};

    // Button 3 searches names and button 8 codes. The pattern j_ r finds CAJA RURAL, with the
    // underscore standing for the A; 4%1 finds 430000001, and 430 is left out for want of a 1. CAÑ
    // finding Cañas means case is folded beyond ASCII, which SQLite's built-in LIKE does not do by
    // itself.
    const struct {
        int boton;
        const char *respuesta;  // nullptr: Cancel
        QStringList codigos;
    } casos[] = {
        {3, "caja", {"143000000", "430000001"}},
        {3, "CAÑ", {"570000000"}},
        {3, "j_ r", {"430000001"}},  // "_" keeps its pattern meaning
        {3, "", todas},
        {3, nullptr, todas},
        {8, "43", {"430", "430000001"}},
        {8, "4%1", {"430000001"}},
        {8, "", todas},
        {8, nullptr, todas},
        {8, "9", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.boton) + " " + (c.respuesta ? c.respuesta : "<cancel>"));
        // The reply is queued before the click, because the dialog is answered from inside it.
        // clear drops the requests of the previous case, so one entry is expected each time.
        dialogs.clear();
        if (c.respuesta)
            dialogs.thenText(QString::fromUtf8(c.respuesta));
        else
            dialogs.thenCancel();
        pulsar(*w, c.boton);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().kind, ui::DialogRequest::Kind::Input);
        EXPECT_EQ(dialogs.last().text, c.boton == 3 ? QStringLiteral("Introduce el nombre o parte del nombre a buscar")
                                                    : QStringLiteral("Introduce la cuenta o parte de la cuenta a buscar"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Cuentas"));
        EXPECT_EQ(columna(*w, 0), c.codigos);
        // value(0) yields an empty text when no code is expected, so the search for 9 must also
        // clear the box.
        EXPECT_EQ(w->TxtCliente[0]->text(), c.codigos.value(0));
    }
    // A search lists the sums too.
    dialogs.thenText(QStringLiteral("rural"));
    pulsar(*w, 3);
    EXPECT_EQ(columna(*w, 2), QStringList{"12,50"});
}

TEST_F(FrmCuentasDb, AddTypedAsAUserWritesTheAccountAndKeepsItAtTheEndOfTheList)
{
    cuenta(QStringLiteral("430000001"), QStringLiteral("CLIENTE UNO"));
    cuenta(QStringLiteral("572000001"), QStringLiteral("BANCO"));
    auto w = abrir();
    elegirFila(*w, 1);
    pulsar(*w, 0);

    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(columna(*w, 0), (QStringList{"430000001", "572000001", ""}));
    EXPECT_EQ(filaActual(*w), 2);
    EXPECT_TRUE(w->TxtCliente[0]->text().isEmpty());
    EXPECT_TRUE(w->TxtCliente[1]->text().isEmpty());
    // Add puts the focus in the code box, and Return leads on to the name and then to Save, so an
    // account can be entered without the mouse.
    ASSERT_EQ(QApplication::focusWidget(), w->TxtCliente[0]);
    QTest::keyClicks(w->TxtCliente[0], QStringLiteral("100000000"));
    QTest::keyClick(w->TxtCliente[0], Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->TxtCliente[1]);
    QTest::keyClicks(w->TxtCliente[1], QStringLiteral("Capital social"));
    QTest::keyClick(w->TxtCliente[1], Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->CmdCliente[2]);
    QTest::keyClick(w->CmdCliente[2], Qt::Key_Space);

    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    // Compared as a map: 100000000 comes first here by code, yet the list below keeps it last.
    EXPECT_EQ(guardadas(), (Cuentas{{"100000000", "Capital social"},
                                    {"430000001", "CLIENTE UNO"},
                                    {"572000001", "BANCO"}}));
    EXPECT_TRUE(navegando(*w));
    // The list is not read again: the new account stays last and current.
    EXPECT_EQ(columna(*w, 0), (QStringList{"430000001", "572000001", "100000000"}));
    EXPECT_EQ(columna(*w, 1).last(), QStringLiteral("Capital social"));
    EXPECT_EQ(filaActual(*w), 2);
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("100000000"));
}

TEST_F(FrmCuentasDb, SaveRefusesAnEmptyCodeOrNameAndCancelDropsTheNewRow)
{
    cuenta(QStringLiteral("430000001"), QStringLiteral("CLIENTE UNO"));
    cuenta(QStringLiteral("572000001"), QStringLiteral("BANCO"));
    auto w = abrir();
    // First a name without a code, then a code without a name: either one missing is enough for
    // the refusal.
    for (const auto &[codigo, nombre] : {std::pair{"", "SIN CODIGO"}, {"100000000", ""}}) {
        SCOPED_TRACE(std::string(codigo) + "/" + nombre);
        dialogs.clear();
        elegirFila(*w, 1);
        pulsar(*w, 0);
        QTest::keyClicks(w->TxtCliente[0], QString::fromLatin1(codigo));
        QTest::keyClicks(w->TxtCliente[1], QString::fromLatin1(nombre));
        pulsar(*w, 2);

        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Debes introducir todos los datos"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
        EXPECT_EQ(dialogs.last().buttons, ui::Buttons::Ok);
        // A refusal keeps the window in editing with the typed text, and nothing has reached the
        // table, which still holds the two accounts.
        EXPECT_TRUE(editando(*w));
        EXPECT_EQ(w->TxtCliente[0]->text(), QString::fromLatin1(codigo));
        EXPECT_EQ(guardadas().size(), 2u);

        // Cancel drops the new row and goes back to the row current before.
        pulsar(*w, 6);
        EXPECT_TRUE(navegando(*w));
        EXPECT_EQ(columna(*w, 0), (QStringList{"430000001", "572000001"}));
        // Row 1 was chosen before the add, so the return is to BANCO and not to the first row.
        EXPECT_EQ(filaActual(*w), 1);
        EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("572000001"));
        EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("BANCO"));
    }
}

TEST_F(FrmCuentasDb, ModifyRewritesCodeAndNameOfTheRowInPlaceAndCancelRestoresIt)
{
    cuenta(QStringLiteral("430000001"), QStringLiteral("CLIENTE UNO"));
    cuenta(QStringLiteral("572000001"), QStringLiteral("BANCO"));
    cuenta(QStringLiteral("700000000"), QStringLiteral("VENTAS"));
    // This amount serves to check that the sums shown in the row survive the change of its code.
    apunte(QStringLiteral("T_2026"), QStringLiteral("572000001"), "50", "0");
    auto w = abrir();

    // Changes abandoned with Cancel leave the account as it was.
    elegirFila(*w, 1);
    pulsar(*w, 1);
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(QApplication::focusWidget(), w->TxtCliente[0]);
    escribir(w->TxtCliente[1], QStringLiteral("BORRADOR"));
    // Cancel throws away BORRADOR without writing it, and BANCO stays current, so the second edit
    // can start without a new click.
    pulsar(*w, 6);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("BANCO"));
    EXPECT_EQ(guardadas().at("572000001"), QStringLiteral("BANCO"));

    // Saved changes replace the stored account, code included.
    pulsar(*w, 1);
    escribir(w->TxtCliente[0], QStringLiteral("572000002"));
    escribir(w->TxtCliente[1], QStringLiteral("BANCO NUEVO"));
    pulsar(*w, 2);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(navegando(*w));
    // The account is changed and not added: 572000001 is gone and the count remains three.
    EXPECT_EQ(guardadas(), (Cuentas{{"430000001", "CLIENTE UNO"},
                                    {"572000002", "BANCO NUEVO"},
                                    {"700000000", "VENTAS"}}));
    EXPECT_EQ(columna(*w, 0), (QStringList{"430000001", "572000002", "700000000"}));
    EXPECT_EQ(columna(*w, 1)[1], QStringLiteral("BANCO NUEVO"));
    EXPECT_EQ(columna(*w, 2)[1], QStringLiteral("50,00"));  // as read; the list is not read again
    EXPECT_EQ(filaActual(*w), 1);
}

// A save the data base refuses must not pass for a change of the existing
// account, and the typed account must stay to be corrected.
TEST_F(FrmCuentasDb, ACodeAlreadyInUseIsReportedWithTheEnginesTextAndTheWindowKeepsEditing)
{
    cuenta(QStringLiteral("430000001"), QStringLiteral("CLIENTE UNO"));
    cuenta(QStringLiteral("572000001"), QStringLiteral("BANCO"));
    // Both ways into editing are tried, since a new account and a changed one can each run into a
    // code already stored.
    for (int boton : {0, 1}) {
        SCOPED_TRACE(boton == 0 ? "add" : "modify");
        dialogs.clear();
        auto w = abrir();
        elegirFila(*w, 1);
        pulsar(*w, boton);
        escribir(w->TxtCliente[0], QStringLiteral("430000001"));
        escribir(w->TxtCliente[1], QStringLiteral("OTRO NOMBRE"));
        pulsar(*w, 2);

        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
        EXPECT_EQ(dialogs.last().buttons, ui::Buttons::Ok);
        // SQLite and PostgreSQL word the error differently, but both texts contain the word
        // unique, in different case.
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("unique"), Qt::CaseInsensitive))
            << dialogs.last().text.toStdString();
        EXPECT_TRUE(editando(*w));
        EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("430000001"));
        EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("OTRO NOMBRE"));
        EXPECT_EQ(guardadas(), (Cuentas{{"430000001", "CLIENTE UNO"}, {"572000001", "BANCO"}}));
    }
}

TEST_F(FrmCuentasDb, DeleteAsksFirstThenShowsTheNextRowOrTheLast)
{
    for (const char *codigo : {"100", "200", "300"})
        cuenta(QString::fromLatin1(codigo), QStringLiteral("CUENTA ") + QString::fromLatin1(codigo));
    auto w = abrir();

    // No: nothing happens.
    elegirFila(*w, 1);
    dialogs.thenAnswer(ui::Answer::No);
    pulsar(*w, 4);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::None);
    EXPECT_EQ(guardadas().size(), 3u);
    EXPECT_EQ(columna(*w, 0).size(), 3);

    // The steps build on one another: deleting row 1 of 100, 200, 300 shows 300, which moved up
    // into row 1; deleting row 1 again leaves row 0; the last step empties the list.
    const struct {
        int fila;  // the row deleted
        QStringList quedan;
        QString actual;  // the code shown afterwards
    } pasos[] = {
        {1, {"100", "300"}, QStringLiteral("300")},  // the next row
        {1, {"100"}, QStringLiteral("100")},         // the last row was deleted: the new last
        {0, {}, QString()},                          // nothing left
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.actual.toStdString());
        dialogs.clear();
        elegirFila(*w, p.fila);
        dialogs.thenAnswer(ui::Answer::Yes);
        pulsar(*w, 4);
        EXPECT_EQ(dialogs.asked().size(), 1u);  // the question, nothing else
        EXPECT_EQ(columna(*w, 0), p.quedan);
        // The table is counted as well, because the list could drop a row that the data base kept.
        EXPECT_EQ(int(guardadas().size()), int(p.quedan.size()));
        EXPECT_EQ(w->TxtCliente[0]->text(), p.actual);
        EXPECT_TRUE(navegando(*w));
    }
    EXPECT_TRUE(w->TxtCliente[1]->text().isEmpty());
}

TEST_F(FrmCuentasDb, ImportReadsTheChartFileAndReportsTheLinesRefused)
{
    auto w = abrir();
    // The text below is split after \xf1, the ñ of this code page, because the a that follows is a
    // hexadecimal digit and would be read as part of the escape.
    const QString fichero = folder.file(QStringLiteral("plan.txt"));
    // Windows code page; a blank after the dot belongs to the name; the
    // first line without a dot ends the chart.
    folder.write(QStringLiteral("plan.txt"), "475.H.P. acreedora\r\n"
                                             "570. Caja, euros\r\n"
                                             "4300.Clientes Espa\xf1"
                                             "a\r\n"
                                             "475.Repetida\r\n"
                                             "1234567890.Codigo largo\r\n"
                                             "\r\n"
                                             "600.Despues del final\r\n");
    dialogs.thenText(fichero);
    QTest::mouseClick(w->Command1, Qt::LeftButton);

    // Three of the five lines before the blank one go in. The text is cut at the first dot, so
    // H.P. acreedora keeps its own dots, and the blank before Caja is kept.
    EXPECT_EQ(guardadas(), (Cuentas{{"475", "H.P. acreedora"},
                                    {"570", " Caja, euros"},
                                    {"4300", QStringLiteral("Clientes España")}}));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].kind, ui::DialogRequest::Kind::OpenFile);
    const QString informe = dialogs.last().text;
    EXPECT_TRUE(informe.startsWith(QStringLiteral("FIN\n\nSe han importado 3 cuentas. La base de datos ha rechazado 2 "
                                                  "lineas del fichero:\nLinea 4: 475.Repetida\n")))
        << informe.toStdString();
    EXPECT_TRUE(informe.contains(QStringLiteral("\nLinea 5: 1234567890.Codigo largo\n"))) << informe.toStdString();
    EXPECT_FALSE(informe.contains(QStringLiteral("Despues")));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    // The list is not read again.
    EXPECT_TRUE(columna(*w, 0).isEmpty());

    // A file that goes in whole ends with "FIN" alone, with no title of its own.
    dialogs.clear();
    // The last line has no line end and must still be imported, which brings the three accounts to
    // five.
    folder.write(QStringLiteral("plan.txt"), "129.Resultado del ejercicio\r\n700.Ventas");
    dialogs.thenText(fichero);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("FIN"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::None);
    EXPECT_EQ(dialogs.last().title, ui::applicationTitle());
    EXPECT_EQ(guardadas().size(), 5u);

    // A missing file is reported; Cancel in the file dialog does nothing.
    dialogs.clear();
    dialogs.thenText(folder.file(QStringLiteral("NPGC.TXT")));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    dialogs.thenCancel();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Three requests over the two clicks: the file dialog, the error about NPGC.TXT, and the
    // second file dialog, which Cancel ends without a further message.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[1].text, QStringLiteral("No se ha podido leer el fichero ") + folder.file(QStringLiteral("NPGC.TXT")));
    EXPECT_EQ(dialogs.asked()[1].icon, ui::Icon::Critical);
    EXPECT_EQ(dialogs.asked()[2].kind, ui::DialogRequest::Kind::OpenFile);
    EXPECT_EQ(guardadas().size(), 5u);
}

TEST_F(FrmCuentasDb, DoubleClickHandsTheAccountToTheWindowOfTheTagAndClosesTheChart)
{
    cuenta(QStringLiteral("430000001"), QStringLiteral("CLIENTE UNO"));
    cuenta(QStringLiteral("572000001"), QStringLiteral("BANCO"));
    ReceptorDePrueba libro, diario;
    int cargasDiario = 0;  // the hand-back loads the receiving window
    FrmCuentas::Registrar_Receptor(padre, QStringLiteral("agregarlibro"), [&] { return &libro; });
    // The function runs at the hand-back and not at registration, so cargasDiario counts how often
    // the receiver was asked for.
    FrmCuentas::Registrar_Receptor(padre, QStringLiteral("librodiario"), [&] {
        ++cargasDiario;
        return &diario;
    });
    padre.show();

    const auto elegir = [&](const QString &llamado, qint16 indice, int fila) {
        // QPointer turns null once the window is deleted, which is how the closing is checked
        // without touching freed memory.
        QPointer<FrmCuentas> w = FrmCuentas::Mostrar(padre);
        // A null tag stands for opening from the menu: Llamado and Indice are then left as the
        // window has them.
        if (!llamado.isNull()) {
            w->Llamado = llamado;
            w->Indice = indice;
        }
        EXPECT_EQ(w->parentWidget(), padre.mdiArea()->subWindowList().value(0));
        dobleClic(*w, fila);
        // The double click closes the window, and its deletion waits for this event.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the chart stays open";
    };

    // Row 1 in code order is 572000001; index 3 must come back unchanged along with it.
    elegir(QStringLiteral("agregarlibro"), 3, 1);
    ASSERT_EQ(libro.recibidas.size(), 1u);
    EXPECT_EQ(libro.recibidas[0].llamado, QStringLiteral("agregarlibro"));
    EXPECT_EQ(libro.recibidas[0].indice, 3);
    EXPECT_EQ(libro.recibidas[0].codigo, QStringLiteral("572000001"));
    EXPECT_EQ(libro.recibidas[0].nombre, QStringLiteral("BANCO"));

    // Tags compare letter for letter: nothing is handed back, the chart closes.
    elegir(QStringLiteral("LibroDiario"), 0, 0);
    elegir(QString(""), 0, 0);
    // Neither tag matched a registered one, so the function for librodiario has not even been
    // called.
    EXPECT_EQ(cargasDiario, 0);
    EXPECT_TRUE(diario.recibidas.empty());
    EXPECT_EQ(libro.recibidas.size(), 1u);

    // Opened again from the menu, which sets no tag, the chart still hands
    // back to the last caller.
    elegir(QStringLiteral("librodiario"), 0, 0);
    elegir(QString(), 0, 1);
    ASSERT_EQ(diario.recibidas.size(), 2u);
    EXPECT_EQ(cargasDiario, 2);
    EXPECT_EQ(diario.recibidas[0].codigo, QStringLiteral("430000001"));
    EXPECT_EQ(diario.recibidas[1].llamado, QStringLiteral("librodiario"));
    EXPECT_EQ(diario.recibidas[1].codigo, QStringLiteral("572000001"));
    EXPECT_EQ(diario.recibidas[1].nombre, QStringLiteral("BANCO"));

    // A double click on an empty list hands back two empty texts.
    {
        db::Connection c = conexion();
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_CUENTAS")));
    }
    // -1 clicks below the rows, since an empty list has no row to aim at. The hand-back still
    // takes place, with the remembered tag.
    elegir(QString(), 0, -1);
    ASSERT_EQ(diario.recibidas.size(), 3u);
    EXPECT_TRUE(diario.recibidas[2].codigo.isEmpty());
    EXPECT_TRUE(diario.recibidas[2].nombre.isEmpty());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmCuentasDb, ClosingWhileEditingDropsThePendingRowAndAnUnreadableDataBaseIsReported)
{
    cuenta(QStringLiteral("430000001"), QStringLiteral("CLIENTE UNO"));
    {
        // The block destroys this window before the session is pointed at another data base.
        auto w = abrir();
        pulsar(*w, 0);
        QTest::keyClicks(w->TxtCliente[0], QStringLiteral("100"));
        QTest::keyClicks(w->TxtCliente[1], QStringLiteral("NO SE GRABA"));
        // Closing is accepted without a question: the half-typed account is dropped from the list
        // and is not stored.
        EXPECT_TRUE(w->close());  // the close box; the bar's close button is off while editing
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(columna(*w, 0), QStringList{"430000001"});
        EXPECT_EQ(guardadas().size(), 1u);
    }
    // The session now names a data base that cannot be read, so listing the accounts fails. The
    // window opens all the same, with one message and an empty list.
    padre.sesion.DB_FILE = QStringLiteral("GONE.UDL");
    auto w = abrir();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_TRUE(columna(*w, 0).isEmpty());
}

}  // namespace
