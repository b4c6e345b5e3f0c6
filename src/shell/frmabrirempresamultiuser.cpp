#include "shell/frmabrirempresamultiuser.h"

#include "shell/frmpadre.h"

FrmAbrirEmpresaMultiUser::FrmAbrirEmpresaMultiUser(FrmPadre &padre) : padre_(padre)
{
    setObjectName(QStringLiteral("FrmAbrirEmpresaMultiUser"));
    setWindowTitle(QStringLiteral("Seleccion de Empresa"));
}

void FrmAbrirEmpresaMultiUser::Cerrar_Empresa()
{
    padre_.sesion.CFG_FILE.clear();
    close();
}
