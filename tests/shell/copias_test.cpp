/*
 * Drives the backup, the restore and the update check through the program's own windows, with
 * local servers at the far end and scripted answers in place of the user. The backup fixture
 * prepares a firm, gives it an FTP account and then starts the program; the update fixture serves
 * a version file over HTTP. Each test queues its answers before it calls the button, because the
 * whole process runs inside that call. It then compares the messages shown, the program folder
 * and, for backups, the server's folder.
 */
#include "platform/db/connection.h"
#include "platform/os/archives.h"
#include "platform/os/secrets.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configempresa.h"
#include <QAction>
#include "shell/empresas.h"
#include "shell/frmabrirempresa.h"
#include "shell/frmpadre.h"
#include "shell/inicio.h"
#include "shell/instalacion.h"
#include "support/local_server.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString Usuario = QStringLiteral("copias");
// Holds a blank and a letter outside ASCII, so the stored configuration, the FTP login and the
// archive must all agree on how such a password is handled.
const QString Clave = QStringLiteral("s3creto ñ");

// Firm 1 with its backup account, a real FTP server on 127.0.0.1 and the
// selection window, as the program starts.
class CopiasSeguridad : public ::testing::Test {
protected:
    // The order matters: the firm's files must exist before the account is written into 1.CFG, and
    // the server address and the account must be in place before the program starts.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        ASSERT_TRUE(startFtpServer(ftp, servidor.path(), Usuario, Clave));
        folder.write(QStringLiteral("Mostrador.ini"), "[Copias]\nServidor=" + ftp.address().toLatin1() + "\n");
        cuenta(Usuario, Clave);
        db::Connection firma = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
        // A marker table. It goes into the backup, a test drops it afterwards, and only a real
        // restore can bring it back.
        ASSERT_TRUE(firma.exec(QStringLiteral("CREATE TABLE T_MARCA (A INTEGER)")));
        Iniciar_Programa(padre);
        ventana = qobject_cast<FrmAbrirEmpresa *>(padre.ventanaSeleccion());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    }
    void cuenta(const QString &usuario, const QString &clave)
    {
        auto valores = ConfigEmpresa::Leer(QStringLiteral("1.CFG"));
        ASSERT_TRUE(valores);
        (*valores)[24] = usuario;
        (*valores)[25] = clave;
        ASSERT_TRUE(ConfigEmpresa::Grabar(QStringLiteral("1.CFG"), *valores));
    }
    // The connection lasts only for this question. One left open would make the firm count as in
    // use, and the restore would be refused.
    bool marca() { return db::Connection::sqliteFile(QStringLiteral("1.mdb")).tableExists(QStringLiteral("T_MARCA")); }
    void quitarMarca()
    {
        db::Connection firma = db::Connection::sqliteFile(QStringLiteral("1.mdb"));
        ASSERT_TRUE(firma.exec(QStringLiteral("DROP TABLE T_MARCA")));
    }
    bool enServidor(const QString &nombre) { return QFile::exists(servidor.filePath(nombre)); }

    TempProgramFolder folder;
    QTemporaryDir servidor;  // the account's folder on the FTP server
    LocalServer ftp;
    ui::ScriptedDialogs dialogs;
    // Declared after the dialogs it installs and before the main window. Members are destroyed in
    // reverse order, so the window goes first, while the scripted dialogs are still in place.
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
    QPointer<FrmAbrirEmpresa> ventana;
};

TEST_F(CopiasSeguridad, BackupThenRestoreBringsTheDataBaseBack)
{
    // Ok answers the opening notice and Yes the question about sending. The closing message needs
    // no queued answer.
    dialogs.thenAnswer(ui::Answer::Ok).thenAnswer(ui::Answer::Yes);
    ventana->Command6->click();
    ASSERT_EQ(dialogs.texts(),
              QStringList({"Va a empezar el proceso de copia de seguridad, ahora aparecera una ventana en negro, espere a "
                           "que se cierre  automaticamente y continue.",
                           "¿Desea enviar una copia de la empresa al servidor?", "Archivo/s subido/s correctamente"}));
    EXPECT_EQ(dialogs.asked()[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    // The session must name no firm once the process ends, as the firm was only used for the copy
    // and not opened.
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());
    EXPECT_TRUE(ventana->isEnabled());
    ASSERT_TRUE(enServidor(QStringLiteral("1.zip")));
    const QByteArray fecha = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    QFile info(servidor.filePath(QStringLiteral("info_1.txt")));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    // The firm's name in quotes, then the date between "#" signs, each line ended by CR LF. The
    // restore question below shows both just as they are written here, signs included.
    EXPECT_EQ(info.readAll(), "\"EMPRESA DE EJEMPLO\"\r\n#" + fecha + "#\r\n");
    // The archive opens with the firm's password and no other.
    EXPECT_TRUE(os::zipEntries(servidor.filePath(QStringLiteral("1.zip")), Clave));
    EXPECT_FALSE(os::zipEntries(servidor.filePath(QStringLiteral("1.zip")), QStringLiteral("otra")));

    quitarMarca();
    // With the local archive gone, the copy on the server is the only one the restore can work
    // from.
    QFile::remove(folder.file(QStringLiteral("1.zip")));
    dialogs.clear();
    dialogs.thenAnswer(ui::Answer::Yes);
    ventana->Command7->click();
    ASSERT_EQ(dialogs.texts(), QStringList({"Desea restaurar la empresa \"EMPRESA DE EJEMPLO\". La fecha de la copia es de #" +
                                                QString::fromLatin1(fecha) + "#",
                                            "Datos descargados correctamente"}));
    EXPECT_TRUE(marca());
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());
}

TEST_F(CopiasSeguridad, NotSendingKeepsTheArchiveAndWritesNoInformation)
{
    dialogs.thenAnswer(ui::Answer::Ok).thenAnswer(ui::Answer::No);
    // Declining to send still leaves the packed archive in the program folder. Only two dialogs
    // appear, the notice and the question, with no closing message.
    ventana->Command6_Click();
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("1.zip"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("info_1.txt"))));
    EXPECT_TRUE(QDir(servidor.path()).isEmpty());
    EXPECT_EQ(dialogs.asked().size(), 2u);
}

TEST_F(CopiasSeguridad, WithoutAnAccountNothingIsPackedOrFetched)
{
    // An empty user is enough to count as having no account, even with the password present.
    // Backup and restore must each stop with one message before touching any file.
    cuenta(QString(), Clave);
    ventana->Command6_Click();
    ventana->Command7_Click();
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("1.zip"))));
    EXPECT_EQ(dialogs.asked().size(), 2u);  // told each time
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());
    EXPECT_TRUE(marca());
}

// Fault guarded: a refused login was reported without its cause, and the
// archive was sent after the first file had already failed.
TEST_F(CopiasSeguridad, ARefusedLoginIsReportedAndTheFirmIsUntouched)
{
    // Only the firm's stored password changes; the server still expects the first one, so the
    // login itself is what fails.
    cuenta(Usuario, QStringLiteral("equivocada"));
    dialogs.thenAnswer(ui::Answer::Ok).thenAnswer(ui::Answer::Yes);
    ventana->Command6_Click();
    // The notice, the question and one failure. A fourth dialog would mean the process had gone on
    // to the archive after the first file failed.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    const QString aviso = dialogs.last().text;
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("No se ha podido subir el archivo de informacion: "))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("no ha aceptado el usuario o la contraseña"))) << aviso.toStdString();
    // The message gives the cause but must not show the account's user or password.
    EXPECT_FALSE(aviso.contains(QStringLiteral("equivocada")) || aviso.contains(Usuario)) << aviso.toStdString();
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);

    // The restore deletes the stale information file before fetching it.
    folder.write(QStringLiteral("info_1.txt"), "\"VIEJA\"\r\n#2001-01-01#\r\n");
    const QByteArray base = folder.read(QStringLiteral("1.mdb"));
    // Forgets the backup's dialogs, so the count below covers the restore alone. It is 1 because
    // the failure comes before there is any information to ask about.
    dialogs.clear();
    ventana->Command7_Click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("No se ha podido descargar el archivo de informacion: ")));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("info_1.txt"))));
    EXPECT_EQ(folder.read(QStringLiteral("1.mdb")), base);
}

TEST_F(CopiasSeguridad, AMissingArchiveOnTheServerLeavesTheFirmAsItWas)
{
    // Only the information file is put on the server. The first download works and the question is
    // answered with Yes, so the failure comes at the second download, when the user has already
    // agreed.
    QFile info(servidor.filePath(QStringLiteral("info_1.txt")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("\"EMPRESA DE EJEMPLO\"\r\n#2026-01-02#\r\n");
    info.close();
    const QByteArray base = folder.read(QStringLiteral("1.mdb"));
    dialogs.thenAnswer(ui::Answer::Yes);
    ventana->Command7_Click();
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("No se ha podido descargar el archivo de la base de datos: ")));
    EXPECT_EQ(folder.read(QStringLiteral("1.mdb")), base);
}

// Faults guarded: restoring a firm still open at a station was later undone by
// that station's closing; the state was taken from the list as first loaded;
// a multi-user station, which never marks the firm, lost its data base.
TEST_F(CopiasSeguridad, AFirmInUseIsNotRestored)
{
    const QString base = testdb::sqliteContents(QStringLiteral("1.mdb"));
    // Opening the firm marks it as in use, which is the first of the two states that must stop the
    // restore.
    ASSERT_EQ(Empresas::Abrir(1).resultado, Empresas::Apertura::Resultado::Abierta);
    ventana->Command7_Click();
    {
        // The mark is removed first, so in the second attempt only the open connection can cause
        // the refusal. The block keeps that connection alive during the call and closes it before
        // the contents are compared.
        Empresas::Liberar(1, nullptr);
        db::Connection estacion = db::Connection::sqliteFile(QStringLiteral("1.mdb"));  // open, idle
        ventana->Command7_Click();
    }
    ASSERT_EQ(dialogs.asked().size(), 2u);
    for (const auto &preguntado : dialogs.asked()) {
        EXPECT_EQ(preguntado.text, QStringLiteral("La empresa se encuentra bloqueada o en Uso. Librere primero la empresa."));
        EXPECT_EQ(preguntado.title, QStringLiteral("Empresa en Uso o bloqueada"));
    }
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());
    // The refusal has to come before anything is fetched.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("info_1.txt"))));
    EXPECT_EQ(testdb::sqliteContents(QStringLiteral("1.mdb")), base);
}

// Fault guarded: with the key file gone, the sealed password was sent to the
// server and used for the archive as if it were the password.
TEST_F(CopiasSeguridad, APasswordThatCannotBeOpenedStopsTheBackupAndTheRestore)
{
    const QString clave = os::secretKeyFile();
    ASSERT_TRUE(QFile::rename(clave, clave + QStringLiteral(".apartada")));
    // Puts the key back even when a failed assertion leaves the test early. QFile::rename does not
    // overwrite, so a key file made in the meantime has to be removed first.
    const auto devolver = qScopeGuard([&] {
        QFile::remove(clave);
        QFile::rename(clave + QStringLiteral(".apartada"), clave);
    });
    const QByteArray base = folder.read(QStringLiteral("1.mdb"));
    ventana->Command6_Click();
    ventana->Command7_Click();
    ASSERT_EQ(dialogs.asked().size(), 2u);  // told each time, and nothing else asked
    for (const auto &aviso : dialogs.asked()) {
        EXPECT_TRUE(aviso.text.contains(QStringLiteral("No se puede abrir la contraseña"))) << aviso.text.toStdString();
        // The message has to name the key file, so that the user knows which one is missing.
        EXPECT_TRUE(aviso.text.contains(clave));
        EXPECT_EQ(aviso.icon, ui::Icon::Exclamation);
    }
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("1.zip"))));
    EXPECT_TRUE(QDir(servidor.path()).isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("1.mdb")), base);
    EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());
}

// The version file served by a local web server.
class BuscarActualizacion : public ::testing::Test {
protected:
    // Mostrador.ini can be written only after the server has started, since the address it needs
    // comes from the running server. The window is shown so that the tests can tell by its
    // visibility whether the program closed for an update.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(web.path()).mkpath(QStringLiteral("web/descargas")));
        ASSERT_TRUE(http.start(QStringLiteral("http.server"), {QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                               QStringLiteral("PORT"), QStringLiteral("--directory"),
                                                               web.path()}));
        folder.write(QStringLiteral("Mostrador.ini"), "[Actualizaciones]\nVersion=http://" + http.address().toLatin1() +
                                                          "/web/descargas/version.inf\n");
        padre.sesion.VersionPrograma = QStringLiteral("26.12.17");
        padre.show();
    }
    // Replaces whatever was published before. The file closes when the function returns, so the
    // whole content is on disk before the program asks for it.
    void publicar(const QByteArray &contenido)
    {
        QFile f(web.filePath(QStringLiteral("web/descargas/version.inf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    TempProgramFolder folder;
    QTemporaryDir web;
    LocalServer http;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};

TEST_F(BuscarActualizacion, ComparesTheFirstLineLetterForLetter)
{
    publicar("26.12.17\r\notra cosa\r\n");
    // Goes through the menu action once, which also proves that it is connected; the later checks
    // call the method directly.
    padre.accion(QStringLiteral("BuscarActualizacion"))->trigger();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Tienes la ultima version del programa."));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Comprobar Actualizaciones"));

    // Versions are not ordered, only compared for equality. A trailing blank makes "26.12.17 " a
    // different version, and "17.05.14" is offered although its numbers are lower than the running
    // ones.
    for (const QByteArray &otra : {QByteArray("26.12.17 \r\n"), QByteArray("17.05.14\r\n")}) {
        publicar(otra);
        dialogs.thenAnswer(ui::Answer::No);
        padre.BuscarActualizacion_Click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Hay una version nueva del programa, ¿quieres descargarla?"));
        EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
        EXPECT_TRUE(padre.isVisible());
        // The downloaded file stays in the program folder byte for byte, also when the update is
        // declined.
        EXPECT_EQ(folder.read(QStringLiteral("versiondown.inf")), otra);
    }
}

TEST_F(BuscarActualizacion, AMissingFileAndTheUpdater)
{
    // Nothing has been published yet, so the server has no such file and the download fails.
    padre.BuscarActualizacion_Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Error al descargar"));

    publicar("27.01.01\r\n");
    dialogs.thenAnswer(ui::Answer::Yes);
    padre.BuscarActualizacion_Click();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("UPDATE.EXE")));  // no updater: said, and nothing closes
    EXPECT_TRUE(padre.isVisible());

    // A shell script stands in for the updater. It creates its file by a relative name, so finding
    // that file in the program folder also shows that the updater runs there.
    folder.write(QStringLiteral("UPDATE.EXE"), "#!/bin/sh\ntouch actualizando\n");
    // The file is written as plain data and needs the execute permission before it can be started.
    QFile::setPermissions(folder.file(QStringLiteral("UPDATE.EXE")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    dialogs.thenAnswer(ui::Answer::Yes);
    padre.BuscarActualizacion_Click();
    EXPECT_FALSE(padre.isVisible());
    // The updater runs on its own after the window has closed, so its file may appear late: up to
    // 100 waits of 50 ms, about five seconds.
    for (int i = 0; i < 100 && !QFile::exists(folder.file(QStringLiteral("actualizando"))); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("actualizando"))));
}

}  // namespace
