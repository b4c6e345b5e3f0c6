/*
 * Turns four typed texts into an Entrada and adds, rewrites or deletes rows of T_LIBROGI. The two
 * readers touch no data base and report the first text that fails; they differ in whether an empty
 * text is refused or accepted. Both functions that write an Entrada measure the description again
 * before any SQL, since a caller can fill an Entrada without a reader. Engine failures pass
 * through one helper that copies the connection's last error.
 */
#include "tax/librogi.h"

#include "platform/db/dates.h"
#include "platform/text/dates.h"

namespace LibroGI {

// The checks run in a fixed order, so with a wrong date and a wrong amount the answer is
// FechaIncorrecta.
std::variant<Entrada, Error> Leer_Entrada(const QString &fecha, const QString &descripcion, const QString &ingreso,
                                          const QString &gasto)
{
    if (fecha.isEmpty() || descripcion.isEmpty() || ingreso.isEmpty() || gasto.isEmpty())
        return Error::FaltanDatos;
    const auto dia = text::parseDate(fecha);
    if (!dia)
        return Error::FechaIncorrecta;
    if (descripcion.size() > LargoDescripcion)
        return Error::DescripcionLarga;
    const auto i = db::Money::parse(ingreso);
    if (!i)
        return Error::IngresoIncorrecto;
    const auto g = db::Money::parse(gasto);
    if (!g)
        return Error::GastoIncorrecto;
    return Entrada{*dia, descripcion, *i, *g};
}

namespace {

// The order matches the first four placeholders of both the INSERT and the UPDATE; change the
// three together.
QVariantList valores(const Entrada &entrada)
{
    return {db::toDbDate(entrada.fecha), entrada.descripcion, entrada.ingreso.toVariant(), entrada.gasto.toVariant()};
}

// Gives `ok` back unchanged, so callers can return it directly. On success `error` keeps whatever
// text it had.
bool hecho(db::Connection &conexion, bool ok, QString *error)
{
    if (!ok && error)
        *error = conexion.lastError();
    return ok;
}

// What the description column cannot hold is refused before the data base,
// the same on every engine.
bool cabe(const Entrada &entrada, QString *error)
{
    if (entrada.descripcion.size() <= LargoDescripcion)
        return true;
    if (error)
        *error = Descripcion_Larga();
    return false;
}

}  // namespace

QString Descripcion_Larga()
{
    return QStringLiteral("La descripcion admite como mucho %1 caracteres").arg(LargoDescripcion);
}

bool Insertar_Entrada(db::Connection &conexion, const Entrada &entrada, QString *error)
{
    return Agregar_Entrada(conexion, entrada, error).has_value();
}

std::optional<int> Agregar_Entrada(db::Connection &conexion, const Entrada &entrada, QString *error)
{
    if (!cabe(entrada, error))
        return std::nullopt;
    // RETURNING makes the insert yield the new ID_ES as its scalar, so an invalid QVariant means
    // that no row was added.
    const QVariant id = conexion.scalar(QStringLiteral("INSERT INTO T_LIBROGI (FECHA_ES, DESC_ES, INGRESO_ES, GASTO_ES) "
                                                       "VALUES (?, ?, ?, ?) RETURNING ID_ES"),
                                        valores(entrada));
    if (!hecho(conexion, id.isValid(), error))
        return std::nullopt;
    return id.toInt();
}

QString Entrada_No_Existe() { return QStringLiteral("La entrada ya no existe: la han borrado desde otro puesto"); }

Modificacion Modificar_Entrada(db::Connection &conexion, int id, const Entrada &entrada, QString *error)
{
    if (!cabe(entrada, error))
        return Modificacion::Error;
    // The id goes last because WHERE ID_ES is the fifth placeholder.
    QVariantList p = valores(entrada);
    p << id;
    const auto cambiadas = conexion.execCount(
        QStringLiteral("UPDATE T_LIBROGI SET FECHA_ES = ?, DESC_ES = ?, INGRESO_ES = ?, GASTO_ES = ? WHERE ID_ES = ?"), p);
    if (!hecho(conexion, cambiadas.has_value(), error))
        return Modificacion::Error;
    // An UPDATE that matches no row succeeds for the engine; only the count tells it apart.
    if (*cambiadas == 0) {
        if (error)
            *error = Entrada_No_Existe();
        return Modificacion::NoExiste;
    }
    return Modificacion::Hecha;
}

bool Borrar_Entrada(db::Connection &conexion, int id, QString *error)
{
    // The number of deleted rows is not looked at, so a row already gone is not reported as
    // Modificar_Entrada does.
    return hecho(conexion, conexion.exec(QStringLiteral("DELETE FROM T_LIBROGI WHERE ID_ES = ?"), {id}), error);
}

std::variant<Entrada, Error> Leer_Apunte(const QString &fecha, const QString &descripcion, const QString &ingreso,
                                         const QString &gasto)
{
    // A description alone passes with both amounts empty. With neither date nor description, "10"
    // and "5" pass, but "10" and an empty expense do not.
    if (fecha.isEmpty() && descripcion.isEmpty() && (ingreso.isEmpty() || gasto.isEmpty()))
        return Error::FaltanDatos;
    Entrada e{QDate(), descripcion, {}, {}};
    if (!fecha.isEmpty()) {
        const auto dia = text::parseDate(fecha);
        if (!dia)
            return Error::FechaIncorrecta;
        e.fecha = *dia;
    }
    if (descripcion.size() > LargoDescripcion)
        return Error::DescripcionLarga;
    if (!ingreso.isEmpty()) {
        const auto i = db::Money::parse(ingreso);
        if (!i)
            return Error::IngresoIncorrecto;
        e.ingreso = *i;
    }
    if (!gasto.isEmpty()) {
        const auto g = db::Money::parse(gasto);
        if (!g)
            return Error::GastoIncorrecto;
        e.gasto = *g;
    }
    return e;
}

}  // namespace LibroGI
