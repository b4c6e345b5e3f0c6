#pragma once
// Everything that differs between data-base engines lives here.
//
// Tables are described in one data definition dialect, close to the classic
// desktop data-base one the firms' files come from:
//
//   CREATE TABLE T_X (ID int identity not null primary key, NAME varchar(50),
//                     AMOUNT currency, DAY date, FLAG bit, NOTES memo, ...)
//
// Column types: int/integer/long, smallint/short/byte, varchar(n)/text(n)/
// char(n), text/memo, currency, double/float/single/real, date/datetime, time,
// bit/yesno/boolean; "int identity" (or counter/autoincrement) is a column
// the data base numbers. A text column with a length refuses longer text on
// every engine (a CHECK on its length in characters), so that SQLite and
// PostgreSQL refuse the same values. Other words (not null, primary key, unique,
// default ...) and table constraints pass through unchanged.

#include "platform/db/datalink.h"

#include <QDate>
#include <QString>

namespace db {

// Translates one CREATE TABLE statement of the dialect above for `engine`.
// A CREATE INDEX statement is written the SQLite way, with an expression
// key in full ("COALESCE(NOMBRE, '') COLLATE ES"); for PostgreSQL the ES
// collation goes (citext already compares that way) and expressions are
// parenthesised.
QString translateDdl(Engine engine, const QString &ddl);

// The expression a list orders by for `column`: the column itself, or, for a
// column that may hold no value, the column with `nullValue` in its place, so
// that the ordering has no gaps and an index on the same expression serves
// it. Text keys carry the ES collation on SQLite. It matches, character for
// character, the key of an index written as translateDdl expects.
QString sortExpression(Engine engine, const QString &column, bool text, const QString &nullValue);

// `expression` as the operand of a condition that the engine is not to answer
// from an index on it, so that the rows are read along the index of the
// statement's order instead: "+FECHA" on SQLite. PostgreSQL weighs the two
// roads by its statistics, and takes the expression as it is.
QString unindexed(Engine engine, const QString &expression);

// The engine's literal for a date, to be written into a statement: '2017-03-05'.
QString dateLiteral(Engine engine, const QDate &date);

// A statement expression giving the stored date of `column` as "dd/mm/yyyy"
// text, for searches by date text.
QString dateAsText(Engine engine, const QString &column);

// A condition comparing a text column with one bound parameter letter for
// letter, case included: "ESTADO COLLATE BINARY = ?".
QString exactTextEquals(Engine engine, const QString &column);

// The statement that, run first inside a transaction, keeps every other
// station from writing `table` until the transaction ends, so a scratch table
// emptied and refilled there is never mixed with another station's rows.
// Empty where the transaction alone does it (SQLite's write transactions
// already exclude each other).
QString lockTableStatement(Engine engine, const QString &table);

}  // namespace db
