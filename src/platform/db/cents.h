#pragma once
// CENTIMOS(x): the statement function that rounds an amount to cents, half
// away from zero on its decimal value (2.675 -> 2.68, -0.005 -> -0.01), the
// same on every engine; NULL stays NULL. Sums of amounts that the program
// shows rounded line by line are written SUM(CENTIMOS(...)).

#include <QSqlDatabase>

struct sqlite3;

namespace db {

// Registers it on an SQLite connection.
bool registerCents(sqlite3 *handle);
// Creates it in a PostgreSQL data base that lacks it (for numeric and
// double precision arguments).
bool ensureCents(QSqlDatabase &database);

}  // namespace db
