/*
 * Describes the supplier window to the shared party editor through one table of texts and box
 * positions; no behaviour is added here.
 */
#include "masterfiles/frmproveedores.h"

namespace {

FrmPartes::Diseno diseno()
{
    // Tooltips follow the button order and captions the box index. Boxes 9 and 10 have captions
    // but stand in neither row.
    return {
        Partes::Tipo::Proveedor,
        "FrmProveedores",
        "Area de Proveedores",
        "PROVEEDORES",
        "Listado de Proveedores",
        {"Introducir un nuevo proveedor", "Modificar un proveedor existente",
         "Grabar datos, cuando estamos introduciendo un proveedor", "Buscar uno o varios proveedores, por su nombre",
         "Eliminar", "Cancelar al introducir o modificar un proveedor", "Cerrar esta ventana"},
        {" Código", " Razón Social", " NIF/CIF", " Dirección", " C.P.", " Población (Provincia)", " Teléfono",
         " Tel. Móvil", " Fax", " Cuenta Proveedor", " Cuenta Gastos"},
        // Code, name, NIF, telephone, mobile; address, post code, town, fax, RE.
        {0, 1, 2, 6, 7},
        {3, 4, 5, 8, FrmPartes::Caja_RE},
    };
}

}  // namespace

FrmProveedores::FrmProveedores(FrmPadre &padre) : FrmPartes(padre, diseno()) {}
