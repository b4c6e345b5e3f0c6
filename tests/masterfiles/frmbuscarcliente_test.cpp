/*
 * Drives the party search dialog against a temporary firm data base and checks what it lists, how
 * typing narrows the list and what it hands to the window that asked. One receiver writes down
 * what it is given as text and another throws, so the tests compare plain lines instead of
 * structures. The first fixture fills the tables and its helpers show the dialog, type, pick a row
 * and accept; the second has no data base behind it. The dialog is a single instance per session
 * and is destroyed by a deferred delete, so a test has to flush those deletions before it can see
 * the dialog gone. User messages go to a scripted provider, whose record shows whether anything
 * was reported.
 */
#include "masterfiles/frmbuscarcliente.h"
#include "masterfiles/frmclientes.h"
#include "masterfiles/frmproveedores.h"
#include "platform/db/connection.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A window that asks for parties: it notes every hand-back it receives, one
// line each, with "-" for a value the dialog could not read.
class Llamador : public QObject, public ReceptorParte {
public:
    // Kept in order of arrival. Tests that loop over cases clear it first, so comparing the whole
    // list also shows that nothing extra was handed back.
    QStringList recibido;

    void Cliente_Facturas(const ClienteFactura &c) override
    {
        // Empty boxes still leave their separators: seven empty values give six bars, as in
        // "Facturas |||||| RE=0".
        recibido << QStringLiteral("Facturas ") + QStringList(c.cajas.begin(), c.cajas.end()).join(u'|') + re(c.re);
    }
    void Cliente_SelCampos(const QString &codigo, const QString &nombre) override
    {
        recibido << QStringLiteral("SelCampos cliente ") + codigo + u'|' + nombre;
    }
    void Proveedor_SelCampos(const QString &codigo, const QString &nombre) override
    {
        recibido << QStringLiteral("SelCampos proveedor ") + codigo + u'|' + nombre;
    }
    void Proveedor_Almacen(const QString &nombre) override { recibido << QStringLiteral("Almacen ") + nombre; }
    void Proveedor_FactCompras(const ProveedorFactura &p) override
    {
        // The order of the line is the entries of datos, then cuenta, codigo and ctaDot. Supplier
        // 7 gives five texts, then 400000007, 7 and 600000007.
        QStringList v;
        // An unset value becomes "-", while a value that was read but is empty stays empty, so the
        // two cases can be told apart in the expected lines.
        for (const auto &d : p.datos)
            v << d.value_or(QStringLiteral("-"));
        v << p.cuenta.value_or(QStringLiteral("-"));
        // The code is not held as text, so it is converted, and only when there is one.
        v << (p.codigo ? p.codigo->toString() : QStringLiteral("-"));
        v << p.ctaDot.value_or(QStringLiteral("-"));
        recibido << QStringLiteral("FactCompras ") + v.join(u'|') + re(p.re);
    }
    void Destinatario_Etiquetas(const Destinatario &d) override
    {
        // Town and province are separate fields here, so a test can see that they differ in letter
        // case although both come from the same column.
        recibido << QStringLiteral("Etiquetas ") +
                        QStringList{d.nombre, d.domicilio, d.cp, d.poblacion, d.provincia}.join(u'|');
    }

private:
    // Ends the line for the two hand-backs that carry the flag, so a set flag cannot pass for an
    // unset one.
    static QString re(bool set) { return set ? QStringLiteral(" RE=1") : QStringLiteral(" RE=0"); }
};

// A receiver whose own side fails.
class LlamadorRoto : public QObject, public ReceptorParte {
public:
    // Only this hand-back throws, so a test that wants the failure has to use a customer table
    // with the tag SelCampos.
    void Cliente_SelCampos(const QString &, const QString &) override { throw std::runtime_error("falla"); }
};

// Carries out pending deleteLater requests without running an event loop. Until this is called, a
// closed dialog still exists and a QPointer to it is not null.
void descargar()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The second pass takes objects whose deletion was requested while the first one was
    // destroying others.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An open firm whose data base holds four customers and two suppliers.
class FrmBuscarClienteDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function ends only that function, so the macro is needed
        // to stop the set-up here. The connection below is built from the session this call
        // prepares.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        // The insert names no columns, so each row must give all eleven values in table order. The
        // account comes before the RE flag here, while the grid shows RE first.
        const QString clientes = QStringLiteral("INSERT INTO T_CLIENTES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QVariant nulo;
        // The rows are chosen for the sorting and filtering tests: mixed letter case, accented
        // letters, an apostrophe and a flag that is true, false and null. Codes run 1 to 4 but the
        // order by name is 3, 4, 2, 1, so the order of insertion cannot pass for a sorted list.
        const QVariantList filas[] = {
            {1, "Zurita Gil, Ana", "11111111H", "C/ Mayor 1", "28001", "Madrid (Madrid)", "910000001", "600000001",
             nulo, "430000001", true},
            {2, "PEÑA LÓPEZ, JUAN", "22222222J", "Avda. Sol 2", "41001", "Sevilla", nulo, nulo, nulo, "430000002",
             false},
            {3, "gómez ruiz, maría", "33333333P", "Plaza Vieja 3", "41400", "Écija (Sevilla)", nulo, nulo, nulo,
             "430000003", nulo},
            {4, "O'Brien, Sean", nulo, nulo, nulo, nulo, nulo, nulo, nulo, "430000004", false},
        };
        for (const QVariantList &f : filas)
            ASSERT_TRUE(c.exec(clientes, f)) << c.lastError().toStdString();
        const QString proveedores =
            QStringLiteral("INSERT INTO T_PROVEEDORES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Thirteen values in table order. The last one is what the purchase invoice hand-back
        // returns as ctaDot.
        ASSERT_TRUE(c.exec(proveedores, {7, "Suministros Norte SL", "B48000007", "Pol. Ind. 3", "48001",
                                         "Bilbao (Vizcaya)", "944000007", nulo, "944000008", "400000007", true,
                                         "Proveedor", "600000007"}))
            << c.lastError().toStdString();
        // The last value is null on purpose: it must come back as an empty text, not as "-".
        ASSERT_TRUE(c.exec(proveedores, {9, "Almacenes Ñandú SA", "A28000009", "C/ Río 9", "28009",
                                         "Madrid", nulo, nulo, nulo, "400000009", false, "Proveedor", nulo}))
            << c.lastError().toStdString();
        // Child windows become visible only inside a visible frame, and the tests click on them
        // and check their visibility.
        padre.show();
    }

    // Shown the way the asking windows show it; for suppliers they then bind
    // the code column.
    FrmBuscarCliente *abrir(const QString &tabla, const QString &llamado)
    {
        // The table, the tag and the receiver are set before the dialog is shown, because showing
        // it already reads the table named in Tabla.
        FrmBuscarCliente &w = FrmBuscarCliente::Instancia(padre);
        w.Tabla = tabla;
        w.Llamado = llamado;
        w.setReceptor(&llamador);
        padre.mostrarHija(&w, true, false);
        // Compared in capitals because the dialog also takes the table name in mixed case. Without
        // this binding the code column of a supplier list stays empty.
        if (tabla.toUpper() == QLatin1String("T_PROVEEDORES"))
            w.Enlazar_Codigo(QStringLiteral("COD_PRO"));
        return &w;
    }

    // Returns what the model holds at this moment. A long list is read in parts, so this can be
    // shorter than the table.
    static QStringList columna(const FrmBuscarCliente &w, int c)
    {
        QStringList valores;
        const QAbstractItemModel *m = w.DTA_Cliente->model();
        for (int r = 0; r < m->rowCount(); ++r)
            valores << m->index(r, c).data().toString();
        return valores;
    }
    // The order is code, name, DNI, address, postcode, town, account and RE; the tests rely on
    // index 0 being the code and index 1 the name.
    static QStringList cajas(const FrmBuscarCliente &w)
    {
        QStringList t;
        for (const QLineEdit *c : w.TxtCliente)
            t << c->text();
        return t;
    }
    // Types `texto` key by key, letters beyond ASCII included, and lets the
    // search run without waiting for the pause.
    static void escribir(FrmBuscarCliente &w, const QString &texto)
    {
        w.Text1->clear();
        // keyClick takes a plain char, which cannot carry letters such as ñ. Those go as an
        // unknown key with the letter as the text of the event.
        for (const QChar letra : texto) {
            if (letra.unicode() < 128)
                QTest::keyClick(w.Text1, char(letra.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w.Text1, Qt::Key_unknown, QString(letra), Qt::NoModifier);
        }
        // Stops here if a key was lost, since the search would then run on another text than the
        // case names. It leaves only this helper; the calling test goes on.
        ASSERT_EQ(w.Text1->text(), texto);
        w.buscarYa();
    }
    static void elegir(FrmBuscarCliente &w, const QString &nombre)
    {
        // A name that is not listed gives -1, which the next check catches before it is used as a
        // row.
        const int fila = int(columna(w, 1).indexOf(nombre));
        ASSERT_GE(fila, 0) << nombre.toStdString();
        QTableView *g = w.DTA_Cliente;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 1)).center());
        // The boxes are what gets handed back, so it is not enough that the grid was clicked: they
        // must have followed the row.
        ASSERT_EQ(cajas(w).at(1), nombre);
    }
    static void dobleClic(FrmBuscarCliente &w)
    {
        QTableView *g = w.DTA_Cliente;
        // Clicks on the current row, so the wanted row has to be picked with elegir first.
        const QPoint p = g->visualRect(g->currentIndex()).center();
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    }

    // Members are destroyed in reverse order. The frame, which owns the windows, therefore goes
    // while the message provider and the program folder still exist, and the provider's scope ends
    // before the dialogs it refers to.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    Llamador llamador;
};

// Expected order by name. A comparison by character code would put the name that starts with a
// small g last instead of first.
const QStringList Clientes{"gómez ruiz, maría", "O'Brien, Sean", "PEÑA LÓPEZ, JUAN", "Zurita Gil, Ana"};

TEST_F(FrmBuscarClienteDb, ListsEveryRowByNameWithTheRowBoxesOnTheCurrentRow)
{
    // The table name is in mixed case on purpose: the list and the texts must be the same as for
    // the name in capitals.
    FrmBuscarCliente *w = abrir(QStringLiteral("T_Clientes"), QStringLiteral("Facturas"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Busqueda de un Cliente"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral(" Cliente a buscar"));
    EXPECT_EQ(w->Label1->buddy(), w->Text1);
    EXPECT_EQ(w->CmdNuevoCliente->toolTip(), QStringLiteral("Agregar un nuevo cliente"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("ADO_Clientes_Caption"))->text(), QStringLiteral("Clientes"));
    EXPECT_EQ(w->findChild<QTableView *>(QStringLiteral("DTA_Cliente")), w->DTA_Cliente);
    EXPECT_EQ(&FrmBuscarCliente::Instancia(padre), w);  // one dialog per session

    QStringList cabeceras;
    for (int c = 0; c < w->DTA_Cliente->model()->columnCount(); ++c)
        cabeceras << w->DTA_Cliente->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabeceras, (QStringList{"CODIGO", "NOMBRE", "DNI", "DOMICILIO", "CP", "POBLACION", "TELE1", "TELE2",
                                      "FAX", "RE", "CUENTA"}));
    // By name, letter case ignored.
    EXPECT_EQ(columna(*w, 1), Clientes);
    // The codes are checked beside the names to show that whole rows are sorted together.
    EXPECT_EQ(columna(*w, 0), (QStringList{"3", "4", "2", "1"}));
    // The flag is shown as -1 for true, 0 for false and an empty text for null, in the order of
    // customers 3, 4, 2 and 1.
    EXPECT_EQ(columna(*w, 9), (QStringList{"", "0", "0", "-1"}));
    EXPECT_EQ(columna(*w, 10), (QStringList{"430000003", "430000004", "430000002", "430000001"}));
    // Column widths as designed, in twips, kept across reloads.
    EXPECT_EQ(w->DTA_Cliente->columnWidth(1), qRound(2430 * w->logicalDpiX() / 1440.0));

    // Nothing was clicked yet, so the boxes hold the first row of the sorted list. Its flag is
    // null, hence the empty last box.
    EXPECT_EQ(cajas(*w), (QStringList{"3", "gómez ruiz, maría", "33333333P", "Plaza Vieja 3", "41400",
                                      "Écija (Sevilla)", "430000003", ""}));
    for (const QLineEdit *c : w->TxtCliente)
        EXPECT_FALSE(c->isVisible());
    // The navigation bar moves the row the boxes hold.
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("ADO_Clientes_Ultimo")), Qt::LeftButton);
    // Customer 1 sorts last and has the flag set, which the box holds as -1.
    EXPECT_EQ(cajas(*w), (QStringList{"1", "Zurita Gil, Ana", "11111111H", "C/ Mayor 1", "28001", "Madrid (Madrid)",
                                      "430000001", "-1"}));
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("ADO_Clientes_Anterior")), Qt::LeftButton);
    EXPECT_EQ(cajas(*w).at(0), QStringLiteral("2"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, SuppliersShowTheirCodeOnceTheCodeColumnIsBound)
{
    // Does not use abrir, which would bind the code column at once and hide the state checked
    // first.
    FrmBuscarCliente &w = FrmBuscarCliente::Instancia(padre);
    w.Tabla = QStringLiteral("T_PROVEEDORES");
    padre.mostrarHija(&w, true, false);
    EXPECT_EQ(columna(w, 1), (QStringList{"Almacenes Ñandú SA", "Suministros Norte SL"}));
    // Before the binding the names are there but the codes are blank, in the grid and in the box
    // alike.
    EXPECT_EQ(columna(w, 0), (QStringList{"", ""}));
    EXPECT_EQ(w.TxtCliente[0]->text(), QString());

    // The call alone fills the column and the boxes; no new search is started.
    w.Enlazar_Codigo(QStringLiteral("COD_PRO"));
    EXPECT_EQ(columna(w, 0), (QStringList{"9", "7"}));
    EXPECT_EQ(cajas(w), (QStringList{"9", "Almacenes Ñandú SA", "A28000009", "C/ Río 9", "28009", "Madrid",
                                     "400000009", "0"}));
    // The caption of the navigation bar stays the same for suppliers.
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("ADO_Clientes_Caption"))->text(), QStringLiteral("Clientes"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, TypingNarrowsTheListToNamesContainingTheText)
{
    // Each case gives a table, a text and the names left over, in order. For "z" the matches are
    // customers 3, 2 and 1, which shows that the text is found anywhere in the name and that the
    // order by name is kept. The apostrophe in "o'b" must be searched like a letter.
    const struct {
        const char *tabla;
        QString texto;
        QStringList nombres;
    } casos[] = {
        {"T_CLIENTES", QStringLiteral("pe"), {"PEÑA LÓPEZ, JUAN"}},
        // Case ignored for Spanish letters too.
        {"T_CLIENTES", QStringLiteral("peñ"), {"PEÑA LÓPEZ, JUAN"}},
        {"T_CLIENTES", QStringLiteral("MARÍA"), {"gómez ruiz, maría"}},
        {"T_CLIENTES", QStringLiteral("z"), {"gómez ruiz, maría", "PEÑA LÓPEZ, JUAN", "Zurita Gil, Ana"}},
        {"T_CLIENTES", QStringLiteral("o'b"), {"O'Brien, Sean"}},
        {"T_CLIENTES", QStringLiteral("xyz"), {}},
        {"T_PROVEEDORES", QStringLiteral("ÑAN"), {"Almacenes Ñandú SA"}},
        {"T_PROVEEDORES", QStringLiteral("s"), {"Almacenes Ñandú SA", "Suministros Norte SL"}},
    };
    FrmBuscarCliente *w = abrir(QStringLiteral("T_CLIENTES"), QStringLiteral("Facturas"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // The dialog stays open between cases. The next search reads whichever table is named by
        // then, so the name is set before typing.
        w->Tabla = QString::fromLatin1(c.tabla);
        escribir(*w, c.texto);
        EXPECT_EQ(columna(*w, 1), c.nombres);
        // value(0) gives an empty text for an empty list, so the case without matches expects an
        // empty name box.
        EXPECT_EQ(cajas(*w).at(1), c.nombres.value(0));
    }
    // Clearing the box lists everyone again, by name.
    w->Tabla = QStringLiteral("T_CLIENTES");
    // One letter is typed and then deleted, so the box becomes empty through a real change of
    // text.
    escribir(*w, QStringLiteral("z"));
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    w->buscarYa();
    EXPECT_EQ(w->Text1->text(), QString());
    EXPECT_EQ(columna(*w, 1), Clientes);
    EXPECT_TRUE(dialogs.asked().empty());
}

// Every key released in the search box read the whole table again, arrows,
// Shift and End included, each taking over a second on a large file.
TEST_F(FrmBuscarClienteDb, TheListIsReadOnceThePauseInTypingComesAndNotForKeysThatChangeNoText)
{
    FrmBuscarCliente *w = abrir(QStringLiteral("T_CLIENTES"), QStringLiteral("Facturas"));
    // Picks the last row on purpose: a new read would go back to the first row, so the boxes would
    // show it as well as the counter.
    elegir(*w, QStringLiteral("Zurita Gil, Ana"));
    // A read resets the model, so the resets are counted. The spy is made after the dialog has
    // opened, which leaves the first read out.
    QSignalSpy lecturas(w->lista(), &QAbstractItemModel::modelReset);
    w->Text1->setFocus();
    for (const Qt::Key tecla : {Qt::Key_Left, Qt::Key_Right, Qt::Key_End, Qt::Key_Home, Qt::Key_Shift})
        QTest::keyClick(w->Text1, tecla);
    QTest::keyClick(w->Text1, Qt::Key_End, Qt::ShiftModifier);
    // Twice the pause is long enough for a search started by the last key to have run.
    QTest::qWait(2 * ui::ListWindow::PausaBusqueda);
    EXPECT_EQ(lecturas.count(), 0);
    EXPECT_EQ(cajas(*w).at(1), QStringLiteral("Zurita Gil, Ana"));  // the row stays

    // A burst of keys reads nothing until the pause, then once.
    QTest::keyClicks(w->Text1, QStringLiteral("ez"));
    // Checked straight after the keys, with no event loop in between, so the old list must still
    // be there.
    EXPECT_EQ(lecturas.count(), 0);
    EXPECT_EQ(columna(*w, 1), Clientes);
    // Returns as soon as the first read is seen. The wait after it gives a second, unwanted read
    // time to show up before the count is compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lecturas.count() > 0; }));
    QTest::qWait(2 * ui::ListWindow::PausaBusqueda);
    EXPECT_EQ(lecturas.count(), 1);
    // "ez" is found inside the names of customers 3 and 2 only.
    EXPECT_EQ(columna(*w, 1), (QStringList{"gómez ruiz, maría", "PEÑA LÓPEZ, JUAN"}));
    EXPECT_EQ(cajas(*w).at(1), QStringLiteral("gómez ruiz, maría"));

    // Accepting before the pause hands back from the list as typed.
    w->Text1->selectAll();
    // The selected "ez" is replaced, so the box now holds "zur".
    QTest::keyClicks(w->Text1, QStringLiteral("zur"));
    // The search for "zur" is still waiting here. If the button did not run it first, the row of
    // the old list, customer 3, would be handed back.
    QTest::mouseClick(w->CmdACont, Qt::LeftButton);
    EXPECT_EQ(llamador.recibido,
              QStringList{"Facturas 1|Zurita Gil, Ana|11111111H|C/ Mayor 1|28001|Madrid (Madrid)|430000001 RE=1"});
    EXPECT_TRUE(dialogs.asked().empty());
}

// More rows than a page: the list reads what is shown, by name and then code,
// and the navigation bar reaches both ends and steps across what was read.
TEST_F(FrmBuscarClienteDb, ALongListIsReadAsShownAndTheBarReachesBothEnds)
{
    {
        db::Connection c = db::Connection::fromDataLinkFile(QStringLiteral("1.UDL"));
        // The 600 inserts are committed together. The inner block also closes this connection
        // before the dialog reads the table.
        db::Transaction t(c);
        // Inserted from the highest code down and all with the same name, so only sorting by code
        // as second key can give the rising order expected below.
        for (int codigo = 699; codigo >= 100; --codigo)
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, 'Repetido')"),
                               {codigo}));
        ASSERT_TRUE(t.commit());
    }
    // The full expected order has 604 entries: 3, 4 and 2, then 100 to 699, whose shared name
    // sorts after those three, and finally 1.
    QStringList orden{"3", "4", "2"};
    for (int codigo = 100; codigo <= 699; ++codigo)
        orden << QString::number(codigo);
    orden << QStringLiteral("1");

    FrmBuscarCliente *w = abrir(QStringLiteral("T_CLIENTES"), QStringLiteral("Facturas"));
    // Clicks a button of the bar and returns the code of the row the boxes then hold.
    const auto boton = [w](const char *nombre) {
        QTest::mouseClick(w->findChild<QToolButton *>(QString::fromLatin1(nombre)), Qt::LeftButton);
        return w->TxtCliente[0]->text();
    };
    const QAbstractItemModel *m = w->DTA_Cliente->model();
    // Fewer rows than the 604 must have been read, or the steps below would not cross the edge of
    // what was read.
    EXPECT_LT(m->rowCount(), orden.size());
    EXPECT_EQ(columna(*w, 0), orden.mid(0, m->rowCount()));

    // Next from the last row read reads on.
    const int ultimaLeida = m->rowCount() - 1;
    w->DTA_Cliente->setCurrentIndex(m->index(ultimaLeida, 1));
    // Reading began at the first row, so the row number in the model is still the position in the
    // full order.
    EXPECT_EQ(boton("ADO_Clientes_Siguiente"), orden.at(ultimaLeida + 1));

    EXPECT_EQ(boton("ADO_Clientes_Ultimo"), QStringLiteral("1"));
    // At the last row the button stays where it is instead of leaving the list.
    EXPECT_EQ(boton("ADO_Clientes_Siguiente"), QStringLiteral("1"));
    EXPECT_EQ(boton("ADO_Clientes_Primero"), QStringLiteral("3"));
    EXPECT_EQ(boton("ADO_Clientes_Ultimo"), QStringLiteral("1"));
    EXPECT_EQ(boton("ADO_Clientes_Anterior"), QStringLiteral("699"));
    // Previous from the first row read reads the rows before it.
    const QString primeraLeida = m->index(0, 0).data().toString();
    // After the jump to the end the model must not start with the first customer. If it did, there
    // would be nothing before its first row and the position used below would be -1.
    ASSERT_NE(primeraLeida, QStringLiteral("3"));
    w->DTA_Cliente->setCurrentIndex(m->index(0, 1));
    // Rows of the model no longer match positions in the full order, so the position is looked up
    // by code.
    EXPECT_EQ(boton("ADO_Clientes_Anterior"), orden.at(orden.indexOf(primeraLeida) - 1));

    EXPECT_EQ(boton("ADO_Clientes_Primero"), QStringLiteral("3"));
    // The same rule at the other end: going back from the first row stays there.
    EXPECT_EQ(boton("ADO_Clientes_Anterior"), QStringLiteral("3"));
    EXPECT_EQ(boton("ADO_Clientes_Siguiente"), QStringLiteral("4"));
    EXPECT_EQ(cajas(*w).at(1), QStringLiteral("O'Brien, Sean"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, AcceptingHandsTheRowToTheCallerByTableAndTagThenUnloads)
{
    // Table and tag together choose the hand-back. The table is taken in any letter case, as
    // "T_Clientes" shows, but the tag must match exactly: "facturas" gives nothing. A null flag,
    // as for customer 3, arrives as RE=0.
    const struct {
        const char *tabla;
        const char *llamado;
        QString fila;
        bool porBoton;  // the accept button, else a double click
        QStringList recibido;
    } casos[] = {
        {"T_Clientes", "Facturas", QStringLiteral("Zurita Gil, Ana"), false,
         {"Facturas 1|Zurita Gil, Ana|11111111H|C/ Mayor 1|28001|Madrid (Madrid)|430000001 RE=1"}},
        {"T_CLIENTES", "Facturas", QStringLiteral("PEÑA LÓPEZ, JUAN"), true,
         {"Facturas 2|PEÑA LÓPEZ, JUAN|22222222J|Avda. Sol 2|41001|Sevilla|430000002 RE=0"}},
        {"T_CLIENTES", "Facturas", QStringLiteral("gómez ruiz, maría"), true,
         {"Facturas 3|gómez ruiz, maría|33333333P|Plaza Vieja 3|41400|Écija (Sevilla)|430000003 RE=0"}},
        {"T_CLIENTES", "SelCampos", QStringLiteral("O'Brien, Sean"), false, {"SelCampos cliente 4|O'Brien, Sean"}},
        {"T_PROVEEDORES", "SelCampos", QStringLiteral("Suministros Norte SL"), true,
         {"SelCampos proveedor 7|Suministros Norte SL"}},
        {"T_PROVEEDORES", "Almacen", QStringLiteral("Suministros Norte SL"), false, {"Almacen Suministros Norte SL"}},
        {"T_PROVEEDORES", "FactCompras", QStringLiteral("Suministros Norte SL"), false,
         {"FactCompras Suministros Norte SL|B48000007|Pol. Ind. 3|48001|Bilbao (Vizcaya)|400000007|7|600000007 RE=1"}},
        {"T_PROVEEDORES", "FactCompras", QStringLiteral("Almacenes Ñandú SA"), true,
         {"FactCompras Almacenes Ñandú SA|A28000009|C/ Río 9|28009|Madrid|400000009|9| RE=0"}},
        // The town in capitals and, as the province, as stored.
        {"T_CLIENTES", "Etiquetas", QStringLiteral("gómez ruiz, maría"), false,
         {"Etiquetas GÓMEZ RUIZ, MARÍA|PLAZA VIEJA 3|41400|ÉCIJA (SEVILLA)|Écija (Sevilla)"}},
        {"T_PROVEEDORES", "Etiquetas", QStringLiteral("Almacenes Ñandú SA"), true,
         {"Etiquetas ALMACENES ÑANDÚ SA|C/ RÍO 9|28009|MADRID|Madrid"}},
        // No rule for the table and the tag: nothing is handed back.
        {"T_PROVEEDORES", "Facturas", QStringLiteral("Suministros Norte SL"), false, {}},
        {"T_CLIENTES", "facturas", QStringLiteral("Zurita Gil, Ana"), false, {}},
        {"T_CLIENTES", "FactCompras", QStringLiteral("Zurita Gil, Ana"), true, {}},
        {"T_CLIENTES", "Almacen", QStringLiteral("Zurita Gil, Ana"), true, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + c.llamado + " " + c.fila.toStdString());
        llamador.recibido.clear();
        // Accepting destroys the dialog, so each case opens a new one and watches it through a
        // QPointer, which turns null on its own.
        QPointer<FrmBuscarCliente> w = abrir(QString::fromLatin1(c.tabla), QString::fromLatin1(c.llamado));
        elegir(*w, c.fila);
        if (c.porBoton)
            QTest::mouseClick(w->CmdACont, Qt::LeftButton);
        else
            dobleClic(*w);
        // Compared before the deletions are flushed: the hand-back happens during the click
        // itself.
        EXPECT_EQ(llamador.recibido, c.recibido);
        descargar();
        EXPECT_TRUE(w.isNull());
        // The sub-window around the dialog has to go too, or an empty frame would stay in the main
        // window.
        EXPECT_TRUE(padre.mdiArea()->subWindowList().isEmpty());
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, AcceptingAnEmptyListHandsBackEmptyTextsAndUnloads)
{
    // The hand-backs differ without a row. Those that use the boxes pass empty texts, the purchase
    // invoice passes eight unset values, and the warehouse one, which has a single value to give,
    // is not called at all.
    const struct {
        const char *tabla;
        const char *llamado;
        QStringList recibido;
    } casos[] = {
        {"T_CLIENTES", "Facturas", {"Facturas |||||| RE=0"}},
        {"T_CLIENTES", "SelCampos", {"SelCampos cliente |"}},
        // The reads by position fail and are skipped.
        {"T_PROVEEDORES", "FactCompras", {"FactCompras -|-|-|-|-|-|-|- RE=0"}},
        {"T_PROVEEDORES", "Almacen", {}},
        {"T_PROVEEDORES", "Etiquetas", {"Etiquetas ||||"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + c.llamado);
        llamador.recibido.clear();
        QPointer<FrmBuscarCliente> w = abrir(QString::fromLatin1(c.tabla), QString::fromLatin1(c.llamado));
        // A text that no name contains empties the list while the dialog stays usable.
        escribir(*w, QStringLiteral("nadie se llama así"));
        ASSERT_EQ(w->DTA_Cliente->model()->rowCount(), 0);
        QTest::mouseClick(w->CmdACont, Qt::LeftButton);
        EXPECT_EQ(llamador.recibido, c.recibido);
        descargar();
        EXPECT_TRUE(w.isNull());
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, ThePurchaseInvoiceListHandsBackASupplierWithoutShowingTheDialog)
{
    // The dialog is created and driven but never passed to mostrarHija, so it has no sub-window.
    QPointer<FrmBuscarCliente> w = &FrmBuscarCliente::Instancia(padre);
    w->Llamado = QStringLiteral("FactCompras");
    w->Tabla = QStringLiteral("T_PROVEEDORES");
    w->setReceptor(&llamador);
    // Reads only the rows that meet the condition, with 7 bound to the placeholder. The table has
    // to be named before this call.
    w->Fuente_Datos(QStringLiteral("COD_PRO = ?"), {7});
    EXPECT_EQ(w->DTA_Cliente->model()->rowCount(), 1);
    // Calls the handler directly, since there is no visible grid to click. The code 7 still
    // arrives although the code column was not bound.
    w->DTA_Cliente_DblClick();
    EXPECT_EQ(llamador.recibido,
              (QStringList{"FactCompras Suministros Norte SL|B48000007|Pol. Ind. 3|48001|Bilbao (Vizcaya)|400000007|"
                           "7|600000007 RE=1"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(padre.mdiArea()->subWindowList().isEmpty());
    descargar();
    EXPECT_TRUE(w.isNull());

    // An open dialog is the one driven: it hands back and unloads.
    FrmBuscarCliente *abierto = abrir(QStringLiteral("T_PROVEEDORES"), QStringLiteral("SelCampos"));
    // With a dialog already open the same instance comes back, and with it the receiver that abrir
    // set.
    w = &FrmBuscarCliente::Instancia(padre);
    EXPECT_EQ(w.data(), abierto);
    llamador.recibido.clear();
    w->Llamado = QStringLiteral("FactCompras");
    // Replaces the list of the open dialog by the single row of supplier 9, so that row is the one
    // handed back.
    w->Fuente_Datos(QStringLiteral("COD_PRO = ?"), {9});
    w->DTA_Cliente_DblClick();
    EXPECT_EQ(llamador.recibido,
              (QStringList{"FactCompras Almacenes Ñandú SA|A28000009|C/ Río 9|28009|Madrid|400000009|9| RE=0"}));
    descargar();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(padre.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, ClosingHandsNothingBackAndTablaAndLlamadoSurviveTheUnload)
{
    // Both ways of closing must behave alike: the dialog's own button and the close box of the
    // sub-window.
    for (bool porBoton : {true, false}) {
        SCOPED_TRACE(porBoton ? "close button" : "close box");
        QPointer<FrmBuscarCliente> w = abrir(QStringLiteral("T_Clientes"), QStringLiteral("Etiquetas"));
        if (porBoton)
            QTest::mouseClick(w->CmdCerrar, Qt::LeftButton);
        else
            EXPECT_TRUE(padre.mdiArea()->activeSubWindow()->close());
        descargar();
        EXPECT_TRUE(w.isNull());
        EXPECT_TRUE(padre.mdiArea()->subWindowList().isEmpty());
    }
    // The record is not cleared between the two rounds, so this covers both.
    EXPECT_TRUE(llamador.recibido.isEmpty());

    // The earlier dialog is already destroyed, so this is a new object. The table and the tag must
    // therefore outlive the instance they were set on.
    FrmBuscarCliente &otra = FrmBuscarCliente::Instancia(padre);
    EXPECT_EQ(otra.Tabla, QStringLiteral("T_Clientes"));
    EXPECT_EQ(otra.Llamado, QStringLiteral("Etiquetas"));
    // Loaded again, it lists the table it remembers.
    padre.mostrarHija(&otra, true, false);
    EXPECT_EQ(columna(otra, 1), Clientes);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, AFailingReceiverStillUnloadsTheDialog)
{
    LlamadorRoto roto;
    QPointer<FrmBuscarCliente> w = abrir(QStringLiteral("T_CLIENTES"), QStringLiteral("SelCampos"));
    // Replaces the receiver that abrir had set.
    w->setReceptor(&roto);
    // The exception must not leave this call, or the test would end here. The dialog also has to
    // unload, and the last check asks that no message was shown.
    w->DTA_Cliente_DblClick();
    descargar();
    EXPECT_TRUE(w.isNull());

    // A receiver gone before the hand-back gets nothing.
    auto *ido = new Llamador;
    w = abrir(QStringLiteral("T_CLIENTES"), QStringLiteral("SelCampos"));
    w->setReceptor(ido);
    // The dialog is still set to hand back to this object, so it has to notice by itself that the
    // object is gone.
    delete ido;
    w->DTA_Cliente_DblClick();
    descargar();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, NewPartyOpensTheEditorOfTheTableAndTheDialogStays)
{
    // The third table has no editor: the button must then do nothing and leave the dialog open.
    const struct {
        const char *tabla;
        const char *editor;  // nullptr: none opens
    } casos[] = {
        {"T_Clientes", "FrmClientes"},
        {"T_PROVEEDORES", "FrmProveedores"},
        {"T_PERSONAL", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabla);
        QPointer<FrmBuscarCliente> w = abrir(QString::fromLatin1(c.tabla), QStringLiteral("Facturas"));
        QTest::mouseClick(w->CmdNuevoCliente, Qt::LeftButton);
        // The two editors are different classes, so both are looked up and whichever is open is
        // kept. A wrong editor is then caught by its object name.
        QWidget *editor = nullptr;
        if (auto *e = padre.hija<FrmClientes>())
            editor = e;
        if (auto *e = padre.hija<FrmProveedores>())
            editor = e;
        if (!c.editor) {
            EXPECT_EQ(editor, nullptr);
        } else {
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->objectName(), QString::fromLatin1(c.editor));
            // The editor gets the table name in capitals even when the dialog was given
            // "T_Clientes".
            EXPECT_EQ(static_cast<FrmPartes *>(editor)->Tabla, QString::fromLatin1(c.tabla).toUpper());
            EXPECT_EQ(padre.mdiArea()->activeSubWindow()->widget(), editor);
            // Closed here so that the next case does not find the editor of this one.
            editor->close();
        }
        descargar();
        // Checked after the flush, when a dialog that had asked to be deleted would be gone. It is
        // fatal because the lines below use the pointer.
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(padre.hija<FrmBuscarCliente>(), w.data());
        w->close();
        descargar();
    }

    // A party added meanwhile is listed from the next search on.
    FrmBuscarCliente *w = abrir(QStringLiteral("T_CLIENTES"), QStringLiteral("Facturas"));
    {
        db::Connection c = db::Connection::fromDataLinkFile(QStringLiteral("1.UDL"));
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (5, 'Nuevo')")));
    }
    // The row was added through another connection, and the list already read does not change by
    // itself.
    EXPECT_EQ(columna(*w, 1), Clientes);
    // Typing a letter and deleting it leaves the box empty again but forces a new read, which
    // finds five customers.
    escribir(*w, QStringLiteral("n"));
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    w->buscarYa();
    EXPECT_EQ(columna(*w, 1).size(), 5);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmBuscarClienteDb, TheGridTakesTheWindowLessItsMargins)
{
    FrmBuscarCliente *w = abrir(QStringLiteral("T_CLIENTES"), QStringLiteral("Facturas"));
    QMdiSubWindow *sub = padre.hija<FrmBuscarCliente>() ? padre.mdiArea()->activeSubWindow() : nullptr;
    ASSERT_NE(sub, nullptr);
    // Converts twips, 1440 to the inch, into pixels. At 96 dpi the margins of 800 and 2100 twips
    // are 53 and 140 pixels.
    const auto px = [](double twips, int dpi) { return qRound(twips * dpi / 1440.0); };
    for (const QSize tamano : {QSize(900, 600), QSize(700, 180), QSize(60, 120)}) {
        sub->resize(tamano);
        // Read after the resize, because the frame of the sub-window takes part of the size asked
        // for.
        const QSize dentro = w->size();
        // The size is cut off at 0, so a window smaller than the margins does not expect a
        // negative width or height.
        EXPECT_EQ(w->DTA_Cliente->width(), qMax(0, dentro.width() - px(800, w->logicalDpiX()))) << dentro.width();
        EXPECT_EQ(w->DTA_Cliente->height(), qMax(0, dentro.height() - px(2100, w->logicalDpiY())))
            << dentro.height();
    }
    // Lower than 2100 twips: no room for the list.
    EXPECT_LT(w->height(), px(2100, w->logicalDpiY()));
    // Holds for the last size of the loop: at 96 dpi a height of 120 is already less than the 140
    // pixels of margin.
    EXPECT_EQ(w->DTA_Cliente->height(), 0);
}

TEST_F(FrmBuscarClienteDb, OnlyTheProgramsTablesAreListed)
{
    FrmBuscarCliente *w = abrir(QStringLiteral("T_CLIENTES"), QStringLiteral("Facturas"));
    // Tabla is a plain text that ends up choosing what is read, so a name outside the program's
    // tables must be refused, not run.
    w->Tabla = QStringLiteral("T_CLIENTES; DROP TABLE T_CLIENTES");
    escribir(*w, QStringLiteral("a"));
    // Must stop here when nothing was reported, because last() needs an entry.
    ASSERT_FALSE(dialogs.asked().empty());
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    db::Connection c = db::Connection::fromDataLinkFile(QStringLiteral("1.UDL"));
    // The count through a separate connection shows that the table still exists and has its four
    // rows.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 4);
}

// Without a firm data base.
class FrmBuscarClienteTest : public ::testing::Test {
protected:
    // The same order of members as in the other fixture, for the same reason, but no firm is
    // opened and no rows are added.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmBuscarClienteTest, AMissingDataBaseIsReportedAndAcceptingStillUnloads)
{
    // The session names a link file without a firm having been set up, so the read made when the
    // dialog is shown fails.
    padre.sesion.DB_FILE = QStringLiteral("1.UDL");
    padre.show();
    QPointer<FrmBuscarCliente> w = &FrmBuscarCliente::Instancia(padre);
    w->Tabla = QStringLiteral("T_CLIENTES");
    w->Llamado = QStringLiteral("Facturas");
    Llamador llamador;
    w->setReceptor(&llamador);
    padre.mostrarHija(w, true, false);
    // Exactly one message: the failed read is reported once, not again by the grid or the boxes.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_EQ(w->DTA_Cliente->model()->rowCount(), 0);
    QTest::mouseClick(w->CmdACont, Qt::LeftButton);
    // The same line as for a list without matches: a failed read leaves empty boxes, and accepting
    // works as usual.
    EXPECT_EQ(llamador.recibido, (QStringList{"Facturas |||||| RE=0"}));
    descargar();
    EXPECT_TRUE(w.isNull());
}

}  // namespace
