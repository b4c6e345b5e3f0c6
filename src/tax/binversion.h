#pragma once
// The investment goods register, T_BINVERSION: one row per asset, read and
// written from the twenty entry boxes of its window, with the chart of
// accounts kept in step (the asset's amortisation account bears its name).

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <variant>

namespace BInversion {

// The register's name; the window edits no other table.
inline const QString Tabla = QStringLiteral("T_BINVERSION");

// The entry boxes, by index, and the register's columns.
enum Caja {
    CajaCuentaAmort = 0,
    CajaNombre = 1,
    CajaCuentaDot = 2,
    CajaNombreDot = 3,
    CajaFechaAdq = 4,
    CajaFechaIni = 5,
    CajaFechaUlt = 6,
    CajaFechaFin = 7,
    CajaElemento = 8,
    CajaValorAdq = 9,
    CajaValorRes = 10,
    CajaValorAmort = 11,
    CajaPorcentaje = 12,
    CajaAmortizado = 13,
    CajaNombreProv = 14,
    CajaCuentaProv = 15,
    CajaDocCont = 16,
    CajaFactura = 17,
    CajaConcBaja = 18,
    CajaFechaBaja = 19,
    NumCajas = 20,
};

// The nineteen columns in the register's order, then its identifier, as
// the window lists them.
QString Columnas();
// The box each listed column fills (-1: shown in the grid only).
int CajaDeColumna(int columna);
// The column the identifier is listed at.
inline constexpr int ColumnaId = 19;

// The boxes' captions ("Cuenta Amortizacion", ...) and typing limits (0: none).
QString Etiqueta(int caja);
int Limite(int caja);

// What kind of value a box holds.
enum class Tipo { Texto, Fecha, Importe, Numero, Ninguno };
Tipo TipoCaja(int caja);

// A listed value as its box shows it: dates dd/mm/yyyy, amounts
// "###,##0.00", the percentage plainly.
QString Texto_Caja(int caja, const QVariant &valor);

// The values of a row, read from the boxes' texts, ready to bind.
struct Fila {
    QVariantList valores;  // in the order of the columns Grabar_Bien writes
};

// The first box whose text its column cannot take: a date box that is not
// empty and not a date, an amount or a number box that is not a number.
struct CajaIncorrecta {
    int caja;
};

// Reads the boxes (NumCajas texts). Empty text is no value.
std::variant<Fila, CajaIncorrecta> Leer_Cajas(const QStringList &cajas);

// The name of the account `codigo` in the chart of accounts; empty when
// there is none.
QString Nombre_Cuenta(db::Connection &conexion, const QString &codigo);

// Gives the amortisation account `codigo` the asset's name `nombre` in the
// chart of accounts, adding it when it is not there.
bool Actualizar_Cuenta_Amortizacion(db::Connection &conexion, const QString &codigo, const QString &nombre,
                                    QString *error);

// Saves a row: the amortisation account and the register row in one
// transaction, both or neither. `id` is the row to rewrite, nullopt for a
// new one. The residual value is never written. Gives the row's identifier,
// nullopt (with `error`) when nothing was written.
std::optional<int> Grabar_Bien(db::Connection &conexion, std::optional<int> id, const Fila &fila, QString *error);

// Deletes the row `id`; the account stays in the chart.
bool Borrar_Bien(db::Connection &conexion, int id, QString *error);

}  // namespace BInversion
