#include "shoptill/ventanas.h"

#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"

namespace ShopTill {

void Registrar_Ventanas(FrmPadre &padre)
{
    padre.setLanzador(QStringLiteral("Mnu_TPV"), [&padre] { FrmTickets::Mostrar(padre); });
    // The repair runs whether or not the till is open; an open till shows it.
    padre.RepararTicketsVacios = [&padre] {
        if (FrmTickets *till = padre.hija<FrmTickets>())
            till->RepararTicketsVacios();
        else
            FrmTickets::Reparar_Tickets(padre.sesion);
    };
    padre.setLanzador(QStringLiteral("Mnu_Ticket_Vacio"), [&padre] { padre.Mnu_Ticket_Vacio_Click(); });
}

}  // namespace ShopTill
