#pragma once
// Dates are stored as ISO text ("yyyy-mm-dd", times "hh:mm:ss") and bound as
// parameters; users type and see them as dd/mm/yyyy (platform/text).

#include <QDate>
#include <QTime>
#include <QVariant>
#include <optional>

namespace db {

// The value to bind for a date; a null date binds NULL.
QVariant toDbDate(const QDate &date);
QVariant toDbTime(const QTime &time);

// A stored date (ISO text, or a date value); nullopt for NULL or anything else.
std::optional<QDate> fromDbDate(const QVariant &value);
std::optional<QTime> fromDbTime(const QVariant &value);

}  // namespace db
