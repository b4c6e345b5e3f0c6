#pragma once
// The single-user firm-selection window: opens a firm of the catalogue into a
// working slot, releases a firm left in use, or goes to the catalogue window.

#include "shell/seleccionempresa.h"

class FrmAbrirEmpresa : public SeleccionEmpresa {
    Q_OBJECT
public:
    explicit FrmAbrirEmpresa(FrmPadre &padre);

    void Cerrar_Empresa() override;
    void Command1_Click() override;  // open the current firm
    void Command2_Click();           // release a firm left in use

    // Rewrites "version.txt" unless it already holds this version.
    void Comprobar_Version();

protected:
    void Form_Load() override;
};
