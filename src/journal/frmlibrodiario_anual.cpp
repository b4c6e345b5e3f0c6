// The journal window's year-end methods and the entry view the journal
// tools open.

#include "journal/cierre.h"
#include "journal/consultas.h"
#include "journal/frmlibrodiario.h"
#include "platform/ui/dialogs.h"
#include "shell/frmpadre.h"

#include <QGroupBox>
#include <QTableView>

// Runs cargar() before looking at conexion_, so every call goes through loading first. The pointer
// aims into the member and must not outlive the window; null means there is no connection, and
// both year-end methods test for it.
db::Connection *FrmLibroDiario::Conexion()
{
    cargar();
    return conexion_ ? &*conexion_ : nullptr;
}

void FrmLibroDiario::Cierre_de_Ejercicio()
{
    db::Connection *conexion = Conexion();
    if (estado_ != Estado::Navegando)
        Cancelar();  // a pending line is discarded, as closing the window does
    // Without a connection a Fallo result is made here, so the switch below handles that case too
    // and Cierre is not called.
    const Cierre::Resultado r = conexion ? Cierre::Cierre_de_Ejercicio(padre_.sesion, *conexion, padre_.sesion.AnoActual)
                                         : Cierre::Resultado{Cierre::Resultado::Fin::Fallo, QString(), 0, 0};
    switch (r.fin) {
    case Cierre::Resultado::Fin::Fallo:
        ui::msgBox(r.error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
        return;
    case Cierre::Resultado::Fin::Descuadrado:
        ui::msgBox(r.error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Cierre de Ejercicio"));
        return;  // nothing written: the window stays
    case Cierre::Resultado::Fin::SinLineas:
        return;  // nothing to close: the window stays
    // Shows its message and then closes the window as Hecho does, while the three ends above
    // return and keep it open.
    case Cierre::Resultado::Fin::SinCuenta129:
        ui::msgBox(Cierre::MensajeComprobacion, ui::Buttons::Ok);
        break;
    case Cierre::Resultado::Fin::Hecho:
        break;
    }
    Cerrar(padre_);  // the window is gone after this
}

void FrmLibroDiario::Apertura_de_Ejercicio()
{
    db::Connection *conexion = Conexion();
    if (estado_ != Estado::Navegando)
        Cancelar();
    const Cierre::Resultado r = conexion ? Cierre::Apertura_de_Ejercicio(*conexion, padre_.sesion.AnoActual)
                                         : Cierre::Resultado{Cierre::Resultado::Fin::Fallo, QString(), 0, 0};
    if (r.fin == Cierre::Resultado::Fin::Fallo) {
        ui::msgBox(r.error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
        return;
    }
    if (r.fin == Cierre::Resultado::Fin::Descuadrado) {
        ui::msgBox(r.error, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Apertura de Ejercicio"));
        return;
    }
    // An end not handled above, such as SinLineas, passes here without a message and leaves the
    // window open.
    if (r.fin == Cierre::Resultado::Fin::Hecho)
        Cerrar(padre_);
}

// The pointer from Mostrar serves this one call and is not kept, because a completed closing
// destroys the window.
void FrmLibroDiario::CerrarLibro_Click(FrmPadre &padre) { Mostrar(padre)->Cierre_de_Ejercicio(); }

void FrmLibroDiario::AbrirLibro_Click(FrmPadre &padre) { Mostrar(padre)->Apertura_de_Ejercicio(); }

FrmLibroDiario *FrmLibroDiario::Abrir_Asiento(FrmPadre &padre, qint32 asiento)
{
    FrmLibroDiario *w = LibroDiario_Click(padre);
    ui::ListQuery q = Consultas::Vista_Diario(padre.sesion.AnoActual, false);
    // Replaces any condition Vista_Diario set, so the listing is narrowed to the one entry, whose
    // number is bound to the placeholder.
    q.where = QStringLiteral("Asiento = ?");
    q.params = {asiento};
    w->listar(q);
    return w;
}
