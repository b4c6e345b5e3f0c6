#pragma once
// The multi-user firm-selection window.

#include "shell/seleccionempresa.h"

class FrmPadre;

class FrmAbrirEmpresaMultiUser : public SeleccionEmpresa {
    Q_OBJECT
public:
    explicit FrmAbrirEmpresaMultiUser(FrmPadre &padre);
    void Cerrar_Empresa() override;

private:
    FrmPadre &padre_;
};
