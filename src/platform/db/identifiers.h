#pragma once
// Table names that enter statements as identifiers. Only names the program
// itself makes are accepted, so nothing typed by a user can change a statement.

#include <QString>

namespace db {

// "T_" followed by exactly four digits: a year's journal table.
bool isYearTableName(const QString &name);

// A year's journal table or one of the program's own tables.
bool isProgramTableName(const QString &name);

}  // namespace db
