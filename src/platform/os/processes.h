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

// Opens a file with the desktop's handler for its type (text editor, PDF viewer).
bool openWithDesktop(const QString &path, QString *error = nullptr);

// The on-screen keyboard: a command (program and its arguments) that can be
// set; "onboard" until then.
QStringList onScreenKeyboard();
void setOnScreenKeyboard(const QStringList &command);
// Starts the on-screen keyboard detached. False, with `error` saying so, when
// its program is not installed or cannot be started.
bool startOnScreenKeyboard(QString *error = nullptr);

}  // namespace os
