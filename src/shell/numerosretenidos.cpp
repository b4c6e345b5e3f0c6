/*
 * Reserves document and entry numbers so that two users cannot be given the same one. Reservar
 * searches upwards for a free number, Retener takes a given one and Liberar gives it back; each
 * branches on the session's MULTIUSER flag. Single-user holds live in one list in memory guarded
 * by a mutex, multi-user holds are rows of T_BLOQUEO. Congelacion stops new holds in a zone while
 * its numbers are rewritten, by a counter in the list or by a lock on the table.
 */
#include "shell/numerosretenidos.h"

#include "platform/db/dialect.h"
#include "platform/os/programfolder.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>

namespace NumerosRetenidos {

namespace {

// The numbers held in single-user mode, per data base (the full path of its
// data link, so that firms of two program folders never meet) and zone.
struct Lista {
    // Guards both hashes below; take it before touching either.
    QMutex mutex;
    QHash<QString, QSet<qint64>> numeros;
    // Zones whose numbers are being rewritten: how many freezes each has.
    QHash<QString, int> congeladas;
};

Lista &lista()
{
    static Lista l;
    return l;
}

// Liberar has to see the same DB_FILE and zone as the call that took the number; with another key
// it would remove nothing.
QString clave(const Sesion &sesion, const QString &zona) { return os::pathOf(sesion.DB_FILE) + u'|' + zona; }

// Takes the lock row: 1 when this station added it, 0 when another holds
// it, nullopt when the data base fails.
std::optional<int> bloquear(db::Connection &conexion, const QString &zona, qint64 numero)
{
    // Relies on T_BLOQUEO being unique by zone and number: the second insert of a pair then adds 0
    // rows instead of failing.
    return conexion.execCount(
        QStringLiteral("INSERT INTO T_BLOQUEO (ZONA, REGISTRO) VALUES (?, ?) ON CONFLICT DO NOTHING"),
        {zona, QString::number(numero)});
}

bool desbloquear(db::Connection &conexion, const QString &zona, qint64 numero)
{
    // The row is found by zone and number alone, not by who took it, so only the holder may ask
    // for this.
    return conexion.exec(QStringLiteral("DELETE FROM T_BLOQUEO WHERE ZONA = ? AND REGISTRO = ?"),
                         {zona, QString::number(numero)});
}

QString congelada(const QString &zona)
{
    return QStringLiteral("Los numeros de %1 se estan reorganizando: vuelva a intentarlo cuando termine.").arg(zona);
}

void decir(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

std::optional<qint64> reservarMonopuesto(const Sesion &sesion, const QString &zona, qint64 candidato, qint64 maximo,
                                         const Guardado &guardado, const QString &agotado, QString *error)
{
    // The mutex stays locked for the whole search, calls to guardado included. It is not
    // recursive, so a guardado that called Reservar, Retener or Liberar in single-user mode would
    // hang.
    QMutexLocker cerrojo(&lista().mutex);
    if (lista().congeladas.value(clave(sesion, zona)) > 0) {
        decir(error, congelada(zona));
        return std::nullopt;
    }
    QSet<qint64> &numeros = lista().numeros[clave(sesion, zona)];
    // With candidate 10, 10 held and 11 stored, the result is 12. A candidate above maximo goes
    // straight to the agotado message.
    for (qint64 numero = candidato; numero <= maximo; ++numero) {
        if (numeros.contains(numero))
            continue;
        const auto enUso = guardado(numero, error);
        if (!enUso)
            return std::nullopt;
        if (*enUso)
            continue;
        numeros.insert(numero);
        return numero;
    }
    decir(error, agotado);
    return std::nullopt;
}

std::optional<qint64> reservarMultipuesto(db::Connection &conexion, const QString &zona, qint64 candidato,
                                          qint64 maximo, const Guardado &guardado, const QString &agotado,
                                          QString *error)
{
    for (qint64 numero = candidato; numero <= maximo; ++numero) {
        // This first look spares writing a lock row for a number that is already stored; the look
        // after the lock is the one that decides.
        auto enUso = guardado(numero, error);
        if (!enUso)
            return std::nullopt;
        if (*enUso)
            continue;
        const auto tomado = bloquear(conexion, zona, numero);
        if (!tomado) {
            decir(error, conexion.lastError());
            return std::nullopt;
        }
        if (*tomado == 0)
            continue;  // another station holds it
        // Whoever stored under this number held it while storing, so once
        // the lock is ours what is stored is final.
        enUso = guardado(numero, error);
        if (enUso && !*enUso)
            return numero;
        // The row is given back both when the number turned out to be stored and when the check
        // failed; only the failure ends the search.
        desbloquear(conexion, zona, numero);
        if (!enUso)
            return std::nullopt;
    }
    decir(error, agotado);
    return std::nullopt;
}

}  // namespace

std::optional<qint64> Reservar(const Sesion &sesion, db::Connection &conexion, const QString &zona, qint64 candidato,
                               qint64 maximo, const Guardado &guardado, const QString &agotado, QString *error)
{
    if (!sesion.MULTIUSER)
        return reservarMonopuesto(sesion, zona, candidato, maximo, guardado, agotado, error);
    return reservarMultipuesto(conexion, zona, candidato, maximo, guardado, agotado, error);
}

bool Retener(const Sesion &sesion, db::Connection *conexion, const QString &zona, qint64 numero)
{
    if (!sesion.MULTIUSER) {
        QMutexLocker cerrojo(&lista().mutex);
        if (lista().congeladas.value(clave(sesion, zona)) > 0)
            return false;
        QSet<qint64> &numeros = lista().numeros[clave(sesion, zona)];
        if (numeros.contains(numero))
            return false;
        numeros.insert(numero);
        return true;
    }
    // Without a connection no lock row can be written, so the hold is refused.
    if (!conexion)
        return false;
    const auto tomado = bloquear(*conexion, zona, numero);
    // A failed insert and a number held elsewhere both come out as false.
    return tomado && *tomado == 1;
}

bool Liberar(const Sesion &sesion, db::Connection *conexion, const QString &zona, qint64 numero)
{
    if (!sesion.MULTIUSER) {
        QMutexLocker cerrojo(&lista().mutex);
        // Letting go is allowed in a frozen zone too; the copy that Congelacion took keeps the
        // number. A number that was not held also gives true.
        lista().numeros[clave(sesion, zona)].remove(numero);
        return true;
    }
    return conexion && desbloquear(*conexion, zona, numero);
}

Congelacion::Congelacion(const Sesion &sesion, db::Connection &conexion, const QString &zona)
{
    QList<qint64> numeros;
    if (!sesion.MULTIUSER) {
        // A filled key also tells the destructor that there is a count to undo.
        clave_ = clave(sesion, zona);
        QMutexLocker cerrojo(&lista().mutex);
        // A count rather than a flag, so two freezes of one zone can overlap and the zone opens
        // when the last one goes.
        ++lista().congeladas[clave_];
        const QSet<qint64> &retenidos = lista().numeros[clave_];
        numeros = QList<qint64>(retenidos.cbegin(), retenidos.cend());
    } else {
        // On SQLite the caller's transaction holds the write lock already;
        // on a server the lock rows are locked against new ones here.
        const QString cerrojo = db::lockTableStatement(conexion.engine(), QStringLiteral("T_BLOQUEO"));
        // An empty statement means the engine needs no table lock here. On failure retenidos_
        // stays nullopt, which is how the caller tells an error from a zone with no held numbers.
        if (!cerrojo.isEmpty() && !conexion.exec(cerrojo)) {
            error_ = conexion.lastError();
            return;
        }
        auto q = conexion.select(QStringLiteral("SELECT REGISTRO FROM T_BLOQUEO WHERE ZONA = ?"), {zona});
        if (!q) {
            error_ = conexion.lastError();
            return;
        }
        while (q->next()) {
            bool numero = false;
            // REGISTRO is read as text, and rows that are not whole numbers are passed over.
            const qint64 n = q->value(0).toString().toLongLong(&numero);
            if (numero)
                numeros << n;
        }
    }
    // Neither the set nor the query, which has no ORDER BY, gives the numbers in order.
    std::sort(numeros.begin(), numeros.end());
    retenidos_ = numeros;
}

Congelacion::~Congelacion()
{
    // In multi-user mode there is nothing to undo: the lock ends with the caller's transaction.
    if (clave_.isEmpty())
        return;
    QMutexLocker cerrojo(&lista().mutex);
    if (--lista().congeladas[clave_] <= 0)
        lista().congeladas.remove(clave_);
}

}  // namespace NumerosRetenidos
