/*
 * Lets the user pick a firm and passes the name of its own data-link file straight to
 * completarApertura, with no slot in between.
 */
#include "shell/frmabrirempresamultiuser.h"

#include "shell/empresas.h"

#include <QToolButton>

FrmAbrirEmpresaMultiUser::FrmAbrirEmpresaMultiUser(FrmPadre &padre) : SeleccionEmpresa(padre)
{
    setObjectName(QStringLiteral("FrmAbrirEmpresaMultiUser"));
    Command2->setVisible(false);  // no release in this mode
}

void FrmAbrirEmpresaMultiUser::Command1_Click()
{
    if (!hayEmpresas())
        return;
    const int codigo = codigoActual();
    completarApertura(codigo, Empresas::EnlaceDatos(codigo));
}
