#pragma once
// Record locks of the multi-user mode: a station that takes a record writes a
// row (zone, key) into T_BLOQUEO of the firm's data base, and deletes it when
// it lets the record go. A lock is one row per zone and key, so taking it is
// one insert that either adds the row or finds it held by another station.

#include "shell/sesion.h"

#include <QString>

namespace BLOQUEOS {

// Takes the lock: true when this call added it, false when it was already
// held (or could not be written). A data base that cannot be opened throws
// std::runtime_error.
bool Bloquear_Registro(const Sesion &sesion, const QString &zona, const QString &registro);

// Whether any lock matches the two LIKE patterns ('%' any run, '_' one
// character). With `avisar`, a match shows the "in use" warning. Any failure
// throws std::runtime_error.
bool Registro_Bloqueado(const Sesion &sesion, const QString &zona, const QString &registro, bool avisar);

// Deletes every lock matching the two LIKE patterns. A data base that cannot
// be opened throws std::runtime_error.
void Liberar_Bloqueo(const Sesion &sesion, const QString &zona, const QString &registro);

}  // namespace BLOQUEOS
