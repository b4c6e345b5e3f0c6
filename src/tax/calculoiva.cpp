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

// A figure as its cell shows it: rounded to cents.
db::Money mostrada(db::Money m)
{
    const auto r = m.rounded(2);
    if (!r)
        throw std::range_error(FueraDeRango);
    return *r;
}

void sumar(Fila &a, const Fila &b)
{
    a.base += mostrada(b.base);
    a.iva += mostrada(b.iva);
    a.otros += mostrada(b.otros);
    a.total += mostrada(b.total);
}

void restar(Fila &a, const Fila &b)
{
    a.base -= mostrada(b.base);
    a.iva -= mostrada(b.iva);
    a.otros -= mostrada(b.otros);
    a.total -= mostrada(b.total);
}

struct Consulta {
    QString cuenta;  // headers of the period
    QString lineas;  // the sums of their lines
};

// A column read as the program reads it into a double (a missing value is 0),
// so that the data base works each line out as Linea_Venta and Linea_Ticket do.
QString real(const char *columna)
{
    return QStringLiteral("COALESCE(CAST(%1 AS DOUBLE PRECISION), 0)").arg(QLatin1String(columna));
}

const Consulta Compras{
    QStringLiteral("SELECT count(*) FROM T_FACTCOMPRAS WHERE FECHA BETWEEN ? AND ?"),
    QStringLiteral("SELECT SUM(L.BASE), SUM(L.C_IVA), SUM(L.C_RET), "
                   "SUM(COALESCE(L.BASE, 0) + COALESCE(L.C_IVA, 0) - COALESCE(L.C_RET, 0)) "
                   "FROM T_ARTFACTCOMP L INNER JOIN T_FACTCOMPRAS F ON L.COD_ART = F.COD_FACTC "
                   "WHERE F.FECHA BETWEEN ? AND ?")};
// Each line rounded to cents by the data base before the sum (see Linea_Venta).
const Consulta Ventas{
    QStringLiteral("SELECT count(*) FROM T_FACTVENTAS WHERE FECHA BETWEEN ? AND ?"),
    QStringLiteral("SELECT SUM(CENTIMOS(G)), SUM(CENTIMOS(G * IVA / 100)), SUM(CENTIMOS(G * RET / 100)), "
                   "SUM(CENTIMOS(G * (1 + (IVA + REQ - RET) / 100))) FROM ("
                   "SELECT %1 * %2 AS G, %3 AS IVA, %4 AS RET, %5 AS REQ "
                   "FROM T_FACTVENTAS F INNER JOIN T_ARTFACTVENT L ON L.COD_ART = F.COD_FACTV "
                   "WHERE F.FECHA BETWEEN ? AND ?) V")
        .arg(real("L.PREUNID"), real("L.UNID"), real("L.IVA"), real("L.RETENCION"), real("L.REQ"))};
// The same for the tickets (see Linea_Ticket).
const Consulta Tickets{
    QStringLiteral("SELECT count(*) FROM T_TICKETS WHERE FEC_FAC BETWEEN ? AND ?"),
    QStringLiteral("SELECT SUM(CENTIMOS(COBRADO / (1 + IVA / 100))), SUM(CENTIMOS(COBRADO / (1 + IVA / 100) * IVA / 100)), "
                   "SUM(CENTIMOS(G * DTO / 100)), SUM(CENTIMOS(COBRADO)) FROM ("
                   "SELECT G, G * (1 - DTO / 100) AS COBRADO, DTO, IVA FROM ("
                   "SELECT %1 * %2 AS G, %3 AS DTO, %4 AS IVA "
                   "FROM T_TICKETS T INNER JOIN T_ARTTICK L ON L.COD_ART = T.COD_FAC "
                   "WHERE T.FEC_FAC BETWEEN ? AND ?) L) T")
        .arg(real("L.PRE_ART"), real("L.UNI_ART"), real("L.DESC_ART"), real("L.IVA_ART"))};

// The four sums of a kind's statement into its row.
bool leerSumas(db::Connection &conexion, const Consulta &c, const QVariantList &periodo, Fila &fila, QString &error)
{
    const auto sumas = conexion.firstRow(c.lineas, periodo);
    if (!sumas || sumas->size() < 4) {
        error = conexion.lastError();
        return false;
    }
    db::Money *destino[4] = {&fila.base, &fila.iva, &fila.otros, &fila.total};
    for (int i = 0; i < 4; ++i) {
        const auto m = db::Money::fromVariant(sumas->at(i));
        if (!m) {
            error = QString::fromLatin1(FueraDeRango);
            return false;
        }
        *destino[i] = *m;
    }
    fila.documentos = true;
    return true;
}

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
        const QVariant cuenta = conexion.scalar(c.cuenta, periodo);
        if (!cuenta.isValid())
            return std::nullopt;
        return cuenta.toLongLong() > 0;
    };

    Relacion rel;
    const std::pair<const Consulta *, Fila *> tipos[] = {
        {&Compras, &rel.compras}, {&Ventas, &rel.ventas}, {&Tickets, &rel.tickets}};
    for (const auto &[consulta, fila] : tipos) {
        const auto hay = hayDocumentos(*consulta);
        if (!hay)
            return fallo(conexion.lastError());
        QString motivo;
        if (*hay && !leerSumas(conexion, *consulta, periodo, *fila, motivo))
            return fallo(motivo);
    }
    // The balance is made of the figures the rows show, each rounded to
    // cents (purchase amounts are summed as stored, with four decimals), and
    // like every sum within the range the money type holds.
    try {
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
