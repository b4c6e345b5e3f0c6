/*
 * Ties five menu names to launchers, each opening one tax window through its static Mostrar when
 * run; registering opens nothing. The lambdas hold `padre` by reference, so it must outlive them.
 */
#include "tax/ventanas.h"

#include "shell/frmpadre.h"
#include "tax/frmbinversion.h"
#include "tax/frmcalculoiva.h"
#include "tax/frmconsultairpf.h"
#include "tax/frmcambiomasivoiva.h"
#include "tax/frmlibrogi.h"

namespace Tax {

void Registrar_Ventanas(FrmPadre &padre)
{
    padre.setLanzador(QStringLiteral("CalculoIVA"), [&padre] { FrmCalculoIva::Mostrar(padre); });
    padre.setLanzador(QStringLiteral("BienesInversion"), [&padre] { FrmBInversion::Mostrar(padre); });
    padre.setLanzador(QStringLiteral("Mnu_IRPF"), [&padre] { FrmPrepararIRPF::Mostrar(padre); });
    padre.setLanzador(QStringLiteral("MenuCambiarIVA"), [&padre] { FrmCambioMasivoIVA::Mostrar(padre); });
    // Toolbar button 16 mirrors the menu item.
    padre.setLanzador(QStringLiteral("MnuLibroGI"), [&padre] { FrmLibroGI::Mostrar(padre); });
}

}  // namespace Tax
