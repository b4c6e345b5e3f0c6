#include "platform/db/storedresult.h"

#include "platform/db/serverprepared.h"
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
    // is not to take the place of the connection's repeated ones. A table
    // lost with its session is gone already.
    if (connection_.isOpen() && !lost())
        connection_.select(QStringLiteral("DROP TABLE IF EXISTS ") + table_);
}

bool StoredResult::lost() const { return connection_.lost() || connection_.session() != session_; }

std::unique_ptr<StoredResult> StoredResult::compute(Connection &connection, const QString &sql,
                                                    const QVariantList &params, QString *error)
{
    std::unique_ptr<StoredResult> r(
        new StoredResult(connection, QStringLiteral("TMP_RESULTADO_%1").arg(tableCounter.fetchAndAddRelaxed(1) + 1)));
    r->session_ = connection.session();
    if (connection.engine() == Engine::PostgreSQL) {
        if (!r->fromServer(sql, params, error))
            return nullptr;
        // Made in the session the statement ran in (a dropped connection
        // is opened afresh before it).
        r->session_ = connection.session();
        return r;
    }
    // A query that fails at once fails here, as on a server.
    if (!r->fromSqlite(sql, params, error) || !r->computeTo(1, error))
        return nullptr;
    return r;
}

bool StoredResult::fromServer(const QString &sql, const QVariantList &params, QString *error)
{
    // The rows go into the table numbered in the order the statement gives
    // them, by one CREATE TABLE ... AS: the server computes its SELECT as it
    // would alone, with its parallel workers (an INSERT ... SELECT it
    // computes in one process). A server takes no values in a CREATE TABLE
    // ... AS: with values, the numbered statement is prepared and the table
    // made from its run. The number is indexed, so a page is found by its
    // position at the cost of the first; the last row gives how many there
    // are and the fields' names. Sent as one text, the steps make one round
    // trip and one transaction: the table is made whole or not at all.
    const auto numbered = [&](const QString &select) {
        return QStringLiteral("SELECT ROW_NUMBER() OVER () AS %1, q.* FROM (%2\n) q").arg(Position, select);
    };
    const QString prepared = table_ + QStringLiteral("_Q");
    QStringList steps;
    if (params.isEmpty()) {
        steps << QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(table_, numbered(sql));
    } else {
        steps << QStringLiteral("PREPARE %1 AS %2").arg(prepared, numbered(numberedPlaceholders(sql)))
              << QStringLiteral("CREATE TEMP TABLE %1 AS EXECUTE %2 (%3)")
                     .arg(table_, prepared, executeValues(connection_.database(), params))
              << QStringLiteral("DEALLOCATE ") + prepared;
    }
    steps << QStringLiteral("CREATE UNIQUE INDEX %1_P ON %1 (%2)").arg(table_, Position)
          << QStringLiteral("SELECT * FROM %1 ORDER BY %2 DESC LIMIT 1").arg(table_, Position);
    auto q = connection_.select(steps.join(QLatin1String("; ")));
    // The steps' results come one after the other; a failing one ends them.
    bool last = false;
    while (q && !last) {
        if (q->isSelect()) {
            const QSqlRecord record = q->record();
            for (int i = 1; i < record.count(); ++i)
                fields_ << record.fieldName(i);
            rows_ = q->next() ? q->value(0).toLongLong() : 0;
            last = true;
        } else if (!q->nextResult()) {
            break;
        }
    }
    if (!last || !q || q->lastError().isValid()) {
        setError(error, q && q->lastError().isValid() ? q->lastError().databaseText().trimmed() : connection_.lastError());
        // A prepared statement outlives the failed transaction that made it
        // (not the session the server dropped).
        if (!params.isEmpty() && !connection_.lost())
            connection_.select(QStringLiteral("DEALLOCATE ") + prepared);
        return false;
    }
    return true;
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
    if (lost()) {
        setError(error, Connection::lostMessage());
        return false;
    }
    if (count <= 0 || !computeTo(first + count, error) || first >= rows_)
        return failed_.isEmpty();
    const bool server = connection_.engine() == Engine::PostgreSQL;
    // A server reads the page by a statement of its own, the numbers in its
    // text: one round trip, and no statement kept prepared for a table that
    // goes with the result.
    const QString page = QStringLiteral("SELECT * FROM %1 WHERE %2 > %3 AND %2 <= %4 ORDER BY %2");
    auto q = server ? connection_.selectScrollable(page.arg(table_, Position).arg(first).arg(first + count))
                    : connection_.select(page.arg(table_, QStringLiteral("rowid"), QStringLiteral("?"), QStringLiteral("?")),
                                         {first, first + count});
    // The statement finding the connection dropped may have opened it
    // afresh, without the table.
    if (!q) {
        setError(error, lost() ? Connection::lostMessage() : connection_.lastError());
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
        setError(error, lost() ? Connection::lostMessage() : q->lastError().text());
        rows->clear();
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
