#pragma once
// Text comparison of the program's data bases: letter case is ignored for
// every Spanish letter (ñ/Ñ, accented vowels, ü), accents are not.
// `=` and ORDER BY on text columns go through the collation "ES" that every
// text column is declared with; LIKE is replaced by a function that folds
// case the same way, with '%' and '_' as wildcards.

#include <QString>

struct sqlite3;

namespace db {

// The folding both comparisons use.
QString foldCase(const QString &text);

// Collation order: case-insensitive Spanish order, 0 exactly when the folded
// texts are equal.
int spanishCompare(const QString &a, const QString &b);

// LIKE: `value` matches `pattern` ('%' any run, '_' one character,
// `escape` makes the next pattern character literal), ignoring case.
bool spanishLike(const QString &pattern, const QString &value, QChar escape = QChar());

// Registers the collation and the LIKE function on an SQLite connection.
bool registerSpanishText(sqlite3 *handle);

}  // namespace db
