// The investment goods register as a user keeps it: the boxes, the buttons,
// the amortisation computed on save and the chart of accounts kept in step.
#include "platform/os/reloj.h"
#include "platform/ui/popupcalendar.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "tax/binversion.h"
#include "tax/frmbinversion.h"
#include "tax/ventanas.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Positions in CmdCliente, used as indexes throughout the tests, so the order must be that of the
// window's button array. The seven values run from 0 without gaps, which the loop over all buttons
// counts on.
enum { Nuevo = 0, Modificar, Grabar, Buscar, Eliminar, Cancelar, Cerrar };

// Gives each test a main window on an open firm, with scripted dialogs in place of real ones and a
// clock stopped at 20 May 2026. The tests act through mouse and key events on the register window
// and then compare three things that can differ: the boxes, the list and the stored rows.
class FrmBInversionDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wrapper is needed because a fatal failure inside a helper only leaves the helper;
        // without it SetUp would go on with no firm open.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        Tax::Registrar_Ventanas(padre);
        padre.resize(1024, 768);
        padre.show();
        padre.activateWindow();
        // Focus checks such as hasFocus() hold only in the active window, so the tests cannot
        // start before this one is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
        reloj.emplace(QDateTime(QDate(2026, 5, 20), QTime(12, 0)));
        // The two accounts whose descriptions the window looks up: the provision code typed in box
        // 2 shows its name in box 3, the supplier code in box 15 shows its name in box 14.
        testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES "
                                                      "('681000000', 'Amortizacion del inmovilizado material'), "
                                                      "('400000001', 'Muebles Garcia')"));
    }

    // Sends a mouse event, so a disabled button ignores it as it would for the user.
    static void clic(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Replaces the text of a box with key events, so length limits, read-only state and the
    // signals of user editing apply; setText() would skip the last two. An empty text just leaves
    // the box empty.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    // Types the boxes given (index, text) into a new or the current row.
    void teclear(FrmBInversion *w, const std::vector<std::pair<int, QString>> &cajas)
    {
        for (const auto &[i, t] : cajas)
            escribir(w->TxtCliente[i], t);
    }
    // Saves a complete asset that needs no dialog: start (box 5), last date (6), value (9) and
    // yearly percentage (12) are all there, so the calculation has its inputs. It checks nothing
    // itself, and it must be called in view mode, where the new button is enabled.
    void bien(FrmBInversion *w, const QString &cuenta, const QString &nombre)
    {
        clic(w->CmdCliente[Nuevo]);
        teclear(w, {{0, cuenta}, {1, nombre}, {2, QStringLiteral("681000000")}, {5, QStringLiteral("01/07/2017")},
                    {6, QStringLiteral("31/12/2017")}, {9, QStringLiteral("730")}, {12, QStringLiteral("50")}});
        clic(w->CmdCliente[Grabar]);
    }
    // Counts stored rows, not listed ones: a new row not yet saved is in the list but not here.
    qint64 bienes() { return testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_BINVERSION")).toLongLong(); }
    // The tests read an empty answer as an account that does not exist.
    QString cuenta(const QString &codigo)
    {
        return testdb::valor(padre.sesion, QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = ?"),
                             {codigo})
            .toString();
    }
    // Column 1 is the asset's name; the order is the one the list's model has, so callers check
    // sorting and filtering with one comparison.
    QStringList nombresListados(FrmBInversion *w)
    {
        QStringList n;
        for (int r = 0; r < w->DTA_Clientes->model()->rowCount(); ++r)
            n << w->DTA_Clientes->model()->index(r, 1).data().toString();
        return n;
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // main window goes while the dialog provider, the folder and the fixed clock are still there.
    // The clock is optional because SetUp sets it only once the window is active.
    std::optional<os::RelojFijo> reloj;
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmBInversionDb, ANewAssetIsComputedAndSavedWithItsAccount)
{
    // The menu item stays hidden and disabled; the window opens directly.
    QAction *menu = padre.accion(QStringLiteral("BienesInversion"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->isEnabled());
    ASSERT_TRUE(padre.lanzar(QStringLiteral("BienesInversion")));
    FrmBInversion *w = padre.hija<FrmBInversion>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tabla, QStringLiteral("T_BINVERSION"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Area de Bienes de Inversion"));
    EXPECT_EQ(w->TxtCliente.size(), 20);
    EXPECT_FALSE(w->TxtCliente[8]->isVisible());
    EXPECT_FALSE(w->TxtCliente[10]->isVisible());
    EXPECT_EQ(w->TxtCliente[0]->accessibleName(), QStringLiteral("Cuenta Amortizacion"));
    EXPECT_EQ(w->TxtCliente[17]->accessibleName(), QStringLiteral("Nº Factura"));

    // View mode.
    EXPECT_FALSE(w->CmdCliente[Grabar]->isEnabled());
    EXPECT_TRUE(w->CmdCliente[Nuevo]->isEnabled());
    EXPECT_TRUE(w->TxtCliente[0]->isReadOnly());
    EXPECT_FALSE(w->CmdCalcularValores->isEnabled());
    EXPECT_FALSE(w->CmdCalendario[0]->isEnabled());
    EXPECT_TRUE(w->DTA_Clientes->isEnabled());

    clic(w->CmdCliente[Nuevo]);
    // Compares both ways: the two buttons that end an edit must be enabled and the other five
    // disabled.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->CmdCliente[i]->isEnabled(), i == Grabar || i == Cancelar) << i;
    EXPECT_FALSE(w->DTA_Clientes->isEnabled());
    EXPECT_TRUE(w->CmdCalcularValores->isEnabled());
    EXPECT_TRUE(w->TxtCliente[0]->hasFocus());
    // The user does not type in these: 3 and 14 are names found from the codes; 7, 11 and 13 are
    // results of the calculation.
    for (int i : {3, 7, 11, 13, 14})
        EXPECT_TRUE(w->TxtCliente[i]->isReadOnly()) << i;
    EXPECT_FALSE(w->TxtCliente[12]->isReadOnly());
    // Unlike the other editors, Enter stays in the box and "." is not ",".
    QTest::keyClick(w->TxtCliente[0], Qt::Key_Return);
    EXPECT_TRUE(w->TxtCliente[0]->hasFocus());
    // Limits: the name takes 40 characters.
    escribir(w->TxtCliente[1], QString(45, u'x'));
    EXPECT_EQ(w->TxtCliente[1]->text().size(), 40);

    teclear(w, {{0, QStringLiteral("281600001")},
                {1, QStringLiteral("Mesa de roble")},
                {2, QStringLiteral("681000000")},
                {4, QStringLiteral("15/06/2017")},
                {5, QStringLiteral("01/07/2017")},
                {6, QStringLiteral("31/12/2018")},
                {9, QStringLiteral("730")},
                {12, QStringLiteral("50")},
                {15, QStringLiteral("400000001")},
                {16, QStringLiteral("Asiento 12")},
                {17, QStringLiteral("F-2017/33")}});
    EXPECT_EQ(w->TxtCliente[3]->text(), QStringLiteral("Amortizacion del inmovilizado material"));
    EXPECT_EQ(w->TxtCliente[14]->text(), QStringLiteral("Muebles Garcia"));
    clic(w->CmdCliente[Grabar]);
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.texts().join(u'|').toStdString();

    // Saved as computed, with the account named after the asset.
    EXPECT_EQ(cuenta(QStringLiteral("281600001")), QStringLiteral("Mesa de roble"));
    // One query tests all these columns at once, so a count of 0 says only that some column
    // differs. The amounts follow from 730 over 730 days, 1,00 a day: 365 for 2018, and with the
    // 184 of 2017 they make 549. Boxes left empty are stored as NULL.
    EXPECT_EQ(testdb::valor(padre.sesion,
                            QStringLiteral("SELECT count(*) FROM T_BINVERSION WHERE C_Amort = '281600001' AND "
                                           "N_Amort = 'Mesa de roble' AND C_Dot = '681000000' AND F_Adq = '2017-06-15' "
                                           "AND F_Ini = '2017-07-01' AND F_Ult = '2018-12-31' AND F_Fin = '2019-06-30' "
                                           "AND V_Adq = 730 AND V_Amort = 365 AND Por_Anual = 50 AND V_Amortizado = 549 "
                                           "AND C_Prov = '400000001' AND N_Fact = 'F-2017/33' AND "
                                           "Doc_Cont = 'Asiento 12' AND V_Res IS NULL AND F_Baja IS NULL AND "
                                           "N_Dot = 'Amortizacion del inmovilizado material' AND "
                                           "N_Prov = 'Muebles Garcia'"))
                  .toInt(),
              1);
    // Back in view mode, the boxes show the stored row.
    EXPECT_FALSE(w->CmdCliente[Grabar]->isEnabled());
    EXPECT_TRUE(w->TxtCliente[0]->isReadOnly());
    EXPECT_EQ(w->TxtCliente[7]->text(), QStringLiteral("30/06/2019"));
    // The box was typed as 730; the two decimals show that it was filled again after the save.
    EXPECT_EQ(w->TxtCliente[9]->text(), QStringLiteral("730,00"));
    EXPECT_EQ(w->TxtCliente[11]->text(), QStringLiteral("365,00"));
    EXPECT_EQ(w->TxtCliente[13]->text(), QStringLiteral("549,00"));
    ASSERT_EQ(w->DTA_Clientes->model()->rowCount(), 1);
    // List columns and boxes are numbered differently after the end date, which is 7 in both: box
    // 11 is column 10 here, and box 13 is column 12.
    EXPECT_EQ(w->DTA_Clientes->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Amort. Ejerc."));
    EXPECT_EQ(w->DTA_Clientes->model()->index(0, 7).data().toString(), QStringLiteral("30/06/2019"));
    EXPECT_EQ(w->DTA_Clientes->model()->index(0, 12).data().toString(), QStringLiteral("549,00"));

    // The next exercise: the same asset computed again to its end.
    clic(w->CmdCliente[Modificar]);
    // The plan ends on 30/06/2019, so a last date of 31/12/2019 counts only the 181 days up to
    // that end: 549 + 181 = 730. Saving computes again without the calculation button.
    escribir(w->TxtCliente[6], QStringLiteral("31/12/2019"));
    escribir(w->TxtCliente[1], QStringLiteral("Mesa de roble grande"));
    clic(w->CmdCliente[Grabar]);
    EXPECT_EQ(bienes(), 1);
    EXPECT_EQ(w->TxtCliente[11]->text(), QStringLiteral("181,00"));
    EXPECT_EQ(w->TxtCliente[13]->text(), QStringLiteral("730,00"));
    // The account is renamed with the asset.
    EXPECT_EQ(cuenta(QStringLiteral("281600001")), QStringLiteral("Mesa de roble grande"));
}

TEST_F(FrmBInversionDb, SaveWarningsAndInputItRefuses)
{
    FrmBInversion *w = FrmBInversion::Mostrar(padre);
    // Account without name, name without account: nothing is saved.
    for (const auto &[c, n] : {std::pair{"281600001", ""}, std::pair{"", "Mesa"}}) {
        // The asked dialogs add up, so they are cleared for the count of one below to be of this
        // case alone.
        dialogs.clear();
        clic(w->CmdCliente[Nuevo]);
        teclear(w, {{0, QString::fromLatin1(c)}, {1, QString::fromLatin1(n)}});
        clic(w->CmdCliente[Grabar]);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("Debes introducir almenos la cuenta y el nombre de la cuenta de amortizacion"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
        EXPECT_TRUE(w->CmdCliente[Grabar]->isEnabled());
        // Needed before the next round: while editing, the new button is disabled and a click on
        // it would do nothing.
        clic(w->CmdCliente[Cancelar]);
    }
    EXPECT_EQ(bienes(), 0);
    EXPECT_TRUE(cuenta(QStringLiteral("281600001")).isEmpty());

    // A box its column cannot take refuses the save and names the box.
    struct Caso {
        int caja;
        const char *texto;
        const char *mensaje;
    };
    // These rows have no start or last date either, yet a single dialog is expected: the
    // unreadable box stops the save before the calculation could warn of missing data.
    const Caso malas[] = {
        {9, "730.5", "El \"Valor Adquisicion\" no es un número"},
        {12, "cincuenta", "El \"% Anual\" no es un número"},
        {4, "32/01/2017", "La \"Fecha.Adquisicion\" no es una fecha. Escríbela como DD/MM/AAAA"},
        {19, "ayer", "La \"Fecha Baja\" no es una fecha. Escríbela como DD/MM/AAAA"},
    };
    for (const Caso &m : malas) {
        SCOPED_TRACE(m.texto);
        dialogs.clear();
        clic(w->CmdCliente[Nuevo]);
        teclear(w, {{0, QStringLiteral("281600001")}, {1, QStringLiteral("Mesa")}, {m.caja, QString::fromUtf8(m.texto)}});
        clic(w->CmdCliente[Grabar]);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(m.mensaje));
        EXPECT_TRUE(w->TxtCliente[m.caja]->hasFocus());
        EXPECT_TRUE(w->CmdCliente[Grabar]->isEnabled());
        EXPECT_EQ(bienes(), 0);
        EXPECT_TRUE(cuenta(QStringLiteral("281600001")).isEmpty());
        clic(w->CmdCliente[Cancelar]);
    }

    // Without the annual percentage the calculation warns, and the row is
    // saved as typed.
    dialogs.clear();
    clic(w->CmdCliente[Nuevo]);
    teclear(w, {{0, QStringLiteral("281600001")}, {1, QStringLiteral("Mesa")}, {5, QStringLiteral("01/07/2017")},
                {6, QStringLiteral("31/12/2017")}, {9, QStringLiteral("730")}});
    clic(w->CmdCliente[Grabar]);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Faltan por introducir datos"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Faltan Datos"));
    EXPECT_EQ(bienes(), 1);
    EXPECT_FALSE(w->CmdCliente[Grabar]->isEnabled());
    EXPECT_TRUE(w->TxtCliente[7]->text().isEmpty());
    EXPECT_TRUE(testdb::valor(padre.sesion, QStringLiteral("SELECT V_Amort FROM T_BINVERSION")).isNull());

    // A percentage of 0 would divide by zero: a warning naming the box, no
    // computed box changes, and the save goes on.
    dialogs.clear();
    clic(w->CmdCliente[Modificar]);
    teclear(w, {{12, QStringLiteral("50")}});
    clic(w->CmdCalcularValores);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(w->TxtCliente[11]->text(), QStringLiteral("184,00"));
    // Both boxes change, but the amounts must keep the 184,00 computed above. With the new last
    // date a percentage of 50 would have given 365,00, so an unwanted calculation would show.
    teclear(w, {{12, QStringLiteral("0")}, {6, QStringLiteral("31/12/2018")}});
    clic(w->CmdCliente[Grabar]);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("El \"% Anual\" debe ser un número mayor que cero"));
    EXPECT_EQ(w->TxtCliente[11]->text(), QStringLiteral("184,00"));
    EXPECT_EQ(w->TxtCliente[13]->text(), QStringLiteral("184,00"));
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_BINVERSION WHERE Por_Anual = 0 AND "
                                                         "V_Amort = 184 AND F_Ult = '2018-12-31'"))
                  .toInt(),
              1);
}

// A save the data base refuses writes neither the account nor the asset.
TEST_F(FrmBInversionDb, ARefusedSaveWritesNothingAndStaysEditing)
{
    FrmBInversion *w = FrmBInversion::Mostrar(padre);
    // Dropped after the window has opened on it, so it is the save that fails. T_CUENTAS still
    // exists and could take the account; that the account is not there afterwards shows that it is
    // not kept without its asset.
    testdb::ejecutar(padre.sesion, QStringLiteral("DROP TABLE T_BINVERSION"));
    clic(w->CmdCliente[Nuevo]);
    teclear(w, {{0, QStringLiteral("281600001")}, {1, QStringLiteral("Mesa")}, {5, QStringLiteral("01/07/2017")},
                {6, QStringLiteral("31/12/2017")}, {9, QStringLiteral("730")}, {12, QStringLiteral("50")}});
    clic(w->CmdCliente[Grabar]);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("No se ha podido grabar el bien.")));
    EXPECT_TRUE(cuenta(QStringLiteral("281600001")).isEmpty());
    EXPECT_TRUE(w->CmdCliente[Grabar]->isEnabled());
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("Mesa"));
}

TEST_F(FrmBInversionDb, SearchDeleteCancelAndModifyOnAnEmptyRegister)
{
    FrmBInversion *w = FrmBInversion::Mostrar(padre);
    // Modify and delete on an empty register.
    clic(w->CmdCliente[Modificar]);
    // Stays in view mode without a dialog: the single one counted below comes from the delete
    // button.
    EXPECT_FALSE(w->CmdCliente[Grabar]->isEnabled());
    clic(w->CmdCliente[Eliminar]);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("No hay nada que borrar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en Borrado"));

    // The three are saved in the reverse of account order, so the sorted list below cannot be the
    // order of entry.
    bien(w, QStringLiteral("281700003"), QStringLiteral("Silla de mesa"));
    bien(w, QStringLiteral("281700001"), QStringLiteral("Ordenador"));
    bien(w, QStringLiteral("281600002"), QStringLiteral("Mesa de roble"));
    EXPECT_EQ(bienes(), 3);
    // Listed by amortisation account.
    w->Cargar_Bienes();
    EXPECT_EQ(nombresListados(w), (QStringList{"Mesa de roble", "Ordenador", "Silla de mesa"}));

    // A new row dropped by Cancel.
    clic(w->CmdCliente[Nuevo]);
    EXPECT_EQ(w->DTA_Clientes->model()->rowCount(), 4);
    teclear(w, {{0, QStringLiteral("281000009")}, {1, QStringLiteral("Nada")}});
    clic(w->CmdCliente[Cancelar]);
    EXPECT_EQ(w->DTA_Clientes->model()->rowCount(), 3);
    EXPECT_EQ(bienes(), 3);
    // Back on the row that was current.
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("Mesa de roble"));
    EXPECT_TRUE(cuenta(QStringLiteral("281000009")).isEmpty());

    // A piece from the middle of the name, by name.
    dialogs.clear();
    // The answer is queued before the click because the dialog is answered during it. ESA finds
    // Mesa de roble and Silla de mesa: upper and lower case are not told apart.
    dialogs.thenText(QStringLiteral("ESA"));
    clic(w->CmdCliente[Buscar]);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Introduce el nombre o parte del nombre a buscar"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("BUSQUEDA"));
    EXPECT_EQ(nombresListados(w), (QStringList{"Mesa de roble", "Silla de mesa"}));
    dialogs.thenText(QString());
    clic(w->CmdCliente[Buscar]);
    EXPECT_EQ(nombresListados(w), (QStringList{"Mesa de roble", "Ordenador", "Silla de mesa"}));

    // Delete: No keeps the row; Yes deletes it, not its account, and the
    // first row becomes current.
    w->DTA_Clientes->setCurrentIndex(w->DTA_Clientes->model()->index(1, 0));
    // Selecting a row fills the boxes, and the delete below acts on this row.
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("Ordenador"));
    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::No);
    clic(w->CmdCliente[Eliminar]);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("¿Desea borrar el registro?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atencion"));
    EXPECT_EQ(bienes(), 3);
    dialogs.thenAnswer(ui::Answer::Yes);
    clic(w->CmdCliente[Eliminar]);
    EXPECT_EQ(bienes(), 2);
    EXPECT_EQ(nombresListados(w), (QStringList{"Mesa de roble", "Silla de mesa"}));
    EXPECT_EQ(w->TxtCliente[1]->text(), QStringLiteral("Mesa de roble"));
    EXPECT_EQ(cuenta(QStringLiteral("281700001")), QStringLiteral("Ordenador"));

    // A change left pending is dropped when the window closes.
    clic(w->CmdCliente[Modificar]);
    escribir(w->TxtCliente[1], QStringLiteral("Cambiada"));
    w->close();
    EXPECT_EQ(testdb::valor(padre.sesion, QStringLiteral("SELECT count(*) FROM T_BINVERSION WHERE N_Amort = 'Cambiada'"))
                  .toInt(),
              0);
}

TEST_F(FrmBInversionDb, AccountNamesFollowTheCodesAndTheCalendarsFillTheDates)
{
    FrmBInversion *w = FrmBInversion::Mostrar(padre);
    clic(w->CmdCliente[Nuevo]);
    // Letter by letter, the name shows only once the code matches exactly.
    w->TxtCliente[2]->setFocus();
    const QString codigo = QStringLiteral("681000000");
    for (int i = 0; i < codigo.size(); ++i) {
        QTest::keyClick(w->TxtCliente[2], codigo.at(i).toLatin1());
        // The name must be empty for the first eight digits and present at the ninth, so one shown
        // too early or too late fails.
        EXPECT_EQ(w->TxtCliente[3]->text().isEmpty(), i + 1 < codigo.size()) << i;
    }
    QTest::keyClick(w->TxtCliente[2], Qt::Key_Backspace);
    EXPECT_TRUE(w->TxtCliente[3]->text().isEmpty());

    // "Fecha Ini. Amort" copies the acquisition date without a calendar.
    escribir(w->TxtCliente[4], QStringLiteral("15/06/2017"));
    clic(w->CmdCalendario[1]);
    EXPECT_EQ(w->TxtCliente[5]->text(), QStringLiteral("15/06/2017"));
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->Calendario->isVisible());

    // "Fecha Ult. Amort." opens on 31/12 of this year and grows to 2100 twips.
    clic(w->CmdCalendario[2]);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Calendario->selectedDate(), QDate(2026, 12, 31));
    // The timer makes the calendar grow and stops at full height, so the test must let events run
    // until then before it measures.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Timer1->isActive(), 3000);
    EXPECT_TRUE(w->Calendario->isVisible());
    // A twip is 1/1440 inch: at 96 dots per inch, 2100 twips are 2100 * 96 / 1440 = 140 pixels.
    EXPECT_EQ(w->Calendario->height(), 2100 * w->Calendario->logicalDpiX() / 1440);
    w->Calendario->setSelectedDate(QDate(2025, 12, 31));
    // Selecting a date by code does not emit activated(), so the test emits it as the user's
    // choice would.
    emit w->Calendario->activated(QDate(2025, 12, 31));
    EXPECT_EQ(w->TxtCliente[6]->text(), QStringLiteral("31/12/2025"));
    EXPECT_FALSE(w->Calendario->isVisible());

    // With no acquisition date the start date has its calendar, on today.
    w->TxtCliente[4]->clear();
    clic(w->CmdCalendario[1]);
    EXPECT_TRUE(w->Timer1->isActive());
    // Box 5 still holds 15/06/2017, but the calendar opens on the day of the fixed clock.
    EXPECT_EQ(w->Calendario->selectedDate(), QDate(2026, 5, 20));
}

}  // namespace

namespace {

TEST(BInversion, BoxesAreReadByTheirColumnsKind)
{
    // Starts with all boxes empty and fills five; an empty box is accepted and gives a null value.
    QStringList cajas(BInversion::NumCajas);
    cajas[0] = QStringLiteral("281600001");
    cajas[1] = QStringLiteral("Mesa");
    cajas[9] = QStringLiteral("12.000,50");
    cajas[12] = QStringLiteral("12,5");
    cajas[19] = QStringLiteral("29/02/2024");
    const auto leida = BInversion::Leer_Cajas(cajas);
    ASSERT_TRUE(std::holds_alternative<BInversion::Fila>(leida));
    const QVariantList &v = std::get<BInversion::Fila>(leida).valores;
    // The window has 20 boxes but a row has 18 values, so places differ: box 9 is value 8, box 12
    // is value 10 and box 19 is value 16.
    ASSERT_EQ(v.size(), 18);
    EXPECT_EQ(v[0].toString(), QStringLiteral("281600001"));
    EXPECT_TRUE(v[2].isNull());  // empty is no value
    // The point groups thousands and the comma is the decimal sign: 12.000,50 is 12000.5.
    EXPECT_EQ(v[8].toDouble(), 12000.5);
    EXPECT_EQ(v[10].toDouble(), 12.5);
    EXPECT_EQ(v[16].toString(), QStringLiteral("2024-02-29"));

    struct Caso {
        int caja;
        const char *texto;
    };
    // Boxes 7, 11 and 13 are checked too, though the user cannot type in them. 2017-01-01 is the
    // form in which dates are stored, yet a box must hold DD/MM/AAAA; 29/02/2023 does not exist.
    const Caso malas[] = {{9, "730.5"}, {11, "1,2,3"}, {13, "x"}, {12, "5%"}, {5, "29/02/2023"}, {7, "2017-01-01"}};
    for (const Caso &m : malas) {
        // A new copy for each row leaves just one wrong box, and the number reported is that of
        // the box, not of the value.
        QStringList c = cajas;
        c[m.caja] = QString::fromLatin1(m.texto);
        const auto r = BInversion::Leer_Cajas(c);
        ASSERT_TRUE(std::holds_alternative<BInversion::CajaIncorrecta>(r)) << m.texto;
        EXPECT_EQ(std::get<BInversion::CajaIncorrecta>(r).caja, m.caja);
    }
}

}  // namespace
