#pragma once
// The data-base engine the tests run on. Suites whose names end in "Db" run
// twice: on SQLite, and on PostgreSQL with MOSTRADOR_TEST_ENGINE=postgresql
// and MOSTRADOR_TEST_PG naming the test server (scripts/test.sh starts one).

#include "platform/db/datalink.h"

#include <QString>
#include <functional>

namespace testdb {

bool postgres();
db::Engine engine();

// A new, empty data base of the engine under test: for SQLite the file
// `sqliteFile` of the current folder, for PostgreSQL a new data base on the
// test server. Throws when the server cannot be reached.
db::DataLink fresh(const QString &sqliteFile);

// Writes the data-link file `udl` naming a fresh data base (see fresh()).
db::DataLink freshLinkFile(const QString &udl, const QString &sqliteFile);

// Ends every session of the server data base `link` names but the one
// asking, as an administrator or a restart of the server does, and waits
// until they are gone; how many it ended (0 on SQLite). A connection the
// test closed just before may still be ending on the server and be counted.
int endSessions(const db::DataLink &link);

// Runs `action` while another session keeps `table` from being written,
// and ends the first session that comes to wait to write it as soon as it
// waits: the server drops a connection in the middle of the action's
// statement. False when no session came to wait (then none was ended).
bool endSessionWhileItWaits(const db::DataLink &link, const QString &table, const std::function<void()> &action);

// What an SQLite file of the current folder holds, as text: every table's
// definition and rows, in name order. Copies made through the engine are not
// byte for byte the same as their source; this is.
QString sqliteContents(const QString &fileName);

// The engine's own check of an SQLite file: "ok" when it is sound.
QString integrity(const QString &fileName);

}  // namespace testdb
