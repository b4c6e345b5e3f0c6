#pragma once
// What receipts and workshop entries share when they are stored: each is
// identified by a number the user sees and may change, proposed while it is
// typed and so open to another station storing the same number meanwhile.

#include "platform/db/connection.h"

#include <QString>
#include <functional>

namespace Numerados {

enum class Resultado { Guardado, NumeroRepetido, NoExiste, Error };

// The column `clave` of `tabla` that numbers its rows.
struct Numeracion {
    QString tabla;
    QString clave;
};

// Stores a numbered row in one transaction: `escribir` writes it (and what
// goes with it) and gives Guardado, NoExiste (nothing was there to change,
// and nothing is kept) or Error. With `numeroNuevo` (a new row, or a row
// whose number changes) the number `numero` must be no other row's: one
// stored already is refused before anything is written, and so is a write
// that failed because another station stored that number meanwhile (its
// insert held the key until it committed). NumeroRepetido then, never the
// engine's text. `error` holds the engine's text on Error.
Resultado Guardar(db::Connection &conexion, const Numeracion &numeracion, qint32 numero, bool numeroNuevo,
                  const std::function<Resultado()> &escribir, QString *error);

}  // namespace Numerados
