#pragma once
// Purchase invoices: the header (the firm's number, date, supplier, the
// supplier's own number, expense type, quarter, reverse-charge flag) and its
// amount lines (a base with its VAT, withholding and surcharge percentages
// and amounts), as the purchase list and editor read and write them.
// Numbers come from Numeracion (series of the working year, held while the
// editor is open), totals and deletion from the document helpers shared with
// sales (Documentos::Tipo_Compras()).

#include "masterfiles/frmbuscarcliente.h"
#include "platform/db/connection.h"
#include "platform/db/money.h"
#include "sales/cabeceras.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace Compras {

// The ten expense types, in the order of the editor's list ("Trb. No Esta. "
// keeps its trailing blank).
const QStringList &Tipos_Gasto();

// The quarter of `fecha` as the editor stores it: "1" to "4".
QString Trimestre(const QDate &fecha);

// The list of purchase invoices: each header with its supplier's name and
// tax number and its sums, in this order: COD_FACTC, FECHA, NOMBRE, DNI,
// S_BASE, S_IVA, S_RET, S_REFC, S_TOTAL, GASTO, OBRA, NFACT, TRIMESTRE,
// SUJETOPASIVO. A header whose supplier is gone has an empty name; one
// without lines has empty sums. The sums are read per row on the lines'
// invoice index. Filters go on the header's FECHA and the supplier's NOMBRE.
Documentos::ConsultaListado Consulta_Listado();
enum ColumnaListado {
    Col_COD_FACTC = 0,
    Col_FECHA,
    Col_NOMBRE,
    Col_DNI,
    Col_S_BASE,
    Col_S_IVA,
    Col_S_RET,
    Col_S_REFC,
    Col_S_TOTAL,
    Col_GASTO,
    Col_OBRA,
    Col_NFACT,
    Col_TRIMESTRE,
    Col_SUJETOPASIVO,
};

// The columns of a header that the editor writes. OBRA is never written.
struct Cabecera {
    qint64 COD_FACTC = 0;
    QDate FECHA;
    QVariant PROVEEDOR;  // the supplier's code; null when none
    QString NFACT;
    QString GASTO;
    QString TRIMESTRE;
    bool SUJETOPASIVO = false;
    bool operator==(const Cabecera &) const = default;
};

// The stored header of invoice `numero`: nullopt when there is none (`error`
// empty) or when the data base fails (`error` says why).
std::optional<Cabecera> Leer_Cabecera(db::Connection &conexion, qint64 numero, QString *error);

// Stores `cabecera`. `guardada` is the header as the editor last stored or
// read it, empty for an invoice not stored yet. A new invoice is added, and
// is refused when another invoice holds its number. A stored one is changed
// only while the row under its number is still the invoice the editor knows
// (a number freed by a deletion may serve another invoice by now): otherwise
// nothing is written and `perdida` is set. False with a message for the user
// when nothing was stored.
bool Guardar_Cabecera(db::Connection &conexion, const Cabecera &cabecera, const std::optional<Cabecera> &guardada,
                      QString *error, bool *perdida = nullptr);

// The invoice a line is written into, as the editor holds it: its header as
// typed, and as last stored (empty while the invoice is new).
struct Factura {
    Cabecera cabecera;
    std::optional<Cabecera> guardada;
};

// The supplier whose code is `codigo`, as the supplier search hands it back:
// nullopt when there is none or the data base fails.
std::optional<ReceptorParte::ProveedorFactura> Leer_Proveedor(db::Connection &conexion, const QVariant &codigo,
                                                              QString *error);

// One amount line as typed in the editor's boxes: base, VAT %, VAT amount,
// withholding %, its amount, surcharge %, its amount.
struct LineaTecleada {
    QString BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC;
};

// The amount of one pair: percentage / 100 x base, rounded to two decimals
// (half away from zero). nullopt when either text is not a number (an empty
// text is not one).
std::optional<db::Money> Importe(const QString &base, const QString &porcentaje);

// The first box of a typed line that is not a number (an empty box counts
// as 0): "El campo <caption> no es correcto."; nullopt when all are numbers.
std::optional<QString> Error_Linea(const LineaTecleada &linea);

// Stores the typed line in invoice `numero`: a new line when `id` is empty,
// otherwise line `id`. Empty boxes store 0; a box that is not a number is
// refused with "El campo <caption> no es correcto." and nothing is written.
// With `factura`, a new invoice's header is stored with the line, in one
// transaction, so its lines never stand without it; for a stored one the
// line is written only while the invoice is still the one the editor knows
// (else `perdida` is set, as Guardar_Cabecera does).
// The line's ID, or nullopt with the message for the user.
std::optional<qint32> Guardar_Linea(db::Connection &conexion, qint64 numero, std::optional<qint32> id,
                                    const LineaTecleada &linea, QString *error, const Factura *factura = nullptr,
                                    bool *perdida = nullptr);

// A stored line: its ID, then BASE, IVA, C_IVA, RET, C_RET, REFC, C_REFC as
// stored (null where empty; amounts as db::Money values, percentages as
// numbers).
struct LineaGuardada {
    qint32 ID = 0;
    QVariantList valores;
};
// The lines of invoice `numero`, in the order they were written. nullopt
// with the engine's text on failure.
std::optional<QList<LineaGuardada>> Leer_Lineas(db::Connection &conexion, qint64 numero, QString *error);

// Deletes line `id`. False with the engine's text when the data base fails.
bool Borrar_Linea(db::Connection &conexion, qint32 id, QString *error);

}  // namespace Compras
