// A box the program fills before the clerk types (units "1", a discount "0",
// a default VAT rate, an article's price, a stored value being changed) has
// its text selected when the focus reaches it by Enter, Tab or the program's
// own move, so what is typed replaces it; a click keeps the caret where it
// lands. Every key goes where the focus is, as the keyboard sends it.
#include "bartill/frmtpvbar.h"
#include "bartill/ventanas.h"
#include "masterfiles/frmbuscarcliente.h"
#include "masterfiles/frmclientes.h"
#include "masterfiles/ventanas.h"
#include "platform/ui/scripteddialogs.h"
#include "purchases/frmfactcomp.h"
#include "purchases/frmlistadofc.h"
#include "purchases/ventanas.h"
#include "sales/frmagregar.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"
#include "shoptill/ventanas.h"
#include "support/eleccion.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "pantalla.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the windows of a throwaway firm with one article, one customer and one supplier, and checks
// what each filled box holds before and after typing. A test opens its window through delMenu,
// sends keys to whichever widget has the focus through tecla and sobre, and reads the saved row
// back through fila. The event queue is drained after the steps that move the focus or open a
// window, because the next step acts on the result. The helpers assert, so their callers must
// check for fatal failures before going on.
class SeleccionAlEntrar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper only leaves that helper. The wrapper passes the
        // failure on, so the set-up stops here instead of filling a firm that did not open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_%1").arg(QDate::currentDate().year());
        padre.sesion.CONTROL_STOCK = QStringLiteral("0");
        padre.sesion.AUTOMATIZARTICKETS = QStringLiteral("0");
        // The manual article of the bar till has no stored rate to read; its case expects this 21
        // already in TxtArtManual4.
        padre.sesion.IVA_DEFAULT = 21;
        MasterFiles::Registrar_Ventanas(padre);
        Sales::Registrar_Ventanas(padre);
        Purchases::Registrar_Ventanas(padre);
        ShopTill::Registrar_Ventanas(padre);
        BarTill::Registrar_Ventanas(padre);
        // The price includes VAT: 12.1 at 21 % is 12.1 / 1.21 = 10 without it. That is why the
        // shop till case expects "12,10" in its price box and the sales case "10,00" for the same
        // article.
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, STK_ART, STKM_ART, IVA_ART) "
                                "VALUES ('AB12', 'Tornillo', 12.1, 100, 0, 21)"));
        // The only customer, so row 0 of the search is this one. The name, DNI and address are the
        // held texts the customer editor case compares, and must change together with it.
        ejecutar(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DNI, DOMICILIO) VALUES (7, 'Ana', "
                                "'12345678Z', 'C/ Sol 3')"));
        ejecutar(QStringLiteral("INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE) VALUES (4, 'Maderas Ruiz')"));
        ASSERT_NO_FATAL_FAILURE(pantalla::abrirComoLaEmpresa(padre));
    }
    void TearDown() override { pantalla::cerrarLasDemas(padre); }

    void ejecutar(const QString &sql) { testdb::ejecutar(padre.sesion, sql); }
    // The numbers of the first row `sql` reads.
    QList<double> fila(const QString &sql)
    {
        // Gives an empty list when the query fails or finds no row, so the comparison with the
        // expected numbers fails without reading a missing record. A NULL column reads as 0. The
        // comparison is exact, which suits whole numbers and 1.5.
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        std::optional<QSqlQuery> q = c.select(sql);
        QList<double> valores;
        if (q && q->next())
            for (int i = 0; i < q->record().count(); ++i)
                valores << q->value(i).toDouble();
        return valores;
    }
    template <class W>
    W *delMenu(const char *accion)
    {
        padre.accion(QString::fromLatin1(accion))->trigger();
        // Settles before looking the window up, so the caller gets it with its queued showing and
        // focus changes already run.
        asentar();
        return padre.hija<W>();
    }

    // What the event loop runs between one key and the next.
    static void asentar()
    {
        // Handling one event can post another, hence several passes. processEvents leaves deferred
        // deletions pending when called outside an event loop, so they are sent explicitly;
        // otherwise closed windows would live on.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static QString foco() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    static void tecla(Qt::Key k)
    {
        // Checked first because keyClick needs a widget. The assertion returns from this function
        // alone, so a caller that depends on the key must wrap the call.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), k);
        asentar();
    }
    // Types over the box with the focus, which must be `caja` and hold
    // `antes` (what the program put there).
    static void sobre(const char *caja, const char *antes, const char *texto)
    {
        ASSERT_EQ(foco(), QString::fromLatin1(caja));
        auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        // Does not stop on a mismatch, so the replacement below is still checked and both results
        // are reported.
        EXPECT_EQ(box->text(), QString::fromUtf8(antes)) << caja;
        // The box is not cleared or selected here on purpose: only a selection made by the program
        // lets the typed text stand alone. With "1" held and "2" typed, a selected box gives "2",
        // an unselected one "12" or "21".
        QTest::keyClicks(box, QString::fromUtf8(texto));
        EXPECT_EQ(box->text(), QString::fromUtf8(texto)) << caja;
    }

    // Members are destroyed in reverse order, so the main window goes first, while the dialog
    // provider and the program folder still exist.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

// Fault guarded: the till's units box held "1" unselected when the article
// was found, and "2" typed there sold 12; the boxes after it, reached by
// Enter, took the typing after their value as well.
TEST_F(SeleccionAlEntrar, WhatIsTypedReplacesWhatTheProgramPutInTheBox)
{
    // Each case runs llegar, then each box in order, then terminar, and compares the row read by
    // leer with guardado. Qt::Key_unknown as the next key means none is sent, for a last box that
    // is followed by a mouse click.
    const struct {
        const char *ventana;
        std::function<void()> llegar;  // opens the window and gives the first box the focus
        std::vector<std::tuple<const char *, const char *, const char *, Qt::Key>> cajas;  // box, held, typed, next
        std::function<void()> terminar;
        QString leer;
        QList<double> guardado;
    } Casos[] = {
        {"shop till: the units after the article, the rest by Enter",
         [&] {
             delMenu<FrmTickets>("Mnu_TPV")->CmdPrincipal[0]->setFocus();
             tecla(Qt::Key_Return);  // "Nuevo"
             ASSERT_EQ(foco(), QStringLiteral("TxtArticulo_1"));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB12"));
             tecla(Qt::Key_Return);  // found: the focus on the units
         },
         {{"TxtArticulo_3", "1", "2", Qt::Key_Return},
          {"TxtArticulo_4", "12,10", "10", Qt::Key_Return},
          {"TxtArticulo_5", "0", "5", Qt::Key_Return},
          {"TxtArticulo_6", "21", "10", Qt::Key_Return}},
         [&] { tecla(Qt::Key_Return); },  // on "Aceptar"
         QStringLiteral("SELECT UNI_ART, PRE_ART, DESC_ART, IVA_ART FROM T_ARTTICK"),
         {2, 10, 5, 10}},
        {"bar till: the manual article's boxes by Tab",
         [&] {
             delMenu<FrmTPVBAR>("TPV_BAR")->CmdMenu_Click(11);
             asentar();
             ASSERT_EQ(foco(), QStringLiteral("TxtArtManual1"));
             tecla(Qt::Key_Tab);
             // The first manual box is left empty and the description goes into the second, so the
             // next Tab reaches the units.
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cafe"));
             tecla(Qt::Key_Tab);
         },
         {{"TxtArtManual3", "1", "3", Qt::Key_Tab}, {"TxtArtManual4", "21", "10", Qt::Key_Tab}},
         [&] {
             // The last Tab left the focus on the price, whose name is not asserted; a wrong box
             // would show in the stored PVP_PREV. The decimal comma typed here must be saved as
             // 1.5.
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1,5"));
             QTest::mouseClick(padre.hija<FrmTPVBAR>()->AceptarArticuloManual, Qt::LeftButton);
         },
         QStringLiteral("SELECT UNID_PREV, IVA_PREV, PVP_PREV FROM T_PREVENTAS"),
         {3, 10, 1.5}},
        {"sales line frame: the units after the article, the rest by Enter",
         [&] {
             FrmPrincipal *lista = delMenu<FrmPrincipal>("FacturasVentas");
             ASSERT_NE(lista, nullptr);
             QTest::mouseClick(lista->CmdPrincipal[0], Qt::LeftButton);
             asentar();
             FrmAgregar *e = padre.hija<FrmAgregar>();
             ASSERT_NE(e, nullptr);
             QTest::mouseClick(e->CmdBuscarCliente, Qt::LeftButton);
             asentar();
             ASSERT_NE(padre.hija<FrmBuscarCliente>(), nullptr);
             testui::elegirFila(padre.hija<FrmBuscarCliente>()->DTA_Cliente, 0);
             QTest::mouseClick(e->Command1, Qt::LeftButton);
             asentar();
             ASSERT_EQ(foco(), QStringLiteral("TxtArticulo_1"));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB12"));
             tecla(Qt::Key_Return);
             ASSERT_EQ(foco(), QStringLiteral("TxtArticulo_3"));
             // The units are typed here and not through sobre, so their held text is not compared.
             // The stored UNID of 2 still proves the replacement, since typing beside a "1" would
             // save 12 or 21.
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
             tecla(Qt::Key_Return);
         },
         {{"TxtArticulo_4", "10,00", "8", Qt::Key_Return},
          {"TxtArticulo_5", "0", "15", Qt::Key_Return},
          {"TxtArticulo_6", "21", "10", Qt::Key_Return}},
         [&] { tecla(Qt::Key_Return); },
         QStringLiteral("SELECT UNID, PREUNID, RETENCION, IVA FROM T_ARTFACTVENT"),
         {2, 8, 15, 10}},
        {"purchase editor: a stored line changed, the base by the program",
         [&] {
             // The code is the year followed by 0001, for example 20250001 with the date
             // 2025-01-10. The year is taken from today, as AnoActual is in SetUp, so the invoice
             // falls in the firm's current year.
             const QString ano = QString::number(QDate::currentDate().year());
             ejecutar(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT) VALUES (") + ano +
                      QStringLiteral("0001, '") + ano + QStringLiteral("-01-10', 4, 'A')"));
             // Carries the same code as the invoice above, which ties the line to it. Its base of
             // 100 is what the editor shows as "100,00 €"; typing must replace the currency sign
             // too.
             ejecutar(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET) VALUES (") +
                      ano + QStringLiteral("0001, 100, 21, 21, 0, 0)"));
             FrmListadoFC *lista = delMenu<FrmListadoFC>("FacturasCompras");
             ASSERT_NE(lista, nullptr);
             // A grid receives its clicks on the viewport, and visualRect gives coordinates of
             // that viewport. The click picks the invoice that the next button opens.
             QTest::mouseClick(lista->DTA_Listado->viewport(), Qt::LeftButton, {},
                               lista->DTA_Listado->visualRect(lista->DTA_Listado->model()->index(0, 0)).center());
             QTest::mouseClick(lista->CmdPrincipal[1], Qt::LeftButton);
             asentar();
             FrmFactComp *e = padre.hija<FrmFactComp>();
             ASSERT_NE(e, nullptr);
             QTest::mouseClick(e->CmdModificar, Qt::LeftButton);
             asentar();
         },
         {{"TxtFinal_3", "100,00 €", "200", Qt::Key_unknown}},
         [&] { QTest::mouseClick(padre.hija<FrmFactComp>()->CmdNuevo, Qt::LeftButton); },
         QStringLiteral("SELECT BASE, IVA FROM T_ARTFACTCOMP"),
         {200, 21}},
        {"customer editor: the name by the program, the address by Enter",
         [&] {
             // The DNI is typed again unchanged, which still tests the selection: without it the
             // box would hold the number twice. The final count is 1 only if both the new name and
             // the new address were saved on the same customer.
             FrmClientes *w = delMenu<FrmClientes>("Clientes");
             ASSERT_NE(w, nullptr);
             QTest::mouseClick(w->CmdCliente[1], Qt::LeftButton);  // "Modificar"
             asentar();
         },
         {{"TxtCliente_1", "Ana", "Eva", Qt::Key_Return},
          {"TxtCliente_2", "12345678Z", "12345678Z", Qt::Key_Return},
          {"TxtCliente_3", "C/ Sol 3", "C/ Luna 5", Qt::Key_unknown}},
         [&] { QTest::mouseClick(padre.hija<FrmClientes>()->CmdCliente[2], Qt::LeftButton); },
         QStringLiteral("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE = 'Eva' AND DOMICILIO = 'C/ Luna 5'"),
         {1}},
    };
    for (const auto &c : Casos) {
        SCOPED_TRACE(c.ventana);
        // The lambdas assert too, and a failure there returns only from the lambda. Stopping here
        // keeps the keys from going to a wrong window; the remaining cases are then not run.
        ASSERT_NO_FATAL_FAILURE(c.llegar());
        for (const auto &[caja, antes, texto, siguiente] : c.cajas) {
            ASSERT_NO_FATAL_FAILURE(sobre(caja, antes, texto));
            if (siguiente != Qt::Key_unknown) {
                ASSERT_NO_FATAL_FAILURE(tecla(siguiente));
            }
        }
        ASSERT_NO_FATAL_FAILURE(c.terminar());
        asentar();
        EXPECT_EQ(fila(c.leer), c.guardado);
        EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        // All cases share one main window and firm. Windows standing alone and those inside the
        // main window are closed separately, and the settling afterwards deletes them, so the next
        // case does not find an old one.
        pantalla::cerrarLasDemas(padre);
        padre.mdiArea()->closeAllSubWindows();
        asentar();
    }
}

// A click in a box the program filled puts the caret where it lands: in the
// till's units "1", a click before the digit and "2" typed give "21".
TEST_F(SeleccionAlEntrar, AClickKeepsTheCaretWhereItLands)
{
    FrmTickets *w = delMenu<FrmTickets>("Mnu_TPV");
    ASSERT_NE(w, nullptr);
    w->CmdPrincipal_Click(0);
    asentar();
    ASSERT_EQ(foco(), QStringLiteral("TxtArticulo_1"));
    QLineEdit *unidades = w->TxtArticulo[3];
    ASSERT_EQ(unidades->text(), QStringLiteral("1"));
    // Three pixels from the left edge falls before the digit. The caret there makes "21" of the
    // typed "2"; a selection would leave "2", and a caret at the end "12".
    QTest::mouseClick(unidades, Qt::LeftButton, {}, QPoint(3, unidades->height() / 2));
    asentar();
    ASSERT_EQ(QApplication::focusWidget(), unidades);
    EXPECT_FALSE(unidades->hasSelectedText());
    QTest::keyClicks(unidades, QStringLiteral("2"));
    EXPECT_EQ(unidades->text(), QStringLiteral("21"));

    // Left by a click and reached again by Tab, the box selects once more.
    QTest::mouseClick(w->TxtArticulo[2], Qt::LeftButton);
    asentar();
    // The earlier click must not switch the selection off for good: how the focus arrives decides
    // each time. The whole "21" is expected, including the digit typed after the click.
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), unidades);
    EXPECT_EQ(unidades->selectedText(), QStringLiteral("21"));
}

}  // namespace
