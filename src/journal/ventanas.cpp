#include "journal/ventanas.h"

#include "journal/amortizacion.h"
#include "journal/frmagregarlibro.h"
#include "journal/frmcuentas.h"
#include "journal/frmherramientas.h"
#include "journal/frmlibrodiario.h"
#include "shell/frmpadre.h"

namespace Journal {

void Registrar_Ventanas(FrmPadre &padre)
{
    // The "Contabilidad" menu stays hidden; its items run when triggered.
    padre.setLanzador(QStringLiteral("Cuentas"), [&padre] { FrmCuentas::Mostrar(padre); });
    padre.setLanzador(QStringLiteral("LibroDiario"), [&padre] { FrmLibroDiario::LibroDiario_Click(padre); });
    padre.setLanzador(QStringLiteral("LibroMayor"), [&padre] { FrmLibroDiario::LibroMayor_Click(padre); });
    padre.setLanzador(QStringLiteral("BalanceS"), [&padre] { FrmLibroDiario::BalanceS_Click(padre); });
    padre.setLanzador(QStringLiteral("Auxiliar"), [&padre] { FrmLibroDiario::Auxiliar_Click(padre); });
    padre.setLanzador(QStringLiteral("Insertar_BInversion"), [&padre] { Amortizacion::Insertar_BInversion_Click(padre); });
    padre.setLanzador(QStringLiteral("CerrarLibro"), [&padre] { FrmLibroDiario::CerrarLibro_Click(padre); });
    padre.setLanzador(QStringLiteral("AbrirLibro"), [&padre] { FrmLibroDiario::AbrirLibro_Click(padre); });
    // The "Herramientas" items of the journal tools stay hidden; they run when triggered.
    padre.setLanzador(QStringLiteral("ReorganizarAsientos"), [&padre] { FrmHerramientas::ReorganizarAsientos_Click(padre); });
    padre.setLanzador(QStringLiteral("AnalDescuadres"), [&padre] { FrmHerramientas::AnalDescuadres_Click(padre); });

    // The journal window receives the accounts picked for it, loaded when
    // it is not.
    const auto diario = [&padre]() -> ReceptorCuenta * { return FrmLibroDiario::Mostrar(padre); };
    for (const char *llamado : {"librodiario", "LibroMayor", "AuxiliarCIni", "AuxiliarCFin"})
        FrmCuentas::Registrar_Receptor(padre, QString::fromLatin1(llamado), diario);
    // The booking window; no window of the program opens it yet.
    FrmCuentas::Registrar_Receptor(padre, QStringLiteral("agregarlibro"),
                                   [&padre]() -> ReceptorCuenta * { return FrmAgregarLibro::Mostrar(padre); });
}

}  // namespace Journal
