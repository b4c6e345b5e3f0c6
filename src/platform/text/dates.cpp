/*
 * Converts between QDate and two text forms, one day first and one year first. Parsing goes in two
 * steps: a regular expression fixes the shape, then QDate::isValid turns away days the calendar
 * lacks. The formatters pad with zeros and give empty text for an invalid date.
 */
#include "platform/text/dates.h"

#include <QRegularExpression>

namespace text {

std::optional<QDate> parseDate(const QString &typed)
{
    // Day, month, year with the same separator twice.
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{2}|[0-9]{4})$"));
    const auto m = re.match(typed.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.capturedView(1).toInt();
    const int month = m.capturedView(3).toInt();
    int year = m.capturedView(4).toInt();
    // The number of digits typed decides, not the value: "17" gives 2017 and "85" gives 1985,
    // while "0017" stays the year 17.
    if (m.capturedLength(4) == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString formatDate(const QDate &d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString isoDate(const QDate &d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> fromIsoDate(const QString &iso)
{
    static const QRegularExpression re(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const auto m = re.match(iso);
    if (!m.hasMatch())
        return std::nullopt;
    // The groups hold only ASCII digits, so toInt cannot fail here and just the calendar check
    // remains.
    const QDate d(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

}  // namespace text
