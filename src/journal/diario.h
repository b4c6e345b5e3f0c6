#pragma once
// The year journal "T_<yyyy>": one row per debit or credit movement, the rows
// sharing an entry number (Asiento) forming one entry. Every writer fills
// Asiento, Fecha, Cuenta, Descripcion, Debe and Haber; ID comes from the data
// base and L_Asiento, S_Deudor and S_Acreedor stay empty.
//
// The table name enters statements only after db::isYearTableName accepts it.

#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "shell/sesion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace Diario {

// The amount pattern of the journal window and its printouts.
inline const QString FormatoImporte = QStringLiteral("###,###,##0.00");
// The amount boxes' own display: "1.234,50 €".
inline const QString FormatoMoneda = QStringLiteral("###,###,##0.00 €");

// One line as its six written columns.
struct Linea {
    qint32 Asiento = 0;
    QDate Fecha;
    QString Cuenta;
    QString Descripcion;
    db::Money Debe;
    db::Money Haber;
};

// The widths of the account and the description columns.
constexpr int LargoCuenta = 9;
constexpr int LargoDescripcion = 50;

// The message of a line whose account or description is longer than its
// column, and the box ("TxtCuenta", "TxtDescripcion") it names; empty when
// both fit.
QString Texto_Largo(const QString &cuenta, const QString &descripcion, QString *caja = nullptr);

// The texts of the journal window's six boxes.
struct Cajas {
    QString Asiento, Fecha, Cuenta, Descripcion, Debe, Haber;
};

// What the boxes make, or why they make nothing.
struct Lectura {
    std::optional<Linea> linea;
    // Empty when every box reads; otherwise the message and the box
    // ("TxtAsiento", "TxtFecha", "TxtDebe", "TxtHaber") it names.
    QString mensaje;
    QString caja;
    // True when the fault is a missing box (the entry number, the date, the
    // account or the description empty).
    bool incompleta = false;
};

// An amount box as the journal takes it: empty counts 0, otherwise a
// Spanish number as typed or displayed ("1.234,50", "121,00 €") that the
// currency type holds; nullopt for anything else.
std::optional<db::Money> Leer_Importe(const QString &texto);

// Reads the boxes as Save takes them: the entry number, date, account and
// description must hold text; an empty amount counts 0; the entry number
// must be a whole 32-bit number, the date a real dd/mm/yyyy date, the
// account and the description no longer than their columns, and each
// amount a Spanish number that the currency type holds. Negative amounts
// are allowed.
Lectura Leer_Cajas(const Cajas &cajas);

// Inserts a line; gives its ID, or nullopt (with `error`) when the data
// base refuses it or its account or description is too long (Texto_Largo).
std::optional<qint64> Insertar(db::Connection &conexion, const QString &tabla, const Linea &linea,
                               QString *error = nullptr);
// Writes the six columns over the line `id`. False (with `error`) when the
// data base refuses it, a text is too long or the line no longer exists.
bool Modificar(db::Connection &conexion, const QString &tabla, qint64 id, const Linea &linea,
               QString *error = nullptr);
// Deletes the line `id`.
bool Borrar_Linea(db::Connection &conexion, const QString &tabla, qint64 id, QString *error = nullptr);
// Deletes every line of entry `asiento`; gives how many, nullopt on failure.
std::optional<int> Borrar_Asiento(db::Connection &conexion, const QString &tabla, qint32 asiento,
                                  QString *error = nullptr);

// The highest entry number of the table; nullopt when it has no line or
// cannot be read.
std::optional<qint32> Ultimo_Asiento(db::Connection &conexion, const QString &tabla);

// A new entry number belongs to the window or the booking that took it,
// which writes its lines under it: no other is given it meanwhile (see
// shell/numerosretenidos.h). Reservar_Asiento holds and gives the first
// number above the highest of the year (1 when it has no positive one) that
// has no line and nobody holds; nullopt with a message when none is left or
// the data base fails. Within a transaction the hold comes and goes with it.
std::optional<qint32> Reservar_Asiento(const Sesion &sesion, db::Connection &conexion, const QString &tabla,
                                       QString *error = nullptr);
// Lets the entry number go (its lines, if any, keep it).
bool Liberar_Asiento(const Sesion &sesion, db::Connection &conexion, const QString &tabla, qint32 asiento);
// The zone under which the year's entry numbers are held.
QString Zona_Asientos(const QString &tabla);

// Whether an entry's debit and credit sums, as the data base gives them,
// are equal in exact money (a sum that cannot be read is not).
bool Sumas_Iguales(const QVariant &debe, const QVariant &haber);

// The entries of the year whose debit and credit differ, in order, the
// profit-and-loss printout's temporary line (-1) left out; nullopt (with
// `error`) when they cannot be read.
std::optional<QList<qint32>> Asientos_Descuadrados(db::Connection &conexion, const QString &tabla,
                                                   QString *error = nullptr);
// The message that names them: every one up to `cuantos`, then how many more.
QString Lista_Descuadrados(const QList<qint32> &asientos, int cuantos = 20);
// Entry numbers as a message names them, "3, 4": every one up to `cuantos`,
// then how many more ("... y 5 mas").
QString Numeros_Asientos(const QList<qint64> &asientos, int cuantos = 20);

// The sums of Debe and Haber of one entry, each empty when the entry has no
// line (or the sums cannot be read: `leido` false).
struct Sumas {
    bool leido = false;
    std::optional<db::Money> debe;
    std::optional<db::Money> haber;
};
Sumas Sumas_Asiento(db::Connection &conexion, const QString &tabla, qint32 asiento);

// The amounts missing to balance the entry last looked at. The debit one
// starts empty, the credit one at 0; only Comprobar_Asiento changes them.
struct Pendientes {
    std::optional<db::Money> Debe_Pendiente;
    db::Money Haber_Pendiente;
};

// The balance check of entry `asiento`: 1 when its sums are equal (both
// pending amounts 0); 0 when one side is greater (the other side's pending
// amount is the difference, this side's 0); 0 leaving the pending amounts
// as they were when the entry has no line or its sums cannot be read.
int Comprobar_Asiento(db::Connection &conexion, const QString &tabla, qint32 asiento, Pendientes &pendientes);

// The sum of Debe − Haber over the lines of account `cuenta` (credit minus
// debit with `haberMenosDebe`); empty when it has none. nullopt when it
// cannot be read.
std::optional<std::optional<db::Money>> Saldo_Cuenta(db::Connection &conexion, const QString &tabla,
                                                     const QString &cuenta, bool haberMenosDebe);

// The name of the chart account of exactly that code; empty when there is
// none, nullopt when it cannot be read.
std::optional<QString> Nombre_Cuenta(db::Connection &conexion, const QString &cuenta);

// The date and the text of the first line of entry `asiento` the data base
// gives; nullopt when the entry has no line.
struct Primera {
    QDate Fecha;
    QString Descripcion;
};
std::optional<Primera> Primera_Linea(db::Connection &conexion, const QString &tabla, qint32 asiento);

}  // namespace Diario
