#pragma once
// The cash closing printout on the ticket roll: the closing date, the range
// of ticket numbers, the per-article list, the cash, card and total sales,
// the change, the cash expected in the drawer and the VAT breakdown. It
// prints the figures the cash drawer window shows, as they stand, and
// writes nothing.

#include "printing/rollo.h"
#include "shell/sesion.h"
#include "shoptill/caja.h"

#include <QDate>
#include <QString>
#include <vector>

namespace CierreCaja {

// What the window shows: the range boxes printed as they stand, the amount
// boxes read back as amounts (one that is not an amount prints nothing), and
// the two lists of the last computation.
struct Figuras {
    QDate fecha;
    QString TxtTicketIni;
    QString TxtTicketFin;
    QString TxtTotal;
    QString TxtTotalTarjeta;
    QString TxtTotalVentas;
    QString TxtCantidadCambio;
    QString TxtTotalCajon;
    std::vector<Caja::Articulo> articulos;
    std::vector<Caja::Tasa> tasas;
};

// The printout laid out on `rollo`: the 80 mm layout, or the narrow one
// with `mini`.
void Dibujar_Cierre(const Sesion &sesion, const Figuras &f, bool mini, Rollo::Ticket &rollo);

// Prints it on the ticket printer `ImpresoraTickets` (exact name), which
// becomes the current printer. Tells the user and prints nothing when that
// printer is not installed or the list is empty. False when nothing was
// printed.
bool Imprimir(const Sesion &sesion, const Figuras &f, bool mini);

}  // namespace CierreCaja
