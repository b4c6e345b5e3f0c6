#pragma once
// Procedures shared by the windows of every part of the program.

#include "platform/db/connection.h"
#include "platform/print/surface.h"
#include "shell/sesion.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace Configuracion {

// A connection to the open firm's data base: the data-link file DB_FILE
// when it exists, otherwise the SQLite file named by DB_FILE's stem plus ".mdb".
// It is one the session keeps (see db::Connection::kept): the caller has it
// to itself until the object goes.
db::Connection Conexion_Empresa(const Sesion &sesion);

// A window's connection as the window loads: the program folder becomes the
// current directory, then the firm's connection is made; when it does not
// open, its error is shown (critical icon, OK button) under `tituloError`
// (the product's title when empty) and the closed connection is given.
db::Connection Conexion_Al_Cargar(const Sesion &sesion, const QString &tituloError = QString());

// Runs one statement on the open firm's data base with its parameters bound
// in order. Reports nothing to the user; the result says whether it ran, and
// `error` (when given) the engine's reason when it did not.
bool Ejecutar_SQL(const Sesion &sesion, const QString &sql, const QVariantList &params = {}, QString *error = nullptr);

// The data base's literal for a date typed dd/mm/yyyy; nullopt when the text
// is not a date (such text never enters a statement).
std::optional<QString> Fecha_SQL(const QString &fecha);

// The value of a configuration-style line: what follows the first "=", less
// its last character (the closing quote); the whole line less its last
// character when there is no "=". Throws std::invalid_argument for an empty
// line and for a line that ends with its first "=".
QString Valor_Linea_Config(const QString &linea);

// Prints `texto` on `impresora` at (x, y) in its current units. Horizontal
// code 0 ends the text at x, 1 centres it on x, anything else starts it at x;
// vertical code 1 centres it on y, 4 ends it at y, anything else starts it at y.
void Imprimir_Texto(print::Surface &impresora, double x, double y, const QString &texto, int horizontal, int vertical);

// Creates the journal table of one year, with its indexes on the account and
// the entry number.
// Only names "T_" plus four digits are accepted. Throws std::runtime_error
// with the engine's text on failure.
void Crear_Tabla_Ejercicio(const Sesion &sesion, const QString &tabla);
void Crear_Tabla_Ejercicio(db::Connection &conexion, const QString &tabla);

// Builds the indexes of a year's journal table on its account and its entry
// number when the table lacks them (a table made before the indexes existed
// gets them here). False when `tabla` is not a year's name or an index cannot
// be built.
bool Indexar_Tabla_Ejercicio(db::Connection &conexion, const QString &tabla);

// The control letter of a DNI number from its remainder divided by 23;
// empty text outside 0..22.
QString Letra_NIF(int resto);

}  // namespace Configuracion
