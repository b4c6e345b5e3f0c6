#pragma once
// A sales invoice on the 80 mm ticket roll, in the look of a till ticket:
// firm header, number, date and payment, the customer, one row per line with
// its serial numbers, the VAT breakdown, the totals and the ticket footers.

#include "printing/documentoa4.h"
#include "printing/rollo.h"

#include <functional>

namespace FacturaTicket {

// Draws `documento` on `rollo` (80 mm), the VAT breakdown and the totals in
// `formatoTotales` followed by " €". `progreso` gets 20 after the header and
// 70 / n more after each of the n lines. A firm logo that cannot be loaded
// leaves the header out; the rest prints.
void Dibujar(const Sesion &sesion, const DocumentoA4::Documento &documento, const QString &formatoTotales,
             Rollo::Ticket &rollo, const std::function<void(double)> &progreso = {});

}  // namespace FacturaTicket
