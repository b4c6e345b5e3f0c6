#include "platform/db/storedresult.h"

#include "platform/db/sqlitevalues.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QThread>
#include <vector>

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

// The results of the windows' thread whose query is still open.
std::vector<const StoredResult *> &openResults()
{
    static std::vector<const StoredResult *> open;
    return open;
}

}  // namespace

// The query being read on, and the statement writing its rows to the table.
struct StoredResult::Source {
    sqlite3 *db = nullptr;
    sqlite3_stmt *query = nullptr;
    sqlite3_stmt *insert = nullptr;
    Source() = default;
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;
    ~Source()
    {
        sqlite3_finalize(insert);
        sqlite3_finalize(query);
    }
};

StoredResult::StoredResult(Connection &connection, QString table) : connection_(connection), table_(std::move(table)) {}

StoredResult::~StoredResult()
{
    letGo();  // the table cannot go while its query is open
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
        if (!r->fromSqlite(sql, params, error))
            return nullptr;
        // A query that fails at once fails here, as on a server.
        if (!r->computeTo(1, error))
            return nullptr;
        return r;
    }
    auto shape = connection.select(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(r->table_));
    if (!shape)
        return fails();
    const QSqlRecord record = shape->record();
    for (int i = 1; i < record.count(); ++i)
        r->fields_ << record.fieldName(i);
    return r;
}

bool StoredResult::fromSqlite(const QString &sql, const QVariantList &params, QString *error)
{
    auto source = std::make_unique<Source>();
    source->db = sqliteHandle(connection_.database());
    const auto fails = [&](const QString &why) {
        setError(error, why);
        return false;
    };
    if (!source->db)
        return fails(QStringLiteral("No hay conexion con la base de datos"));
    const auto engineError = [&] { return fails(QString::fromUtf8(sqlite3_errmsg(source->db))); };
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(source->db, text.constData(), int(text.size()), &source->query, nullptr) != SQLITE_OK)
        return engineError();
    if (sqlite3_column_count(source->query) == 0)
        return fails(QStringLiteral("La sentencia no da filas: %1").arg(sql));
    for (int i = 0; i < params.size(); ++i)
        if (bindSqlite(source->query, i + 1, params.at(i)) != SQLITE_OK)
            return engineError();
    // The table's columns keep the declared type of the column each one
    // shows (an expression has none), so a value reads back as it would
    // from the query; they are numbered, since two of the query's may share
    // a name.
    static const QRegularExpression plainType(QStringLiteral("^[A-Za-z0-9_ (),]*$"));
    QStringList columns, placeholders;
    for (int i = 0; i < sqlite3_column_count(source->query); ++i) {
        fields_ << QString::fromUtf8(sqlite3_column_name(source->query, i));
        const QString type = QString::fromUtf8(sqlite3_column_decltype(source->query, i));
        columns << QStringLiteral("C%1 %2").arg(i).arg(plainType.match(type).hasMatch() ? type : QString());
        placeholders << QStringLiteral("?");
    }
    if (!connection_.select(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table_, columns.join(u','))))
        return fails(connection_.lastError());
    const QByteArray insert =
        QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table_, placeholders.join(u',')).toUtf8();
    if (sqlite3_prepare_v2(source->db, insert.constData(), int(insert.size()), &source->insert, nullptr) != SQLITE_OK)
        return engineError();
    source_ = std::move(source);
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        // Another connection of this thread finding the data base locked
        // by this open query would wait for a fill that cannot go on while
        // it waits: it computes the query to its end first.
        openResults().push_back(this);
        setSqliteBusyRelief([](sqlite3 *waiting) {
            static bool relieving = false;
            if (relieving)
                return;
            relieving = true;
            const std::vector<const StoredResult *> open = openResults();
            for (const StoredResult *r : open)
                if (r->source_ && r->source_->db != waiting)
                    r->computeTo(-1, nullptr);
            relieving = false;
        });
    }
    return true;
}

void StoredResult::letGo() const
{
    source_.reset();
    std::erase(openResults(), this);
}

bool StoredResult::computeTo(qint64 rows, QString *error) const
{
    if (rows >= 0 && rows_ >= rows)
        return true;
    if (!failed_.isEmpty()) {
        setError(error, failed_);
        return false;
    }
    if (!source_)
        return true;
    Source &s = *source_;
    // The rows go in under one savepoint: a transaction of their own on
    // their own, or part of the one the connection has open.
    sqlite3_exec(s.db, "SAVEPOINT RESULTADO", nullptr, nullptr, nullptr);
    const int columns = sqlite3_column_count(s.query);
    int step = SQLITE_ROW;
    while ((rows < 0 || rows_ < rows) && (step = sqlite3_step(s.query)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            sqlite3_bind_value(s.insert, i + 1, sqlite3_column_value(s.query, i));
        const int written = sqlite3_step(s.insert);
        sqlite3_reset(s.insert);
        if (written != SQLITE_DONE) {
            step = written;
            break;
        }
        ++rows_;
    }
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        failed_ = QString::fromUtf8(sqlite3_errmsg(s.db));
    sqlite3_exec(s.db, "RELEASE RESULTADO", nullptr, nullptr, nullptr);
    if (step != SQLITE_ROW)
        letGo();  // ended, or failed: the read lock goes
    if (!failed_.isEmpty()) {
        setError(error, failed_);
        return false;
    }
    return true;
}

bool StoredResult::read(qint64 first, qint64 count, std::vector<QVariantList> *rows, QString *error) const
{
    rows->clear();
    if (count <= 0 || !computeTo(first + count, error) || first >= rows_)
        return failed_.isEmpty();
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
