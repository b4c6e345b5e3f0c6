/*
 * Starts programs, scripts and desktop handlers and returns without waiting for them. The script
 * and keyboard starters first check that their target exists, so the user gets a precise message,
 * and then go through startDetached. True means that the start succeeded and says nothing of how
 * the program ends.
 */
#include "platform/os/processes.h"

#include "platform/os/programfolder.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace os {

bool startDetached(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(programFolder());
    // The child outlives this call, so its three streams are cut off from the program's own
    // terminal or pipes.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (error)
            *error = QStringLiteral("No se puede iniciar %1").arg(program);
        return false;
    }
    return true;
}

bool runScriptDetached(const QString &scriptName, QString *error)
{
    const QString path = pathOf(scriptName);
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("No se encuentra %1").arg(scriptName);
        return false;
    }
    // The shell gets the script as an argument, so the file needs neither execute permission nor
    // an interpreter line.
    return startDetached(QStringLiteral("/bin/sh"), {path}, error);
}

bool startOnScreenKeyboard(const QString &command, QString *error)
{
    // An absolute path must be executable as it stands; another name is searched for on the PATH.
    // Either way an empty result means not found.
    const QString program = QFileInfo(command).isAbsolute()
                                ? (QFileInfo(command).isExecutable() ? command : QString())
                                : QStandardPaths::findExecutable(command);
    if (command.isEmpty() || program.isEmpty()) {
        if (error)
            *error = QStringLiteral("No se encuentra el teclado en pantalla \"%1\"").arg(command);
        return false;
    }
    return startDetached(program, {}, error);
}

bool openWithDesktop(const QString &path, QString *error)
{
    // fromLocalFile escapes characters such as "#" that would otherwise be read as part of the
    // URL's syntax.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pathOf(path)))) {
        if (error)
            *error = QStringLiteral("No se puede abrir %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace os
