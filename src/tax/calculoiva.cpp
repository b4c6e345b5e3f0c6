#include "tax/calculoiva.h"

#include "platform/db/dates.h"

#include <QSqlQuery>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace CalculoIva {

namespace {

const char *const FueraDeRango = "Importe fuera de rango";

// A line's figure rounded to cents, halves away from zero, as the decimal
// a user sees of it (its first 15 significant digits): 1.005 is 1.01 although
// its binary value lies just below. Rounded once, straight to cents.
db::Money r(double x)
{
    static const std::int64_t potencia[19] = {1LL,
                                              10LL,
                                              100LL,
                                              1000LL,
                                              10000LL,
                                              100000LL,
                                              1000000LL,
                                              10000000LL,
                                              100000000LL,
                                              1000000000LL,
                                              10000000000LL,
                                              100000000000LL,
                                              1000000000000LL,
                                              10000000000000LL,
                                              100000000000000LL,
                                              1000000000000000LL,
                                              10000000000000000LL,
                                              100000000000000000LL,
                                              1000000000000000000LL};
    if (!std::isfinite(x))
        throw std::range_error(FueraDeRango);
    const double a = std::fabs(x);
    if (a < 0.001)
        return db::Money();
    // a = n / 10^k with n its 15 significant digits.
    const int cifras = static_cast<int>(std::floor(std::log10(a))) + 1;
    const int k = 15 - cifras;
    if (k < 0)
        throw std::range_error(FueraDeRango);
    const auto n = static_cast<std::int64_t>(std::llround(a * std::pow(10.0, k)));
    std::int64_t centimos;
    if (k >= 2) {
        const std::int64_t divisor = potencia[k - 2];
        centimos = n / divisor + (n % divisor * 2 >= divisor ? 1 : 0);
    } else {
        centimos = n * potencia[2 - k];
    }
    if (centimos > 92233720368547LL)
        throw std::range_error(FueraDeRango);
    return db::Money::fromUnits((x < 0 ? -centimos : centimos) * 100);
}

void sumar(Fila &a, const Fila &b)
{
    a.base += b.base;
    a.iva += b.iva;
    a.otros += b.otros;
    a.total += b.total;
}

void restar(Fila &a, const Fila &b)
{
    a.base -= b.base;
    a.iva -= b.iva;
    a.otros -= b.otros;
    a.total -= b.total;
}

struct Consulta {
    QString cuenta;  // headers of the period
    QString lineas;  // their lines (or their sums for the purchases)
};

const Consulta Compras{
    QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS WHERE FECHA BETWEEN ? AND ?"),
    QStringLiteral("SELECT SUM(L.BASE), SUM(L.C_IVA), SUM(L.C_RET), "
                   "SUM(COALESCE(L.BASE, 0) + COALESCE(L.C_IVA, 0) - COALESCE(L.C_RET, 0)) "
                   "FROM T_ARTFACTCOMP L INNER JOIN T_FACTCOMPRAS F ON L.COD_ART = F.COD_FACTC "
                   "WHERE F.FECHA BETWEEN ? AND ?")};
const Consulta Ventas{
    QStringLiteral("SELECT count(*) FROM T_FACTVENTAS WHERE FECHA BETWEEN ? AND ?"),
    QStringLiteral("SELECT L.PREUNID, L.UNID, L.IVA, L.RETENCION, L.REQ "
                   "FROM T_FACTVENTAS F INNER JOIN T_ARTFACTVENT L ON L.COD_ART = F.COD_FACTV "
                   "WHERE F.FECHA BETWEEN ? AND ?")};
const Consulta Tickets{
    QStringLiteral("SELECT count(*) FROM T_TICKETS WHERE FEC_FAC BETWEEN ? AND ?"),
    QStringLiteral("SELECT L.PRE_ART, L.UNI_ART, L.DESC_ART, L.IVA_ART "
                   "FROM T_TICKETS T INNER JOIN T_ARTTICK L ON L.COD_ART = T.COD_FAC "
                   "WHERE T.FEC_FAC BETWEEN ? AND ?")};

}  // namespace

Fila Linea_Venta(double precio, double unidades, double iva, double retencion, double recargo)
{
    const double g = precio * unidades;
    return Fila{true, r(g), r(g * iva / 100), r(g * retencion / 100), r(g * (1 + (iva + recargo - retencion) / 100))};
}

Fila Linea_Ticket(double precio, double unidades, double descuento, double iva)
{
    const double g = precio * unidades;
    const double cobrado = g * (1 - descuento / 100);
    const double base = cobrado / (1 + iva / 100);
    return Fila{true, r(base), r(base * iva / 100), r(g * descuento / 100), r(cobrado)};
}

std::optional<Relacion> Calcular_Iva(db::Connection &conexion, const QDate &inicio, const QDate &fin, QString *error)
{
    const QVariantList periodo{db::toDbDate(inicio), db::toDbDate(fin)};
    auto fallo = [&](const QString &texto) -> std::optional<Relacion> {
        if (error)
            *error = texto;
        return std::nullopt;
    };
    // Whether the kind has documents in the period; nullopt when it cannot be read.
    auto hayDocumentos = [&](const Consulta &c) -> std::optional<bool> {
        auto q = conexion.select(c.cuenta, periodo);
        if (!q || !q->next())
            return std::nullopt;
        return q->value(0).toLongLong() > 0;
    };

    Relacion rel;
    try {
        // Purchases: their stored amounts, summed by the data base.
        auto hay = hayDocumentos(Compras);
        if (!hay)
            return fallo(conexion.lastError());
        if (*hay) {
            auto q = conexion.select(Compras.lineas, periodo);
            if (!q || !q->next())
                return fallo(conexion.lastError());
            db::Money *sumas[4] = {&rel.compras.base, &rel.compras.iva, &rel.compras.otros, &rel.compras.total};
            for (int i = 0; i < 4; ++i) {
                const auto m = db::Money::fromVariant(q->value(i));
                if (!m)
                    return fallo(QString::fromLatin1(FueraDeRango));
                *sumas[i] = *m;
            }
            rel.compras.documentos = true;
        }

        hay = hayDocumentos(Ventas);
        if (!hay)
            return fallo(conexion.lastError());
        if (*hay) {
            auto q = conexion.select(Ventas.lineas, periodo);
            if (!q)
                return fallo(conexion.lastError());
            while (q->next())
                sumar(rel.ventas, Linea_Venta(q->value(0).toDouble(), q->value(1).toDouble(), q->value(2).toDouble(),
                                              q->value(3).toDouble(), q->value(4).toDouble()));
            rel.ventas.documentos = true;
        }

        hay = hayDocumentos(Tickets);
        if (!hay)
            return fallo(conexion.lastError());
        if (*hay) {
            auto q = conexion.select(Tickets.lineas, periodo);
            if (!q)
                return fallo(conexion.lastError());
            while (q->next())
                sumar(rel.tickets, Linea_Ticket(q->value(0).toDouble(), q->value(1).toDouble(),
                                                q->value(2).toDouble(), q->value(3).toDouble()));
            rel.tickets.documentos = true;
        }
        // The balance, like every sum, within the range the money type holds.
        rel.balance.documentos = true;
        sumar(rel.balance, rel.ventas);
        sumar(rel.balance, rel.tickets);
        restar(rel.balance, rel.compras);
    } catch (const std::range_error &) {
        return fallo(QString::fromLatin1(FueraDeRango));
    }
    return rel;
}

}  // namespace CalculoIva
