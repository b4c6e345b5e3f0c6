#pragma once
// The main window's menu items and toolbar buttons that open the master-file
// windows: customers, suppliers, staff, families and articles.

class FrmPadre;

namespace MasterFiles {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace MasterFiles
