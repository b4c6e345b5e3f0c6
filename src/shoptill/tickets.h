#pragma once
// Tickets (simplified invoices) as the shop till writes them: a header row
// in T_TICKETS and its lines in T_ARTTICK, whose COD_ART is the ticket's
// number. Their numbering, the four totals over the lines, the header's
// date, time and payment, and the lines with the stock they move.
//
// No number serves two tickets: a new ticket takes the highest number of the
// whole table plus one (skipping numbers that stored lines already carry)
// and reserves it at once by storing its header under the table's unique
// key; a station that loses the race to another takes the next number. A
// number is always above the cash drawer's closed ranges (Caja), and the
// lines of a ticket of a closed period can no longer be added, changed or
// deleted, nor the ticket deleted: the writes below refuse and say why.

#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "sales/busquedas.h"
#include "shell/sesion.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace Tickets {

// The number before the first ticket of the year of `hoy`: yy000000.
qint64 Base_Primer_Numero(const QDate &hoy);

// A new ticket: its header stored with the first free number (see above),
// `ahora`'s date and time and the payment "Contado". nullopt with the
// engine's text when the data base fails or no number is left.
std::optional<qint32> Nuevo_Ticket(db::Connection &conexion, const QDateTime &ahora, QString *error);

// A ticket of the bar till, numbered within the calendar year of `ahora`:
// the highest number among the tickets dated in that year (from either till)
// plus one, or yy000001 when the year has none; a number already in use
// gives way to the next free one as above. The header carries `ahora`'s date
// and time and `formaPago`. Meant to run inside the caller's transaction, so
// that reading the highest number and storing the header go together.
std::optional<qint32> Nuevo_Ticket_Del_Ano(db::Connection &conexion, const QDateTime &ahora, const QString &formaPago,
                                           QString *error);

// A line as a settlement writes it: the discount is left to its default (0).
struct Linea_Nueva {
    QString REF_ART;
    QString CON_ART;
    double UNI_ART = 0;
    db::Money PRE_ART;
    double IVA_ART = 0;
};
// Adds `lineas` to ticket `numero`, in their order. False with the engine's
// text at the first that fails.
bool Insertar_Lineas(db::Connection &conexion, qint32 numero, const QList<Linea_Nueva> &lineas, QString *error);

// The header of a ticket as stored.
struct Cabecera {
    qint32 COD_FAC = 0;
    std::optional<QDate> FEC_FAC;
    std::optional<QTime> HOR_FAC;
    QString FPAGO_FAC;
};

// The header of ticket `numero`; nullopt when there is none (or the data
// base fails, with its text in `error`).
std::optional<Cabecera> Leer_Cabecera(db::Connection &conexion, qint32 numero, QString *error);

// Writes date, time and payment of the stored header `c.COD_FAC`. Another
// payment form for a ticket of a closed period is refused (false, with the
// reason for the clerk in `error`, as Caja::Comprobar_Abierto gives it) and
// nothing is written.
bool Guardar_Cabecera(db::Connection &conexion, const Cabecera &c, QString *error);

// Removes the header of ticket `numero` when no line carries its number (a
// ticket given up before any line was accepted). True when it ran.
bool Descartar_Si_Vacio(db::Connection &conexion, qint32 numero, QString *error);

// A narrowing of the till's ticket list: a condition on T_TICKETS with '?'
// placeholders and its values. No filter is every ticket.
using Filtro = Busquedas::Filtro;

// The tickets whose date, written dd/mm/yyyy, contains `texto`; nullopt
// (every ticket) for empty text.
std::optional<Filtro> Filtro_Fecha(db::Engine motor, const QString &texto);
// The tickets whose number, in decimal digits, contains `texto`; nullopt
// (every ticket) for empty text.
std::optional<Filtro> Filtro_Numero(const QString &texto);

// Moving through the tickets by number: the first, the last, the one before
// or after `numero`, among those `filtro` keeps. Each is one step along the
// ticket numbers' index. nullopt when there is none that way (or on failure).
enum class Hacia { Primero, Ultimo, Anterior, Siguiente };
std::optional<qint32> Mover(db::Connection &conexion, Hacia hacia, qint32 numero,
                            const std::optional<Filtro> &filtro = std::nullopt);

// The four totals of a ticket, never stored. Prices include VAT: the total
// is units x price less the discount, the base that total divided by
// (1 + VAT/100) line by line, the VAT the total less the base, and the
// discount is taken on the VAT-included amount. Empty sums (no lines) are
// nullopt.
struct Totales {
    std::optional<db::Money> Base;
    std::optional<db::Money> Iva;
    std::optional<db::Money> Descuento;
    std::optional<db::Money> Total;
};
std::optional<Totales> Totales_Ticket(db::Connection &conexion, qint32 numero, QString *error);

// The amount of one line, as the totals and the printouts take it.
QString Importe_Linea();
// The taxable base of one line: its amount divided by 1 + VAT / 100; null
// (never a division by zero) for a line whose VAT is -100, which has none.
QString Base_Linea();
// The sum that counts the lines without a base: a sum over lines that holds
// one is no figure, and is reported as Importe fuera de rango.
QString Lineas_Sin_Base();

// The line boxes as typed: reference, text, units, price with VAT,
// discount %, VAT %.
struct Cajas {
    QString REF_ART;
    QString CON_ART;
    QString UNI_ART;
    QString PRE_ART;
    QString DESC_ART;
    QString IVA_ART;
};

// Stores the line typed in `cajas` into ticket `numero`: a new line when
// `id` is empty, otherwise the stored line `id`. First the boxes are
// checked and the first failure is told: text, units, price, discount and
// VAT must be filled in ("Faltan campos por completar"), and units, price,
// discount and VAT must be numbers ("El campo Und. no es correcto." ...).
// A line the ticket's totals cannot compute is refused with its box's
// message: a discount above 100, a VAT no article takes
// (Articulos::Iva_Valido), an amount (or the sum of the
// ticket's lines) the money type cannot hold. The text is stored
// upper-cased. With stock control on, the stock follows the line in the same
// transaction (Stock::Mover_Linea: the change of units rounded half to even,
// or the old article's units back and the new one's taken when the article
// changed), and the user is warned when the stock has reached its minimum.
// The line's ID_ART; nullopt when a check failed or nothing was written.
// `totales`, when given, receives the ticket's totals with the line in it.
std::optional<qint32> Aceptar_Linea(db::Connection &conexion, const Sesion &sesion, qint32 numero,
                                    std::optional<qint32> id, const Cajas &cajas, Totales *totales = nullptr);

// Whether `cajas` would pass the accept's checks; nothing is told.
bool Linea_Valida(const Cajas &cajas);

// Deletes line `id` of ticket `numero`, giving its units (as a whole number)
// back to the article's stock with stock control on, in one transaction.
// False with the user told when nothing was deleted.
bool Borrar_Linea(db::Connection &conexion, const Sesion &sesion, qint32 numero, qint32 id);

// Deletes ticket `numero` in one transaction: with stock control on, the
// units of each line that names an article go back to its stock (as a whole
// number); then its lines and its header go. False, with the data base's
// text in `error` and nothing changed, when any step fails.
bool Borrar_Ticket(db::Connection &conexion, const Sesion &sesion, qint32 numero, QString *error);

}  // namespace Tickets
