#pragma once
// Replacing the article file T_ALMACEN with the articles waiting in the
// staging table T_TEMP, in one transaction: on any failure both tables stay
// as they were.

#include "platform/db/connection.h"

#include <QString>

namespace InsertarenAlmacen {

enum class Resultado { Hecho, SinArticulos, Fallo };

// The replacement. Each staging row gives one article: COD_ART from the
// first 49 characters of position 0, DES_ART from the first 119 of position
// 1, and the value of position 3 in both MAR1_ART and PVP1_ART; every other
// column is left unset. A null stays null. SinArticulos, with nothing
// changed, when the staging table is empty; Fallo with `error` (naming the
// article that failed, when one did) after rolling everything back.
Resultado Reemplazar_Almacen(db::Connection &conexion, QString *error);

}  // namespace InsertarenAlmacen
