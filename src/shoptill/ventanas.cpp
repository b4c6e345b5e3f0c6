#include "shoptill/ventanas.h"

#include "shell/frmpadre.h"
#include "shoptill/frmtickets.h"

namespace ShopTill {

void Registrar_Ventanas(FrmPadre &padre)
{
    padre.setLanzador(QStringLiteral("Mnu_TPV"), [&padre] { FrmTickets::Mostrar(padre); });
}

}  // namespace ShopTill
