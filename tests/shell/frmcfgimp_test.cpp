#include "platform/ui/editpattern.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configempresa.h"
#include "shell/frmcfgimp.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ConfigEmpresa::Valores;

// Grey marks the buttons of the pages not chosen. White marks the chosen one and is also the
// background of a configuration box without the focus.
const QColor Gris(192, 192, 192);
const QColor Blanco(Qt::white);

class FrmCfgImpTest : public ::testing::Test {
protected:
    // A fatal assertion here makes googletest skip the test body, so no window is opened on a
    // folder that could not be prepared.
    void SetUp() override
    {
        QString e;
        ASSERT_TRUE(Instalacion::Preparar(&e)) << e.toStdString();
        padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
    }

    // Waits until the window is active, since the focus colours and QApplication::focusWidget()
    // depend on it. EXPECT is used because the ASSERT macros return without a value and do not
    // compile in a function that returns one.
    std::unique_ptr<FrmCfgImp> abrir()
    {
        auto w = std::make_unique<FrmCfgImp>(padre);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // The values of 1.CFG as the window reads them.
    static Valores leer()
    {
        // On a failed read the test is marked as failed and goes on with blank values, so callers
        // can still index the result.
        const auto v = ConfigEmpresa::Leer(QStringLiteral("1.CFG"));
        EXPECT_TRUE(v.has_value());
        return v.value_or(Valores{});
    }

    // A failed assertion leaves only this helper; the calling test is marked as failed but carries
    // on.
    static void grabar(const Valores &v)
    {
        QString e;
        ASSERT_TRUE(ConfigEmpresa::Grabar(QStringLiteral("1.CFG"), v, &e)) << e.toStdString();
    }

    // Replaces the text as a user would: focus, select all, delete, type. The page holding the box
    // should be opened first, because Qt puts off giving the focus to a widget that is not
    // visible.
    static void escribir(QLineEdit *caja, const QString &texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }

    // The index is that of the Menu and Pagina arrays, not the position on screen: 1 opens DATOS
    // EMPRESA, the leftmost button, and 0 opens LOGOTIPOS, the second.
    static void pagina(FrmCfgImp &w, int i) { QTest::mouseClick(w.Menu[i], Qt::LeftButton); }

    // A click on the box of a check box (its row may be wider than its text).
    static void marcar(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }

    // The object names of the editing controls that can be seen.
    static QSet<QString> controlesVisibles(FrmCfgImp &w)
    {
        QList<QWidget *> controles;
        for (QLineEdit *c : std::as_const(w.TxtCfgImp))
            controles << c;
        for (QLineEdit *c : std::as_const(w.TxtDatoEmp))
            controles << c;
        // The check boxes are found by type, so one added to the window later enters the
        // comparison without a change here.
        for (QCheckBox *c : w.findChildren<QCheckBox *>())
            controles << c;
        controles << w.CmbAperturaCajon << w.CmbFuenteTickets;
        QSet<QString> visibles;
        for (QWidget *c : std::as_const(controles)) {
            // isVisible() is true only when every ancestor is visible too, so a control on a
            // hidden page is left out although it was not hidden itself.
            if (c->isVisible())
                visibles << c->objectName();
        }
        return visibles;
    }

    // The session's form of the current year: for a date in 2030 it gives T_2030.
    static QString anoEnCurso() { return QStringLiteral("T_%1").arg(QDate::currentDate().year()); }

    // Members are built in this order and destroyed in reverse. The folder therefore outlives the
    // parent window, and the dialogs outlive the scope built from them.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

// Checks the pages from both sides: the colour and visibility of all five, and the names of the
// controls that can then be seen.
TEST_F(FrmCfgImpTest, OpensOnTheFirmDataPageAndEachButtonShowsOnlyItsPage)
{
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configuracion General"));

    // Left to right: DATOS EMPRESA, LOGOTIPOS, COMPORTAMIENTO, TPV, OTROS.
    const int orden[5] = {1, 0, 2, 3, 4};
    const QStringList titulos{"DATOS EMPRESA", "LOGOTIPOS", "COMPORTAMIENTO", "TPV", "OTROS"};
    // Each button must lie to the right of the one before it. At k = 1 that means Menu[1] is left
    // of Menu[0]; k = 0 has no neighbour to compare with.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(w->Menu[orden[k]]->text(), titulos[k]);
        if (k > 0) {
            EXPECT_LT(w->Menu[orden[k - 1]]->x(), w->Menu[orden[k]]->x()) << k;
        }
    }

    // Looks at all five pages each time, so it also fails when the page shown before stays visible
    // or its button stays white.
    auto elegida = [&](int indice) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(w->Menu[i]->palette().color(QPalette::Button), i == indice ? Blanco : Gris) << i;
            EXPECT_EQ(w->Pagina[i]->isVisible(), i == indice) << i;
        }
    };
    elegida(1);
    EXPECT_EQ(controlesVisibles(*w), (QSet<QString>{"TxtDatoEmp_0", "TxtDatoEmp_1", "TxtDatoEmp_2", "TxtDatoEmp_3",
                                                    "TxtDatoEmp_4", "TxtDatoEmp_5"}));

    pagina(*w, 3);
    elegida(3);
    EXPECT_EQ(controlesVisibles(*w), (QSet<QString>{"TxtCfgImp_14", "TxtCfgImp_18", "CmbAperturaCajon",
                                                    "TxtCfgImp_19", "CmbFuenteTickets", "TxtCfgImp_24"}));

    pagina(*w, 0);
    elegida(0);
    // The logo page is checked by its number of controls plus one box known to be on it, not by a
    // full list of names.
    EXPECT_EQ(controlesVisibles(*w).size(), 12);
    EXPECT_TRUE(w->TxtCfgImp[27]->isVisible());
}

// Names must be present and distinct, as a screen reader has nothing else to tell two boxes apart
// by.
TEST_F(FrmCfgImpTest, EveryControlIsNamedForAssistiveTechnology)
{
    auto w = abrir();
    QSet<QString> nombres;
    QList<QWidget *> cajas;
    for (QLineEdit *c : std::as_const(w->TxtCfgImp))
        cajas << c;
    for (QLineEdit *c : std::as_const(w->TxtDatoEmp))
        cajas << c;
    cajas << w->CmbAperturaCajon << w->CmbFuenteTickets;
    for (QWidget *c : std::as_const(cajas)) {
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
        nombres << c->accessibleName();
    }
    // A set drops repeats, so two boxes with one name would make it smaller than the list.
    EXPECT_EQ(nombres.size(), cajas.size()) << "two boxes share a name";
    EXPECT_EQ(w->TxtCfgImp[1]->accessibleName(), QStringLiteral("Imagen Logotipo de la Empresa - Ancho"));
    EXPECT_EQ(w->TxtCfgImp[16]->accessibleName(), QStringLiteral("Contraseña"));
    EXPECT_EQ(w->TxtDatoEmp[4]->accessibleName(), QStringLiteral("CP - Poblacion - Provincia"));
    for (QToolButton *b : {w->CmdAceptar, w->CmdCancelar, w->CmdParcheo, w->CmdBuscarTextoCondicionesEntradas})
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
    EXPECT_EQ(w->CmdAceptar->toolTip(), QStringLiteral("Aceptar los cambios"));
    EXPECT_EQ(w->CmdCancelar->toolTip(), QStringLiteral("Cerrar esta ventana"));

    // The configuration boxes turn pale cyan with the focus; the firm-data boxes keep their colour.
    const QColor datos = w->TxtDatoEmp[0]->palette().color(QPalette::Base);
    // Typing moves the focus into the firm-data box, and its background must equal the one taken
    // before.
    escribir(w->TxtDatoEmp[0], QStringLiteral("x"));
    EXPECT_EQ(w->TxtDatoEmp[0]->palette().color(QPalette::Base), datos);
    pagina(*w, 4);
    escribir(w->TxtCfgImp[13], QStringLiteral("x"));
    EXPECT_EQ(w->TxtCfgImp[13]->palette().color(QPalette::Base), ui::FocusColour);
    // Box 20 is used here to take the focus away from box 13, which must then go back to white.
    escribir(w->TxtCfgImp[20], QStringLiteral("x"));
    EXPECT_EQ(w->TxtCfgImp[13]->palette().color(QPalette::Base), Blanco);
}

// Writes known values to the file, opens the window and checks that each kind of control shows
// them.
TEST_F(FrmCfgImpTest, LoadFillsTheControlsFromTheFileOnce)
{
    // Starting from the values already in the file leaves every line not set below as it was.
    Valores v = leer();
    v[13] = QStringLiteral("Ferretería Peña");
    v[1] = QStringLiteral("120");
    v[19] = QStringLiteral("x");  // not a number: clear
    v[20] = QStringLiteral("1");
    v[32] = QStringLiteral("1");  // read back with the blank of its key, " 1"
    v[34] = QStringLiteral("0");
    v[25] = QStringLiteral("clave secreta");
    v[31] = QStringLiteral("STAR TSP100");
    v[39] = QStringLiteral("Tahoma");
    v[40] = QStringLiteral("9");
    grabar(v);
    // A value unlike the one in the file: if the window filled the box from the session, the check
    // on TxtDatoEmp[0] would fail.
    padre.sesion.Empresa = QStringLiteral("lo que tenga la sesion");

    auto w = abrir();
    EXPECT_EQ(w->TxtDatoEmp[0]->text(), QStringLiteral("Ferretería Peña"));
    EXPECT_EQ(w->TxtCfgImp[1]->text(), QStringLiteral("120"));
    EXPECT_EQ(w->TxtCfgImp[24]->text(), QStringLiteral("9"));
    EXPECT_FALSE(w->ChkGarantia->isChecked());
    EXPECT_TRUE(w->ChkCodigoBarras->isChecked());
    EXPECT_TRUE(w->ChkControlStock->isChecked());
    EXPECT_FALSE(w->ChkPrecioIVA->isChecked());
    EXPECT_EQ(w->TxtCfgImp[16]->text(), QStringLiteral("clave secreta"));
    EXPECT_EQ(w->TxtCfgImp[16]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->CmbAperturaCajon->currentText(), QStringLiteral("STAR TSP100"));
    EXPECT_EQ(w->CmbFuenteTickets->currentText(), QStringLiteral("Tahoma"));
    EXPECT_EQ(w->CmbAperturaCajon->count(), 5);
    EXPECT_EQ(w->CmbAperturaCajon->itemText(4), QStringLiteral("EPSON TM-T70"));

    // Showing the window again keeps what was typed.
    escribir(w->TxtDatoEmp[0], QStringLiteral("Sin grabar"));
    // The second show must not load again, or the unsaved text would be replaced by the name in
    // the file.
    w->hide();
    w->show();
    EXPECT_EQ(w->TxtDatoEmp[0]->text(), QStringLiteral("Sin grabar"));

    // A firm without a configuration file: nothing to fill.
    padre.sesion.CFG_FILE = QStringLiteral("7.CFG");
    // The file name is taken from the session when the window opens, so the change made after the
    // first window affects this one alone.
    auto otra = abrir();
    EXPECT_TRUE(otra->TxtDatoEmp[0]->text().isEmpty());
    EXPECT_TRUE(otra->TxtCfgImp[16]->text().isEmpty());
    EXPECT_FALSE(otra->ChkControlStock->isChecked());
}

// Every edit is mirrored in esperado at its line number. The closing comparison thus covers the
// lines that were changed and those that had to stay as they were.
TEST_F(FrmCfgImpTest, AcceptWritesEveryLineAndReloadsTheSession)
{
    Valores esperado = leer();
    ASSERT_EQ(esperado[32], QStringLiteral(" 1"));
    ASSERT_EQ(esperado[19], QStringLiteral("0"));
    // An old year, which the reload after saving has to replace with the current one.
    padre.sesion.AnoActual = QStringLiteral("T_2016");
    auto w = abrir();

    escribir(w->TxtDatoEmp[1], QStringLiteral("Ferreteria y menaje"));
    esperado[14] = QStringLiteral("Ferreteria y menaje");

    pagina(*w, 0);
    escribir(w->TxtCfgImp[21], QStringLiteral("ticket.jpg"));
    esperado[36] = QStringLiteral("ticket.jpg");
    escribir(w->TxtCfgImp[27], QStringLiteral("35"));
    esperado[45] = QStringLiteral("35");

    pagina(*w, 2);
    marcar(w->ChkGarantia);
    esperado[19] = QStringLiteral("1");
    marcar(w->ChkControlStock);
    // The blank in front belongs to the value as it is read back, so it has to be expected here
    // too.
    esperado[32] = QStringLiteral(" 0");
    marcar(w->CheckImprimirMini);
    esperado[47] = QStringLiteral("1");
    escribir(w->TxtCfgImp[16], QStringLiteral("Clave-Secreta"));
    esperado[25] = QStringLiteral("Clave-Secreta");
    escribir(w->TxtCfgImp[17], QStringLiteral("10"));
    esperado[26] = QStringLiteral("10");

    pagina(*w, 3);
    escribir(w->TxtCfgImp[14], QStringLiteral("TM-T20"));
    esperado[23] = QStringLiteral("TM-T20");
    // Typed into the edit part of the combo box, which exercises free text; the font below is
    // picked from the list instead.
    escribir(w->CmbAperturaCajon->lineEdit(), QStringLiteral("STAR TSP100"));
    esperado[31] = QStringLiteral("STAR TSP100");
    w->CmbFuenteTickets->setCurrentIndex(3);
    esperado[39] = QStringLiteral("Tahoma");

    pagina(*w, 4);
    // The value contains an equals sign, the mark that parts key from value in the file. It has to
    // come back whole, so reading may not cut it at the second one.
    escribir(w->TxtCfgImp[12], QStringLiteral("Ley 15/1999 = proteccion"));
    esperado[21] = QStringLiteral("Ley 15/1999 = proteccion");
    escribir(w->TxtCfgImp[11], QStringLiteral("Gracias por su visita"));
    esperado[11] = QStringLiteral("Gracias por su visita");

    QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);
    // A successful save asks nothing and closes the window.
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_FALSE(w->isVisible());

    const Valores grabado = leer();
    for (int n = 0; n < ConfigEmpresa::NumLineas; ++n)
        EXPECT_EQ(grabado[n], esperado[n]) << "line " << n;
    // The raw bytes show what reading back would hide: each line ends in CR LF, and key and value
    // stand together inside one pair of quotes.
    const QByteArray bytes = folder.read(QStringLiteral("1.CFG"));
    EXPECT_EQ(bytes.count("\r\n"), ConfigEmpresa::NumLineas);
    EXPECT_TRUE(bytes.contains("\"IMP_COLOR=TRUE\"\r\n"));
    EXPECT_TRUE(bytes.contains("\"CONTROL_STOCK= 0\"\r\n"));
    // The password is not stored as typed, although reading the file gives it back in its original
    // form.
    EXPECT_FALSE(bytes.contains("Clave-Secreta"));

    const Sesion &s = padre.sesion;
    EXPECT_EQ(s.AnoActual, anoEnCurso());
    EXPECT_EQ(s.Actividad, QStringLiteral("Ferreteria y menaje"));
    EXPECT_EQ(s.ImpresoraTickets, QStringLiteral("TM-T20"));
    EXPECT_EQ(s.FTP_PASSWORD, QStringLiteral("Clave-Secreta"));
    EXPECT_EQ(s.IVA_DEFAULT, 10);
    EXPECT_EQ(s.ALTOLOGOFINALTICKETS, 35);
    EXPECT_EQ(s.CONTROL_STOCK, QStringLiteral(" 0"));
    EXPECT_EQ(s.SECUENCIA_APERTURA_CAJON, QStringLiteral("STAR TSP100"));
    EXPECT_EQ(s.FUENTETICKETS, QStringLiteral("Tahoma"));
    EXPECT_EQ(s.Imprimir_Ticket_Mini, QStringLiteral("1"));
    EXPECT_EQ(s.LeyPD, QStringLiteral("Ley 15/1999 = proteccion"));

    // Loaded again, the window shows what it saved.
    auto otra = abrir();
    EXPECT_EQ(otra->CmbAperturaCajon->currentText(), QStringLiteral("STAR TSP100"));
    EXPECT_TRUE(otra->ChkGarantia->isChecked());
    EXPECT_FALSE(otra->ChkControlStock->isChecked());
}

// An empty number box is not an error. Saving puts its default in the box and in the file: 0 for
// the logo sizes, 21 for the VAT and 10 for the font size.
TEST_F(FrmCfgImpTest, EmptySizeAndVatBoxesAreSavedWithTheirDefaults)
{
    Valores v = leer();
    // None of these equals the default of its box, so a default seen later cannot be a value left
    // over from the file.
    v[1] = QStringLiteral("50");
    v[2] = QStringLiteral("40");
    v[26] = QStringLiteral("16");
    v[40] = QStringLiteral("12");
    grabar(v);
    auto w = abrir();
    for (int i : {1, 2, 17, 24})
        w->TxtCfgImp[i]->clear();
    w->TxtCfgImp[4]->setText(QStringLiteral(" 7 "));  // blanks around a number: kept

    // Called directly, as the boxes were set in code and no page had to be opened for them.
    w->CmdAceptar_Click();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(w->TxtCfgImp[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtCfgImp[2]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtCfgImp[17]->text(), QStringLiteral("21"));
    EXPECT_EQ(w->TxtCfgImp[24]->text(), QStringLiteral("10"));
    const QByteArray bytes = folder.read(QStringLiteral("1.CFG"));
    for (const char *linea : {"\"ANCHO_LOGO=0\"\r\n", "\"ALTO_LOGO=0\"\r\n", "\"IVA_DEFAULT=21\"\r\n",
                              "\"TAMANO_FUENTE_TICKETS=10\"\r\n", "\"ANCHO_FOR= 7 \"\r\n"})
        EXPECT_TRUE(bytes.contains(linea)) << linea;
    // Every line after the font size still loads.
    EXPECT_EQ(padre.sesion.TAMANOFUENTETICKETS, 10);
    EXPECT_EQ(padre.sesion.AnchoFormato, 7);
    EXPECT_EQ(padre.sesion.Imprimir_Ticket_Mini, QStringLiteral("0"));
}

// A number box the loader cannot convert would stop every later load at that
// line; such a value is refused and nothing is written.
TEST_F(FrmCfgImpTest, ANumberBoxThatIsNotAWholeNumberIsRefused)
{
    // Each row gives the box, its text, the page that must come to the front and the field named
    // in the message. 40000 and -32769 lie outside the 16-bit range of -32768 to 32767, and "2,5"
    // is not whole. The single blank differs from an empty box: empty VAT becomes 21, a blank is
    // refused.
    const struct {
        int caja;
        const char *texto;
        int pagina;
        const char *campo;
    } casos[] = {
        {1, "abc", 0, "Imagen Logotipo de la Empresa - Ancho"},
        {17, " ", 2, "IVA por defecto"},
        {24, "40000", 3, "Tamaño fuente"},
        {19, "2,5", 3, "Lineas al final del Ticket"},
        {26, "-32769", 0, "Logotipo al final para Tickets - Ancho"},
    };
    const QByteArray antes = folder.read(QStringLiteral("1.CFG"));
    padre.sesion.AnoActual = QStringLiteral("T_2016");
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        // The recorder belongs to the fixture, so without this the count of one message would hold
        // for the first row only.
        dialogs.clear();
        auto w = abrir();
        // A valid change alongside the bad one: if the save wrote anything before checking the
        // numbers, the file would differ from its copy.
        w->TxtDatoEmp[0]->setText(QStringLiteral("cambiada"));
        w->TxtCfgImp[caso.caja]->setText(QString::fromUtf8(caso.texto));
        QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);

        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Error en entrada de datos"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
        EXPECT_TRUE(dialogs.last().text.contains(QString::fromUtf8(caso.campo))) << dialogs.last().text.toStdString();
        EXPECT_TRUE(w->isVisible());
        // The window opened on the firm-data page, so the refusal itself must have switched to the
        // page of the box. Only then can that box hold the focus.
        EXPECT_TRUE(w->Pagina[caso.pagina]->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->TxtCfgImp[caso.caja]);
        EXPECT_EQ(folder.read(QStringLiteral("1.CFG")), antes);
        EXPECT_EQ(padre.sesion.AnoActual, QStringLiteral("T_2016"));
    }
}

TEST_F(FrmCfgImpTest, AFileThatCannotBeWrittenIsReportedAndTheWindowStays)
{
    // A folder with the file's name makes the write fail whatever rights the user running the test
    // has.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("1.CFG"))));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("1.CFG")));
    padre.sesion.AnoActual = QStringLiteral("T_2016");
    auto w = abrir();
    w->CmdAceptar_Click();
    // The count also covers the opening of the window, so failing to read the file there raised no
    // message of its own.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Se ha producido un error:"));
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(padre.sesion.AnoActual, QStringLiteral("T_2016"));
}

// Leaves the window in both possible ways with edits pending; the file and the session must come
// through unchanged.
TEST_F(FrmCfgImpTest, ClosingWithoutAcceptSavesNothing)
{
    const QByteArray antes = folder.read(QStringLiteral("1.CFG"));
    for (bool porBoton : {true, false}) {
        SCOPED_TRACE(porBoton ? "close button" : "window frame");
        padre.sesion.AnoActual = QStringLiteral("T_2016");
        padre.sesion.ImpresoraTickets = QStringLiteral("anterior");
        auto w = abrir();
        pagina(*w, 3);
        escribir(w->TxtCfgImp[14], QStringLiteral("nueva"));
        pagina(*w, 2);
        marcar(w->ChkGarantia);
        // Makes sure the click really changed the box; otherwise finding it clear at the end would
        // prove nothing.
        ASSERT_TRUE(w->ChkGarantia->isChecked());
        if (porBoton)
            QTest::mouseClick(w->CmdCancelar, Qt::LeftButton);
        else
            EXPECT_TRUE(w->close());

        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(dialogs.asked().empty());
        EXPECT_EQ(folder.read(QStringLiteral("1.CFG")), antes);
        EXPECT_EQ(padre.sesion.AnoActual, QStringLiteral("T_2016"));
        EXPECT_EQ(padre.sesion.ImpresoraTickets, QStringLiteral("anterior"));

        // Unloaded: shown again, it reads the file afresh on the first page.
        w->show();
        // Closing differs from hiding: after hide() the typed text is kept, after a close the next
        // show loads again and returns to the first page.
        EXPECT_TRUE(w->Pagina[1]->isVisible());
        EXPECT_TRUE(w->TxtCfgImp[14]->text().isEmpty());
        EXPECT_FALSE(w->ChkGarantia->isChecked());
    }
}

// The name of the text is built from the first digit of the company file: 12.CFG leads to
// 1-CONDICIONES.TXT, as 1.CFG would.
TEST_F(FrmCfgImpTest, ConditionsTextIsSharedByFirmsOfTheSameFirstDigit)
{
    padre.sesion.CFG_FILE = QStringLiteral("12.CFG");
    QStringList abiertos;
    auto w = abrir();
    // Replaces the step that opens the file, so the test records the path and starts no editor.
    // The list is captured by reference and declared before the window, so it outlives it.
    w->abrirTexto = [&](const QString &ruta) { abiertos << ruta; };
    pagina(*w, 4);
    QTest::mouseClick(w->CmdBuscarTextoCondicionesEntradas, Qt::LeftButton);

    const QString esperado = folder.file(QStringLiteral("1-CONDICIONES.TXT"));
    ASSERT_EQ(abiertos.size(), 1);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link. They are empty for a file that does not exist, which is why existence is checked
    // separately.
    EXPECT_EQ(QFileInfo(abiertos[0]).canonicalFilePath(), QFileInfo(esperado).canonicalFilePath());
    // Created empty for the editor to fill.
    EXPECT_TRUE(QFileInfo::exists(esperado));
    EXPECT_EQ(QFileInfo(esperado).size(), 0);

    // Once written, it is opened as it stands.
    folder.write(QStringLiteral("1-CONDICIONES.TXT"), "Sin garantia en piezas usadas\r\n");
    // The second call must find the file and leave it alone; creating it again would empty it.
    w->CmdBuscarTextoCondicionesEntradas_Click();
    ASSERT_EQ(abiertos.size(), 2);
    EXPECT_EQ(folder.read(QStringLiteral("1-CONDICIONES.TXT")), QByteArray("Sin garantia en piezas usadas\r\n"));
    EXPECT_TRUE(dialogs.asked().empty());
}

// The script is stored in lower case while the window's own name for it is PARCHEO.BAT. On a file
// system that tells cases apart, it still has to be found.
TEST_F(FrmCfgImpTest, PatchButtonOpensTheScriptInAnyLetterCase)
{
    folder.write(QStringLiteral("parcheo.bat"), "net use lpt1 \\\\pc\\tickets\r\n");
    QStringList abiertos;
    auto w = abrir();
    w->abrirTexto = [&](const QString &ruta) { abiertos << ruta; };
    pagina(*w, 2);
    QTest::mouseClick(w->CmdParcheo, Qt::LeftButton);

    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(QFileInfo(abiertos[0]).canonicalFilePath(),
              QFileInfo(folder.file(QStringLiteral("parcheo.bat"))).canonicalFilePath());
    // Exactly one script may be left: a second one in capitals would mean the button had missed
    // the existing file and made a new one.
    const QStringList scripts =
        QDir(folder.path()).entryList({QStringLiteral("*.bat"), QStringLiteral("*.BAT")}, QDir::Files);
    EXPECT_EQ(scripts, QStringList{QStringLiteral("parcheo.bat")});
    EXPECT_EQ(folder.read(QStringLiteral("parcheo.bat")), QByteArray("net use lpt1 \\\\pc\\tickets\r\n"));
}

TEST_F(FrmCfgImpTest, PatchButtonCreatesAMissingScriptEmpty)
{
    QStringList abiertos;
    auto w = abrir();
    w->abrirTexto = [&](const QString &ruta) { abiertos << ruta; };
    w->CmdParcheo_Click();
    ASSERT_EQ(abiertos.size(), 1);
    // With no script in any letter case, the file is created under the name in capitals.
    EXPECT_EQ(QFileInfo(abiertos[0]).fileName(), QStringLiteral("PARCHEO.BAT"));
    EXPECT_TRUE(QFileInfo::exists(abiertos[0]));
    EXPECT_EQ(QFileInfo(abiertos[0]).size(), 0);
}

}  // namespace
