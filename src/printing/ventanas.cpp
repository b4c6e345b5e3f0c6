/*
 * Hooks two menu entries and the invoice printing onto the main window; the lambdas hold `padre`
 * by reference, so it must outlive their last call.
 */
#include "printing/ventanas.h"

#include "printing/frmetiquetas.h"
#include "printing/frmimpresionetiquetas.h"
#include "printing/frmimprimirfacturas.h"
#include "shell/frmpadre.h"

namespace Printing {

void Registrar_Ventanas(FrmPadre &padre)
{
    padre.setLanzador(QStringLiteral("MnuImpEtiquetas"), [&padre] { FrmImpresionEtiquetas::Mostrar(padre); });
    padre.setLanzador(QStringLiteral("ImpEtiquetasEnvios"), [&padre] { FrmEtiquetas::Mostrar(padre); });
    FrmImprimirFacturas::Registrar(padre);
}

}  // namespace Printing
