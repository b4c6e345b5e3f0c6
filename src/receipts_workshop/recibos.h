#pragma once
// Receipts (T_RECIBOS): their numbering, reading, saving and deletion. The
// list and the editor windows gather boxes and report; the rules are here.

#include "platform/db/connection.h"
#include "receipts_workshop/numerados.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace Recibos {

// One receipt as stored. Empty columns hold nothing (a null QVariant).
struct Recibo {
    qint32 COD_REC = 0;
    QVariant FECHA_REC;    // QDate
    QVariant CLIENTE_REC;  // text
    QVariant CANTTXT_REC;  // text
    QVariant CONCEP_REC;   // text
    QVariant CANTNUM_REC;  // double, rounded to cents
};

// The most characters each text column (payer, amount in words, concept)
// holds, and so its box.
inline constexpr int LargoTexto = 255;
// The most characters of a date box (dd/mm/yyyy).
inline constexpr int LargoFecha = 10;

// The list's columns, in the table's order, and its order: by number.
QString Columnas();

// The number a new receipt proposes: the highest stored plus one, 1 for an
// empty table; nullopt (with `error`) when the data base fails or the
// highest number is the largest a receipt can take.
std::optional<qint32> Siguiente_Numero(db::Connection &conexion, QString *error);

// The receipt `numero`; nullopt when it is not stored (`error` empty) or
// the data base fails (`error` filled).
std::optional<Recibo> Leer(db::Connection &conexion, qint32 numero, QString *error);

// The boxes of the editor as typed: number, date, payer, amount in words,
// concept, amount.
struct Cajas {
    QString numero, fecha, cliente, cantidadTexto, concepto, cantidad;
};

// What the boxes hold as a receipt, or the message that names the box that
// holds no valid value (a number that is not a whole number, a date that is
// not a date, a text longer than its column, an amount that is not a
// number). The amount is rounded half
// away from zero to cents; empty boxes leave their columns empty.
struct Lectura {
    std::optional<Recibo> recibo;
    QString error;
};
Lectura Leer_Cajas(const Cajas &cajas);

using Resultado = Numerados::Resultado;

// The message naming the first text of `recibo` longer than its column
// holds; empty when each fits.
QString Texto_Largo(const Recibo &recibo);

// Stores `recibo`: as a new receipt when `original` is nullopt, else over the
// stored receipt `original` (its number may change). A number another
// receipt has, or another station stores meanwhile, is refused
// (NumeroRepetido); a receipt that is no longer
// stored is not written (NoExiste); a text longer than its column is not
// written either (Error, with Texto_Largo's message). One transaction;
// `error` holds the engine's text on Error.
Resultado Guardar(db::Connection &conexion, const Recibo &recibo, std::optional<qint32> original, QString *error);

// Deletes receipt `numero`; false with the engine's text on failure.
bool Borrar(db::Connection &conexion, qint32 numero, QString *error);

}  // namespace Recibos
