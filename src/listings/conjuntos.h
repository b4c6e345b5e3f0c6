#pragma once
// The column sets of the listings, as constant tables named by the
// column-set procedures that load them.

#include "listings/columnas.h"

#include <QString>

namespace Listados {

// The set named `nombre` ("Cargar_Campos_Articulos", "Cargar_Campos_Clientes",
// "Cargar_Campos_Proveedores"), or nullptr.
const ConjuntoColumnas *Conjunto(const QString &nombre);

}  // namespace Listados
