#pragma once
// The chart of accounts, T_CUENTAS: one row per account code (text of up to
// 9 characters) with its name.

#include "platform/db/connection.h"

#include <QString>

namespace Cuentas {

// Writes the account: its name changes when the code exists, a row is added
// otherwise. Codes are compared by equality. False with `error` on failure or
// when the code or the name is empty.
bool Grabar_Cuenta(db::Connection &conexion, const QString &codigo, const QString &descripcion, QString *error);

// Deletes the account of that exact code (nothing when there is none).
bool Borrar_Cuenta(db::Connection &conexion, const QString &codigo);

}  // namespace Cuentas
