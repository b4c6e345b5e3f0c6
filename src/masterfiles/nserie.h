#pragma once
// The serial-number file T_NSERIE: one row per physical unit that carries a
// serial number, from its entry (with the supplier's invoice it came with)
// to its sale (the invoice or ticket and the line that took it out). A unit
// is in stock while its date of sale is empty.
//
// The statements of the serial-number window: its lists, its searches (the
// user's answer always bound as a parameter), the checks and conversions of
// a record before it is written, and the assignment of a unit to a sold line.

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace NSerie {

// The columns of the window's list, in its order: ID_NS, COD_NS, REF_NS,
// DESC_NS, FALTA_NS, FBAJA_NS, NFACT_COMP, IDPER_NS, CPER_NS.
enum Columna { ColId = 0, ColCodigo, ColReferencia, ColDescripcion, ColAlta, ColBaja, ColFactCompra, ColLinea, ColFactVenta };

// The select list of the window's list, from T_NSERIE; its lists are
// ordered by ID_NS.
QString Columnas();

// Which units a list shows: a condition with '?' placeholders and the values
// bound to them.
struct Consulta {
    QString where;
    QVariantList parametros;
};

// The units in stock (no date of sale).
Consulta Sin_Vender();

// The six searches of the window, each on one column.
enum class Busqueda { NumeroSerie, FacturaCompra, FacturaVenta, FechaAlta, Descripcion, Referencia };

// Every unit, sold or not, whose column matches the user's answer as a LIKE
// pattern ('%' is the wildcard): the answer as typed for the serial number,
// the supplier invoice and the sales document (compared as text); "%" +
// answer + "%" for the date of entry (compared as its dd/mm/yyyy text), the
// description and the article code. nullopt for an empty
// answer, which leaves the list as it was.
std::optional<Consulta> Buscar(db::Engine motor, Busqueda busqueda, const QString &respuesta);

// One record as the window writes it.
struct Registro {
    QString COD_NS;
    QString DESC_NS;
    QDate FALTA_NS;
    QDate FBAJA_NS;  // null while in stock
    qint32 CPER_NS = 0;
    std::optional<qint32> IDPER_NS;  // empty until sold
    QString NFACT_COMP;
    QString REF_NS;
};

// The texts of the window's boxes, by the box's index.
enum Caja { CajaCodigo = 0, CajaDescripcion, CajaAlta, CajaLinea, CajaFactVenta, CajaBaja, CajaId, CajaFactCompra, CajaReferencia };

// The record the boxes describe. The serial number, the description and the
// date of entry are required (error: the message the window shows, titled
// "Error en entrada de datos"); an empty sales document is 0; the serial
// number, the description and the article code are put in upper case.
// nullopt with `error` when a box does not hold what its column takes.
std::optional<Registro> Desde_Cajas(const QStringList &cajas, QString *error);

// The message for a record without serial number, description or date of entry.
QString Falta_Dato();

// Adds a unit; gives its ID_NS. nullopt (with `error`) on failure.
std::optional<qint32> Agregar(db::Connection &conexion, const Registro &registro, QString *error);
// Rewrites the unit `id`. False (with `error`) on failure or when it no longer exists.
bool Modificar(db::Connection &conexion, qint32 id, const Registro &registro, QString *error);
bool Borrar(db::Connection &conexion, qint32 id, QString *error);

// Records the sale of the unit `id`: date of sale, number of the invoice or
// ticket, id of its line. False (with `error`) on failure or when it no
// longer exists.
bool Asignar(db::Connection &conexion, qint32 id, const QDate &fechaBaja, qint32 documento, qint32 linea,
             QString *error);

// The serial numbers sold on one line of a document, by ID_NS: what the
// printouts and the sales editor read.
QStringList Series_De_Linea(db::Connection &conexion, qint32 documento, qint32 linea);

}  // namespace NSerie
