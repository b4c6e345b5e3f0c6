/*
 * Reads received invoices and their expense totals for a range of dates, and works out which rows
 * each screen page shows. Listar_Facturas returns one record per invoice, while Totales_Gasto adds
 * the invoice lines by the type number Tipo_Gasto gives. Paginas does no database work: it moves a
 * cursor over row numbers and returns a page of indices, with -1 for an empty slot.
 */
#include "tax/irpf.h"

#include "platform/db/dates.h"

#include <map>

namespace Irpf {

namespace {

// `texto` is compared with the stored expense type; `cabecera` is the heading for the screen.
struct TipoGasto {
    const char *texto;
    const char *cabecera;
};
// The position plus one is the type number, which also selects the printed column, so the order
// must not change here alone.
const TipoGasto Tipos[NumTipos] = {
    {"Personal", "Personal"},     {"S. Social", "S.Social"},          {"Compras", "Compras"},
    {"Servicios", "Servicios"},   {"Ener. Agua", "En. y Agua"},       {"Alquileres", "Alquileres"},
    {"Seguros", "Seguros"},       {"Trb. No Esta.", "Trb.No Est."},   {"Int. G/Finan.", "Int. G/Finan"},
    {"Ret. Imputab.", "Ret.Imput."},
};

// Copies the connection's error if the caller wants it; a null `error` is accepted.
bool falla(db::Connection &conexion, QString *error)
{
    if (error)
        *error = conexion.lastError();
    return false;
}

}  // namespace

// Returns 1 to 10, or 0 for a null or unknown text. The match is exact, including case and blanks:
// "Compras" gives 3, "compras" gives 0.
int Tipo_Gasto(const QVariant &gasto)
{
    if (gasto.isNull() || !gasto.isValid())
        return 0;
    const QString texto = gasto.toString();
    // The purchase editor stores type 8 with a trailing blank.
    if (texto == QLatin1String("Trb. No Esta. "))
        return 8;
    for (int i = 0; i < NumTipos; ++i) {
        if (texto == QLatin1String(Tipos[i].texto))
            return i + 1;
    }
    return 0;
}

QString Cabecera_Pantalla(int tipo)
{
    return tipo >= 1 && tipo <= NumTipos ? QString::fromLatin1(Tipos[tipo - 1].cabecera) : QString();
}

// Both dates are included. The inner joins leave out an invoice without lines or without a
// matching supplier. On failure the result is nullopt, never a partial list.
std::optional<std::vector<Factura>> Listar_Facturas(db::Connection &conexion, const QDate &inicio, const QDate &fin,
                                                    QString *error)
{
    auto q = conexion.select(
        QStringLiteral("SELECT F.COD_FACTC, F.FECHA, P.NOMBRE, P.DNI, F.GASTO, SUM(L.BASE) AS TOTAL "
                       "FROM (T_FACTCOMPRAS F INNER JOIN T_ARTFACTCOMP L ON L.COD_ART = F.COD_FACTC) "
                       "INNER JOIN T_PROVEEDORES P ON F.PROVEEDOR = P.COD_PRO "
                       "WHERE F.FECHA >= ? AND F.FECHA <= ? "
                       "GROUP BY F.COD_FACTC, F.FECHA, P.NOMBRE, P.DNI, F.GASTO ORDER BY F.COD_FACTC"),
        {db::toDbDate(inicio), db::toDbDate(fin)});
    if (!q) {
        falla(conexion, error);
        return std::nullopt;
    }
    std::vector<Factura> facturas;
    while (q->next()) {
        // The sum is null when every base of the invoice is null, and counts as zero; a sum that
        // does not convert ends the whole query.
        const auto total = q->value(5).isNull() ? std::optional<db::Money>(db::Money()) : db::Money::fromVariant(q->value(5));
        if (!total) {
            if (error)
                *error = QStringLiteral("La suma de las bases de la factura %1 no cabe en un importe")
                             .arg(q->value(0).toString());
            return std::nullopt;
        }
        facturas.push_back({q->value(0), q->value(1), q->value(2), q->value(3), q->value(4), *total});
    }
    return facturas;
}

std::optional<Totales> Totales_Gasto(db::Connection &conexion, const QDate &inicio, const QDate &fin, QString *error)
{
    auto q = conexion.select(QStringLiteral("SELECT F.GASTO, L.BASE FROM T_FACTCOMPRAS F INNER JOIN T_ARTFACTCOMP L "
                                            "ON L.COD_ART = F.COD_FACTC WHERE F.FECHA >= ? AND F.FECHA <= ?"),
                             {db::toDbDate(inicio), db::toDbDate(fin)});
    if (!q) {
        falla(conexion, error);
        return std::nullopt;
    }
    Totales totales;
    // Adds to a total that may still be unset. A type without lines therefore stays unset, which
    // differs from a total of zero. Returns false, with the total unchanged, when the sum does not
    // fit.
    auto sumar = [](std::optional<db::Money> &suma, db::Money base) {
        const auto nueva = suma.value_or(db::Money()) + base;
        if (!nueva)
            return false;
        suma = *nueva;
        return true;
    };
    while (q->next()) {
        // Each line's base is rounded to cents before it is added.
        const auto base = q->value(1).isNull() ? std::optional<db::Money>(db::Money()) : db::Money::fromVariant(q->value(1), 2);
        const int tipo = Tipo_Gasto(q->value(0));
        if (!base || (tipo > 0 && !sumar(totales.tipo[tipo - 1], *base)) || !sumar(totales.todos, *base)) {
            if (error)
                *error = QStringLiteral("La suma de las bases no cabe en un importe");
            return std::nullopt;
        }
    }
    return totales;
}

Paginas::Pagina Paginas::vacia()
{
    Pagina p;
    p.fill(-1);
    return p;
}

Paginas::Pagina Paginas::Primera()
{
    Pagina p = vacia();
    cursor_ = 0;
    for (int hueco = 0; hueco < Huecos && cursor_ < filas_; ++hueco)
        p[hueco] = cursor_++;
    return p;
}

Paginas::Pagina Paginas::Siguiente()
{
    // After Anterior the cursor is on the first row of the page shown, so it must cross that page
    // before the next can be read. The guard on filas_ keeps it from becoming -1 in an empty list.
    if (ultimo_ == Movimiento::Anterior && filas_ > 0) {
        // Past the last invoice the cursor comes back onto it.
        for (int i = 0; i < Huecos; ++i)
            cursor_ = std::min(cursor_ + 1, filas_ - 1);
    }
    ultimo_ = Movimiento::Siguiente;
    Pagina p = vacia();
    for (int hueco = 0; hueco < Huecos && cursor_ < filas_; ++hueco)
        p[hueco] = cursor_++;
    return p;
}

Paginas::Pagina Paginas::Anterior()
{
    // After Siguiente the cursor is past the page shown. With three slots showing rows 3, 4 and 5
    // it is at 6; it goes back to 3, and the loop below then fills in 2, 1 and 0.
    if (ultimo_ == Movimiento::Siguiente) {
        // Before the first invoice the cursor comes back onto it.
        for (int i = 0; i < Huecos; ++i)
            cursor_ = std::max(cursor_ - 1, 0);
    }
    ultimo_ = Movimiento::Anterior;
    Pagina p = vacia();
    // Filled from the last slot backwards, so rows stay in ascending order and any empty slots
    // come first: with three slots and the cursor at 1, the page is -1, -1, 0.
    for (int hueco = Huecos - 1; hueco >= 0; --hueco) {
        if (cursor_ <= 0) {
            cursor_ = 0;
            continue;
        }
        p[hueco] = --cursor_;
    }
    return p;
}

}  // namespace Irpf
