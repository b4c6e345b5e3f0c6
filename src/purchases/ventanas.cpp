#include "purchases/ventanas.h"

#include "purchases/frmlistadofc.h"
#include "shell/frmpadre.h"

namespace Purchases {

void Registrar_Ventanas(FrmPadre &padre)
{
    // FacturasCompras_Click; the toolbar's button 10 follows the item.
    padre.setLanzador(QStringLiteral("FacturasCompras"), [&padre] { FrmListadoFC::FacturasCompras_Click(padre); });
}

}  // namespace Purchases
