#include "statements/ventanas.h"

#include "shell/frmpadre.h"
#include "statements/frmperdidasyganancias.h"

namespace Statements {

void Registrar_Ventanas(FrmPadre &padre)
{
    // Items of "Cuentas Anuales", under the hidden "Contabilidad" menu.
    padre.setLanzador(QStringLiteral("Mnu_PerdyGanan"), [&padre] { FrmPerdidasYGanancias::Mnu_PerdyGanan_Click(padre); });
    padre.setLanzador(QStringLiteral("BalanceSituacion"),
                      [&padre] { FrmPerdidasYGanancias::BalanceSituacion_Click(padre); });
}

}  // namespace Statements
