#pragma once
// The text of a statement a server prepares and of a run of it (PREPARE and
// EXECUTE), for the statements the Qt driver cannot send with values.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace db {

// `sql` with its '?' placeholders (those outside quoted text and names) as
// the server's $1, $2...
QString numberedPlaceholders(const QString &sql);
// `params` as the list of values of an EXECUTE, each written as the driver
// of `database` writes the values of its own prepared statements.
QString executeValues(const QSqlDatabase &database, const QVariantList &params);

}  // namespace db
