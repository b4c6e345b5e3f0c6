#pragma once
// The main window's menu item and toolbar button that open the purchase
// invoices.

class FrmPadre;

namespace Purchases {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace Purchases
