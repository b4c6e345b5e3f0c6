/*
 * Ties the menu items for receipts and workshop entries to their click handlers; the launchers
 * keep a reference to `padre`, which must still exist when they run.
 */
#include "receipts_workshop/ventanas.h"

#include "receipts_workshop/frmprincipalentradastaller.h"
#include "receipts_workshop/frmprincipalrecibos.h"
#include "shell/frmpadre.h"

namespace ReceiptsWorkshop {

void Registrar_Ventanas(FrmPadre &padre)
{
    padre.setLanzador(QStringLiteral("MnuRecibos"), [&padre] { FrmPrincipalRecibos::MnuRecibos_Click(padre); });
    padre.setLanzador(QStringLiteral("MnuEntradasTaller"),
                      [&padre] { FrmPrincipalEntradasTaller::MnuEntradasTaller_Click(padre); });
}

}  // namespace ReceiptsWorkshop
