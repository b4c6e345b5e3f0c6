#include "platform/db/storedresult.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlRecord>

namespace db {

namespace {

QAtomicInt tableCounter;

// The position column of a server's table (SQLite numbers the rows of a
// table in the order they are written, and that number is the position).
const QString Position = QStringLiteral("POSICION_RESULTADO");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// `sql` with NULL in place of each '?' placeholder (those within quotes or
// comments are text, not placeholders): the statement's shape without its
// values, for a statement that takes none.
QString withoutValues(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;  // a doubled quote reopens at once
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? sql.size() : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'?') {
            out += QLatin1String("NULL");
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

StoredResult::StoredResult(Connection &connection, QString table) : connection_(connection), table_(std::move(table)) {}

StoredResult::~StoredResult()
{
    // Run unprepared-and-kept: a statement of one table made for the moment
    // is not to take the place of the connection's repeated ones.
    if (connection_.isOpen())
        connection_.select(QStringLiteral("DROP TABLE IF EXISTS ") + table_);
}

std::unique_ptr<StoredResult> StoredResult::compute(Connection &connection, const QString &sql,
                                                    const QVariantList &params, QString *error)
{
    std::unique_ptr<StoredResult> r(
        new StoredResult(connection, QStringLiteral("TMP_RESULTADO_%1").arg(tableCounter.fetchAndAddRelaxed(1) + 1)));
    const auto fails = [&]() -> std::unique_ptr<StoredResult> {
        setError(error, connection.lastError());
        return nullptr;  // the table, when made, goes with `r`
    };
    if (connection.engine() == Engine::PostgreSQL) {
        // A server takes no values in a CREATE TABLE ... AS: the table is
        // made empty from the statement's shape, then filled by an INSERT
        // that takes them, each row numbered in the order the statement
        // gives them.
        const QString shape = QStringLiteral("CREATE TEMP TABLE %1 AS SELECT CAST(0 AS BIGINT) AS %2, q.* FROM (%3) q "
                                             "WITH NO DATA")
                                  .arg(r->table_, Position, withoutValues(sql));
        if (!connection.select(shape))
            return fails();
        auto fill = connection.select(
            QStringLiteral("INSERT INTO %1 SELECT ROW_NUMBER() OVER (), q.* FROM (%2) q").arg(r->table_, sql), params);
        if (!fill || !connection.select(QStringLiteral("CREATE UNIQUE INDEX %1_P ON %1 (%2)").arg(r->table_, Position)))
            return fails();
        r->rows_ = fill->numRowsAffected();
    } else {
        if (!connection.select(QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(r->table_, sql), params))
            return fails();
        auto last = connection.select(QStringLiteral("SELECT MAX(rowid) FROM ") + r->table_);
        if (!last || !last->next())
            return fails();
        r->rows_ = last->value(0).toLongLong();
    }
    auto shape = connection.select(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(r->table_));
    if (!shape)
        return fails();
    const QSqlRecord record = shape->record();
    for (int i = connection.engine() == Engine::PostgreSQL ? 1 : 0; i < record.count(); ++i)
        r->fields_ << record.fieldName(i);
    return r;
}

bool StoredResult::read(qint64 first, qint64 count, std::vector<QVariantList> *rows, QString *error) const
{
    rows->clear();
    if (count <= 0 || first >= rows_)
        return true;
    const bool server = connection_.engine() == Engine::PostgreSQL;
    const QString key = server ? Position : QStringLiteral("rowid");
    auto q = connection_.select(QStringLiteral("SELECT * FROM %1 WHERE %2 > ? AND %2 <= ? ORDER BY %2").arg(table_, key),
                                {first, first + count});
    if (!q) {
        setError(error, connection_.lastError());
        return false;
    }
    const int skip = server ? 1 : 0;
    const int fields = int(fields_.size());
    while (q->next()) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row << q->value(i + skip);
        rows->push_back(std::move(row));
    }
    if (q->lastError().isValid()) {
        setError(error, q->lastError().text());
        return false;
    }
    return true;
}

bool StoredRows::next()
{
    if (current_ + 1 < qsizetype(rows_.size())) {
        ++current_;
        return true;
    }
    first_ += qint64(rows_.size());
    current_ = -1;
    if (!result_.read(first_, page_, &rows_, &error_)) {
        rows_.clear();
        return false;
    }
    if (rows_.empty())
        return false;
    current_ = 0;
    return true;
}

}  // namespace db
