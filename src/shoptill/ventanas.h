#pragma once
// The shop till's menu item and toolbar button.

class FrmPadre;

namespace ShopTill {

// Mnu_TPV ("TPV") and the toolbar's button 11 show the till.
void Registrar_Ventanas(FrmPadre &padre);

}  // namespace ShopTill
