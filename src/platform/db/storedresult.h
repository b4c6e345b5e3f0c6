#pragma once
// The rows of a query computed once, on the data base, into a table private
// to the connection that computed it, and read back by their position in the
// query's order: a page deep in a result of a million rows costs what the
// first page does, and nothing of the result is held in the program. The
// table goes with the object, or with the connection; other stations never
// see it.
//
// On SQLite the table fills as far as it is read: the query stays open,
// forward only, and each read computes on to the rows it asks for, so the
// first page costs what the query's first rows do. The open query holds the
// data base's read lock until the last row is reached (computeTo(-1)) or the
// object goes; a reader that lets the user look at the rows computes the rest
// soon, and another connection of the windows' thread that finds the data
// base locked computes it to its end before it waits. A server computes the
// whole result at once; when the server drops the connection the table goes
// with it, and the result says so (lost()) instead of giving rows.

#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {

class StoredResult {
public:
    // Computes `sql` (a SELECT, its ORDER BY giving the rows' order) with
    // `params` bound to its '?' placeholders, on `connection`, which must
    // outlive the result. Null (with `error`) when the data base refuses it.
    static std::unique_ptr<StoredResult> compute(Connection &connection, const QString &sql,
                                                 const QVariantList &params, QString *error);
    ~StoredResult();
    StoredResult(const StoredResult &) = delete;
    StoredResult &operator=(const StoredResult &) = delete;

    // How many rows are computed so far: all the query gives once complete().
    qint64 rows() const { return rows_; }
    bool complete() const { return !source_; }
    // Computes on until `rows` rows are there (all when negative) or the
    // query ends. False (with `error`) when the data base fails on the way;
    // the rows computed before stay, and the query computes no further.
    bool computeTo(qint64 rows, QString *error) const;
    // Its field names, as the engine gives them.
    const QStringList &fields() const { return fields_; }
    Connection &connection() const { return connection_; }
    // Whether its rows went with a connection the server dropped: none can
    // be read any more (read() fails with Connection::lostMessage()).
    bool lost() const;

    // Rows `first` (from 0) to `first + count` (not included), in order, each
    // its fields' values, computed on as far as they go. False (with `error`)
    // when they cannot be read.
    bool read(qint64 first, qint64 count, std::vector<QVariantList> *rows, QString *error) const;

private:
    StoredResult(Connection &connection, QString table);

    struct Source;
    bool fromServer(const QString &sql, const QVariantList &params, QString *error);
    bool fromSqlite(const QString &sql, const QVariantList &params, QString *error);
    // Closes the query still being read.
    void letGo() const;

    Connection &connection_;
    QString table_;
    quint64 session_ = 0;  // of the connection, when the table was made
    mutable qint64 rows_ = 0;
    QStringList fields_;
    // The query still being read (SQLite); null once it has ended.
    mutable std::unique_ptr<Source> source_;
    mutable QString failed_;
};

// Walks a stored result from its first row to its last, reading `page` rows
// at a time: at most one page is held.
class StoredRows {
public:
    explicit StoredRows(const StoredResult &result, int page = 500) : result_(result), page_(page > 0 ? page : 1) {}
    // Moves to the next row; false at the end or when a page cannot be read
    // (then error() says why).
    bool next();
    QVariant value(int field) const
    {
        return current_ >= 0 && current_ < qsizetype(rows_.size()) ? rows_[std::size_t(current_)].value(field)
                                                                    : QVariant();
    }
    const QString &error() const { return error_; }

private:
    const StoredResult &result_;
    int page_;
    qint64 first_ = 0;     // position of rows_[0]
    qsizetype current_ = -1;
    std::vector<QVariantList> rows_;
    QString error_;
};

}  // namespace db
