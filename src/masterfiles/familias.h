#pragma once
// Article families, T_FAMILIAS: a key the data base numbers and a unique name.

#include "platform/db/connection.h"

#include <QString>
#include <optional>

namespace Familias {

// Adds a family and gives its key; an empty name is refused by the table.
// nullopt with `error` when the data base refuses it.
std::optional<int> Agregar(db::Connection &conexion, const QString &nombre, QString *error);

// Renames the family of that key. False with `error` when refused or when
// the family no longer exists.
bool Renombrar(db::Connection &conexion, int id, const QString &nombre, QString *error);

bool Borrar(db::Connection &conexion, int id, QString *error);

}  // namespace Familias
