/*
 * Tests the SQL window in two settings: one without a company data base, for loading, layout and
 * unloading, and one with a small data base on which statements and the update script really run.
 * Tests press the window's buttons, then read the recorded dialogs and query the data base over a
 * connection of their own. A script is written to the program folder before the window opens,
 * because loading already shows its first line. Message checks count the dialogs since the last
 * clear, so an extra message fails a test as surely as a missing one.
 */
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmconsultasql.h"
#include "shell/frmpadre.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The name under which the data base tests store the script; the loading test uses another letter
// case as well.
const QString Script = QStringLiteral("updatedb.sql");

// Being exposed is enough here, as no test checks the focus. EXPECT is used because an ASSERT
// cannot return from a function with a result.
std::unique_ptr<FrmConsultaSQL> abrir(FrmPadre &padre)
{
    auto w = std::make_unique<FrmConsultaSQL>(padre);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
}

void pulsar(QToolButton *boton) { QTest::mouseClick(boton, Qt::LeftButton); }

// The window without a firm data base: loading, layout, unloading.
class FrmConsultaSQLTest : public ::testing::Test {
protected:
    // Built top to bottom and destroyed in reverse: the parent window goes first, and the folder
    // is removed after everything that may use it.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmConsultaSQLTest, LoadShowsTheFirstLineOfTheUpdateScriptWhenThereIsOne)
{
    // A null file name means that no script is written, which is not the same as an empty script;
    // the box stays empty in both cases. In the second row, byte F3 is the letter ó in the Windows
    // code page. The heading and the first line are joined without a separator, and the line is
    // shown without its line end.
    const struct {
        const char *caso;
        const char *fichero;  // nullptr: no script
        QByteArray contenido;
        QString caja;
    } casos[] = {
        {"no script", nullptr, {}, QString()},
        // Any letter case of the name; the file is in the Windows code page.
        {"script", "UpdateDB.SQL", "# Actualizaci\xf3n 2.0\r\nINSERT INTO T_X (A) VALUES (1)\r\n",
         QStringLiteral("FICHERO DE ACTUALIZACION ENCONTRADO# Actualización 2.0")},
        {"statement first, no line end", "updatedb.sql", "DELETE FROM T_X",
         QStringLiteral("FICHERO DE ACTUALIZACION ENCONTRADODELETE FROM T_X")},
        {"empty script", "updatedb.sql", "", QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A new folder for each row, so no script is left from the row before. It is declared
        // ahead of the window and thus removed after it.
        TempProgramFolder carpeta;
        if (c.fichero)
            carpeta.write(QString::fromLatin1(c.fichero), c.contenido);
        auto w = abrir(padre);
        EXPECT_EQ(w->TxtConsulta->toPlainText(), c.caja);
        EXPECT_TRUE(dialogs.asked().empty());
    }
}

TEST_F(FrmConsultaSQLTest, ControlsCarryTheirCaptionsForTheUser)
{
    auto w = abrir(padre);
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmConsultaSQL"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Consulta SQL"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("CONSULTA SQL"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral(" Escriba aqui la consula en SQL"));
    // The buddy link ties the label to the box it describes, which Qt also uses for accessibility.
    EXPECT_EQ(w->Label1->buddy(), w->TxtConsulta);
    EXPECT_EQ(w->findChild<QPlainTextEdit *>(QStringLiteral("TxtConsulta")), w->TxtConsulta);
    const struct {
        const char *nombre;
        QString ayuda;
    } botones[] = {{"CmdAceptar", QStringLiteral("Realizar Consulta")},
                   {"CmdActualizarBD", QStringLiteral("Actualizar Base de Datos")},
                   {"CmdCerrar", QStringLiteral("Cerrar esta ventana")}};
    for (const auto &b : botones) {
        auto *boton = w->findChild<QToolButton *>(QString::fromLatin1(b.nombre));
        // Fatal, because the next line uses the pointer.
        ASSERT_NE(boton, nullptr) << b.nombre;
        EXPECT_EQ(boton->toolTip(), b.ayuda);
        EXPECT_TRUE(w->Frame1->isAncestorOf(boton));
    }
}

TEST_F(FrmConsultaSQLTest, FrameStaysCentredAsTheWindowWidens)
{
    auto w = abrir(padre);
    for (int ancho : {1100, 1700}) {
        w->resize(ancho, 600);
        // Applies the layout at once; otherwise the frame could still have the geometry from
        // before the resize.
        w->layout()->activate();
        const QRect marco = w->Frame1->geometry();
        EXPECT_LT(marco.width(), ancho - 200) << ancho;  // room either side to be centred in
        // At a width of 1100 the middle of the frame must be at 550, at 1700 it must be at 850.
        // One pixel is allowed for rounding.
        EXPECT_NEAR(marco.left() + marco.width() / 2.0, ancho / 2.0, 1.0) << ancho;
    }
}

TEST_F(FrmConsultaSQLTest, CloseButtonAndCloseBoxUnloadTheWindow)
{
    padre.show();
    for (bool porBoton : {true, false}) {
        SCOPED_TRACE(porBoton ? "close button" : "close box");
        // The window is created with plain new and is deleted by the closing itself. QPointer
        // turns null when that happens, so it can be tested afterwards.
        QPointer<FrmConsultaSQL> w = new FrmConsultaSQL(padre);
        QMdiSubWindow *sub = padre.mostrarHija(w);
        ASSERT_EQ(padre.hija<FrmConsultaSQL>(), w.data());
        if (porBoton)
            pulsar(w->CmdCerrar);
        else
            EXPECT_TRUE(sub->close());
        // Deferred deletions wait for an event loop, so they are sent by hand. The second call
        // carries out a deletion that was posted during the first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(padre.hija<FrmConsultaSQL>(), nullptr);
        EXPECT_TRUE(padre.mdiArea()->subWindowList().isEmpty());
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

// An open firm whose data base ("EMP1.udl") holds an empty table T_X.
class FrmConsultaSQLDb : public ::testing::Test {
protected:
    // Creates the data base and its table over a connection that ends with this function, then
    // points the session to the link file the window will use.
    void SetUp() override
    {
        db::Connection crear(testdb::freshLinkFile(QStringLiteral("EMP1.udl"), QStringLiteral("EMP1.mdb")));
        ASSERT_TRUE(crear.isOpen()) << crear.lastError().toStdString();
        ASSERT_TRUE(crear.exec(QStringLiteral("CREATE TABLE T_X (A INTEGER, B VARCHAR(20))")))
            << crear.lastError().toStdString();
        padre.sesion.DB_FILE = QStringLiteral("EMP1.udl");
        padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
    }

    // Opens a new connection for each query and closes it on return, so the answer comes from the
    // data base itself and no connection stays open while the window works.
    QVariant valor(const QString &sql)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(sql);
    }
    int filasX() { return valor(QStringLiteral("SELECT COUNT(*) FROM T_X")).toInt(); }
    bool existe(const QString &tabla)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.tableExists(tabla);
    }

    // Types into the box key by key, replacing the script line that loading may have put there.
    void escribir(FrmConsultaSQL &w, const QString &texto)
    {
        w.TxtConsulta->setFocus();
        w.TxtConsulta->clear();
        QTest::keyClicks(w.TxtConsulta, texto);
    }

    // The count is fatal because last() needs a message to return. On failure, all recorded texts
    // are printed, joined by a bar.
    void expectMensaje(const QString &texto, ui::Icon icono)
    {
        ASSERT_EQ(dialogs.asked().size(), 1u) << dialogs.texts().join(u'|').toStdString();
        EXPECT_EQ(dialogs.last().text, texto);
        EXPECT_EQ(dialogs.last().icon, icono);
        EXPECT_EQ(dialogs.last().title, ui::applicationTitle());
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(FrmConsultaSQLDb, TypedStatementRunsAsWrittenAndIsConfirmed)
{
    auto w = abrir(padre);
    // A long statement typed over two lines is still one statement.
    escribir(*w, QStringLiteral("INSERT INTO T_X (A, B)"));
    // Return adds a line break to the box and does not send the statement; that takes the button.
    QTest::keyClick(w->TxtConsulta, Qt::Key_Return);
    QTest::keyClicks(w->TxtConsulta, QStringLiteral("VALUES (5, 'cinco')"));
    pulsar(w->CmdAceptar);

    expectMensaje(QStringLiteral("Consulta enviada"), ui::Icon::Information);
    EXPECT_EQ(filasX(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT B FROM T_X WHERE A = 5")).toString(), QStringLiteral("cinco"));
}

// The table does not exist, so the engine refuses the statement. Exactly one dialog means that no
// confirmation followed the error.
TEST_F(FrmConsultaSQLDb, RejectedStatementReportsTheEnginesErrorInstead)
{
    auto w = abrir(padre);
    escribir(*w, QStringLiteral("INSERT INTO T_NADA VALUES (1)"));
    pulsar(w->CmdAceptar);

    ASSERT_EQ(dialogs.asked().size(), 1u);
    const QString texto = dialogs.last().text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se ha podido ejecutar la consulta:\n"))) << texto.toStdString();
    // The engine's own words name the table.
    EXPECT_TRUE(texto.contains(QStringLiteral("t_nada"), Qt::CaseInsensitive)) << texto.toStdString();
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_EQ(dialogs.last().title, ui::applicationTitle());
    EXPECT_EQ(filasX(), 0);
}

// Covers each kind of line that is skipped: a comment, an empty line, a line of blanks only, and a
// last line without a line end.
TEST_F(FrmConsultaSQLDb, ScriptRunsEveryStatementLineAndSkipsCommentsAndBlankLines)
{
    // The last line is a comment that would fail if it were run.
    folder.write(Script, "# Actualizacion 2.0\r\n"
                         "\r\n"
                         "INSERT INTO T_X (A, B) VALUES (1, 'uno')\r\n"
                         "   \r\n"
                         "CREATE TABLE T_Y (C INTEGER)\r\n"
                         "#INSERT INTO T_NADA VALUES (1)");
    auto w = abrir(padre);
    pulsar(w->CmdActualizarBD);

    // One message for the whole script, not one for each statement.
    expectMensaje(QStringLiteral("Bases de datos actualizadas"), ui::Icon::Information);
    EXPECT_EQ(filasX(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT B FROM T_X WHERE A = 1")).toString(), QStringLiteral("uno"));
    EXPECT_TRUE(existe(QStringLiteral("T_Y")));
}

TEST_F(FrmConsultaSQLDb, ScriptWithAFailingLineAppliesNothingAndNamesTheLine)
{
    const struct {
        const char *caso;
        QByteArray script;
        int linea;
        QString texto;
        QString enError;  // a word of the engine's error text
    } casos[] = {
        {"failing last statement",
         "# v2\nCREATE TABLE T_Y (C INTEGER)\n\n"
         "INSERT INTO T_X (A, B) VALUES (2, 'dos')\nINSERT INTO T_NADA VALUES (1)\n",
         5, QStringLiteral("INSERT INTO T_NADA VALUES (1)"), QStringLiteral("t_nada")},
        // Only a "#" in the first column makes a comment.
        {"blank before #", "CREATE TABLE T_Y (C INTEGER)\r\nINSERT INTO T_X (A, B) VALUES (2, 'dos')\r\n #x\r\n", 3,
         QStringLiteral(" #x"), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogs.clear();
        folder.write(Script, c.script);
        auto w = abrir(padre);
        pulsar(w->CmdActualizarBD);

        ASSERT_EQ(dialogs.asked().size(), 1u);
        // Both values go into one arg() call, so a percent mark inside the statement text would
        // not be taken for a placeholder.
        const QString cabecera =
            QStringLiteral("No se ha podido actualizar la base de datos. Error en la linea %1:\n%2\n")
                .arg(QString::number(c.linea), c.texto);
        const QString texto = dialogs.last().text;
        EXPECT_TRUE(texto.startsWith(cabecera)) << texto.toStdString();
        EXPECT_GT(texto.size(), cabecera.size()) << "no engine error text";
        EXPECT_TRUE(texto.contains(c.enError, Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);

        // The statements before the failing one were undone.
        EXPECT_EQ(filasX(), 0);
        // The undoing covers the creation of tables as well as inserted rows.
        EXPECT_FALSE(existe(QStringLiteral("T_Y")));
        // And the firm's data base is free for the next change.
        EXPECT_TRUE(Configuracion::Ejecutar_SQL(padre.sesion, QStringLiteral("DELETE FROM T_X")));
    }
}

// A missing script is reported with the information icon, unlike a failing statement or a data
// base that does not open.
TEST_F(FrmConsultaSQLDb, MissingScriptIsReported)
{
    auto w = abrir(padre);
    pulsar(w->CmdActualizarBD);
    expectMensaje(QStringLiteral("Ha ocurrido algun error y no se ha podido efectuar la operacion, compruebe que el "
                                 "fichero de actualizacion se encuentra en la carpeta del programa"),
                  ui::Icon::Information);
}

TEST_F(FrmConsultaSQLDb, FirmDataBaseThatCannotBeOpenedIsReportedByBothButtons)
{
    padre.sesion.DB_FILE = QStringLiteral("GONE.udl");
    // The script has to exist, or the update button would report it as missing and the data base
    // would not come into play.
    folder.write(Script, "INSERT INTO T_X (A, B) VALUES (1, 'uno')\r\n");
    auto w = abrir(padre);
    escribir(*w, QStringLiteral("INSERT INTO T_X (A, B) VALUES (1, 'uno')"));
    pulsar(w->CmdAceptar);
    pulsar(w->CmdActualizarBD);

    // Nothing is cleared between the two clicks, so the messages are in the order of the buttons.
    // The second has no line number, because no line of the script had been run.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(QStringLiteral("No se ha podido ejecutar la consulta:\n")));
    EXPECT_TRUE(dialogs.asked()[1].text.startsWith(QStringLiteral("No se ha podido actualizar la base de datos:\n")));
    for (const auto &r : dialogs.asked())
        EXPECT_EQ(r.icon, ui::Icon::Critical) << r.text.toStdString();
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("GONE.mdb"))));  // no empty data base made
}

}  // namespace
