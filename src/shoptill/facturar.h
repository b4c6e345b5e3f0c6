#pragma once
// What the shop till does to stored tickets as a whole: turning a ticket
// into an ordinary sales invoice, and giving every empty ticket of the
// working year a placeholder line.

#include "shell/sesion.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Facturar {

// The outcome of turning a ticket into an invoice.
struct Resultado {
    enum class Estado { Hecho, Sin_Lineas, Fallo } estado = Estado::Fallo;
    qint64 factura = 0;  // the new invoice's number, when done
    QString error;       // the engine's text, on failure
};

// Ticket `ticket` becomes a new invoice dated `hoy` for customer `cliente`
// (written as given, not looked up), paid as `formaPago`: one invoice line
// per ticket line, in the till's order, priced without VAT after the line's
// discount; then the ticket gets one offsetting line per VAT rate, ascending,
// for minus the rate's discounted sum, so its total comes to zero. The
// invoice takes the next number of the invoices of every year (the one
// number service, so no open editor or other station shares it). Everything
// is written in one transaction: on failure nothing is.
Resultado Convertir_Ticket_A_Factura(const Sesion &sesion, qint32 ticket, qint32 cliente, const QString &formaPago,
                                     const QDate &hoy);

// Gives each ticket dated in the working year (`AnoActual`) that has no line
// one placeholder line: "VARIOS", 1 unit, price 0, no discount, the firm's
// default VAT, no reference (no stock moves). All in one transaction. The
// number of tickets repaired; nullopt with the engine's text on failure.
std::optional<int> Reparar_Tickets_Vacios(const Sesion &sesion, QString *error);

}  // namespace Facturar
