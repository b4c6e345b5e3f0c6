#pragma once
// The received invoices of a period for the income-tax return: each purchase
// invoice with its taxable base under its expense type, the sums of every
// type, and the pages of 15 invoices the consultation window steps through.

#include "platform/db/connection.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace Irpf {

// The ten expense types, 1 to 10, in their fixed order.
inline constexpr int NumTipos = 10;

// The type of an expense text: 1 to 10 by exact, case-sensitive comparison
// ("Trb. No Esta." with or without its trailing blank is 8); 0 for any other
// text, an empty one or none.
int Tipo_Gasto(const QVariant &gasto);
// The type's column heading on screen ("Personal", "S.Social", ...).
QString Cabecera_Pantalla(int tipo);

// One listed invoice: number, date, supplier name and NIF, expense type and
// the sum of its lines' bases, unrounded.
struct Factura {
    QVariant codigo;
    QVariant fecha;
    QVariant nombre;
    QVariant dni;
    QVariant gasto;
    db::Money total;
};

// The invoices dated from `inicio` to `fin`, both included, that have lines
// and a supplier, by number.
std::optional<std::vector<Factura>> Listar_Facturas(db::Connection &conexion, const QDate &inicio, const QDate &fin,
                                                    QString *error = nullptr);

// The sums of the bases of the period by type, each line's base rounded to
// cents first; invoices whose supplier is missing count too. A type without
// lines has no sum; `todos` sums every line, whatever its type (none when
// the period has no line).
struct Totales {
    std::array<std::optional<db::Money>, NumTipos> tipo;
    std::optional<db::Money> todos;
};
std::optional<Totales> Totales_Gasto(db::Connection &conexion, const QDate &inicio, const QDate &fin,
                                     QString *error = nullptr);

// The pages of the consultation: a cursor over `filas` invoices that stands
// on one of them or after the last, and the last page move. Each move gives,
// for each of the 15 slots from the top, the invoice it writes there (-1:
// the slot is not written).
class Paginas {
public:
    static constexpr int Huecos = 15;
    using Pagina = std::array<int, Huecos>;

    explicit Paginas(int filas) : filas_(filas) {}

    // The first page, from the first invoice.
    Pagina Primera();
    // "Siguiente": the invoices after the cursor. After an "Anterior" the
    // cursor first moves 15 forward, stopping on the last invoice.
    Pagina Siguiente();
    // "Anterior": the invoices before the cursor, filled from the bottom
    // slot up. After a "Siguiente" the cursor first moves 15 back, stopping
    // on the first invoice.
    Pagina Anterior();
    // The cursor after the last invoice (a printout has walked the list);
    // the last page move stays.
    void Al_Final() { cursor_ = filas_; }

    int cursor() const { return cursor_; }

private:
    enum class Movimiento { Ninguno, Anterior, Siguiente };
    static Pagina vacia();
    int filas_;
    int cursor_ = 0;
    Movimiento ultimo_ = Movimiento::Ninguno;
};

}  // namespace Irpf
