#pragma once
// "Area de Proveedores": the supplier and creditor file T_PROVEEDORES. Every
// save also keeps the supplier's account row in the chart of accounts.

#include "masterfiles/frmpartes.h"

class FrmProveedores : public FrmPartes {
    Q_OBJECT
public:
    explicit FrmProveedores(FrmPadre &padre);
};
