#pragma once
// The bar till's ticket (simplified invoice) of a settled table, on the
// 80 mm roll or the narrow 57 mm one. It prints what the settlement stored
// and writes nothing.

#include "bartill/cuenta.h"
#include "printing/rollo.h"
#include "shell/sesion.h"

namespace TicketBar {

// The roll of the ticket: the 80 mm layout, or the narrow one with `mini`.
void Dibujar_Ticket_Bar(const Sesion &sesion, const Cuenta::Ticket &ticket, bool mini, Rollo::Ticket &rollo);

// Prints the ticket on the ticket printer `ImpresoraTickets` (exact name),
// which becomes the current printer, kicking the drawer before the job ends.
// Tells the user and prints nothing when the printer is not installed or the
// ticket has no lines; a failing job is told. False when nothing was printed.
bool Imprimir_Ticket_Bar(const Sesion &sesion, const Cuenta::Ticket &ticket);
bool Imprimir_Ticket_Bar_Mini(const Sesion &sesion, const Cuenta::Ticket &ticket);

}  // namespace TicketBar
