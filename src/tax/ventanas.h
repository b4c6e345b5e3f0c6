#pragma once
// The main window's menu items that open the tax books' windows.

class FrmPadre;

namespace Tax {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace Tax
