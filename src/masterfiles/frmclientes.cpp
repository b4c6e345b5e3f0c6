/*
 * Supplies the customer window's fixed texts, column captions and box lists to FrmPartes, which
 * receives them once, in the constructor; no behaviour of its own is added here.
 */
#include "masterfiles/frmclientes.h"

namespace {

FrmPartes::Diseno diseno()
{
    // The values are matched by position, so they must keep the order in which FrmPartes::Diseno
    // takes them.
    return {
        Partes::Tipo::Cliente,
        "FrmClientes",
        "Area de Clientes",
        "CLIENTES",
        "Listado de Clientes",
        {"Agregar un nuevo cliente", "Modificar un cliente existente",
         "Grabar datos, cuando estamos introduciendo un cliente", "Buscar uno o varios clientes, por su nombre",
         "Borrar un cliente", "Cancelar al introducir o modificar un cliente", "Cerrar esta ventana"},
        {" Código", " Apellidos y Nombre", " DNI/CIF", " Dirección", " C.P.", " Población (Provincia)", " Teléfono",
         " Tef. Móvil", " Fax", " Número Cuenta", " Email"},
        // Code, name, DNI, telephone, mobile, fax, RE; address, post code, town, e-mail.
        {0, 1, 2, 6, 7, 8, FrmPartes::Caja_RE},
        {3, 4, 5, 10},
    };
}

}  // namespace

FrmClientes::FrmClientes(FrmPadre &padre) : FrmPartes(padre, diseno()) {}
