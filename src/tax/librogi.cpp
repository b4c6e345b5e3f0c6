#include "tax/librogi.h"

#include "platform/db/dates.h"
#include "platform/text/dates.h"

namespace LibroGI {

std::variant<Entrada, Error> Leer_Entrada(const QString &fecha, const QString &descripcion, const QString &ingreso,
                                          const QString &gasto)
{
    if (fecha.isEmpty() || descripcion.isEmpty() || ingreso.isEmpty() || gasto.isEmpty())
        return Error::FaltanDatos;
    const auto dia = text::parseDate(fecha);
    if (!dia)
        return Error::FechaIncorrecta;
    const auto i = db::Money::parse(ingreso);
    if (!i)
        return Error::IngresoIncorrecto;
    const auto g = db::Money::parse(gasto);
    if (!g)
        return Error::GastoIncorrecto;
    return Entrada{*dia, descripcion, *i, *g};
}

bool Insertar_Entrada(db::Connection &conexion, const Entrada &entrada, QString *error)
{
    const bool ok = conexion.exec(
        QStringLiteral("INSERT INTO T_LIBROGI (FECHA_ES, DESC_ES, INGRESO_ES, GASTO_ES) VALUES (?, ?, ?, ?)"),
        {db::toDbDate(entrada.fecha), entrada.descripcion, entrada.ingreso.toVariant(), entrada.gasto.toVariant()});
    if (!ok && error)
        *error = conexion.lastError();
    return ok;
}

}  // namespace LibroGI
