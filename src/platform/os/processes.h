#pragma once
// Starting other programs without waiting for them.

#include <QString>
#include <QStringList>

namespace os {

// Starts `program` with `arguments`, detached, in the program folder.
// Returns false (and fills `error`) when it cannot be started.
bool startDetached(const QString &program, const QStringList &arguments = {}, QString *error = nullptr);

// Runs a command script of the program folder with the system shell, detached
// and with no window. False when the script is missing or cannot be started.
bool runScriptDetached(const QString &scriptName, QString *error = nullptr);

// Starts the on-screen keyboard `command` (a program on the PATH or a path,
// with no arguments), detached. False with `error` when there is no such
// program or it cannot be started.
bool startOnScreenKeyboard(const QString &command, QString *error = nullptr);

// Opens a file with the desktop's handler for its type (text editor, PDF viewer).
bool openWithDesktop(const QString &path, QString *error = nullptr);

}  // namespace os
