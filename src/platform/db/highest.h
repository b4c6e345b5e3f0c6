#pragma once
// The highest number among the rows of a table dated within a range: the
// last invoice or ticket of a year, where the next one follows.

#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {

// The highest `key` of `table` among the rows whose `dateColumn` lies from
// `from` to `to` (both included). A null value when there is none; an
// invalid one (the reason in the connection's lastError) when the data base
// fails.
//
// The row of the table's highest key is read first, on the key's index: when
// it lies in the range (the latest numbers carry the latest dates, as in any
// firm), it is the answer at once, however many rows the table holds.
// Otherwise the range's rows are read on the date's index.
QVariant highestDated(Connection &connection, const QString &table, const QString &key, const QString &dateColumn,
                      const QDate &from, const QDate &to);

}  // namespace db
