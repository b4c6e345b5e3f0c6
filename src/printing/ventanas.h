#pragma once
// The main window's menu items that open the printing windows (price labels
// and shipping labels) and the sales lists' print button.

class FrmPadre;

namespace Printing {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace Printing
