#pragma once
// The linear amortisation by days of an investment good: a fixed amount per
// calendar day from its start date, the year counted as 365 days.

#include <QDate>
#include <QString>
#include <variant>

namespace Amortizacion {

// The texts the calculation reads: annual percentage, acquisition value (both
// typed the Spanish way), start date and last amortisation date (dd/mm/yyyy).
struct Entradas {
    QString porcentaje;
    QString valor;
    QString inicio;
    QString ultima;
};

// The texts it gives: the plan's end (dd/mm/yyyy), the amortisation of the
// exercise and the amount amortised up to the last date ("###,##0.00").
struct Resultado {
    QString fin;
    QString ejercicio;
    QString amortizado;
};

// Why it gives nothing.
enum class Fallo {
    FaltanDatos,  // an input is empty
    Porcentaje,   // not a number above zero
    Valor,        // not a number above zero
    Inicio,       // not a date
    Ultima,       // not a date
};

// The plan's end E is the start plus n days, n = V / a - 1 rounded half to
// even, a = V x (P / 365) / 100 the daily amount. The exercise counts the
// days from 1 January of the last date's year (from the start in the start's
// year) to the last date, or to E when the plan ends first; the amortised
// amount those from the start. A count below zero (a last date before the
// start, or after the plan ended) counts as zero.
std::variant<Resultado, Fallo> Calcular(const Entradas &e);

}  // namespace Amortizacion
