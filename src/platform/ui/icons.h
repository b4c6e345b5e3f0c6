#pragma once
// The program's button and toolbar pictures, shipped inside the program.

#include <QIcon>
#include <QString>

namespace ui {

// The picture called `name` (e.g. "grabar", "buscar"); a null icon when unknown.
QIcon icon(const QString &name);

}  // namespace ui
