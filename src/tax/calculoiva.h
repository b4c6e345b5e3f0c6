#pragma once
// The VAT relation of a period: base, VAT, withholding or discount and total
// of the sales invoices, the simplified invoices (tickets) and the purchase
// invoices dated in it, and the balance of the three (sales plus tickets less
// purchases), so that the balance's VAT is the output VAT less the input VAT.

#include "platform/db/connection.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace CalculoIva {

struct Fila {
    // False when no document of the kind is dated in the period.
    bool documentos = false;
    db::Money base;
    db::Money iva;
    db::Money otros;  // withholding, or discount for the tickets
    db::Money total;
};

struct Relacion {
    Fila ventas;
    Fila tickets;
    Fila compras;
    Fila balance;
};

// The relation of the documents dated from `inicio` to `fin`, both included.
// Sales and ticket lines are rounded to cents one by one (halves away from
// zero) before they are added; purchase amounts are added as stored. The
// balance is made of the rows' figures as they are shown, rounded to cents.
// nullopt, with `error`, when a statement fails or a line's figure is out of
// the money range.
std::optional<Relacion> Calcular_Iva(db::Connection &conexion, const QDate &inicio, const QDate &fin,
                                     QString *error = nullptr);

// A ticket line's base, VAT, discount and total from its price with VAT,
// units, discount and VAT percent: taken from the amount charged, so that
// base + VAT equals the total.
Fila Linea_Ticket(double precio, double unidades, double descuento, double iva);
// A sales line's base, VAT, withholding and total (the equivalence surcharge
// counts in the total only).
Fila Linea_Venta(double precio, double unidades, double iva, double retencion, double recargo);

}  // namespace CalculoIva
