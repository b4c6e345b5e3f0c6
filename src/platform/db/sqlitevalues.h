#pragma once
// Values bound straight through SQLite's own interface, without the cost the
// Qt layer adds to each one (for this library's own statements).

#include <QSqlDatabase>
#include <QVariant>
#include <sqlite3.h>

namespace db {

// The engine's handle of an SQLite connection; null for any other.
sqlite3 *sqliteHandle(const QSqlDatabase &database);

// Binds `value` to placeholder `index` (from 1) of `statement` as the Qt
// driver would: NULL, a number, bytes, or its text. An SQLite result code.
int bindSqlite(sqlite3_stmt *statement, int index, const QVariant &value);

}  // namespace db
