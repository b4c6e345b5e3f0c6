// Stock moves of sales (see stock.h).
#include "sales/stock.h"

#include "platform/text/numbers.h"
#include "platform/text/rounding.h"
#include "platform/ui/dialogs.h"

#include <QList>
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
    auto fila = conexion.select(QStringLiteral("SELECT STK_ART FROM T_ALMACEN WHERE COD_ART = ?"), {referencia});
    if (!fila) {
        fallo(error, conexion.lastError());
        return false;
    }
    if (!fila->next() || fila->value(0).isNull())
        return true;
    fallo(error, QStringLiteral("El stock del articulo %1 quedaria fuera del margen de -32768 a 32767.")
                     .arg(referencia));
    return false;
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

bool Devolver_Documento(db::Connection &conexion, const Tabla_Lineas &lineas, qint64 numero, QString *error)
{
    auto q = conexion.select(QStringLiteral("SELECT %2, %3 FROM %1 WHERE COD_ART = ? AND %2 IS NOT NULL AND %2 <> '' "
                                            "ORDER BY %4")
                                 .arg(lineas.Tabla, lineas.Referencia, lineas.Unidades, lineas.Orden),
                             {numero});
    if (!q) {
        fallo(error, conexion.lastError());
        return false;
    }
    QList<std::pair<QString, double>> leidas;
    while (q->next())
        leidas.append({q->value(0).toString(), q->value(1).toDouble()});
    q.reset();
    for (const auto &[referencia, unidades] : leidas)
        if (!Devolver_Linea(conexion, referencia, unidades, error))
            return false;
    return true;
}

void Avisar_Stock_Minimo()
{
    ui::msgBox(QStringLiteral("El stock de este producto ha alcanzado su minimo."), ui::Buttons::Ok,
               ui::Icon::Information, QStringLiteral("Stock minimo"));
}

}  // namespace Stock
