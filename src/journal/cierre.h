#pragma once
// The year-end closing and the opening of the next year.
//
// The closing removes the profit-and-loss printout's temporary result line
// (entry -1), then books into the working year up to three entries: the
// expense accounts (group 6) brought to zero against 129000000, the income
// accounts (group 7) likewise, and the balance of 129000000 moved to
// 120000000. The opening starts the next year's journal with entry 1
// carrying every account's balance.
//
// Each runs in one transaction: a failure leaves nothing of it written.

#include "platform/db/connection.h"
#include "shell/sesion.h"

#include <QString>

namespace Cierre {

inline const QString CuentaResultado = QStringLiteral("129000000");
inline const QString CuentaRemanente = QStringLiteral("120000000");
inline const QString MensajeComprobacion =
    QStringLiteral("No se ha realizado el cierre correctamente, revise las cuentas 129000000");

struct Resultado {
    enum class Fin {
        Hecho,        // the entries written (those there were)
        SinLineas,    // the year has no line (after removing entry -1): nothing written
        SinCuenta129, // 129000000 has no chart row or no line: group entries written, no transfer
        Descuadrado,  // some entry of the year does not balance: nothing written; `error` names them
        Fallo,        // nothing written; `error` says why
    };
    Fin fin = Fin::Fallo;
    QString error;
    int asientos = 0;  // entries written
    qint64 lineas = 0;  // lines written
};

// Closes the year of `tabla` ("T_<yyyy>"), once every entry of the year
// balances (the temporary result line -1 aside). Its entries take the next
// free numbers, those held by a window still typing skipped.
Resultado Cierre_de_Ejercicio(const Sesion &sesion, db::Connection &conexion, const QString &tabla);

// The table of the year after the one `tabla` names; empty when there is
// none (not a year's table, or the year 9999).
QString Tabla_Siguiente(const QString &tabla);

// Opens the year after `tabla`, once every entry of `tabla` balances (entry
// -1 aside): its table created when missing, then one line of entry 1, dated
// 1 January, for each account whose debit and credit differ in `tabla`
// (entry -1 left out), any account length, with or without a chart row.
// Hecho when lines were written, SinLineas when there was no balance to
// carry (the table exists all the same).
Resultado Apertura_de_Ejercicio(db::Connection &conexion, const QString &tabla);

}  // namespace Cierre
