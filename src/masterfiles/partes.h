#pragma once
// The party files: customers (T_CLIENTES), suppliers and creditors
// (T_PROVEEDORES) and staff (T_PERSONAL). One row layout, written by position:
//   0 code, 1 NOMBRE, 2 DNI, 3 DOMICILIO, 4 CP, 5 POBLACION, 6 TELE1, 7 TELE2,
//   8 FAX, 9 CUENTA, 10 RE; suppliers also 11 TYPE and 12 CTA_DOT.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace Partes {

enum class Tipo { Cliente, Proveedor, Personal };

struct Definicion {
    Tipo tipo;
    QString tabla;           // "T_CLIENTES"
    QString columnaCodigo;   // "COD_CLI"
    qint64 baseCuenta;       // 430000000, 400000000; 0: no account
    int limiteNombre;        // 35 (suppliers 50)
};

const Definicion &Definicion_De(Tipo tipo);

// The entry limits of boxes 0 to 9 (code ... CUENTA) for the kind.
std::array<int, 10> Limites(Tipo tipo);

// The next code: the highest code plus one, 1 for an empty file. nullopt with
// a message when it would pass 32767 or the data base fails.
std::optional<int> Siguiente_Codigo(db::Connection &conexion, Tipo tipo, QString *error);

// The ledger account of a new party: 430000000 + code for customers,
// 400000000 + code for suppliers, empty for staff.
QString Cuenta_Nueva(Tipo tipo, int codigo);

// The DNI control letter on Enter: an 8-character text that reads as a whole
// number gets its letter appended; any other length is left alone; an
// 8-character text that is not a number is invalid (the caller warns).
enum class Dni { SinCambio, Completado, Invalido };
Dni Letra_Dni(QString &texto);

// The row the editor saves: boxes 0 to 9 as typed, the RE box, and for
// suppliers the type. The code must be a whole number 1..32767, the name not
// empty, and every text within its limit; nullopt with a message otherwise.
struct Fila {
    int codigo = 0;
    QStringList cajas;  // 10 texts: code ... CUENTA
    bool re = false;
    QString tipoProveedor;  // suppliers only
};
std::optional<Fila> Validar(Tipo tipo, const QStringList &cajas, bool re, const QString &tipoProveedor,
                            QString *error);

// Writes a party row: a new row when `codigoAnterior` is empty, otherwise the
// row that had that code (its code may change). Suppliers keep their account
// in T_CUENTAS first (see Actualizar_Cuenta_Proveedor), all in one
// transaction. False with the engine's text on failure (a code in use...).
bool Grabar(db::Connection &conexion, Tipo tipo, const Fila &fila, std::optional<int> codigoAnterior,
            const QString &cuentaAnterior, QString *error);

// Writes a new party (see Grabar). `propuesto` is the code add proposed: when
// another station saved a party under it in the meantime, the party takes the
// next free code, and its account follows when it was the one proposed with
// the code. The code written, or nullopt with the engine's text.
std::optional<int> Grabar_Nueva(db::Connection &conexion, Tipo tipo, const Fila &fila, int propuesto,
                                QString *error);

// The supplier's account row: the old account row goes when the account
// changed (a "0" or empty old account deletes nothing), and the account is
// written with the supplier's name.
bool Actualizar_Cuenta_Proveedor(db::Connection &conexion, const QString &cuentaAnterior, const QString &cuenta,
                                 const QString &nombre, QString *error);

// Deletes the party; customers and suppliers take their account row with them.
void Borrar(db::Connection &conexion, Tipo tipo, int codigo, const QString &cuenta);

// True when the staff file already has nine or more members.
bool Limite_Personal(db::Connection &conexion);

}  // namespace Partes
