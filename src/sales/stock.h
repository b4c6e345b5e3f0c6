#pragma once
// The stock of articles (T_ALMACEN.STK_ART, a 16-bit whole number) as sales
// move it. A move is one statement, STK_ART = STK_ART - q, so that stations
// and tills moving one article at the same time never lose a move; callers
// run it inside the transaction that writes what moved it.

#include "platform/db/connection.h"
#include "shell/sesion.h"

#include <QList>
#include <QString>
#include <optional>

namespace Stock {

// Whether stock control is on: CONTROL_STOCK (" 1") read as a number is 1.
bool Control_Stock(const Sesion &sesion);

// Units as a whole-number stock move: nearest, halves to even (2,5 gives 2,
// 3,5 gives 4). nullopt, with the message for the user in `error`, when the
// move leaves -32768..32767.
std::optional<qint16> Unidades_Stock(double unidades, QString *error);

// Lowers the stock of the article whose code is `referencia` by q (a
// negative q raises it). An article that does not exist, or has no stock
// figure, is left alone. False with a message when the data base fails or
// the stock would leave -32768..32767; the stock is then unchanged.
bool Restar_Stock(db::Connection &conexion, const QString &referencia, qint16 q, QString *error);

// Lowers the stock of each article by its units with their decimals, the
// new figure rounded to a whole number (halves to even: 9 less 2,5 gives 6).
// An article that does not exist, has no stock figure, or whose new figure
// would leave -32768..32767 is left alone. A figure read is the one
// replaced, so a move another station makes meanwhile is never lost. False
// with the engine's text only when the data base fails.
struct Salida {
    QString referencia;
    double unidades = 0;
};
bool Restar_Unidades(db::Connection &conexion, const QList<Salida> &salidas, QString *error);

// What a line holds of an article: its reference (empty for a free line, or
// for a line that does not exist) and its units.
struct Linea_Stock {
    QString referencia;
    double unidades = 0;
};

// The stock moves of a line that held `antes` and now holds `despues` (a new
// line held nothing). Every move is the difference of the same figures, the
// units rounded to a whole number (halves to even), so that accepting,
// changing and deleting a line leave the stock where it started: the same
// article is lowered by the change of its rounded units; when the article
// changed, the old one gets its rounded units back and the new one gives
// its own. `minimo` then tells whether the article of `despues` stands at or
// below its minimum (false when its units did not change). False with the
// message for the user when a move cannot be made.
bool Mover_Linea(db::Connection &conexion, const Linea_Stock &antes, const Linea_Stock &despues, bool *minimo,
                 QString *error);

// A deleted line's units given back to the article `referencia` (as a whole
// number); nothing for a free line. False with the message for the user.
bool Devolver_Linea(db::Connection &conexion, const QString &referencia, double unidades, QString *error);

// Where a kind of document keeps its lines: the line table, whose COD_ART is
// the document's number, and its reference, units and order columns. Only
// names the program itself makes go here, never typed text.
struct Tabla_Lineas {
    QString Tabla;
    QString Referencia;
    QString Unidades;
    QString Orden;
};

// The units of every line of document `numero` that names an article given
// back to stock, line by line in their order, as Devolver_Linea does for one.
// False with the message for the user; run it inside the transaction that
// deletes the lines.
bool Devolver_Documento(db::Connection &conexion, const Tabla_Lineas &lineas, qint64 numero, QString *error);

// Whether the article exists and its stock is at or below its minimum.
// nullopt with the engine's text when the data base fails.
std::optional<bool> Stock_Minimo_Alcanzado(db::Connection &conexion, const QString &referencia, QString *error);

// Tells the user an article has reached its minimum stock.
void Avisar_Stock_Minimo();

}  // namespace Stock
