#pragma once
// The column sets of the listings, as constant tables named by the
// column-set procedures that load them.

#include "listings/columnas.h"

#include <QString>

namespace Listados {

// The set named `nombre` (the column-set procedure it stands for, such as
// "Cargar_Campos_Articulos" or "Cargar_Campos_Entradas_Taller", or the menu
// entry that writes its own set), or nullptr.
const ConjuntoColumnas *Conjunto(const QString &nombre);

}  // namespace Listados
