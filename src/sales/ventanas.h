#pragma once
// The main window's menu items and toolbar buttons that open the sales
// documents: invoices, quotations and delivery notes.

class FrmPadre;

namespace Sales {

void Registrar_Ventanas(FrmPadre &padre);

}  // namespace Sales
