#pragma once
// Numbers handed out while the user is still typing (a document being made,
// a journal entry being written): a number belongs to whoever took it until
// it is stored or let go, and no other window or station is given it
// meanwhile.
//
// Each kind of number is a zone ("FACTURAS", "ASIENTOS T_2024"). In
// multi-user mode a held number is the lock row (zone, number) of T_BLOQUEO,
// taken with one insert that only one station can win; in single-user mode
// it is in this program's own list of held numbers of that data base.
//
// The lock rows are written through the caller's connection, so inside the
// caller's transaction they come and go with it, and a station asking for
// the same number waits at the row until that transaction ends.

#include "platform/db/connection.h"
#include "shell/sesion.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace NumerosRetenidos {

// Whether something stored carries `numero` already; nullopt (with `error`)
// when the data base cannot tell.
using Guardado = std::function<std::optional<bool>(qint64 numero, QString *error)>;

// Holds and returns the first number from `candidato` to `maximo` that
// nothing stored carries and nobody holds; numbers are skipped without a
// word. nullopt with `agotado` when none is left, with the engine's text
// when the data base fails. Whoever stores under a number holds it while
// storing, so once the hold is taken what is stored is final.
std::optional<qint64> Reservar(const Sesion &sesion, db::Connection &conexion, const QString &zona, qint64 candidato,
                               qint64 maximo, const Guardado &guardado, const QString &agotado, QString *error);

// Holds `numero` itself (a stored one, while it is open). False when it is
// held already or cannot be held. `conexion` serves the multi-user mode
// only, and may be null in single-user mode.
bool Retener(const Sesion &sesion, db::Connection *conexion, const QString &zona, qint64 numero);

// Lets a held number go. False when the data base failed (the lock row then
// stays until the locks are released from the main window). `conexion` as
// for Retener.
bool Liberar(const Sesion &sesion, db::Connection *conexion, const QString &zona, qint64 numero);

// Keeps every number of `zona` from being given while its holder rewrites
// the numbers stored (a renumbering), and tells which are held at that
// moment: a number held then stays held, and no new one is given until the
// object goes. In multi-user mode it is made inside a transaction on
// `conexion` and holds until that transaction ends: no station adds a lock
// row meanwhile (one that tries waits for the end). In single-user mode
// Reservar and Retener refuse the zone's numbers while it lives.
class Congelacion {
public:
    Congelacion(const Sesion &sesion, db::Connection &conexion, const QString &zona);
    ~Congelacion();
    Congelacion(const Congelacion &) = delete;
    Congelacion &operator=(const Congelacion &) = delete;

    // The numbers held when the zone was frozen, in order; nullopt (with
    // error()) when the data base could not tell or be locked.
    const std::optional<QList<qint64>> &retenidos() const { return retenidos_; }
    QString error() const { return error_; }

private:
    QString clave_;  // the single-user list's key; empty in multi-user mode
    std::optional<QList<qint64>> retenidos_;
    QString error_;
};

}  // namespace NumerosRetenidos
