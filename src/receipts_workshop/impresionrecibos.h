#pragma once
// The printouts of a receipt: on the ticket roll (80 mm or narrow) and on an
// A4 page that carries two copies, one for the payer and one for the firm.

#include "printing/rollo.h"
#include "receipts_workshop/recibos.h"
#include "shell/sesion.h"

namespace print {
class Surface;
}

namespace ImpresionRecibos {

// The receipt on the roll, the narrow layout with `mini`: header, title,
// number, date, payer and concept in pieces of 23 characters, the amount,
// the end picture and the feed.
void Dibujar_Recibo_Ticket(const Sesion &sesion, const Recibos::Recibo &recibo, bool mini, Rollo::Ticket &rollo);

// One copy of the A4 receipt, `offset` millimetres down the page; `copia` 1
// is the payer's, 2 the firm's.
void Imprimir_Recibo_A4(const Sesion &sesion, print::Surface &hoja, const Recibos::Recibo &recibo, int offset,
                        int copia);


}  // namespace ImpresionRecibos
