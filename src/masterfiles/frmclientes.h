#pragma once
// "Area de Clientes": the customer file T_CLIENTES.

#include "masterfiles/frmpartes.h"

class FrmClientes : public FrmPartes {
    Q_OBJECT
public:
    explicit FrmClientes(FrmPadre &padre);
};
