#pragma once
// Runs a script of statements: statements end with ';' at the end of a line,
// lines starting with "--" are comments. CREATE TABLE statements are written
// in the program's data definition dialect (dialect.h) and translated.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace db {

// The statements of a script, comments and blank lines left out.
QStringList splitScript(const QString &script);

// Runs every statement of the script in order; stops at the first failure,
// filling `error` with the statement and the engine's text.
bool runScript(Connection &connection, const QString &script, QString *error = nullptr);

}  // namespace db
