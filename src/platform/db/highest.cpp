/*
 * Looks at the row with the highest key and runs a second query over the date range only when that
 * row lies outside it.
 */
#include "platform/db/highest.h"

#include "platform/db/dates.h"

namespace db {

QVariant highestDated(Connection &connection, const QString &table, const QString &key, const QString &dateColumn,
                      const QDate &from, const QDate &to)
{
    const QVariantList range = {toDbDate(from), toDbDate(to)};
    // The range is tested by the data base, as the query on the date's index
    // tests it.
    auto top = connection.select(QStringLiteral("SELECT %1, CASE WHEN %2 >= ? AND %2 <= ? THEN 1 ELSE 0 END FROM %3 "
                                                "ORDER BY %1 DESC LIMIT 1")
                                     .arg(key, dateColumn, table),
                                 range);
    if (!top)
        return {};
    // An empty table gives a typed null, which callers can tell from the invalid value returned on
    // failure.
    if (!top->next())
        return QVariant(QMetaType(QMetaType::LongLong));
    if (top->value(1).toInt() == 1)
        return top->value(0);
    // Lets go of the first result before the same connection runs the next statement.
    top.reset();
    const QVariant highest =
        connection.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 >= ? AND %3 <= ?").arg(key, table, dateColumn),
                          range);
    return highest;
}

}  // namespace db
