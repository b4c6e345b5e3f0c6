/*
 * Converts dates and times to bindable values and back. Invalid ones become a null of string type,
 * and on the way back null or unreadable values become nullopt.
 */
#include "platform/db/dates.h"

namespace db {

QVariant toDbDate(const QDate &date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}

QVariant toDbTime(const QTime &time)
{
    return time.isValid() ? QVariant(time.toString(QStringLiteral("HH:mm:ss"))) : QVariant(QMetaType(QMetaType::QString));
}

std::optional<QDate> fromDbDate(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Cuts off a time part: "2017-03-05 10:20:00" is read as "2017-03-05".
    const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QTime> fromDbTime(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    QString text = value.toString();
    // Keeps the end, where the time stands: "2017-03-05 10:20:00" leaves "10:20:00".
    if (text.size() > 8)
        text = text.right(8);
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

}  // namespace db
