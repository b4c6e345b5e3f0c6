#pragma once
// The multi-user firm-selection window: every station opens the firm's data
// base in place through its data-link file "<code>.UDL"; no slot is taken and
// the firm's state is neither tested nor changed.

#include "shell/seleccionempresa.h"

class FrmAbrirEmpresaMultiUser : public SeleccionEmpresa {
    Q_OBJECT
public:
    explicit FrmAbrirEmpresaMultiUser(FrmPadre &padre);

    // Nothing to close: the data base was used in place.
    void Cerrar_Empresa() override {}
    void Command1_Click() override;
};
