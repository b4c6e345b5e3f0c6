#pragma once
// The open lines of the bar tables (T_PREVENTAS): what has been served at a
// table and not yet paid. A table has no row of its own; it is open while it
// has lines. The till reads a table's lines in the order they were added and
// changes one line at a time by its identity (ID_PREV), so that two lines
// with one code are told apart.
//
// The writes are statements (Sentencia) that the till runs through its own
// statement runner; the reads run on a connection.

#include "platform/db/connection.h"
#include "platform/db/money.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace Preventas {

// The counter's table number and its display text.
inline constexpr qint16 Barra = 0;

struct Linea {
    qint64 ID_PREV = 0;
    QString MESA_PREV;
    QString COD_PREV;
    QString DES_PREV;
    double UNID_PREV = 0;
    db::Money PVP_PREV;  // unit price, VAT included
    double IVA_PREV = 0;  // percent

    bool operator==(const Linea &) const = default;
};

// One statement with its values, bound in order to its '?' marks.
struct Sentencia {
    QString sql;
    QVariantList params;
};

// What a table owes (TOTAL, VAT included) and its split into taxable base and
// VAT. A table without lines has none of the three, and neither has one
// whose sums leave the money type's range (Fuera_De_Rango).
struct Totales {
    std::optional<db::Money> TOTAL;
    std::optional<db::Money> BASE;
    std::optional<db::Money> CANT_IVA;
    bool Fuera_De_Rango = false;
};

// MESA_PREV of table `mesa`: its decimal digits ("0", "12").
QString Texto_Mesa(qint16 mesa);
// What the table box shows: "BARRA" for the counter, else the number.
QString Display_Mesa(qint16 mesa);

// The table number typed on the keypad: the number read the Spanish way and
// rounded down ("012" is 12, "3,7" is 3). Empty text is the counter. nullopt
// with `error` for text that is not a number or above 32767.
std::optional<qint16> Leer_Mesa(const QString &tecleado, QString *error);

// The lines of table `mesa` in the order they were added. nullopt with the
// engine's text on failure.
std::optional<QList<Linea>> Lineas_Mesa(db::Connection &conexion, qint16 mesa, QString *error);

// Takes every line of table `mesa` off the table and gives them, in the
// order they were added: what the delete itself removed, so that a line
// another station adds or changes meanwhile is either taken whole, as it
// then stands, or left on the table. Meant to run inside the caller's
// transaction (a rollback puts the lines back). nullopt with the engine's
// text on failure.
std::optional<QList<Linea>> Tomar_Lineas(db::Connection &conexion, qint16 mesa, QString *error);

// The first line (in the order they were added) of table `mesa` with code
// `codigo`; nullopt when there is none. Throws std::runtime_error when the
// query fails.
std::optional<Linea> Buscar_Linea(db::Connection &conexion, qint16 mesa, const QString &codigo);

// The amount of a line: unit price times units, to the fourth decimal;
// nullopt when it leaves the money type's range.
std::optional<db::Money> Importe(const Linea &linea);

// TOTAL = sum of the amounts; BASE = sum of amount / (1 + VAT / 100) and
// CANT_IVA = sum of that base times VAT / 100, each line to the fourth decimal
// and the sums exact. A line whose rate is -100 has no base and adds to
// TOTAL only.
Totales Totales_Lineas(const QList<Linea> &lineas);

// Whether a table holding `lineas` can be billed: its three sums are within
// the money type's range and no line's rate is -100 (whose base cannot be
// computed). Checked before a line is added or changed.
bool Calculable(const QList<Linea> &lineas);

// The writes. A new line: any units, price and rate.
Sentencia Nueva_Linea(qint16 mesa, const QString &codigo, const QString &descripcion, double unidades,
                      db::Money precio, double iva);
// One unit more on line `id`, in one statement.
Sentencia Sumar_Unidad(qint64 id);
// One unit less on line `id`: the line goes when it holds 1 unit or less.
// Two statements, to run in order.
QList<Sentencia> Quitar_Unidad(qint64 id);
Sentencia Borrar_Linea(qint64 id);
Sentencia Cambiar_Unidades(qint64 id, double unidades);
Sentencia Cambiar_Precio(qint64 id, db::Money precio);

// Runs one statement and gives the rows it changed; nullopt when it failed.
using Ejecutor = std::function<std::optional<int>(const Sentencia &)>;

// One unit of an article served at table `mesa`: a unit more on its first
// line there, or, when there is none (or it went, settled by another
// station, between the look-up and the write), a new line of 1 unit with
// the description, price and rate given. The look-up runs on `conexion`,
// the writes through `ejecutar`. Whether a new line was added; nullopt when
// a write failed. Throws std::runtime_error when the look-up fails.
std::optional<bool> Servir_Articulo(db::Connection &conexion, const Ejecutor &ejecutar, qint16 mesa,
                                    const QString &codigo, const QString &descripcion, db::Money precio, double iva);

// The boxes of the manual article as typed.
struct Manual {
    QString Referencia;
    QString Concepto;
    QString Unidades;
    QString Iva;
    QString Precio;
};

// The line of a manual article for table `mesa`: reference and concept in
// upper case, any number in units, rate and price. The boxes are checked
// first, in order, and the first failure is told through the dialogs facade:
// concept empty, units, rate or price empty, then units, rate and price not
// numbers, a price the money type cannot hold, a rate of -100, and units
// whose amount (with the table's other lines `mesaLineas`) the table's sums
// cannot hold. nullopt after a failed check.
std::optional<Sentencia> Articulo_Manual(qint16 mesa, const Manual &cajas, const QList<Linea> &mesaLineas);

}  // namespace Preventas
