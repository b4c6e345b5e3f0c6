#pragma once
// A firm-selection window for main-window tests: it counts the firm closings
// the main window asks for and unloads as the real ones do.

#include "shell/frmpadre.h"
#include "shell/seleccionempresa.h"

class SeleccionDePrueba : public SeleccionEmpresa {
public:
    SeleccionDePrueba(FrmPadre &padre, int &cierres) : SeleccionEmpresa(padre), padre_(padre), cierres_(cierres) {}
    void Command1_Click() override {}
    void Cerrar_Empresa() override
    {
        if (padre_.sesion.CFG_FILE.isEmpty())
            return;
        ++cierres_;
        padre_.sesion.CFG_FILE.clear();
        close();
    }

private:
    FrmPadre &padre_;
    int &cierres_;
};
