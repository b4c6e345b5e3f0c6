#pragma once
// The pictures of the bar till's buttons, drawn in one style: a white symbol
// on a round-cornered coloured tile, large enough for a touch screen.

#include <QIcon>
#include <QString>

namespace BarTill {

// "izquierda", "derecha", "arriba", "abajo", "aceptar", "cancelar",
// "cerrar", "teclado", "tarjeta", "efectivo", "imprimir", "noimprimir"; the
// menu's "mesas", "familias", "cobrar_monedas", "cobrar_ticket",
// "cobrar_tarjeta", "cajon", "articulos", "tickets", "totales", "buscar",
// "manual", "usuario"; a null icon for any other name.
QIcon Icono(const QString &nombre);

}  // namespace BarTill
