#pragma once
// The receipts' and workshop's menu items on the main window.

class FrmPadre;

namespace ReceiptsWorkshop {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace ReceiptsWorkshop
