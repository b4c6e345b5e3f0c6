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

// How long a connection waits for a data base another connection holds
// locked before it gives up.
constexpr int SqliteBusyMilliseconds = 10000;

// What a connection of the windows' thread finding the data base locked does
// before it waits: `relief` lets go the reads this process itself holds open
// on its other connections (a listing filling in turns of the same thread
// would never end while the thread waits), given the connection that waits.
void setSqliteBusyRelief(void (*relief)(sqlite3 *waiting));

// Makes `handle` wait for a locked data base: the relief once, then retries
// for up to SqliteBusyMilliseconds.
void waitWhenBusy(sqlite3 *handle);

}  // namespace db
