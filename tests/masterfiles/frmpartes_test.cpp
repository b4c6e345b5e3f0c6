/*
 * Checks the customer, supplier and staff windows, which share the FrmPartes interface and so are
 * put through the same helpers. Tests write parties through Partes or build them by typing, click
 * the numbered buttons, and then compare list, boxes and dialogs with the party tables and the
 * chart of accounts. Buttons 0 to 6 are add, modify, save, search, delete, cancel and close; boxes
 * are numbered from the code at 0 to the account at 9, with the e-mail line at 10. Dialog answers
 * must be queued before the click that asks.
 */
#include "masterfiles/frmclientes.h"
#include "masterfiles/frmpersonal.h"
#include "masterfiles/frmproveedores.h"
#include "masterfiles/partes.h"
#include "platform/ui/editpattern.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/rejilla.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

using Partes::Tipo;

namespace {

// An open firm (data link "1.UDL") whose data base has every table and no
// party rows, and the main window that holds the party windows.
class FrmPartesDb : public ::testing::Test {
protected:
    // The main window has to be active and not just shown: many tests read
    // QApplication::focusWidget, which is null while no window of the program is active. The
    // fatal-failure wrapper stops SetUp when the firm can't be opened.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.show();
        padre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    }

    // Opens the window as the main window's menu does.
    template <class W>
    QPointer<W> abrir(const QString &tabla)
    {
        // The table name is set before the window is shown. Pending events are then processed so
        // that it is laid out before a test clicks on it. The returned QPointer clears itself when
        // the window is deleted, which the closing tests depend on.
        auto *w = new W(padre);
        w->Tabla = tabla;
        padre.mostrarHija(w);
        QApplication::processEvents();
        return w;
    }
    QPointer<FrmClientes> clientes() { return abrir<FrmClientes>(QStringLiteral("T_CLIENTES")); }
    QPointer<FrmProveedores> proveedores() { return abrir<FrmProveedores>(QStringLiteral("T_PROVEEDORES")); }
    QPointer<FrmPersonal> personal() { return abrir<FrmPersonal>(QStringLiteral("T_PERSONAL")); }

    // A party written straight into its file.
    void crear(Tipo tipo, int codigo, const QString &nombre, const QString &cuenta = QString(), bool re = false)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        QString error;
        // The ten texts stand in the order of boxes 0 to 9: code, name, seven left empty, and the
        // account last. Writing through Validar and Grabar applies the same rules as production
        // code, and a row that breaks them fails the test with the returned message.
        const auto fila = Partes::Validar(tipo,
                                          {QString::number(codigo), nombre, QString(), QString(), QString(),
                                           QString(), QString(), QString(), QString(), cuenta},
                                          re, QStringLiteral("Proveedor"), &error);
        ASSERT_TRUE(fila) << error.toStdString();
        ASSERT_TRUE(Partes::Grabar(c, tipo, *fila, std::nullopt, QStringLiteral("0"), &error)) << error.toStdString();
    }
    // Written separately because saving a customer leaves the chart of accounts untouched; tests
    // that need an account row for one must add it.
    void crearCuenta(const QString &cuenta, const QString &descripcion)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                           {cuenta, descripcion}))
            << c.lastError().toStdString();
    }

    QVariant valor(const QString &sql, const QVariantList &p = {})
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(sql, p);
    }
    // A table name can't be a bound parameter, so it is joined to the text; callers pass literals.
    int filas(const QString &tabla) { return valor(QStringLiteral("SELECT count(*) FROM ") + tabla).toInt(); }
    // An account that doesn't exist reads as an empty string, so comparing with QString() is how
    // the tests state that a row is gone. Accounts are therefore created with a description.
    QString cuenta(const QString &codigo)
    {
        return valor(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = ?"), {codigo}).toString();
    }

    // One column of the list, top to bottom.
    static QStringList columna(const FrmPartes &w, int c)
    {
        // The model counts the rows it has read so far. With a page size of 2 and five customers,
        // this returns two names until the window moves further.
        QStringList valores;
        const auto *m = w.DTA_Clientes->model();
        for (int r = 0; r < m->rowCount(); ++r)
            valores << m->index(r, c).data().toString();
        return valores;
    }
    // Gives -1 when the list has no current row.
    static int filaActual(const FrmPartes &w) { return w.DTA_Clientes->currentIndex().row(); }

    // The old text is cleared with a key press rather than setText, so the box goes through
    // ordinary editing. keyClicks then sends the new text one key at a time; an empty text leaves
    // the box empty.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }
    static void pulsar(FrmPartes &w, int boton) { QTest::mouseClick(w.CmdCliente[boton], Qt::LeftButton); }
    // Closes the window as its frame's close box does; it is gone afterwards.
    static void cerrar(FrmPartes *w)
    {
        w->close();
        // Closing posts the deletion, and without an event loop it would stay pending. Delivering
        // it here clears the caller's QPointer and lets the next window start from nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void elegirFila(FrmPartes &w, int fila)
    {
        QTableView *g = w.DTA_Clientes;
        // The click goes to the viewport, where a table view takes its mouse events. Column 1, the
        // name, is used because it is shown in all three windows; a hidden column has no rectangle
        // to click in.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 1)).center());
    }

    static bool editando(const FrmPartes &w)
    {
        // The list is disabled while editing, so the current row can't change under a half-typed
        // record. Save and Cancel must be on, Add and Delete off, and the name writable.
        return w.CmdCliente[2]->isEnabled() && w.CmdCliente[5]->isEnabled() && !w.CmdCliente[0]->isEnabled() &&
               !w.CmdCliente[4]->isEnabled() && !w.DTA_Clientes->isEnabled() && !w.TxtCliente[1]->isReadOnly();
    }
    static bool navegando(const FrmPartes &w)
    {
        // Cancel is left out of this check on purpose of scope: the state is told by Save being
        // off, Add and Delete on, the list usable and the name read-only.
        return !w.CmdCliente[2]->isEnabled() && w.CmdCliente[0]->isEnabled() && w.CmdCliente[4]->isEnabled() &&
               w.DTA_Clientes->isEnabled() && w.TxtCliente[1]->isReadOnly();
    }

    // Declared in this order because destruction runs backwards: the main window and its children
    // go first, the dialog provider and its answers after them, the program folder last.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmPartesDb, EachWindowShowsItsCaptionsAndHidesWhatItDoesNotEdit)
{
    struct Caso {
        // A function and not a window, so that each one is opened in its own turn of the loop
        // after the one before has been closed.
        std::function<QPointer<FrmPartes>()> abrir;
        QString objeto, titulo, cabecera, listado;
        QStringList ayudas;
        QStringList etiquetas;  // shown boxes 0..8, then box 10 when shown
        QList<int> ocultas;
        QList<int> limites;  // boxes 0..9
        bool re;
    };
    // Shared by customers and staff. Suppliers have their own list, with "Razón Social", "NIF/CIF"
    // and "Tel. Móvil".
    const QStringList comunes{"Código", "Apellidos y Nombre", "DNI/CIF", "Dirección", "C.P.",
                              "Población (Provincia)", "Teléfono", "Tef. Móvil", "Fax"};
    // Box 9, the account, is hidden in all three windows, and the e-mail line shows for customers
    // alone. The supplier's name box takes 50 characters against 35 for the others, and staff have
    // no RE check box.
    const Caso casos[] = {
        {[&] { return QPointer<FrmPartes>(clientes()); }, "FrmClientes", "Area de Clientes", "CLIENTES",
         "Listado de Clientes",
         {"Agregar un nuevo cliente", "Modificar un cliente existente",
          "Grabar datos, cuando estamos introduciendo un cliente", "Buscar uno o varios clientes, por su nombre",
          "Borrar un cliente", "Cancelar al introducir o modificar un cliente", "Cerrar esta ventana"},
         comunes + QStringList{"Email"}, {9}, {6, 35, 9, 45, 5, 40, 12, 12, 12, 9}, true},
        {[&] { return QPointer<FrmPartes>(proveedores()); }, "FrmProveedores", "Area de Proveedores", "PROVEEDORES",
         "Listado de Proveedores",
         {"Introducir un nuevo proveedor", "Modificar un proveedor existente",
          "Grabar datos, cuando estamos introduciendo un proveedor", "Buscar uno o varios proveedores, por su nombre",
          "Eliminar", "Cancelar al introducir o modificar un proveedor", "Cerrar esta ventana"},
         {"Código", "Razón Social", "NIF/CIF", "Dirección", "C.P.", "Población (Provincia)", "Teléfono",
          "Tel. Móvil", "Fax"},
         {9, 10}, {6, 50, 9, 45, 5, 40, 12, 12, 12, 9}, true},
        {[&] { return QPointer<FrmPartes>(personal()); }, "FrmPersonal", "Area de Personal", "PERSONAL",
         "Listado de Trabajadores", {"", "", "", "", "", "", ""}, comunes, {9},
         {6, 35, 9, 45, 5, 40, 12, 12, 12, 9}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.objeto.toStdString());
        QPointer<FrmPartes> w = c.abrir();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), c.objeto);
        EXPECT_EQ(w->windowTitle(), c.titulo);
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(), c.cabecera);
        EXPECT_EQ(w->DTA_Clientes->accessibleName(), c.listado);
        EXPECT_TRUE(w->DTA_Clientes->isVisible());
        EXPECT_TRUE(navegando(*w));
        ASSERT_EQ(w->CmdCliente.size(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(w->CmdCliente[i]->objectName(), QStringLiteral("CmdCliente_%1").arg(i));
            EXPECT_EQ(w->CmdCliente[i]->toolTip(), c.ayudas[i]) << i;
            EXPECT_FALSE(w->CmdCliente[i]->accessibleName().isEmpty()) << i;
        }
        // Collecting the labels of the visible boxes in order catches a box that should not be
        // shown as well as one that is missing. Staff's box 10 is checked this way, since it is
        // not in that row's list of hidden boxes.
        QStringList vistas;
        for (QLineEdit *caja : std::as_const(w->TxtCliente)) {
            if (caja->isVisible())
                vistas << caja->accessibleName();
        }
        EXPECT_EQ(vistas, c.etiquetas);
        for (int i : c.ocultas)
            EXPECT_FALSE(w->TxtCliente[i]->isVisible()) << i;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(w->TxtCliente[i]->maxLength(), c.limites[i]) << i;
        EXPECT_EQ(w->Check1->isVisible(), c.re);
        EXPECT_EQ(w->Check1->text(), QStringLiteral("Acogido al RE"));

        QStringList cabeceras;
        for (int col = 0; col < w->DTA_Clientes->model()->columnCount(); ++col) {
            // Hidden columns are skipped, so the comparison covers what the user sees; the
            // headings are the same in the three windows.
            if (!w->DTA_Clientes->isColumnHidden(col))
                cabeceras << w->DTA_Clientes->model()->headerData(col, Qt::Horizontal).toString();
        }
        EXPECT_EQ(cabeceras, (QStringList{"Codigo", "Apellidos y Nombre", "NIF/CIF", "Direccion", "C.P.",
                                          "Poblacion y Provincia", "TLF", "Movil", "FAX", "RE", "Cuenta"}));
        // The search asks in the customer window's words in all three.
        dialogs.thenCancel();
        pulsar(*w, 3);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el nombre o parte del nombre a buscar"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Busqueda de Clientes"));
        // Cleared so that the next window's search is again the first question asked.
        dialogs.clear();
        pulsar(*w, 6);
        // Button 6 closes the window; its deletion is delivered here so that the QPointer check
        // below can see it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
    }
}

TEST_F(FrmPartesDb, OpensOnTheFirstRowByNameAndFollowsTheList)
{
    // Written in reverse order of name, with the codes following the names, so that a list in the
    // order of writing would not pass.
    crear(Tipo::Cliente, 2, QStringLiteral("ZAPATA"), QStringLiteral("430000002"));
    crear(Tipo::Cliente, 1, QStringLiteral("MORA"), QStringLiteral("430000001"), true);
    auto w = clientes();
    EXPECT_EQ(columna(*w, 1), (QStringList{"MORA", "ZAPATA"}));
    // Column 9 shows the RE flag as "Si" or "No" instead of a raw value.
    EXPECT_EQ(columna(*w, 9), (QStringList{"Si", "No"}));
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("430000001"));
    EXPECT_TRUE(w->Check1->isChecked());
    elegirFila(*w, 1);
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("ZAPATA"));
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("430000002"));
    EXPECT_FALSE(w->Check1->isChecked());

    // A new row starts with every box empty and the check box cleared.
    elegirFila(*w, 0);
    ASSERT_TRUE(w->Check1->isChecked());
    pulsar(*w, 0);
    EXPECT_FALSE(w->Check1->isChecked());
    // The proposed code is one above the highest, 2 + 1 = 3. The customer account is 430 followed
    // by the code padded to six digits: 430000003. These two boxes are the exception to starting
    // empty, so the loop below leaves them out.
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("430000003"));
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        EXPECT_TRUE(w->TxtCliente[i]->text().isEmpty()) << i;
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmPartesDb, AddingACustomerTypedBoxByBoxWithEnter)
{
    auto w = clientes();
    pulsar(*w, 0);
    EXPECT_TRUE(editando(*w));
    // An empty table starts at code 1, and the focus goes to the name because the code is already
    // proposed.
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("430000001"));
    ASSERT_EQ(QApplication::focusWidget(), w->TxtCliente[1]);

    // Name, DNI (its letter added on Enter), address, post code, town, phones, fax.
    for (const char *texto : {"PEREZ LOPEZ, ANA", "12345678", "C/ Mayor, 1", "28001", "Madrid (Madrid)",
                              "911234567", "600111222", "917654321"}) {
        // The text goes to whichever box has the focus, and no box is named. If Enter led
        // somewhere else, a value would end up in the wrong column and the checks on the stored
        // row would fail.
        QWidget *caja = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit *>(caja)) << texto;
        QTest::keyClicks(caja, QString::fromUtf8(texto));
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // The letter of a DNI comes from the number's remainder when divided by 23. For 12345678 that
    // is 14, which stands for Z.
    EXPECT_EQ(w->TxtCliente[2]->text(), QStringLiteral("12345678Z"));
    // The e-mail line repeats the fax and takes no typing.
    EXPECT_EQ(w->TxtCliente[10]->text(), QStringLiteral("917654321"));
    EXPECT_TRUE(w->TxtCliente[10]->isReadOnly());
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    ASSERT_TRUE(w->Check1->isChecked());
    // Save is pressed from the keyboard: a focused button answers to the space bar.
    w->CmdCliente[2]->setFocus();
    QTest::keyClick(w->CmdCliente[2], Qt::Key_Space);

    EXPECT_TRUE(navegando(*w));
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(QStringLiteral("T_CLIENTES")), 1);
    // The column name is put into the text because identifiers can't be bound; the row is the one
    // with code 1 proposed above.
    const auto fila = [&](const char *col) {
        return valor(QStringLiteral("SELECT %1 FROM T_CLIENTES WHERE COD_CLI = 1").arg(QLatin1String(col)));
    };
    EXPECT_EQ(fila("NOMBRE").toString(), QStringLiteral("PEREZ LOPEZ, ANA"));
    EXPECT_EQ(fila("DNI").toString(), QStringLiteral("12345678Z"));
    EXPECT_EQ(fila("DOMICILIO").toString(), QStringLiteral("C/ Mayor, 1"));
    EXPECT_EQ(fila("CP").toString(), QStringLiteral("28001"));
    EXPECT_EQ(fila("POBLACION").toString(), QStringLiteral("Madrid (Madrid)"));
    EXPECT_EQ(fila("TELE1").toString(), QStringLiteral("911234567"));
    EXPECT_EQ(fila("TELE2").toString(), QStringLiteral("600111222"));
    EXPECT_EQ(fila("FAX").toString(), QStringLiteral("917654321"));
    EXPECT_EQ(fila("CUENTA").toString(), QStringLiteral("430000001"));
    EXPECT_TRUE(fila("RE").toBool());
    // A customer gets no account row from the window.
    EXPECT_EQ(filas(QStringLiteral("T_CUENTAS")), 0);
    EXPECT_EQ(columna(*w, 1), QStringList{"PEREZ LOPEZ, ANA"});
    EXPECT_EQ(columna(*w, 9), QStringList{"Si"});
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("PEREZ LOPEZ, ANA"));
}

// Fault guarded: two stations adding a customer at once got the same proposed
// code and the second save failed with the data base's text.
TEST_F(FrmPartesDb, ACodeAnotherStationTookWhileAddingGivesTheNextFreeCode)
{
    auto w = clientes();
    pulsar(*w, 0);
    ASSERT_EQ(w->TxtCliente[0]->text(), QStringLiteral("1"));
    // The row is written behind the open window, after it has proposed code 1, so the clash can
    // come to light only on saving.
    crear(Tipo::Cliente, 1, QStringLiteral("OTRO PUESTO"), QStringLiteral("430000001"));  // the other station
    escribir(w->TxtCliente[1], QStringLiteral("ESTE PUESTO"));
    // Save must move on to code 2 and take the account along, from 430000001 to 430000002. This
    // applies to a code the window proposed; one typed by the user that is in use is refused, as
    // SaveRefusesWhatTheFileCannotTakeAndKeepsEditing shows.
    pulsar(*w, 2);

    EXPECT_TRUE(navegando(*w));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Otro puesto ha grabado entretanto con el codigo 1. Este registro se ha "
                                                  "grabado con el codigo 2."));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    // The window shows the customer under the code it got.
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("ESTE PUESTO"));
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("430000002"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE FROM T_CLIENTES WHERE COD_CLI = 1")).toString(),
              QStringLiteral("OTRO PUESTO"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CUENTA FROM T_CLIENTES WHERE COD_CLI = 2")).toString(),
              QStringLiteral("430000002"));
}

TEST_F(FrmPartesDb, EnterRunsFromTheCodeToSaveInEveryWindowAndChecksTheDni)
{
    const std::function<QPointer<FrmPartes>()> ventanas[] = {
        [&] { return QPointer<FrmPartes>(clientes()); },
        [&] { return QPointer<FrmPartes>(proveedores()); },
        [&] { return QPointer<FrmPartes>(personal()); },
    };
    for (const auto &abrirVentana : ventanas) {
        QPointer<FrmPartes> w = abrirVentana();
        SCOPED_TRACE(w->objectName().toStdString());
        pulsar(*w, 0);
        // Add leaves the focus on the name, so it is moved back to the code for the walk to cover
        // every box of the chain.
        w->TxtCliente[0]->setFocus();
        QList<QWidget *> recorrido;
        // Nine presses of Enter lead from box 0 through box 8, and the focus is recorded before
        // each. The tenth entry, added after the loop, has to be Save. The empty DNI box is passed
        // without a warning.
        for (int i = 0; i < 9; ++i) {
            QWidget *foco = QApplication::focusWidget();
            recorrido << foco;
            QTest::keyClick(foco, Qt::Key_Return);
        }
        recorrido << QApplication::focusWidget();
        QList<QWidget *> esperado;
        for (int i = 0; i < 9; ++i)
            esperado << w->TxtCliente[i];
        esperado << w->CmdCliente[2];
        EXPECT_EQ(recorrido, esperado);

        // Eight characters that are no number: the warning, and the focus stays.
        escribir(w->TxtCliente[2], QStringLiteral("1234567A"));
        QTest::keyClick(w->TxtCliente[2], Qt::Key_Return);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("No es un formato de DNI correcto"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("AVISO"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
        EXPECT_EQ(w->TxtCliente[2]->text(), QStringLiteral("1234567A"));
        EXPECT_EQ(QApplication::focusWidget(), w->TxtCliente[2]);
        dialogs.clear();
        cerrar(w);
    }

    // Other lengths move on as typed; the letter is added once.
    auto w = clientes();
    pulsar(*w, 0);
    // Only eight characters get the check. 00000000 leaves remainder 0 and gets T; seven or nine
    // characters stay as they are, so going back over 12345678Z does not add a second letter.
    for (const auto &[tecleado, queda] : {std::pair{"1234567", "1234567"}, {"123456789", "123456789"},
                                          {"00000000", "00000000T"}, {"12345678Z", "12345678Z"}}) {
        escribir(w->TxtCliente[2], QString::fromLatin1(tecleado));
        QTest::keyClick(w->TxtCliente[2], Qt::Key_Return);
        EXPECT_EQ(w->TxtCliente[2]->text(), QString::fromLatin1(queda)) << tecleado;
        EXPECT_EQ(QApplication::focusWidget(), w->TxtCliente[3]) << tecleado;
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmPartesDb, TheBoxWithTheFocusIsPaleCyanInBothStates)
{
    crear(Tipo::Cliente, 1, QStringLiteral("MORA"));
    auto w = clientes();
    auto fondo = [](QLineEdit *caja) { return caja->palette().color(QPalette::Base); };
    // The browse state comes first because the window opens in it; the second turn presses Modify
    // on the same window.
    for (bool editar : {false, true}) {
        SCOPED_TRACE(editar);
        if (editar)
            pulsar(*w, 1);
        w->TxtCliente[3]->setFocus();
        EXPECT_EQ(fondo(w->TxtCliente[3]), ui::FocusColour);
        // Enter moves the focus while browsing too. The box left behind must turn white and the
        // next one take the focus colour, otherwise two boxes would look active.
        QTest::keyClick(w->TxtCliente[3], Qt::Key_Return);
        EXPECT_EQ(fondo(w->TxtCliente[3]), QColor(Qt::white));
        EXPECT_EQ(fondo(w->TxtCliente[4]), ui::FocusColour);
        w->TxtCliente[0]->setFocus();
        EXPECT_EQ(fondo(w->TxtCliente[4]), QColor(Qt::white));
    }
}

// Fault guarded: after a save the new row read "1234…", "2…", "9…" beside a
// wide empty "Cuenta" column until the window was closed and opened again.
TEST_F(FrmPartesDb, ColumnsFitTheRowsAfterASaveASearchAndShowingAll)
{
    // The name has 35 characters, exactly what the customer's name box accepts, so the widest
    // allowed text has to fit its column.
    const QStringList textos{"SANCHEZ-VIZCAINO DE LA TORRE, MARIA", "12345678Z", "Avenida de la Constitucion, 123",
                             "28001", "San Sebastian de los Reyes (Madrid)", "912345678", "612345678", "998877665"};
    for (const Tipo tipo : {Tipo::Cliente, Tipo::Proveedor}) {
        SCOPED_TRACE(tipo == Tipo::Cliente ? "clientes" : "proveedores");
        QPointer<FrmPartes> w = tipo == Tipo::Cliente ? QPointer<FrmPartes>(clientes()) : QPointer<FrmPartes>(proveedores());
        ASSERT_TRUE(w);
        // Wide enough for every column's text.
        w->parentWidget()->resize(1500, w->parentWidget()->height());
        pulsar(*w, 0);
        // Set directly instead of typed, since this test is about column widths. Text i - 1 goes
        // to box i: the name to box 1 and the fax to box 8.
        for (int i = 1; i <= 8; ++i)
            w->TxtCliente[i]->setText(textos[i - 1]);
        pulsar(*w, 2);
        ASSERT_TRUE(navegando(*w)) << dialogs.texts().join(u'|').toStdString();
        ASSERT_EQ(columna(*w, 1), QStringList{textos[0]});
        // The helper is expected to report no cut cell.
        EXPECT_EQ(rejilla::cortadas(w->DTA_Clientes), QStringList());

        // Added while the window is open, so it appears only once the search reads the table
        // again. Its short name also makes the columns fit a different set of rows. The supplier
        // is given its account, 400000050; the customer is given none.
        crear(tipo, 50, QStringLiteral("LUIS"), tipo == Tipo::Proveedor ? QStringLiteral("400000050") : QString());
        dialogs.thenText(QStringLiteral("LUIS"));
        pulsar(*w, 3);
        ASSERT_EQ(columna(*w, 1), QStringList{"LUIS"});
        EXPECT_EQ(rejilla::cortadas(w->DTA_Clientes), QStringList());
        dialogs.thenText(QString());  // all of them again
        pulsar(*w, 3);
        // All rows come back by name, with LUIS before SANCHEZ, and the columns have to fit the
        // long texts again.
        ASSERT_EQ(columna(*w, 1), (QStringList{"LUIS", textos[0]}));
        EXPECT_EQ(rejilla::cortadas(w->DTA_Clientes), QStringList());
        cerrar(w);
    }
}

TEST_F(FrmPartesDb, SavingASupplierKeepsItsAccountRowUnderItsName)
{
    // An account that has nothing to do with the supplier. It must survive the rename and the
    // deletion below.
    crearCuenta(QStringLiteral("572000001"), QStringLiteral("BANCO"));
    auto w = proveedores();
    pulsar(*w, 0);
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("1"));
    // Supplier accounts start with 400 where customer accounts start with 430; the rest is the
    // code padded to six digits.
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("400000001"));
    // With 48 characters the name is longer than a customer's could be but within the supplier
    // limit of 50. It must reach the account's description whole.
    QTest::keyClicks(w->TxtCliente[1], QStringLiteral("SUMINISTROS Y MATERIALES DEL NORTE SOCIEDAD LTDA"));
    pulsar(*w, 2);
    ASSERT_TRUE(navegando(*w)) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT TYPE FROM T_PROVEEDORES WHERE COD_PRO = 1")).toString(),
              QStringLiteral("Proveedor"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CUENTA FROM T_PROVEEDORES WHERE COD_PRO = 1")).toString(),
              QStringLiteral("400000001"));
    EXPECT_EQ(cuenta(QStringLiteral("400000001")),
              QStringLiteral("SUMINISTROS Y MATERIALES DEL NORTE SOCIEDAD LTDA"));

    // Renaming renames the account row; no second row appears.
    pulsar(*w, 1);
    escribir(w->TxtCliente[1], QStringLiteral("NORTE SL"));
    pulsar(*w, 2);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(cuenta(QStringLiteral("400000001")), QStringLiteral("NORTE SL"));
    // The bank and the supplier. A third row would mean that renaming had added an account instead
    // of updating the one there.
    EXPECT_EQ(filas(QStringLiteral("T_CUENTAS")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT TYPE FROM T_PROVEEDORES WHERE COD_PRO = 1")).toString(),
              QStringLiteral("Proveedor"));

    // Deleting the supplier takes its account row with it, and no other.
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(*w, 4);
    EXPECT_EQ(filas(QStringLiteral("T_PROVEEDORES")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("400000001")), QString());
    EXPECT_EQ(cuenta(QStringLiteral("572000001")), QStringLiteral("BANCO"));
    // The deletion is the one thing that was asked about; adding and renaming raised no dialog.
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(FrmPartesDb, StaffStopsAtNineEvenWhileASearchShowsFewer)
{
    auto w = personal();
    // The nine records are made through the window, so the ninth shows that the limit lets in nine
    // and refuses from the tenth. Staff are offered a code but no account.
    for (int i = 1; i <= 9; ++i) {
        pulsar(*w, 0);
        ASSERT_EQ(w->TxtCliente[0]->text(), QString::number(i));
        EXPECT_TRUE(w->TxtCliente[9]->text().isEmpty());
        QTest::keyClicks(w->TxtCliente[1], QStringLiteral("VENDEDOR %1").arg(i));
        pulsar(*w, 2);
        ASSERT_TRUE(navegando(*w)) << i;
    }
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(filas(QStringLiteral("T_PERSONAL")), 9);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_PERSONAL WHERE CUENTA IS NULL AND NOT RE")).toInt(), 9);

    // Refused whatever the list shows: a search of one row, or all of them.
    for (const char *busqueda : {"DOR 3", ""}) {
        SCOPED_TRACE(busqueda);
        dialogs.clear();
        dialogs.thenText(QString::fromLatin1(busqueda));
        pulsar(*w, 3);
        const QStringList antes = columna(*w, 1);
        ASSERT_EQ(antes.size(), *busqueda ? 1 : 9);
        pulsar(*w, 0);
        // Two dialogs: the search question and then the refusal.
        ASSERT_EQ(dialogs.asked().size(), 2u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Solo se permite un maximo de 9 trabajadores"));
        EXPECT_EQ(dialogs.last().title, ui::applicationTitle());
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
        EXPECT_TRUE(navegando(*w));
        EXPECT_EQ(columna(*w, 1), antes);  // nothing else happens
    }
    EXPECT_EQ(filas(QStringLiteral("T_PERSONAL")), 9);
}

TEST_F(FrmPartesDb, SearchListsNamesHoldingTheTextAndAddListsAllByCodeAgain)
{
    // Codes and names are in different orders, so a list sorted by name can be told from one
    // sorted by code.
    crear(Tipo::Cliente, 4, QStringLiteral("MARTINEZ"));
    crear(Tipo::Cliente, 41, QStringLiteral("LOPEZ"));
    crear(Tipo::Cliente, 7, QStringLiteral("Arias"));
    crear(Tipo::Cliente, 2, QStringLiteral("GARCIA"));
    auto w = clientes();

    dialogs.thenText(QStringLiteral("ar"));
    pulsar(*w, 3);
    // The text is looked for anywhere in the name and without regard to case: Arias, GARCIA and
    // MARTINEZ hold "ar", LOPEZ does not. The order is by name.
    EXPECT_EQ(columna(*w, 1), (QStringList{"Arias", "GARCIA", "MARTINEZ"}));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("Arias"));
    // Shown again from the menu: the same window, still searching.
    auto *marco = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_TRUE(marco);
    // Showing a window that is already open returns its existing frame and leaves the search
    // result in place.
    EXPECT_EQ(padre.mostrarHija(w), marco);
    EXPECT_EQ(columna(*w, 1), (QStringList{"Arias", "GARCIA", "MARTINEZ"}));

    for (bool cancelar : {false, true}) {
        // An empty answer takes the search off and lists everyone by name; cancelling after that
        // shows the same four.
        cancelar ? dialogs.thenCancel() : dialogs.thenText(QString());
        pulsar(*w, 3);
        EXPECT_EQ(columna(*w, 1), (QStringList{"Arias", "GARCIA", "LOPEZ", "MARTINEZ"})) << cancelar;
    }

    dialogs.thenText(QStringLiteral("ARIAS"));
    pulsar(*w, 3);
    ASSERT_EQ(columna(*w, 0), QStringList{"7"});
    // Add drops the search and lists every customer by code. The order is numeric, with 41 after
    // 7, and the proposal is one above the highest, 41 + 1 = 42, not one above the single row that
    // was showing.
    pulsar(*w, 0);
    EXPECT_EQ(columna(*w, 0), (QStringList{"2", "4", "7", "41"}));
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("42"));
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("430000042"));

    // Cancel adds nothing and leaves the list by code.
    pulsar(*w, 5);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(columna(*w, 0), (QStringList{"2", "4", "7", "41"}));
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("41"));
    EXPECT_EQ(filas(QStringLiteral("T_CLIENTES")), 4);

    // Closing while adding adds nothing either.
    pulsar(*w, 0);
    // The name is typed but not saved, so closing must leave the table at four rows.
    QTest::keyClicks(w->TxtCliente[1], QStringLiteral("SIN GRABAR"));
    cerrar(w);
    EXPECT_FALSE(w);
    EXPECT_EQ(filas(QStringLiteral("T_CLIENTES")), 4);
}

// The list reads a few rows at a time: the navigation bar, Add and Save reach
// rows past the ones read.
TEST_F(FrmPartesDb, TheBarAddAndSaveReachRowsBeyondTheRowsRead)
{
    // Names rise while codes fall, from ANA with 10 to ELENA with 6. The highest code therefore
    // belongs to the first name, and a mix-up of the two orders shows at once.
    const QStringList nombres{"ANA", "BEA", "CARLOS", "DAVID", "ELENA"};
    for (int i = 0; i < nombres.size(); ++i)
        crear(Tipo::Cliente, 10 - i, nombres[i]);  // codes in the other order
    auto w = clientes();
    // The smaller page is seen once the list is read again, which the empty search below brings
    // about.
    w->lista()->setPageSize(2);
    dialogs.thenText(QString());
    pulsar(*w, 3);
    ASSERT_EQ(columna(*w, 1), (QStringList{"ANA", "BEA"}));

    // The navigation buttons are found by object name, "ADO_Clientes_" plus the step. Returning
    // the name box shows that the boxes follow the current row.
    const auto paso = [&](const char *boton) {
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("ADO_Clientes_") + QLatin1String(boton)),
                          Qt::LeftButton);
        return w->TxtCliente[1]->text();
    };
    QStringList recorrido;
    // Five steps for four moves: the last one stays on ELENA. The walk back checks the same at
    // ANA.
    for (int i = 0; i < 5; ++i)
        recorrido << paso("Siguiente");
    EXPECT_EQ(recorrido, (QStringList{"BEA", "CARLOS", "DAVID", "ELENA", "ELENA"}));
    EXPECT_EQ(paso("Primero"), QStringLiteral("ANA"));
    EXPECT_EQ(paso("Ultimo"), QStringLiteral("ELENA"));
    recorrido.clear();
    for (int i = 0; i < 5; ++i)
        recorrido << paso("Anterior");
    EXPECT_EQ(recorrido, (QStringList{"DAVID", "CARLOS", "BEA", "ANA", "ANA"}));

    // Add stands on the highest code; Cancel shows it.
    pulsar(*w, 0);
    // The highest code is 10 and the proposal 11, although in order of code that row lies beyond
    // the two read at first.
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("11"));
    pulsar(*w, 5);
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(columna(*w, 0).value(filaActual(*w)), QStringLiteral("10"));

    // A saved row past the rows read becomes current with what was stored.
    pulsar(*w, 0);
    escribir(w->TxtCliente[1], QStringLiteral("FELIPE"));
    pulsar(*w, 2);
    // The one dialog is the search at the start, so saving raised no message.
    EXPECT_EQ(dialogs.asked().size(), 1u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(columna(*w, 0).value(filaActual(*w)), QStringLiteral("11"));
    EXPECT_EQ(columna(*w, 1).value(filaActual(*w)), QStringLiteral("FELIPE"));
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("430000011"));

    // One a search leaves out: the list is every row by name again.
    dialogs.thenText(QStringLiteral("BEA"));
    pulsar(*w, 3);
    ASSERT_EQ(columna(*w, 1), QStringList{"BEA"});
    // BEA has code 9. Renamed to ZOE she no longer matches the search, yet the saved row must stay
    // current, so the list has to drop the filter.
    pulsar(*w, 1);
    escribir(w->TxtCliente[1], QStringLiteral("ZOE"));
    pulsar(*w, 2);
    EXPECT_EQ(dialogs.asked().size(), 2u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(columna(*w, 1).value(filaActual(*w)), QStringLiteral("ZOE"));
    EXPECT_EQ(w->TxtCliente[0]->text(), QStringLiteral("9"));
    // ANA was outside the search, so reaching her with the first-row button proves that the whole
    // list is back.
    EXPECT_EQ(paso("Primero"), QStringLiteral("ANA"));
}

TEST_F(FrmPartesDb, ModifyingACustomerKeepsItsAccountEvenWhenTheCodeChanges)
{
    crear(Tipo::Cliente, 5, QStringLiteral("MORA"), QStringLiteral("430000005"));
    auto w = clientes();
    pulsar(*w, 1);
    EXPECT_TRUE(editando(*w));
    EXPECT_EQ(QApplication::focusWidget(), w->TxtCliente[1]);
    // The code may be changed on an existing customer. The row moves from 5 to 8 instead of being
    // copied, and it keeps account 430000005, which is not worked out again from the new code.
    escribir(w->TxtCliente[0], QStringLiteral("8"));
    escribir(w->TxtCliente[1], QStringLiteral("MORA RUIZ"));
    pulsar(*w, 2);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CLIENTES WHERE COD_CLI = 5")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE FROM T_CLIENTES WHERE COD_CLI = 8")).toString(),
              QStringLiteral("MORA RUIZ"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CUENTA FROM T_CLIENTES WHERE COD_CLI = 8")).toString(),
              QStringLiteral("430000005"));
    EXPECT_EQ(columna(*w, 0), QStringList{"8"});

    // Cancel shows the stored row again.
    pulsar(*w, 1);
    escribir(w->TxtCliente[1], QStringLiteral("OTRO"));
    // Cancel throws away the typed name and shows the stored one again, without asking.
    pulsar(*w, 5);
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("MORA RUIZ"));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(FrmPartesDb, SaveRefusesWhatTheFileCannotTakeAndKeepsEditing)
{
    // Takes code 3, so Add proposes 4 and the "code in use" case has to type 3 by hand.
    crear(Tipo::Cliente, 3, QStringLiteral("OCUPADO"));
    struct Caso {
        const char *caso;
        int caja;
        const char *texto;
        QString mensaje;  // empty: any text
        QString titulo;
    };
    const QString entrada = QStringLiteral("Error en entrada de datos");
    // 40000 is above 32767, the highest code accepted. A code in use has a different title from
    // the others, which are faults in what was typed.
    const Caso casos[] = {
        {"empty name", 1, "", QStringLiteral("Debes introducir almenos el nombre del cliente"), entrada},
        {"code of letters", 0, "abc", {}, entrada},
        {"code zero", 0, "0", {}, entrada},
        {"code too large", 0, "40000", {}, entrada},
        {"code in use", 0, "3", {}, QStringLiteral("Se ha producido un error:")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogs.clear();
        auto w = clientes();
        pulsar(*w, 0);
        QTest::keyClicks(w->TxtCliente[1], QStringLiteral("NUEVO"));
        // A valid name is typed first and then the box under test is overwritten, so each case has
        // a single fault. For the empty name this clears what was just typed.
        escribir(w->TxtCliente[c.caja], QString::fromLatin1(c.texto));
        pulsar(*w, 2);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(dialogs.last().text, c.mensaje);
        }
        EXPECT_FALSE(dialogs.last().text.isEmpty());
        EXPECT_EQ(dialogs.last().title, c.titulo);
        EXPECT_TRUE(editando(*w));
        // The refused text stays in its box for the user to correct, and the table still holds
        // just the row written at the start.
        EXPECT_EQ(w->TxtCliente[c.caja]->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(filas(QStringLiteral("T_CLIENTES")), 1);
        cerrar(w);
    }
}

TEST_F(FrmPartesDb, AddPastTheLastCodeIsRefusedAndModifyOrSaveOnAnEmptyListDoNothing)
{
    auto w = clientes();
    pulsar(*w, 1);
    // Save is disabled while browsing and a click would not reach it, so the handler is called
    // directly to check that it does nothing in this state.
    w->CmdCliente_Click(2);
    EXPECT_TRUE(navegando(*w));
    pulsar(*w, 4);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);

    // The next code would be 32768, past the limit. Add must refuse with a message that names
    // 32767 and stay in the browse state, now showing this row.
    crear(Tipo::Cliente, 32767, QStringLiteral("ULTIMO"));
    dialogs.clear();
    pulsar(*w, 0);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("32767")));
    EXPECT_TRUE(navegando(*w));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("ULTIMO"));
    EXPECT_EQ(filas(QStringLiteral("T_CLIENTES")), 1);
}

TEST_F(FrmPartesDb, DeleteAsksFirstAndThenShowsTheRowThatTookThePlace)
{
    // Each customer gets the account that Cuenta_Nueva builds from its code, 430000002 for code 2,
    // and the second loop adds the matching account rows.
    for (int codigo : {1, 2, 3, 4})
        crear(Tipo::Cliente, codigo, QStringLiteral("CLIENTE %1").arg(codigo),
              Partes::Cuenta_Nueva(Tipo::Cliente, codigo));
    for (int codigo : {1, 2, 3, 4})
        crearCuenta(Partes::Cuenta_Nueva(Tipo::Cliente, codigo), QStringLiteral("CLIENTE %1").arg(codigo));
    auto w = clientes();

    // No keeps everything.
    elegirFila(*w, 1);
    dialogs.thenAnswer(ui::Answer::No);
    pulsar(*w, 4);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(filas(QStringLiteral("T_CLIENTES")), 4);
    EXPECT_EQ(filas(QStringLiteral("T_CUENTAS")), 4);
    EXPECT_EQ(filaActual(*w), 1);

    // A row in the middle: the one that followed it takes its place.
    dialogs.thenAnswer(ui::Answer::Yes);
    // Row 1 is CLIENTE 2. The current position stays at 1, which CLIENTE 3 now fills, and account
    // 430000002 goes together with the customer.
    pulsar(*w, 4);
    EXPECT_EQ(columna(*w, 1), (QStringList{"CLIENTE 1", "CLIENTE 3", "CLIENTE 4"}));
    EXPECT_EQ(filaActual(*w), 1);
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("CLIENTE 3"));
    EXPECT_EQ(cuenta(QStringLiteral("430000002")), QString());
    EXPECT_EQ(filas(QStringLiteral("T_CUENTAS")), 3);

    // The last row: the new last row.
    elegirFila(*w, 2);
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(*w, 4);
    EXPECT_EQ(columna(*w, 1), (QStringList{"CLIENTE 1", "CLIENTE 3"}));
    EXPECT_EQ(filaActual(*w), 1);
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("CLIENTE 3"));

    // A customer without an account row goes quietly too.
    db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
    // With the chart emptied, the last two customers have no account row to remove; deleting them
    // must still work and raise no message beyond the question.
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_CUENTAS")));
    for (int i = 0; i < 2; ++i) {
        dialogs.thenAnswer(ui::Answer::Yes);
        pulsar(*w, 4);
    }
    EXPECT_EQ(filas(QStringLiteral("T_CLIENTES")), 0);
    // An empty list has no current row, and the boxes must be blank instead of keeping the deleted
    // customer.
    EXPECT_EQ(ui::currentRow(w->DTA_Clientes), -1);
    EXPECT_TRUE(w->TxtCliente[1]->text().isEmpty());
    // One question answered No and four answered Yes make five.
    EXPECT_EQ(dialogs.asked().size(), 5u);
}

TEST_F(FrmPartesDb, DeletingStaffLeavesTheChartOfAccountsAlone)
{
    // The employee carries an account number that also exists in the chart. Deleting a customer or
    // supplier removes that row; deleting staff must leave it.
    crear(Tipo::Personal, 1, QStringLiteral("ANA"), QStringLiteral("430000001"));
    crearCuenta(QStringLiteral("430000001"), QStringLiteral("ANA"));
    auto w = personal();
    dialogs.thenAnswer(ui::Answer::Yes);
    pulsar(*w, 4);
    EXPECT_EQ(filas(QStringLiteral("T_PERSONAL")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("430000001")), QStringLiteral("ANA"));
}

}  // namespace
