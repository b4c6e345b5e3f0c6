#pragma once
// The main window's menu items that open the printing windows: price labels
// and shipping labels.

class FrmPadre;

namespace Printing {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace Printing
