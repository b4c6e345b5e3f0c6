#pragma once
// The column sets of the listings, as constant tables named by the
// column-set procedures that load them.

#include "listings/columnas.h"

#include <QString>

namespace Listados {

// The set named `nombre`, or nullptr: "Cargar_Campos_Articulos",
// "Cargar_Campos_Clientes", "Cargar_Campos_Proveedores",
// "Cargar_Campos_Documentos_Venta" (the six sales kinds),
// "Cargar_Campos_Facturas_Compras" (the two purchase kinds),
// "Cargar_Campos_Tickets", "Cargar_Campos_Entradas_Taller" (the workshop
// entries), and two sets named by the menu entry that writes its own:
// "LstFICantidades" (the customers' totals between two amounts, kind
// "FICANTIDAD") and "Mnu_List_LibroGIComp" (the book of income and
// expenses). The sets that serve several kinds carry no kind and no heading:
// the menu entry sets Tipo_Listado and LblListado after loading.
const ConjuntoColumnas *Conjunto(const QString &nombre);

}  // namespace Listados
