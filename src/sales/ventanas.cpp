#include "sales/ventanas.h"

#include "sales/documentos.h"
#include "sales/frmprincipal.h"
#include "shell/frmpadre.h"

namespace Sales {

void Registrar_Ventanas(FrmPadre &padre)
{
    // FacturasVentas_Click, Presupuestos_Click, Albaranes_Click; the toolbar's
    // buttons 13 to 15 follow their items.
    const struct {
        const char *control;
        Documentos::Clase clase;
    } Menus[] = {{"FacturasVentas", Documentos::Clase::Factura},
                 {"Presupuestos", Documentos::Clase::Presupuesto},
                 {"Albaranes", Documentos::Clase::Albaran}};
    for (const auto &m : Menus) {
        const Documentos::TipoDocumento &tipo = Documentos::Tipo_Documento(m.clase);
        padre.setLanzador(QString::fromLatin1(m.control), [&padre, &tipo] { FrmPrincipal::Mostrar_Tipo(padre, tipo); });
    }
}

}  // namespace Sales
