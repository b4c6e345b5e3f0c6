/*
 * Supplies the fixed texts and box order of the staff window and passes them to the shared
 * editor's constructor, which does the rest.
 */
#include "masterfiles/frmpersonal.h"

namespace {

FrmPartes::Diseno diseno()
{
    // Captions go by box index; box 9 has one but stands in neither row.
    return {
        Partes::Tipo::Personal,
        "FrmPersonal",
        "Area de Personal",
        "PERSONAL",
        "Listado de Trabajadores",
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {" Código", " Apellidos y Nombre", " DNI/CIF", " Dirección", " C.P.", " Población (Provincia)", " Teléfono",
         " Tef. Móvil", " Fax", " Número Cuenta", nullptr},
        // Code, name, DNI, telephone, mobile; address, post code, town, fax.
        {0, 1, 2, 6, 7},
        {3, 4, 5, 8},
    };
}

}  // namespace

FrmPersonal::FrmPersonal(FrmPadre &padre) : FrmPartes(padre, diseno()) {}
