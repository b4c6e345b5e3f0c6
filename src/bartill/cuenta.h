#pragma once
// Settling a bar table: its open lines become one ticket of the shop's ticket
// tables, numbered within the calendar year, the articles sold leave the
// stock when stock control is on, and the table is emptied. All of it in one
// transaction: a settlement is stored whole or not at all.

#include "bartill/preventas.h"
#include "platform/db/connection.h"
#include "printing/ticketsimplificado.h"
#include "shell/sesion.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace Cuenta {

// What a settlement did: the ticket stored; nothing, the table having no
// line left; or nothing, the table's lines not being the ones the payment
// panel showed.
enum class Estado { Cobrada, Sin_Lineas, Cambiada };

// A settled table as it was stored, with what its ticket prints. When
// nothing was stored, `estado` says why and `lineas`, `totales` are the
// table's lines as they now stand.
struct Ticket {
    Estado estado = Estado::Cobrada;
    QString Numero_Ticket;  // COD_FAC as its digits
    QDateTime ahora;        // the date and time stored
    QString Forma_Pago;     // "Contado" or "Tarjeta"
    QList<Preventas::Linea> lineas;  // in the table's order
    Preventas::Totales totales;
    std::vector<TicketSimplificado::Tasa> tasas;  // by VAT percent ascending
    // Filled by the till for the printout.
    QString vendedor;
    QString entregado;  // the tendered box as it stands
    QString devolver;   // the change box as it stands
};

// The VAT breakdown of `lineas`: per percent, ascending, the base and VAT
// summed as the table's totals sum them, so the groups add up to the totals.
std::vector<TicketSimplificado::Tasa> Desglose_Iva(const QList<Preventas::Linea> &lineas);

// Settles table `mesa` with payment `formaPago` at `ahora`. The table's lines
// are taken off it first (Preventas::Tomar_Lineas), and exactly the lines
// taken are billed: the ticket header (Tickets::Nuevo_Ticket_Del_Ano), one
// line per table line in its order (text cut to 50 characters, units with
// their decimals, price rounded to cents), and the stock lowered by the
// units with stock control on. Two stations settling one table bill it once;
// the second finds no line.
//
// Nothing is stored, and the ticket has no number, when the table has no
// line left (Sin_Lineas) or, with `mostradas` given, when the lines taken
// are not exactly those (Cambiada). nullopt with the engine's text when
// anything fails: then nothing is stored and the table keeps its lines.
std::optional<Ticket> Cerrar_Cuenta(db::Connection &conexion, const Sesion &sesion, qint16 mesa,
                                    const QString &formaPago, const QDateTime &ahora, QString *error,
                                    const std::optional<QList<Preventas::Linea>> &mostradas = std::nullopt);

}  // namespace Cuenta
