#include "journal/ventanas.h"

#include "journal/frmcuentas.h"
#include "shell/frmpadre.h"

namespace Journal {

void Registrar_Ventanas(FrmPadre &padre)
{
    // "Plan Contable" stays hidden with its menu, as the window keeps it.
    padre.setLanzador(QStringLiteral("Cuentas"), [&padre] { FrmCuentas::Mostrar(padre); });
}

}  // namespace Journal
