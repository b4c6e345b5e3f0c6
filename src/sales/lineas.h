#pragma once
// The lines of an open sales document, as the document editor writes them:
// accepting a typed line (new or modified), deleting a line and moving one
// up or down. Each runs in one transaction together with the stock it moves
// (stock control on, article line), so that a failure leaves nothing
// written; the user is told through the dialogs facade.
//
// The lines of a document are kept numbered 1..n (NLINEA) in the order
// Documentos::Orden_Lineas gives.

#include "sales/cabeceras.h"
#include "sales/documentos.h"
#include "shell/sesion.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Lineas {

// The boxes of the line frame as typed: reference, concept, units, unit
// price without VAT, withholding %, VAT %, surcharge %, guarantee.
struct Cajas {
    QString REF;
    QString CONCEPTO;
    QString UNID;
    QString PREUNID;
    QString RETENCION;
    QString IVA;
    QString REQ;
    QString GAR_ART;
};

// Stores the line typed in `cajas` into document `numero`: a new line after
// the stored ones when `id` is empty, otherwise the stored line `id`.
// First the boxes are checked, in this order, and the first failure is told:
// concept, price, withholding, VAT and surcharge must be filled in ("Faltan
// campos por completar"); units, price, withholding, VAT and surcharge must
// be numbers ("El campo Unid. no es correcto." ...). Reference, concept and
// guarantee are stored upper-cased. A line whose amounts the document's
// totals cannot hold is refused with the message of the box that makes it
// so ("El campo Unid. no es correcto." when it is the units, or the sum of
// the document's lines).
// With stock control on, the stock follows the line (Stock::Mover_Linea):
// its article gives the change of its units rounded half to even, or, when
// the article changed, the old one gets its units back and the new one gives
// its own; the user is warned when the stock has reached its minimum.
// With `cabecera`, the document's header is stored (added, or changed) in
// the same transaction as the line, so a line never stands without it.
// The line's ID; nullopt when a check failed or nothing could be written.
std::optional<qint32> Aceptar_Linea(db::Connection &conexion, const Sesion &sesion,
                                    const Documentos::TipoDocumento &tipo, qint64 numero, std::optional<qint32> id,
                                    const Cajas &cajas, const Documentos::Cabecera *cabecera = nullptr);

// Deletes line `id` of document `numero`: with stock control on, an article
// line gives its units (as a whole number) back to stock; the remaining
// lines are numbered 1..n again. "No hay articulos que borrar" when the
// document has no such line. False when nothing was deleted.
bool Borrar_Linea(db::Connection &conexion, const Sesion &sesion, const Documentos::TipoDocumento &tipo,
                  qint64 numero, qint32 id);

// The format of unit prices in the editor (price box and price column) by
// the firm's number of price decimals: 0 and 1 none, 2 to 4 that many, any
// other two.
QString Formato_Precio(qint16 decimales);

// Whether guarantee control is on: ControlGarantia read as a number is not 0.
bool Control_Garantia(const Sesion &sesion);

// The price box after the VAT is divided out of a typed price: price /
// (1 + VAT / 100) with all its decimals. nullopt when the price is not a
// number above 0 or the VAT not a number: the box then stays as it is.
std::optional<QString> Quitar_Iva(const QString &precio, const QString &iva);

enum class Direccion { Subir, Bajar };
enum class Movimiento {
    Movida,      // the line swapped places with its neighbour
    Sin_Cambio,  // the first line up or the last down: nothing happened
    Numeradas,   // the line had no number (or one below 1, going up): the
                 // lines were numbered 1..n in their order, none moved
    Fallo,       // the user was told; nothing was written
};

// Moves line `id` of document `numero` one place up or down in the order of
// the lines, which are left numbered 1..n.
Movimiento Mover_Linea(db::Connection &conexion, const Documentos::TipoDocumento &tipo, qint64 numero, qint32 id,
                       Direccion direccion);

// Serial numbers are assigned to invoice lines only: otherwise the user is
// told "Solo se pueden asignar numeros de serie en facturas" and false comes
// back. `T_Principal` is the main window's kind.
bool Admite_Numeros_Serie(const QString &T_Principal);

// Whether the editor shows the serial numbers of the current line: guarantee
// control on and the main window's kind invoices.
bool Muestra_Numeros_Serie(const Sesion &sesion);

// The serial numbers sold on line `id` of invoice `numero` (T_NSERIE rows
// with CPER_NS = numero and IDPER_NS = id), in their order. nullopt when
// the editor does not show them (see Muestra_Numeros_Serie) or there is no
// current line: the grid is then left as it is.
std::optional<QStringList> Cargar_Numeros_Serie(db::Connection &conexion, const Sesion &sesion, qint64 numero,
                                                std::optional<qint32> id);

}  // namespace Lineas
