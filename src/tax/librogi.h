#pragma once
// Entries of the book of income and expenses (T_LIBROGI): read from the four
// texts a user typed, and written as one new row.

#include "platform/db/connection.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

namespace LibroGI {

struct Entrada {
    QDate fecha;
    QString descripcion;
    db::Money ingreso;
    db::Money gasto;
};

// The most characters the description column holds.
inline constexpr int LargoDescripcion = 50;

// Why typed texts do not make an entry.
enum class Error {
    FaltanDatos,     // a text is empty
    FechaIncorrecta, // the date is not a date (dd/mm/yyyy)
    DescripcionLarga, // the description is longer than its column
    IngresoIncorrecto,
    GastoIncorrecto,
};
// The message of Error::DescripcionLarga.
QString Descripcion_Larga();

// The entry the four texts give: date (dd/mm/yyyy), description, income and
// expense typed the Spanish way ("1.234,50"). Nothing is taken as 0 or as an
// empty date: a text that is not what it should be is an Error.
std::variant<Entrada, Error> Leer_Entrada(const QString &fecha, const QString &descripcion, const QString &ingreso,
                                          const QString &gasto);

// Adds `entrada` as one new row; the data base numbers it. False (with
// `error`) when the data base refuses it, or with Descripcion_Larga() when the
// description does not fit its column, and then nothing is written.
bool Insertar_Entrada(db::Connection &conexion, const Entrada &entrada, QString *error = nullptr);

// The entry the book window's boxes give on save. It is refused as
// FaltanDatos only when the date and the description are both empty and an
// amount is empty too; an empty amount is 0 and an empty date none (an
// invalid QDate). A date or an amount typed wrong is refused.
std::variant<Entrada, Error> Leer_Apunte(const QString &fecha, const QString &descripcion, const QString &ingreso,
                                         const QString &gasto);

// As Insertar_Entrada, giving the new row's ID_ES.
std::optional<int> Agregar_Entrada(db::Connection &conexion, const Entrada &entrada, QString *error = nullptr);
// What became of a rewrite.
enum class Modificacion {
    Hecha,
    NoExiste,  // no row `id` is stored (another station deleted it): nothing written
    Error,     // the data base refused it: nothing written
};
// The message of Modificacion::NoExiste.
QString Entrada_No_Existe();
// Rewrites the row `id` from `entrada`. `error` holds the engine's text (or
// Descripcion_Larga()) on Error and Entrada_No_Existe() on NoExiste.
Modificacion Modificar_Entrada(db::Connection &conexion, int id, const Entrada &entrada, QString *error = nullptr);
bool Borrar_Entrada(db::Connection &conexion, int id, QString *error = nullptr);

}  // namespace LibroGI
