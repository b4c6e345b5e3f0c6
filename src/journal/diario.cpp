/*
 * Reads, writes and checks the lines of a year journal table. Box texts become a Linea in
 * Leer_Cajas, and Insertar and Modificar write a Linea through one shared value list. The balance
 * checks sum the stored lines again on each call, so there are no running totals to keep in step.
 * Since the table name is spliced into the SQL text, functions that build a statement on it pass
 * it through tablaValida first. Failure comes back as an empty optional, false or an unset
 * `leido`, with the text in `error` where the function takes one.
 */
#include "journal/diario.h"

#include "platform/db/dates.h"
#include "platform/db/identifiers.h"
#include "platform/text/dates.h"
#include "shell/numerosretenidos.h"

#include <limits>

namespace Diario {

namespace {

const QString Incompleta = QStringLiteral("No estan introducidos todos los datos");

// A table name cannot be bound as a parameter, so this check has to come before any `.arg(tabla)`.
// Functions that report no text pass nullptr for `error`.
bool tablaValida(const QString &tabla, QString *error)
{
    if (db::isYearTableName(tabla))
        return true;
    if (error)
        *error = QStringLiteral("Nombre de ejercicio no valido: %1").arg(tabla);
    return false;
}

// Whether the line's texts fit their columns (the same refusal on every
// engine, in the box's words).
bool cabe(const Linea &linea, QString *error)
{
    const QString largo = Texto_Largo(linea.Cuenta, linea.Descripcion);
    if (largo.isEmpty())
        return true;
    if (error)
        *error = largo;
    return false;
}

// Leaves `linea` empty, which is how the caller sees that nothing was read. `incompleta` stays
// false here; only the missing-box case in Leer_Cajas sets it.
Lectura fallo(const QString &mensaje, const QString &caja)
{
    Lectura l;
    l.mensaje = mensaje;
    l.caja = caja;
    return l;
}

// The order must match the column lists in Insertar and Modificar, because the values are bound by
// position.
QVariantList valores(const Linea &linea)
{
    return {linea.Asiento, db::toDbDate(linea.Fecha), linea.Cuenta, linea.Descripcion, linea.Debe.toVariant(),
            linea.Haber.toVariant()};
}

// SUM gives NULL when there are no rows to add; keeping that as nullopt separates "no lines" from
// a sum of exactly zero.
std::optional<db::Money> suma(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return db::Money::fromVariant(v);
}

}  // namespace

// The account is tested first, so when both texts are too long only the account is named. `caja`
// is written in every case and ends up empty when both fit.
QString Texto_Largo(const QString &cuenta, const QString &descripcion, QString *caja)
{
    QString donde, mensaje;
    // A text of exactly the column width passes: 9 characters are accepted, 10 refused.
    if (cuenta.size() > LargoCuenta) {
        donde = QStringLiteral("TxtCuenta");
        mensaje = QStringLiteral("La cuenta \"%1\" tiene mas de %2 caracteres").arg(cuenta.left(20)).arg(LargoCuenta);
    } else if (descripcion.size() > LargoDescripcion) {
        donde = QStringLiteral("TxtDescripcion");
        mensaje = QStringLiteral("La descripcion tiene mas de %1 caracteres").arg(LargoDescripcion);
    }
    if (caja)
        *caja = donde;
    return mensaje;
}

std::optional<db::Money> Leer_Importe(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return db::Money();
    return db::Money::parse(texto);
}

Lectura Leer_Cajas(const Cajas &cajas)
{
    // Only a box with no characters at all counts as missing. An entry number made of blanks gets
    // past this test and is refused by toInt below, with its own message and box.
    if (cajas.Asiento.isEmpty() || cajas.Fecha.isEmpty() || cajas.Cuenta.isEmpty() || cajas.Descripcion.isEmpty()) {
        Lectura l = fallo(Incompleta, QString());
        l.incompleta = true;
        return l;
    }
    Linea linea;
    bool ok = false;
    // toInt also fails outside the 32-bit range, so "2147483648" is refused just as "3,5" or "abc"
    // is.
    linea.Asiento = cajas.Asiento.trimmed().toInt(&ok);
    if (!ok)
        return fallo(QStringLiteral("El asiento \"%1\" no es un numero entero").arg(cajas.Asiento),
                     QStringLiteral("TxtAsiento"));
    const auto fecha = text::parseDate(cajas.Fecha);
    if (!fecha)
        return fallo(QStringLiteral("La fecha \"%1\" no es una fecha valida (dd/mm/aaaa)").arg(cajas.Fecha),
                     QStringLiteral("TxtFecha"));
    linea.Fecha = *fecha;
    QString caja;
    const QString largo = Texto_Largo(cajas.Cuenta, cajas.Descripcion, &caja);
    if (!largo.isEmpty())
        return fallo(largo, caja);
    linea.Cuenta = cajas.Cuenta;
    linea.Descripcion = cajas.Descripcion;
    // An empty amount box reads as zero, so a line with only one side filled in is accepted; the
    // failure branch is for text that is no amount.
    const auto debe = Leer_Importe(cajas.Debe);
    if (!debe)
        return fallo(QStringLiteral("El importe del Debe \"%1\" no es un importe valido").arg(cajas.Debe),
                     QStringLiteral("TxtDebe"));
    const auto haber = Leer_Importe(cajas.Haber);
    if (!haber)
        return fallo(QStringLiteral("El importe del Haber \"%1\" no es un importe valido").arg(cajas.Haber),
                     QStringLiteral("TxtHaber"));
    linea.Debe = *debe;
    linea.Haber = *haber;
    Lectura l;
    l.linea = linea;
    return l;
}

std::optional<qint64> Insertar(db::Connection &conexion, const QString &tabla, const Linea &linea, QString *error)
{
    // The lengths are checked here as well as in Leer_Cajas, because a Linea can be built without
    // going through the boxes.
    if (!tablaValida(tabla, error) || !cabe(linea, error))
        return std::nullopt;
    // RETURNING hands back the new ID from the insert itself, so no second query is needed that
    // another user's insert could come between.
    const QVariant id = conexion.scalar(
        QStringLiteral("INSERT INTO %1 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES (?, ?, ?, ?, ?, ?) "
                       "RETURNING ID")
            .arg(tabla),
        valores(linea));
    if (!id.isValid()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    return id.toLongLong();
}

bool Modificar(db::Connection &conexion, const QString &tabla, qint64 id, const Linea &linea, QString *error)
{
    if (!tablaValida(tabla, error) || !cabe(linea, error))
        return false;
    QVariantList p = valores(linea);
    // The ID goes last because its placeholder, in the WHERE, follows the six column placeholders.
    p << id;
    const auto cambiadas = conexion.execCount(
        QStringLiteral("UPDATE %1 SET Asiento = ?, Fecha = ?, Cuenta = ?, Descripcion = ?, Debe = ?, Haber = ? "
                       "WHERE ID = ?")
            .arg(tabla),
        p);
    if (!cambiadas) {
        if (error)
            *error = conexion.lastError();
        return false;
    }
    // The statement ran but matched no line, for instance because it was deleted after being
    // loaded. That is no data base error, so the message is supplied here.
    if (*cambiadas == 0) {
        if (error)
            *error = QStringLiteral("La linea ya no existe en el libro diario");
        return false;
    }
    return true;
}

bool Borrar_Linea(db::Connection &conexion, const QString &tabla, qint64 id, QString *error)
{
    if (!tablaValida(tabla, error))
        return false;
    // The number of rows is not looked at, so unlike Modificar this does not tell the caller
    // whether the line was still there.
    if (conexion.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tabla), {id}))
        return true;
    if (error)
        *error = conexion.lastError();
    return false;
}

std::optional<int> Borrar_Asiento(db::Connection &conexion, const QString &tabla, qint32 asiento, QString *error)
{
    if (!tablaValida(tabla, error))
        return std::nullopt;
    const auto borradas = conexion.execCount(QStringLiteral("DELETE FROM %1 WHERE Asiento = ?").arg(tabla), {asiento});
    // An entry without lines gives 0, which is a success; only nullopt sets `error`.
    if (!borradas && error)
        *error = conexion.lastError();
    return borradas;
}

std::optional<qint32> Ultimo_Asiento(db::Connection &conexion, const QString &tabla)
{
    if (!tablaValida(tabla, nullptr))
        return std::nullopt;
    const QVariant v = conexion.scalar(QStringLiteral("SELECT MAX(Asiento) FROM %1").arg(tabla));
    // MAX over an empty table is one row holding NULL, so an empty year and a failed query both
    // end as nullopt here. Reservar_Asiento has to tell them apart and therefore runs its own
    // query.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<qint32> Reservar_Asiento(const Sesion &sesion, db::Connection &conexion, const QString &tabla,
                                       QString *error)
{
    if (!tablaValida(tabla, error))
        return std::nullopt;
    const QVariant mayor = conexion.scalar(QStringLiteral("SELECT MAX(Asiento) FROM %1").arg(tabla));
    // Only an invalid value is a failure. A NULL from an empty table goes on and counts as 0
    // below.
    if (!mayor.isValid()) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    // A highest number of 57 gives 58; an empty table, or one holding only entry -1, gives 1. The
    // sum is made in 64 bits so that 2147483647 + 1 does not overflow but lands above the limit
    // passed to Reservar.
    const qint64 candidato = qMax<qint64>(mayor.toLongLong(), 0) + 1;
    const QString existe = QStringLiteral("SELECT count(*) FROM %1 WHERE Asiento = ?").arg(tabla);
    // The callback tells whether a number already has lines: true when it has, false when it has
    // none, nullopt with the message when the count fails.
    const auto numero = NumerosRetenidos::Reservar(
        sesion, conexion, Zona_Asientos(tabla), candidato, std::numeric_limits<qint32>::max(),
        [&](qint64 n, QString *e) -> std::optional<bool> {
            const QVariant lineas = conexion.scalar(existe, {n});
            if (!lineas.isValid()) {
                if (e)
                    *e = conexion.lastError();
                return std::nullopt;
            }
            return lineas.toLongLong() > 0;
        },
        QStringLiteral("No quedan numeros de asiento en el ejercicio %1").arg(tabla.right(4)), error);
    if (!numero)
        return std::nullopt;
    // The number fits in 32 bits because the qint32 maximum was given as the upper limit.
    return qint32(*numero);
}

bool Liberar_Asiento(const Sesion &sesion, db::Connection &conexion, const QString &tabla, qint32 asiento)
{
    return NumerosRetenidos::Liberar(sesion, &conexion, Zona_Asientos(tabla), asiento);
}

// Reserving and releasing must use the same text, or a hold would not be found again. The table
// name is part of it ("ASIENTOS T_2024"), so the same entry number can be held in two years
// independently.
QString Zona_Asientos(const QString &tabla) { return QStringLiteral("ASIENTOS ") + tabla; }

// Both values must convert before they are compared, so two unreadable sums count as different,
// not equal.
bool Sumas_Iguales(const QVariant &debe, const QVariant &haber)
{
    const auto d = db::Money::fromVariant(debe);
    const auto h = db::Money::fromVariant(haber);
    return d && h && *d == *h;
}

// In SQL a comparison with NULL is not true, so `<>` alone would drop an entry with a missing sum;
// the two IS NULL conditions keep it in the result for the check below.
std::optional<QList<qint32>> Asientos_Descuadrados(db::Connection &conexion, const QString &tabla, QString *error)
{
    if (!tablaValida(tabla, error))
        return std::nullopt;
    // The engine leaves out the entries whose sums are equal as it adds them
    // (sums of amounts of four decimals that differ stay apart in any
    // engine's arithmetic); the rest are compared in exact money here.
    auto q = conexion.select(QStringLiteral("SELECT Asiento, SUM(Debe), SUM(Haber) FROM %1 WHERE Asiento <> -1 "
                                            "GROUP BY Asiento HAVING SUM(Debe) <> SUM(Haber) OR SUM(Debe) IS NULL "
                                            "OR SUM(Haber) IS NULL ORDER BY Asiento")
                                 .arg(tabla));
    if (!q) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    QList<qint32> asientos;
    while (q->next()) {
        // Drops the entries that differed only through the engine's arithmetic. One whose sum
        // cannot be converted stays in the list.
        if (!Sumas_Iguales(q->value(1), q->value(2)))
            asientos << q->value(0).toInt();
    }
    return asientos;
}

// With 25 entries and `cuantos` 20, the text is the first 20 numbers followed by " y 5 mas"; with
// exactly 20 nothing is appended.
QString Numeros_Asientos(const QList<qint64> &asientos, int cuantos)
{
    QStringList numeros;
    for (qsizetype i = 0; i < asientos.size() && i < cuantos; ++i)
        numeros << QString::number(asientos.at(i));
    QString lista = numeros.join(QStringLiteral(", "));
    if (asientos.size() > cuantos)
        lista += QStringLiteral(" y %1 mas").arg(asientos.size() - cuantos);
    return lista;
}

QString Lista_Descuadrados(const QList<qint32> &asientos, int cuantos)
{
    return (asientos.size() == 1 ? QStringLiteral("El asiento %1 esta descuadrado.")
                                 : QStringLiteral("Los asientos %1 estan descuadrados."))
        .arg(Numeros_Asientos(QList<qint64>(asientos.cbegin(), asientos.cend()), cuantos));
}

Sumas Sumas_Asiento(db::Connection &conexion, const QString &tabla, qint32 asiento)
{
    Sumas s;
    if (!tablaValida(tabla, nullptr))
        return s;
    auto q = conexion.select(QStringLiteral("SELECT SUM(Debe), SUM(Haber) FROM %1 WHERE Asiento = ?").arg(tabla),
                             {asiento});
    // A sum without GROUP BY gives one row even when no line matches, so a missing row means the
    // read failed. An entry without lines has `leido` true and both sums empty.
    if (!q || !q->next())
        return s;
    s.leido = true;
    s.debe = suma(q->value(0));
    s.haber = suma(q->value(1));
    return s;
}

int Comprobar_Asiento(db::Connection &conexion, const QString &tabla, qint32 asiento, Pendientes &pendientes)
{
    const Sumas s = Sumas_Asiento(conexion, tabla, asiento);
    // Returns before touching `pendientes`, so it still holds the amounts of an earlier entry. The
    // result 0 does not tell this case from an unbalanced entry.
    if (!s.leido || (!s.debe && !s.haber))
        return 0;
    // When only one side has a sum, the other counts as zero and the whole amount becomes pending.
    const db::Money debe = s.debe.value_or(db::Money());
    const db::Money haber = s.haber.value_or(db::Money());
    if (debe == haber) {
        pendientes.Debe_Pendiente = db::Money();
        pendientes.Haber_Pendiente = db::Money();
        return 1;
    }
    if (debe > haber) {
        pendientes.Debe_Pendiente = db::Money();
        // With debit 150 and credit 100, the pending credit is 50 and the pending debit 0. The
        // branch below mirrors this when the credit is greater.
        pendientes.Haber_Pendiente = (debe - haber).value();
    } else {
        pendientes.Debe_Pendiente = (haber - debe).value();
        pendientes.Haber_Pendiente = db::Money();
    }
    return 0;
}

// The outer optional is empty when the read fails, the inner one when the account has no sum.
// Callers must test the outer one before looking at the inner.
std::optional<std::optional<db::Money>> Saldo_Cuenta(db::Connection &conexion, const QString &tabla,
                                                     const QString &cuenta, bool haberMenosDebe)
{
    if (!tablaValida(tabla, nullptr))
        return std::nullopt;
    const QString expresion = haberMenosDebe ? QStringLiteral("Haber - Debe") : QStringLiteral("Debe - Haber");
    auto q = conexion.select(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE Cuenta = ?").arg(expresion, tabla), {cuenta});
    if (!q || !q->next())
        return std::nullopt;
    return suma(q->value(0));
}

std::optional<QString> Nombre_Cuenta(db::Connection &conexion, const QString &cuenta)
{
    auto q = conexion.select(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = ?"), {cuenta});
    if (!q)
        return std::nullopt;
    // An unknown code and an account stored with an empty name both give an empty text.
    return q->next() ? q->value(0).toString() : QString();
}

std::optional<Primera> Primera_Linea(db::Connection &conexion, const QString &tabla, qint32 asiento)
{
    if (!tablaValida(tabla, nullptr))
        return std::nullopt;
    // Ordering by ID fixes which line counts as the first; without it the engine could return any
    // line of the entry.
    auto q = conexion.select(
        QStringLiteral("SELECT Fecha, Descripcion FROM %1 WHERE Asiento = ? ORDER BY ID LIMIT 1").arg(tabla), {asiento});
    if (!q || !q->next())
        return std::nullopt;
    Primera p;
    // An unreadable date becomes an invalid QDate and the text is still returned, so callers
    // should check the date before using it.
    p.Fecha = db::fromDbDate(q->value(0)).value_or(QDate());
    p.Descripcion = q->value(1).toString();
    return p;
}

}  // namespace Diario
