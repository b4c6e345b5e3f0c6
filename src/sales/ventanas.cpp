/*
 * Ties the main window's sales menu items to the windows they open, by registering one launcher
 * per control name with the FrmPadre. Two local tables drive the work, one for document lists and
 * one for conversions, so a further item of either sort is one more row. The launchers keep a
 * reference to padre, which must therefore outlive them.
 */
#include "sales/ventanas.h"

#include "sales/documentos.h"
#include "sales/frmclonarpresupuesto.h"
#include "sales/frmconvertirdocumentos.h"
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
        // The capture refers to the object that Tipo_Documento returned, not to the loop's own
        // name for it, so that object must live as long as the launcher.
        padre.setLanzador(QString::fromLatin1(m.control), [&padre, &tipo] { FrmPrincipal::Mostrar_Tipo(padre, tipo); });
    }

    padre.setLanzador(QStringLiteral("Mnu_Clonar_Presupuesto"), [&padre] { FrmClonarPresupuesto::Mostrar(padre); });
    // ConvPresAlb_Click, ConvPresFact_Click, ConvAlbFact_Click: the window's
    // caption is the item's.
    using Documentos::Clase;
    const struct {
        const char *control;
        Clase origen;
        Clase destino;
        const char *caption;
    } Conversiones[] = {
        {"ConvPresAlb", Clase::Presupuesto, Clase::Albaran, "Convertir Presupuestos en Albaran"},
        {"ConvPresFact", Clase::Presupuesto, Clase::Factura, "Convertir Presupuestos en Factura"},
        {"ConvAlbFact", Clase::Albaran, Clase::Factura, "Convertir Albaranes en Factura"},
    };
    for (const auto &c : Conversiones) {
        // The row is captured by copy because Conversiones is gone once this function returns; the
        // copied pointers still point to string literals, which last for the whole run.
        padre.setLanzador(QString::fromLatin1(c.control), [&padre, c] {
            FrmConvertirDocumentos::Mostrar(padre, c.origen, c.destino, QString::fromLatin1(c.caption));
        });
    }
}

}  // namespace Sales
