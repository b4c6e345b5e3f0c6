#pragma once
// The main window's menu items that open the statement window.

class FrmPadre;

namespace Statements {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace Statements
