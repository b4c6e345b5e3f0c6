/*
 * Turns four typed texts into an asset's end date and two amortised amounts. Calcular checks the
 * texts in turn, stops at the first it cannot use, then multiplies a daily amount by two counts of
 * days.
 */
#include "tax/amortizacion.h"

#include "platform/text/dates.h"
#include "platform/text/numbers.h"
#include "platform/text/rounding.h"

#include <algorithm>

namespace Amortizacion {

namespace {
const QString Formato = QStringLiteral("###,##0.00");
}

std::variant<Resultado, Fallo> Calcular(const Entradas &e)
{
    if (e.porcentaje.isEmpty() || e.valor.isEmpty() || e.inicio.isEmpty() || e.ultima.isEmpty())
        return Fallo::FaltanDatos;
    const auto P = text::parseNumber(e.porcentaje);
    if (!P || *P <= 0)
        return Fallo::Porcentaje;
    const auto V = text::parseNumber(e.valor);
    if (!V || *V <= 0)
        return Fallo::Valor;
    const auto I = text::parseDate(e.inicio);
    if (!I)
        return Fallo::Inicio;
    const auto U = text::parseDate(e.ultima);
    if (!U)
        return Fallo::Ultima;

    // In this order, in double precision, so that plan ends fall where they always have.
    const double p = *P / 365;
    const double a = *V * p / 100;
    // With 3650.00 at 10 %, a is 1.00 a day and n is 3649; the start day counts too, so the plan
    // covers 3650 days.
    const qint64 n = text::roundHalfEven(*V / a - 1);
    const QDate E = I->addDays(n);

    const QDate enero(U->year(), 1, 1);
    qint64 d;
    // The + 1 includes both end days: 1 to 31 January is 30 days apart but counts 31.
    if (I->year() < U->year())
        d = (*U < E ? enero.daysTo(*U) : enero.daysTo(E)) + 1;
    else
        d = I->daysTo(*U) + 1;
    const QDate L = *U < E ? *U : E;
    const qint64 hechos = I->daysTo(L) + 1;

    return Resultado{text::formatDate(E), text::formatNumber(static_cast<double>(std::max<qint64>(d, 0)) * a, Formato),
                     text::formatNumber(static_cast<double>(std::max<qint64>(hechos, 0)) * a, Formato)};
}

}  // namespace Amortizacion
