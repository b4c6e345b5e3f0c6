#include "platform/db/connection.h"

#include "platform/db/cents.h"
#include "platform/db/dialect.h"
#include "platform/db/spanishcollation.h"
#include "platform/os/programfolder.h"
#include "platform/os/uselock.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <utility>
#include <vector>
#include <sqlite3.h>

namespace db {

namespace {

QAtomicInt connectionCounter;

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text.trimmed();
}

sqlite3 *sqliteHandle(const QSqlDatabase &database)
{
    const QVariant v = database.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

bool bindAll(QSqlQuery &query, const QVariantList &params)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), params.at(i));
    return true;
}

}  // namespace

struct Connection::Impl {
    QString name;
    Engine engine = Engine::SQLite;
    QString lastError;
    bool open = false;
    bool citextReady = false;
    os::UseMark mark;  // an SQLite file is marked in use while the connection is open
    // SQLite: the statements run through exec, execCount and scalar, kept
    // prepared (and reset) from one run to the next, the latest used last.
    std::vector<std::pair<QString, QSqlQuery>> prepared;
    static constexpr std::size_t MaxPrepared = 48;
};

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::Connection(const DataLink &link, Mode mode) : Connection()
{
    d->engine = link.engine;
    d->name = QStringLiteral("mostrador-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    if (link.engine == Engine::PostgreSQL)
        openPostgres(link);
    else
        openSqlite(link, mode);
}

void Connection::openSqlite(const DataLink &link, Mode mode)
{
    const QString path = os::pathOf(link.dataSource);
    if (mode == Mode::Existing && !QFileInfo(path).isFile()) {
        d->lastError = QStringLiteral("No se encuentra la base de datos %1").arg(link.dataSource);
        return;
    }
    // A file being compacted or restored at this moment is not opened.
    d->mark = os::UseMark(path, os::UseMark::Kind::Shared);
    if (d->mark.busy()) {
        d->lastError = QStringLiteral("La base de datos %1 se esta compactando o restaurando").arg(link.dataSource);
        return;
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->name);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!database.open()) {
        d->lastError = errorText(database.lastError());
        return;
    }
    if (!registerSpanishText(sqliteHandle(database)) || !registerCents(sqliteHandle(database))) {
        d->lastError = QStringLiteral("No se puede preparar la base de datos %1").arg(link.dataSource);
        database.close();
        return;
    }
    // A file that is not a data base opens fine; the first read tells.
    QSqlQuery probe(database);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        d->lastError = QStringLiteral("%1 no es una base de datos valida: %2")
                           .arg(link.dataSource, errorText(probe.lastError()));
        probe.finish();
        database.close();
        return;
    }
    d->open = true;
}

void Connection::openPostgres(const DataLink &link)
{
    // The driver gets the options as libpq read them (a URI too) in key=value
    // form; the password, when one is needed, comes from ~/.pgpass.
    const auto options = postgresOptions(link.dataSource);
    if (!options) {
        d->lastError = QStringLiteral("El enlace de datos no es una cadena de conexion de PostgreSQL valida");
        return;
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d->name);
    database.setConnectOptions(postgresConnectionString(*options));
    if (!database.open()) {
        d->lastError = errorText(database.lastError());
        return;
    }
    // A data base the program cannot prepare still opens: the statements
    // that round to cents then report the missing function.
    ensureCents(database);
    d->open = true;
}

Connection Connection::fromDataLinkFile(const QString &fileName)
{
    QString error;
    const auto link = readDataLink(fileName, &error);
    if (!link) {
        Connection failed;
        failed.d->lastError = error;
        return failed;
    }
    return Connection(*link);
}

Connection Connection::sqliteFile(const QString &fileName, Mode mode) { return Connection(sqliteLink(fileName), mode); }

static void release(const QString &name)
{
    if (name.isEmpty())
        return;
    {
        QSqlDatabase database = QSqlDatabase::database(name, false);
        if (database.isOpen())
            database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

Connection::Connection(Connection &&) noexcept = default;

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        if (d) {
            d->prepared.clear();
            release(d->name);
        }
        d = std::move(other.d);
    }
    return *this;
}

Connection::~Connection()
{
    if (d) {
        d->prepared.clear();
        release(d->name);
    }
}

bool Connection::isOpen() const { return d->open; }
Engine Connection::engine() const { return d->engine; }
QString Connection::lastError() const { return d->lastError; }
QSqlDatabase Connection::database() const { return QSqlDatabase::database(d->name, false); }

bool Connection::usable()
{
    if (!d->open && d->lastError.isEmpty())
        d->lastError = QStringLiteral("No hay conexion con la base de datos");
    return d->open;
}

std::optional<QSqlQuery> Connection::select(const QString &sql, const QVariantList &params)
{
    if (!usable())
        return std::nullopt;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // A statement without parameters runs as it stands: servers refuse to
    // prepare some (CREATE DATABASE, CREATE EXTENSION).
    const bool ok = params.isEmpty() ? query.exec(sql) : query.prepare(sql) && bindAll(query, params) && query.exec();
    if (!ok) {
        d->lastError = errorText(query.lastError());
        return std::nullopt;
    }
    return query;
}

std::optional<Statement> Connection::prepare(const QString &sql)
{
    if (!usable())
        return std::nullopt;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        d->lastError = errorText(query.lastError());
        return std::nullopt;
    }
    return Statement(std::move(query));
}

bool Statement::exec(const QVariantList &params)
{
    bindAll(query_, params);
    if (!query_.exec()) {
        lastError_ = errorText(query_.lastError());
        return false;
    }
    return true;
}

template <class F>
auto Connection::runPrepared(const QString &sql, const QVariantList &params, F use) -> decltype(use(std::declval<QSqlQuery &>()))
{
    if (d->engine != Engine::SQLite) {
        auto query = select(sql, params);
        if (!query)
            return std::nullopt;
        return use(*query);
    }
    if (!usable())
        return std::nullopt;
    auto &cache = d->prepared;
    auto it = std::find_if(cache.begin(), cache.end(), [&](const auto &e) { return e.first == sql; });
    if (it == cache.end()) {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            d->lastError = errorText(query.lastError());
            return std::nullopt;
        }
        if (cache.size() >= Impl::MaxPrepared)
            cache.erase(cache.begin());
        cache.emplace_back(sql, std::move(query));
        it = cache.end() - 1;
    } else if (it != cache.end() - 1) {
        std::rotate(it, it + 1, cache.end());
        it = cache.end() - 1;
    }
    QSqlQuery &query = it->second;
    bindAll(query, params);
    if (!query.exec()) {
        d->lastError = errorText(query.lastError());
        cache.erase(it);
        return std::nullopt;
    }
    auto result = use(query);
    // A statement left stepping would keep its read open.
    query.finish();
    return result;
}

std::optional<int> Connection::execCount(const QString &sql, const QVariantList &params)
{
    return runPrepared(sql, params, [](QSqlQuery &query) -> std::optional<int> { return query.numRowsAffected(); });
}

bool Connection::exec(const QString &sql, const QVariantList &params) { return execCount(sql, params).has_value(); }

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    return runPrepared(sql, params,
                       [](QSqlQuery &query) -> std::optional<QVariant> {
                           return query.next() ? std::optional<QVariant>(query.value(0)) : std::nullopt;
                       })
        .value_or(QVariant());
}

bool Connection::insertRows(const QString &insert, int columns, const QVariantList &values)
{
    if (columns <= 0 || values.size() % columns != 0) {
        d->lastError = QStringLiteral("Filas incompletas para %1").arg(insert);
        return false;
    }
    if (!usable())
        return false;
    sqlite3 *handle = d->engine == Engine::SQLite ? sqliteHandle(database()) : nullptr;
    if (!handle) {
        auto sentencia = prepare(insert);
        if (!sentencia)
            return false;
        for (qsizetype i = 0; i < values.size(); i += columns) {
            if (!sentencia->exec(values.mid(i, columns))) {
                d->lastError = sentencia->lastError();
                return false;
            }
        }
        return true;
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = insert.toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        d->lastError = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        return false;
    }
    bool ok = true;
    for (qsizetype i = 0; ok && i < values.size(); i += columns) {
        for (int c = 0; ok && c < columns; ++c) {
            const QVariant &v = values.at(i + c);
            int r = SQLITE_OK;
            if (v.isNull())
                r = sqlite3_bind_null(statement, c + 1);
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                r = sqlite3_bind_double(statement, c + 1, v.toDouble());
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt ||
                     v.typeId() == QMetaType::Bool)
                r = sqlite3_bind_int64(statement, c + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                r = sqlite3_bind_blob(statement, c + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            }
            else {
                const QString text = v.toString();
                r = sqlite3_bind_text16(statement, c + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                                        SQLITE_TRANSIENT);
            }
            ok = r == SQLITE_OK;
        }
        ok = ok && sqlite3_step(statement) == SQLITE_DONE;
        if (!ok)
            d->lastError = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return ok;
}

QVariant Connection::insertReturning(const QString &insert, const QString &idColumn, const QVariantList &params)
{
    // SQLite knows the key it gave without a RETURNING clause, which would
    // gather the row in a scratch table first.
    if (d->engine != Engine::SQLite)
        return scalar(insert + QStringLiteral(" RETURNING ") + idColumn, params);
    return runPrepared(insert, params,
                       [](QSqlQuery &query) -> std::optional<QVariant> { return query.lastInsertId(); })
        .value_or(QVariant());
}

std::optional<QVariantList> Connection::firstRow(const QString &sql, const QVariantList &params)
{
    return runPrepared(sql, params, [](QSqlQuery &query) -> std::optional<QVariantList> {
        QVariantList row;
        if (query.next()) {
            const int columns = query.record().count();
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << query.value(i);
        }
        return row;
    });
}

bool Connection::tableExists(const QString &table)
{
    if (!d->open)
        return false;
    if (d->engine == Engine::PostgreSQL)
        return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() AND table_name = lower(?)"),
                      {table})
                   .toInt() > 0;
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

bool Connection::indexExists(const QString &index)
{
    if (!d->open)
        return false;
    if (d->engine == Engine::PostgreSQL)
        return scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                     "AND indexname = lower(?)"),
                      {index})
                   .toInt() > 0;
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                  {index})
               .toInt() > 0;
}

bool Connection::createTable(const QString &ddl)
{
    // Text columns of PostgreSQL tables are citext: case-insensitive = and LIKE.
    if (d->engine == Engine::PostgreSQL && !d->citextReady) {
        if (!exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")))
            return false;
        d->citextReady = true;
    }
    return exec(translateDdl(d->engine, ddl));
}

Transaction::Transaction(Connection &connection) : connection_(connection)
{
    // Take the write lock at once, so two stations never both start writing
    // and then have one of them fail half-way.
    active_ = connection_.exec(connection_.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                                      : QStringLiteral("BEGIN"));
}

Transaction::~Transaction()
{
    if (active_)
        rollback();
}

bool Transaction::commit()
{
    if (!active_)
        return false;
    if (connection_.exec(QStringLiteral("COMMIT"))) {
        active_ = false;
        return true;
    }
    rollback();
    return false;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    connection_.exec(QStringLiteral("ROLLBACK"));
    active_ = false;
}

}  // namespace db
