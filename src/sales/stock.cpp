// Stock moves of sales (see stock.h).
#include "sales/stock.h"

#include "platform/text/numbers.h"
#include "platform/text/rounding.h"
#include "platform/ui/dialogs.h"

#include <cmath>
#include <limits>

namespace Stock {

namespace {

constexpr qint64 Menor = std::numeric_limits<qint16>::min();
constexpr qint64 Mayor = std::numeric_limits<qint16>::max();

void fallo(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

// The stock figure of article `referencia`: nullopt with the engine's text
// when the data base fails; an empty figure when there is no such article or
// it has none.
std::optional<std::optional<qint64>> leerStock(db::Connection &conexion, const QString &referencia, QString *error)
{
    auto fila = conexion.select(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"), {referencia});
    if (!fila) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    if (!fila->next() || fila->value(0).isNull())
        return std::optional<qint64>();
    return std::optional<qint64>(fila->value(0).toLongLong());
}

}  // namespace

bool Control_Stock(const Sesion &sesion)
{
    const auto valor = text::parseNumber(sesion.CONTROL_STOCK);
    return valor && *valor == 1;
}

std::optional<qint16> Unidades_Stock(double unidades, QString *error)
{
    const qint64 entero = text::roundHalfEven(unidades);
    if (std::isfinite(unidades) && entero >= Menor && entero <= Mayor)
        return qint16(entero);
    fallo(error, QStringLiteral("Las unidades no caben en el stock: el cambio debe estar entre -32768 y 32767."));
    return std::nullopt;
}

bool Restar_Stock(db::Connection &conexion, const QString &referencia, qint16 q, QString *error)
{
    // The new figure must fit the column; the arithmetic is done on 32 bits
    // so that the test itself cannot overflow.
    const auto movidas = conexion.execCount(
        QStringLiteral("UPDATE T_ALMACEN SET STK_ART = STK_ART - CAST(? AS integer) WHERE COD_ART = ? AND "
                       "STK_ART - CAST(? AS integer) BETWEEN -32768 AND 32767"),
        {int(q), referencia, int(q)});
    if (!movidas) {
        fallo(error, conexion.lastError());
        return false;
    }
    if (*movidas > 0)
        return true;
    // Nothing moved: no such article, no stock figure, or out of range.
    const auto figura = leerStock(conexion, referencia, error);
    if (!figura)
        return false;
    if (!*figura)
        return true;
    fallo(error, QStringLiteral("El stock del articulo %1 quedaria fuera del margen de -32768 a 32767.")
                     .arg(referencia));
    return false;
}

bool Restar_Unidades(db::Connection &conexion, const QString &referencia, double unidades, QString *error)
{
    for (;;) {
        const auto figura = leerStock(conexion, referencia, error);
        if (!figura)
            return false;
        if (!*figura)
            return true;
        const qint64 antes = **figura;
        const double nuevo = double(antes) - unidades;
        if (!std::isfinite(nuevo) || nuevo < double(Menor) - 0.5 || nuevo > double(Mayor) + 0.5)
            return true;
        const qint64 entero = text::roundHalfEven(nuevo);
        if (entero < Menor || entero > Mayor)
            return true;
        const auto cambiadas =
            conexion.execCount(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = ? WHERE COD_ART = ? AND STK_ART = ?"),
                               {int(entero), referencia, int(antes)});
        if (!cambiadas) {
            fallo(error, conexion.lastError());
            return false;
        }
        if (*cambiadas > 0)
            return true;
        // Another station moved it meanwhile: again from its new figure.
    }
}

std::optional<bool> Stock_Minimo_Alcanzado(db::Connection &conexion, const QString &referencia, QString *error)
{
    auto fila =
        conexion.select(QStringLiteral("SELECT STK_ART, STKM_ART FROM T_ALMACEN WHERE COD_ART = ?"), {referencia});
    if (!fila) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    if (!fila->next() || fila->value(0).isNull() || fila->value(1).isNull())
        return false;
    return fila->value(0).toLongLong() <= fila->value(1).toLongLong();
}

bool Mover_Por_Linea(db::Connection &conexion, const QString &referencia, double unidades, qint64 antes,
                     bool *minimo, QString *error)
{
    *minimo = false;
    if (referencia.isEmpty() || unidades == double(antes))
        return true;
    const auto q = Unidades_Stock(unidades - double(antes), error);
    if (!q)
        return false;
    if (*q != 0 && !Restar_Stock(conexion, referencia, *q, error))
        return false;
    const auto alcanzado = Stock_Minimo_Alcanzado(conexion, referencia, error);
    if (!alcanzado)
        return false;
    *minimo = *alcanzado;
    return true;
}

bool Devolver_Linea(db::Connection &conexion, const QString &referencia, double unidades, QString *error)
{
    if (referencia.isEmpty())
        return true;
    const auto q = Unidades_Stock(unidades, error);
    return q && (*q == 0 || Restar_Stock(conexion, referencia, qint16(-*q), error));
}

void Avisar_Stock_Minimo()
{
    ui::msgBox(QStringLiteral("El stock de este producto ha alcanzado su minimo."), ui::Buttons::Ok,
               ui::Icon::Information, QStringLiteral("Stock minimo"));
}

}  // namespace Stock
