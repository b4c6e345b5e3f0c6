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

// Lowers the stock of an article by a whole number q in one statement when
// the new figure fits the column; its values are q, the code, q. On 32 bits,
// so that the test itself cannot overflow.
const QString MoverSiCabe = QStringLiteral("UPDATE T_ALMACEN SET STK_ART = STK_ART - CAST(? AS integer) WHERE "
                                           "COD_ART = ? AND STK_ART - CAST(? AS integer) BETWEEN -32768 AND 32767");

// The rows moved by MoverSiCabe (0 when there is no such article, no figure
// or no room); nullopt when the data base fails.
std::optional<int> moverSiCabe(db::Connection &conexion, const QString &referencia, qint64 q)
{
    return conexion.execCount(MoverSiCabe, {int(q), referencia, int(q)});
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
    const auto movidas = moverSiCabe(conexion, referencia, q);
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

bool Restar_Unidades(db::Connection &conexion, const QList<Salida> &salidas, QString *error)
{
    std::optional<db::Statement> mover;
    for (const Salida &s : salidas) {
        const double u = s.unidades;
        // The figure is whole, so unless the units end in exactly a half the
        // new figure is the old one less the units rounded: one statement.
        if (std::isfinite(u) && std::abs(u) < 70000 && std::abs(u - std::trunc(u)) != 0.5) {
            if (!mover)
                mover = conexion.prepare(MoverSiCabe);
            const int q = int(std::llround(u));
            if (!mover) {
                fallo(error, conexion.lastError());
                return false;
            }
            if (!mover->exec({q, s.referencia, q})) {
                fallo(error, mover->lastError());
                return false;
            }
            continue;
        }
        // A half: which way it rounds depends on the figure itself.
        for (;;) {
            const auto figura = leerStock(conexion, s.referencia, error);
            if (!figura)
                return false;
            if (!*figura)
                break;
            const qint64 antes = **figura;
            const double nuevo = double(antes) - u;
            if (!std::isfinite(nuevo) || nuevo < double(Menor) - 0.5 || nuevo > double(Mayor) + 0.5)
                break;
            const qint64 entero = text::roundHalfEven(nuevo);
            if (entero < Menor || entero > Mayor)
                break;
            const auto cambiadas = conexion.execCount(
                QStringLiteral("UPDATE T_ALMACEN SET STK_ART = ? WHERE COD_ART = ? AND STK_ART = ?"),
                {int(entero), s.referencia, int(antes)});
            if (!cambiadas) {
                fallo(error, conexion.lastError());
                return false;
            }
            if (*cambiadas > 0)
                break;
            // Another station moved it meanwhile: again from its new figure.
        }
    }
    return true;
}

std::optional<bool> Stock_Minimo_Alcanzado(db::Connection &conexion, const QString &referencia, QString *error)
{
    const auto fila =
        conexion.firstRow(QStringLiteral("SELECT STK_ART, STKM_ART FROM T_ALMACEN WHERE COD_ART = ?"), {referencia});
    if (!fila) {
        fallo(error, conexion.lastError());
        return std::nullopt;
    }
    if (fila->isEmpty() || fila->at(0).isNull() || fila->at(1).isNull())
        return false;
    return fila->at(0).toLongLong() <= fila->at(1).toLongLong();
}

namespace {

// Units as the whole number the stock counts; nullopt with the message for
// the user when they are no such number.
std::optional<qint64> entero(double unidades, QString *error)
{
    if (std::isfinite(unidades) && std::abs(unidades) < 1e15)
        return text::roundHalfEven(unidades);
    fallo(error, QStringLiteral("Las unidades no caben en el stock: el cambio debe estar entre -32768 y 32767."));
    return std::nullopt;
}

bool mover(db::Connection &conexion, const QString &referencia, qint64 q, QString *error)
{
    const auto movidas = Unidades_Stock(double(q), error);
    return movidas && (*movidas == 0 || Restar_Stock(conexion, referencia, *movidas, error));
}

}  // namespace

bool Mover_Linea(db::Connection &conexion, const Linea_Stock &antes, const Linea_Stock &despues, bool *minimo,
                 QString *error)
{
    *minimo = false;
    const auto tenia = entero(antes.unidades, error);
    const auto tiene = entero(despues.unidades, error);
    if (!tenia || !tiene)
        return false;
    const bool mismo = !antes.referencia.isEmpty() &&
                       antes.referencia.compare(despues.referencia, Qt::CaseInsensitive) == 0;
    if (mismo) {
        if (despues.unidades == antes.unidades)
            return true;
        if (!mover(conexion, despues.referencia, *tiene - *tenia, error))
            return false;
    } else {
        if (!antes.referencia.isEmpty() && !mover(conexion, antes.referencia, -*tenia, error))
            return false;
        if (despues.referencia.isEmpty() || despues.unidades == 0)
            return true;
        if (!mover(conexion, despues.referencia, *tiene, error))
            return false;
    }
    const auto alcanzado = Stock_Minimo_Alcanzado(conexion, despues.referencia, error);
    if (!alcanzado)
        return false;
    *minimo = *alcanzado;
    return true;
}

bool Devolver_Linea(db::Connection &conexion, const QString &referencia, double unidades, QString *error)
{
    bool minimo = false;
    return Mover_Linea(conexion, {referencia, unidades}, {}, &minimo, error);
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
