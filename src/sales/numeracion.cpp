// The number service of sales documents (see numeracion.h).
#include "sales/numeracion.h"

#include "platform/db/highest.h"
#include "shell/configuracion.h"
#include "shell/numerosretenidos.h"

#include <limits>

using Documentos::TipoDocumento;

namespace Numeracion {

namespace {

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
    // MAX over no rows still yields one row holding NULL, so a missing row above counts as
    // failure, while NULL here means there is no number yet. With today in 2024 an empty table
    // gives 20240001, and a highest number of 20240017 gives 20240018.
    const QVariant mayor = query->value(0);
    return mayor.isNull() ? Primer_Numero(hoy) : mayor.toLongLong() + 1;
}

// Whether a stored header or line of the kind carries `numero`.
std::optional<bool> guardado(db::Connection &conexion, const TipoDocumento &tipo, qint64 numero, QString *error)
{
    // Table and column names cannot be bound as values, so they are put into the text; callers
    // must have passed tipo through Tablas_Validas first. Adding both counts makes a number taken
    // even when only lines carry it and no header does: 0 + 3 is still above zero.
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

std::optional<qint64> reservar(db::Connection &conexion, const Sesion &sesion, const TipoDocumento &tipo,
                               qint64 candidato, QString *error)
{
    const QString agotado = QStringLiteral("No quedan numeros de documento libres");
    // A candidate is normally a highest number plus one, so a table whose highest is -1 would
    // offer 0; such values are refused before a number is held.
    if (candidato < 1) {
        if (error)
            *error = agotado;
        return std::nullopt;
    }
    // The hold is filed under tipo.Zona, the same key that Retener_Numero and Liberar_Numero pass,
    // so a number must be let go with the kind it was taken for. The test for stored numbers runs
    // on the connection given here.
    return NumerosRetenidos::Reservar(
        sesion, conexion, tipo.Zona, candidato, MayorNumero,
        [&](qint64 numero, QString *e) { return guardado(conexion, tipo, numero, e); }, agotado, error);
}

// The firm's data base, for a kind whose tables may enter statements.
std::optional<db::Connection> abrir(const Sesion &sesion, const TipoDocumento &tipo, QString *error)
{
    // The names are checked before connecting, so a bad kind fails without opening the data base.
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
    // An invalid variant means the query failed, a valid but null one that the year has no
    // documents. isNull is true for both, so this test must come first.
    if (!mayor.isValid()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    // The fallback follows hoy, not ano: working in 2023 with today in 2024, an empty 2023 gives
    // 20240001.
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
    // For 2024 the series runs from 20240001 to 20249999; stored numbers outside it do not
    // influence the maximum.
    const qint64 primero = qint64(ano) * 10000 + 1, ultimo = qint64(ano) * 10000 + 9999;
    // The first of January of ano is passed as today, so an empty series starts at primero
    // whatever the current date.
    const auto numero =
        siguiente(conexion, QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %2 >= ? AND %2 <= ?").arg(tipo.T_Principal, tipo.Clave),
                  {primero, ultimo}, QDate(ano, 1, 1), error);
    // A stored 20249999 gives 20250000, which lies outside the series, so it is refused.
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

namespace {

// The firm's data base where the multi-user mode keeps its locks.
std::optional<db::Connection> conexionBloqueos(const Sesion &sesion)
{
    // Single-user mode and a connection that does not open both give nullopt, which Retener_Numero
    // and Liberar_Numero turn into a null pointer for NumerosRetenidos.
    if (!sesion.MULTIUSER)
        return std::nullopt;
    db::Connection conexion = Configuracion::Conexion_Empresa(sesion);
    if (!conexion.isOpen())
        return std::nullopt;
    return conexion;
}

}  // namespace

bool Retener_Numero(const Sesion &sesion, const TipoDocumento &tipo, qint64 numero)
{
    auto conexion = conexionBloqueos(sesion);
    return NumerosRetenidos::Retener(sesion, conexion ? &*conexion : nullptr, tipo.Zona, numero);
}

bool Liberar_Numero(const Sesion &sesion, const TipoDocumento &tipo, qint64 numero)
{
    auto conexion = conexionBloqueos(sesion);
    return NumerosRetenidos::Liberar(sesion, conexion ? &*conexion : nullptr, tipo.Zona, numero);
}

namespace {

// Asks `candidato` and holds what it gives.
template <class Regla>
std::optional<qint64> nuevo(const Sesion &sesion, const TipoDocumento &tipo, QString *error, Regla candidato)
{
    auto conexion = abrir(sesion, tipo, error);
    if (!conexion)
        return std::nullopt;
    // The candidate is only a starting point and holds nothing: two stations may compute the same
    // one, and the reservation that follows decides which number each gets. Both steps share one
    // connection.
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
    // No working year is read here, so an unusable AnoActual does not stop this path as it does
    // the other two.
    return nuevo(sesion, tipo, error, [&](db::Connection &c) { return Candidato_Destino(c, tipo, hoy, error); });
}

}  // namespace Numeracion
