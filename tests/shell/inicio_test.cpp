/*
 * Tests the start of the program: reading the mode file, then showing the selection window that
 * belongs to the mode. The first test checks the mode reader alone over a table of file contents.
 * The second runs Iniciar_Programa on a prepared folder and compares the files before and after.
 * Starting must leave the main window hidden and unloaded, with no firm open.
 */
#include "shell/frmabrirempresa.h"
#include "shell/frmabrirempresamultiuser.h"
#include "shell/frmpadre.h"
#include "shell/inicio.h"
#include "shell/instalacion.h"
#include "platform/ui/scripteddialogs.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One content of the mode file and the mode expected from it; `what` names the case when a check
// fails.
struct ModeCase {
    const char *what;
    std::optional<QByteArray> contents;  // nullopt: no mode file
    bool multiuser;
};

TEST(Inicio, OnlyAFirstLineOfExactlyYesSelectsMultiUserMode)
{
    // The first line is compared whole and by letter case: "YES\r\n" and "YES\n" count, because
    // the line end is not part of it, while "YES \r\n" keeps its blank and does not.
    const ModeCase cases[] = {
        {"no file", std::nullopt, false},
        {"empty file", QByteArray(), false},
        {"YES and a line end", QByteArray("YES\r\n"), true},
        {"YES without a line end", QByteArray("YES"), true},
        {"YES then more lines", QByteArray("YES\r\nNO\r\nanything"), true},
        {"YES with a Unix line end", QByteArray("YES\n"), true},
        {"YES and a blank", QByteArray("YES \r\n"), false},
        {"lower case", QByteArray("yes\r\n"), false},
        {"YES on the second line", QByteArray("\r\nYES\r\n"), false},
        {"blank before YES", QByteArray(" YES"), false},
    };
    for (const ModeCase &c : cases) {
        // A new folder for each case, so the file of one is not there for the next, above all for
        // the case without a file. An empty QByteArray still writes a file, unlike nullopt.
        TempProgramFolder folder;
        if (c.contents)
            folder.write(QStringLiteral("MULTIUSER.DAT"), *c.contents);
        EXPECT_EQ(Leer_Modo_Multiusuario(), c.multiuser) << c.what;
    }
}

TEST(Inicio, ShowsTheSelectionWindowOfTheModeAndTouchesNothingElse)
{
    for (const bool multiuser : {false, true}) {
        TempProgramFolder folder;
        ui::ScriptedDialogs dialogs;
        ui::ScopedProvider scope(dialogs);
        QString error;
        // Prepared before the listing below, so the installed files are part of `before`.
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        if (multiuser)
            folder.write(QStringLiteral("multiuser.dat"), "YES\r\n");  // any letter case of the name
        QStringList before = QDir(folder.path()).entryList(QDir::Files);
        before.sort();
        const QByteArray catalogue = folder.read(QStringLiteral("EMPRESAS.MDB"));
        {
            // The inner block destroys the main window before the folder is listed again, so
            // changes made on its way out would show as well.
            FrmPadre padre;
            Iniciar_Programa(padre);
            EXPECT_EQ(padre.sesion.MULTIUSER, multiuser);
            SeleccionEmpresa *seleccion = padre.ventanaSeleccion();
            EXPECT_EQ(seleccion->objectName(), multiuser ? QStringLiteral("FrmAbrirEmpresaMultiUser")
                                                         : QStringLiteral("FrmAbrirEmpresa"));
            EXPECT_TRUE(seleccion->isVisible());
            EXPECT_TRUE(seleccion->isEnabled());
            EXPECT_EQ(seleccion->parentWidget(), nullptr);  // a top-level window
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"))
                            .match(seleccion->VersionPrograma)
                            .hasMatch());
            EXPECT_FALSE(padre.isVisible());
            // Loading belongs to the first showing of the main window, which waits until a firm is
            // chosen.
            EXPECT_FALSE(padre.cargado());
            EXPECT_TRUE(padre.sesion.CFG_FILE.isEmpty());

            // The mode file is closed: it can go, and the mode stays.
            if (multiuser) {
                EXPECT_TRUE(QFile::remove(folder.file(QStringLiteral("multiuser.dat"))));
            }
            EXPECT_EQ(padre.sesion.MULTIUSER, multiuser);
        }
        QStringList after = QDir(folder.path()).entryList(QDir::Files);
        // The test itself removed this file above, so its name is put back before comparing.
        if (multiuser)
            after << QStringLiteral("multiuser.dat");
        // Does nothing when the name is absent, as in multi-user mode.
        after.removeOne(QStringLiteral("version.txt"));  // the selection window checks the version file
        // Both lists get the same sort, since a name appended at the end would otherwise break the
        // comparison.
        after.sort();
        EXPECT_EQ(after, before);  // no firm opened, no configuration read
        EXPECT_EQ(folder.read(QStringLiteral("EMPRESAS.MDB")), catalogue);
        EXPECT_EQ(dialogs.asked().size(), 0u);
    }
}

}  // namespace
