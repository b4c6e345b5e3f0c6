// The number service of sales documents (see numeracion.h).
#include "sales/numeracion.h"

#include "platform/db/highest.h"
#include "platform/os/programfolder.h"
#include "shell/bloqueos.h"
#include "shell/configuracion.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <limits>
#include <stdexcept>

using Documentos::TipoDocumento;

namespace Numeracion {

namespace {

// The numbers held in single-user mode, per data base (the full path of its
// data link, so that firms of two program folders never meet) and kind.
struct Retenidos {
    QMutex mutex;
    QHash<QString, QSet<qint64>> numeros;
};

Retenidos &retenidos()
{
    static Retenidos r;
    return r;
}

QString clave(const Sesion &sesion, const TipoDocumento &tipo)
{
    return os::pathOf(sesion.DB_FILE) + u'|' + tipo.Zona;
}

// The highest number of a query, plus one; the first of today's year for none.
std::optional<qint64> siguiente(db::Connection &conexion, const QString &sql, const QVariantList &valores,
                                const QDate &hoy, QString *error)
{
    auto query = conexion.select(sql, valores);
    if (!query || !query->next()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    const QVariant mayor = query->value(0);
    return mayor.isNull() ? Primer_Numero(hoy) : mayor.toLongLong() + 1;
}

// Whether a stored header or line of the kind carries `numero`.
std::optional<bool> guardado(db::Connection &conexion, const TipoDocumento &tipo, qint64 numero, QString *error)
{
    const QVariant cuenta = conexion.scalar(
        QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE %3 = ?) + (SELECT count(*) FROM %2 WHERE "
                       "COD_ART = ?)")
            .arg(tipo.T_Principal, tipo.T_Articulos, tipo.Clave),
        {numero, numero});
    if (!cuenta.isValid()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    return cuenta.toLongLong() > 0;
}

constexpr qint64 MayorNumero = std::numeric_limits<qint32>::max();

bool fueraDeRango(qint64 numero, QString *error)
{
    if (numero > 0 && numero <= MayorNumero)
        return false;
    if (error)
        *error = QStringLiteral("No quedan numeros de documento libres");
    return true;
}

std::optional<qint64> reservarMonopuesto(db::Connection &conexion, const Sesion &sesion, const TipoDocumento &tipo,
                                         qint64 candidato, QString *error)
{
    QMutexLocker cerrojo(&retenidos().mutex);
    QSet<qint64> &numeros = retenidos().numeros[clave(sesion, tipo)];
    for (qint64 numero = candidato; !fueraDeRango(numero, error); ++numero) {
        if (numeros.contains(numero))
            continue;
        const auto enUso = guardado(conexion, tipo, numero, error);
        if (!enUso)
            return std::nullopt;
        if (*enUso)
            continue;
        numeros.insert(numero);
        return numero;
    }
    return std::nullopt;
}

std::optional<qint64> reservarMultipuesto(db::Connection &conexion, const Sesion &sesion, const TipoDocumento &tipo,
                                          qint64 candidato, QString *error)
{
    // A lock that could not be written although nobody holds it, three times
    // over for one number: the lock table fails, and more tries will not mend it.
    qint64 numero = candidato;
    int fallidos = 0;
    auto siguienteNumero = [&] {
        ++numero;
        fallidos = 0;
    };
    while (!fueraDeRango(numero, error)) {
        const QString registro = QString::number(numero);
        auto enUso = guardado(conexion, tipo, numero, error);
        if (!enUso)
            return std::nullopt;
        if (*enUso) {
            siguienteNumero();
            continue;
        }
        if (!BLOQUEOS::Bloquear_Registro(sesion, tipo.Zona, registro)) {
            if (BLOQUEOS::Registro_Bloqueado(sesion, tipo.Zona, registro, false)) {
                siguienteNumero();
            } else if (++fallidos == 3) {
                if (error)
                    *error = QStringLiteral("No se ha podido reservar el numero ") + registro;
                return std::nullopt;
            }
            // Otherwise its holder let it go meanwhile: this number again.
            continue;
        }
        // Whoever stored under this number held it while storing, so once
        // the lock is ours what is stored is final.
        enUso = guardado(conexion, tipo, numero, error);
        if (enUso && !*enUso)
            return numero;
        BLOQUEOS::Liberar_Bloqueo(sesion, tipo.Zona, registro);
        if (!enUso)
            return std::nullopt;
        siguienteNumero();
    }
    return std::nullopt;
}

std::optional<qint64> reservar(db::Connection &conexion, const Sesion &sesion, const TipoDocumento &tipo,
                               qint64 candidato, QString *error)
{
    if (!sesion.MULTIUSER)
        return reservarMonopuesto(conexion, sesion, tipo, candidato, error);
    try {
        return reservarMultipuesto(conexion, sesion, tipo, candidato, error);
    } catch (const std::runtime_error &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return std::nullopt;
    }
}

// The firm's data base, for a kind whose tables may enter statements.
std::optional<db::Connection> abrir(const Sesion &sesion, const TipoDocumento &tipo, QString *error)
{
    if (!Documentos::Tablas_Validas(tipo, error))
        return std::nullopt;
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    if (!conexion.isOpen()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    return conexion;
}

}  // namespace

qint64 Primer_Numero(const QDate &hoy) { return qint64(hoy.year()) * 10000 + 1; }

std::optional<qint64> Candidato_Listado(db::Connection &conexion, const TipoDocumento &tipo, int ano,
                                        const QDate &hoy, QString *error)
{
    if (!Documentos::Tablas_Validas(tipo, error))
        return std::nullopt;
    const QVariant mayor =
        db::highestDated(conexion, tipo.T_Principal, tipo.Clave, QStringLiteral("FECHA"), QDate(ano, 1, 1), QDate(ano, 12, 31));
    if (!mayor.isValid()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    return mayor.isNull() ? Primer_Numero(hoy) : mayor.toLongLong() + 1;
}

std::optional<qint64> Candidato_Destino(db::Connection &conexion, const TipoDocumento &tipo, const QDate &hoy,
                                        QString *error)
{
    if (!Documentos::Tablas_Validas(tipo, error))
        return std::nullopt;
    return siguiente(conexion, QStringLiteral("SELECT MAX(%2) FROM %1").arg(tipo.T_Principal, tipo.Clave), {}, hoy,
                     error);
}

std::optional<qint64> Candidato_Serie(db::Connection &conexion, const TipoDocumento &tipo, int ano, QString *error)
{
    if (!Documentos::Tablas_Validas(tipo, error))
        return std::nullopt;
    const qint64 primero = qint64(ano) * 10000 + 1, ultimo = qint64(ano) * 10000 + 9999;
    const auto numero =
        siguiente(conexion, QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %2 >= ? AND %2 <= ?").arg(tipo.T_Principal, tipo.Clave),
                  {primero, ultimo}, QDate(ano, 1, 1), error);
    if (numero && *numero > ultimo) {
        if (error)
            *error = QStringLiteral("No quedan numeros de documento libres");
        return std::nullopt;
    }
    return numero;
}

std::optional<qint64> Reservar_Numero(const Sesion &sesion, const TipoDocumento &tipo, qint64 candidato,
                                      QString *error)
{
    auto conexion = abrir(sesion, tipo, error);
    return conexion ? reservar(*conexion, sesion, tipo, candidato, error) : std::nullopt;
}

bool Retener_Numero(const Sesion &sesion, const TipoDocumento &tipo, qint64 numero)
{
    if (!sesion.MULTIUSER) {
        QMutexLocker cerrojo(&retenidos().mutex);
        QSet<qint64> &numeros = retenidos().numeros[clave(sesion, tipo)];
        if (numeros.contains(numero))
            return false;
        numeros.insert(numero);
        return true;
    }
    try {
        return BLOQUEOS::Bloquear_Registro(sesion, tipo.Zona, QString::number(numero));
    } catch (const std::runtime_error &) {
        return false;
    }
}

bool Liberar_Numero(const Sesion &sesion, const TipoDocumento &tipo, qint64 numero)
{
    if (!sesion.MULTIUSER) {
        QMutexLocker cerrojo(&retenidos().mutex);
        retenidos().numeros[clave(sesion, tipo)].remove(numero);
        return true;
    }
    try {
        BLOQUEOS::Liberar_Bloqueo(sesion, tipo.Zona, QString::number(numero));
        return true;
    } catch (const std::runtime_error &) {
        return false;
    }
}

namespace {

// Asks `candidato` and holds what it gives.
template <class Regla>
std::optional<qint64> nuevo(const Sesion &sesion, const TipoDocumento &tipo, QString *error, Regla candidato)
{
    auto conexion = abrir(sesion, tipo, error);
    if (!conexion)
        return std::nullopt;
    const auto numero = candidato(*conexion);
    return numero ? reservar(*conexion, sesion, tipo, *numero, error) : std::nullopt;
}

}  // namespace

std::optional<qint64> Nuevo_Numero_Listado(const Sesion &sesion, const TipoDocumento &tipo, const QDate &hoy,
                                           QString *error)
{
    const auto ano = Documentos::Ano_Trabajo(sesion);
    if (!ano) {
        if (error)
            *error = QStringLiteral("Ejercicio no valido: ") + sesion.AnoActual;
        return std::nullopt;
    }
    return nuevo(sesion, tipo, error,
                 [&](db::Connection &c) { return Candidato_Listado(c, tipo, *ano, hoy, error); });
}

std::optional<qint64> Nuevo_Numero_Serie(const Sesion &sesion, const TipoDocumento &tipo, QString *error)
{
    const auto ano = Documentos::Ano_Trabajo(sesion);
    if (!ano) {
        if (error)
            *error = QStringLiteral("Ejercicio no valido: ") + sesion.AnoActual;
        return std::nullopt;
    }
    return nuevo(sesion, tipo, error, [&](db::Connection &c) { return Candidato_Serie(c, tipo, *ano, error); });
}

std::optional<qint64> Nuevo_Numero_Destino(const Sesion &sesion, const TipoDocumento &tipo, const QDate &hoy,
                                           QString *error)
{
    return nuevo(sesion, tipo, error, [&](db::Connection &c) { return Candidato_Destino(c, tipo, hoy, error); });
}

}  // namespace Numeracion
