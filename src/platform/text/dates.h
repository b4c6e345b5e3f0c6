#pragma once
// Dates typed and shown the Spanish way (day first), and the ISO text the data
// bases store.

#include <QDate>
#include <QString>
#include <optional>

namespace text {

// A date as a Spanish user types it: day, month, year, in that order, with
// "/", "-" or "." between them (the same one both times): "5/3/2017",
// "05-03-2017", "5.3.17". The day and month take one or two digits; the year
// four, or two (00-29 -> 2000-2029, 30-99 -> 1930-1999). Blanks around the
// text are ignored. nullopt for empty text, words, and dates that do not exist
// (31/02/2017, 29/02/2019).
std::optional<QDate> parseDate(const QString &typed);

// "dd/mm/yyyy" ("05/03/2017"); empty for an invalid date.
QString formatDate(const QDate &d);

// "yyyy-mm-dd" ("2017-03-05"), the stored form; empty for an invalid date.
QString isoDate(const QDate &d);

// Reads exactly "yyyy-mm-dd"; nullopt for anything else or a date that does
// not exist.
std::optional<QDate> fromIsoDate(const QString &iso);

}  // namespace text
