#pragma once
// Screenshots for a person to look at: the whole screen the program runs on.

#include <QString>

class QWidget;

namespace testdb {

// Waits for the windows to settle, saves the screen (or, without one,
// `ventana` as drawn) into `fichero` and prints what it wrote.
bool capturar(QWidget &ventana, const QString &fichero);

}  // namespace testdb
