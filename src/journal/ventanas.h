#pragma once
// The main window's menu items that open the journal windows.

class FrmPadre;

namespace Journal {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace Journal
