#pragma once
// The main window's "TPV Tactil" item and toolbar button, and the article
// search's hand-back to the bar till.

#include "masterfiles/receptores.h"

class FrmPadre;

namespace BarTill {

void Registrar_Ventanas(FrmPadre &padre);

// The receiver to give the article search opened with "TPVBAR": it hands
// the article to the bar till of `padre`, making the till first when it is
// not open. Owned by `padre`.
ReceptorArticulo &Receptor_TPVBAR(FrmPadre &padre);

}  // namespace BarTill
