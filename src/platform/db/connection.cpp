#include "platform/db/connection.h"

#include "platform/db/cents.h"
#include "platform/db/dialect.h"
#include "platform/db/serverprepared.h"
#include "platform/db/spanishcollation.h"
#include "platform/db/sqlitevalues.h"
#include "platform/os/programfolder.h"
#include "platform/os/uselock.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace db {

namespace {

QAtomicInt connectionCounter;
std::atomic<quint64> openedCounter{0};
std::atomic<quint64> sessionCounter{0};

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text.trimmed();
}

PGconn *postgresHandle(const QSqlDatabase &database)
{
    const QVariant v = database.driver()->handle();
    // The driver names the type by its struct's tag.
    if (v.isValid() && (qstrcmp(v.typeName(), "pg_conn*") == 0 || qstrcmp(v.typeName(), "PGconn*") == 0))
        return *static_cast<PGconn *const *>(v.constData());
    return nullptr;
}

// Whether the server connection `pg` is gone: the server ended its session
// (a restart, an administrator) or the link broke. What the server sent
// while the connection waited is read first, without waiting for more: a
// session the server ended has its last message and its end waiting there.
bool serverGone(PGconn *pg)
{
    if (!pg || PQstatus(pg) != CONNECTION_OK)
        return true;
    // A few reads at most: a result still arriving keeps the socket readable.
    for (int read = 0; read < 4; ++read) {
        pollfd waiting{PQsocket(pg), POLLIN, 0};
        if (waiting.fd < 0)
            return true;
        if (::poll(&waiting, 1, 0) <= 0)
            return false;
        if (!PQconsumeInput(pg))
            return true;
        if (PQstatus(pg) != CONNECTION_OK)
            return true;
    }
    return false;
}

// Whether a statement's failure on a server says the connection is gone.
bool lostWith(const QSqlDatabase &database, const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // Connection exceptions, and a session ended by an administrator or a
    // server shutting down.
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02") ||
        code == QLatin1String("57P03"))
        return true;
    // The driver closes itself on a lost connection, and then refuses every
    // statement without a word.
    return !database.isOpen() || serverGone(postgresHandle(database));
}

bool bindAll(QSqlQuery &query, const QVariantList &params)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), params.at(i));
    return true;
}

// Whether a bound value goes to the server as NULL (a null text, date or
// list of bytes too), as the Qt driver sends it.
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QUuid:
        return v.toUuid().isNull();
    default:
        return false;
    }
}

}  // namespace

QString numberedPlaceholders(const QString &sql)
{
    QString result;
    result.reserve(sql.size() + 16);
    QChar closing;
    int count = 0;
    for (const QChar ch : sql) {
        if (!closing.isNull()) {
            if (ch == closing)
                closing = QChar();
            result += ch;
        } else if (ch == u'?') {
            result += u'$' + QString::number(++count);
        } else {
            if (ch == u'\'' || ch == u'"' || ch == u'`')
                closing = ch;
            result += ch;
        }
    }
    return result;
}

QString executeValues(const QSqlDatabase &database, const QVariantList &params)
{
    QString values;
    const QSqlDriver *driver = database.driver();
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        QSqlField field(QString(), v.metaType());
        if (isNullValue(v))
            field.clear();
        else
            field.setValue(v);
        if (i > 0)
            values += QLatin1String(", ");
        values += driver->formatValue(field);
    }
    return values;
}

namespace {

// Whether a statement changes the shape of the data base (a table made,
// altered or dropped).
bool changesSchema(const QString &sql)
{
    const QStringView t = QStringView(sql).trimmed();
    for (const char *verbo : {"ALTER", "CREATE", "DROP"}) {
        if (t.startsWith(QLatin1String(verbo), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether a statement may leave a temporary table behind.
bool mentionsTemporary(const QString &sql) { return sql.contains(QLatin1String("TEMP"), Qt::CaseInsensitive); }

}  // namespace

struct Connection::Impl {
    QString name;
    Engine engine = Engine::SQLite;
    QString lastError;
    bool open = false;
    bool citextReady = false;
    // A server connection: the server dropped it and it is not open afresh
    // yet; the transactions open on it (none may go on in a new session);
    // the session it is in.
    bool lost = false;
    int transactions = 0;
    quint64 session = 0;
    os::UseMark mark;  // an SQLite file is marked in use while the connection is open
    // SQLite: the statements run through exec, execCount and scalar, kept
    // prepared (and reset) from one run to the next, the latest used last.
    std::vector<std::pair<QString, QSqlQuery>> prepared;
    static constexpr std::size_t MaxPrepared = 48;
    // A server: the statements it keeps prepared for this connection, by
    // their text, with the names they were given, the latest used last.
    std::vector<std::pair<QString, QString>> serverPrepared;
    static constexpr std::size_t MaxServerPrepared = 64;
    int serverStatements = 0;
    // Set for a connection of the firm session (see kept()): where it waits
    // when its object goes, and the session it belongs to.
    QString keptKey;
    quint64 keptGeneration = 0;
    // A temporary table may have been made on it (a statement named one, or
    // the Qt handle was handed out).
    bool mayHoldTemporary = false;
    // SQLite: the file opened (its device and inode) and the version of the
    // data base's shape its kept statements were prepared against.
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    int schemaVersion = -1;
};

// The kept connections that wait idle, and the session they belong to (a
// session that ends closes them).
struct Connection::Pool {
    std::vector<std::unique_ptr<Impl>> idle;
    quint64 generation = 1;
    bool cleanupRegistered = false;
    // More than a session's windows and actions use at one time.
    static constexpr std::size_t MaxIdle = 4;

    static Pool &instance()
    {
        // Left behind at exit: by then the Qt layer may be gone.
        static Pool *pool = new Pool;
        return *pool;
    }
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
    ++openedCounter;
    d->session = ++sessionCounter;
    d->path = path;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        d->device = st.st_dev;
        d->inode = st.st_ino;
    }
    waitWhenBusy(sqliteHandle(database));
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
    ++openedCounter;
    d->session = ++sessionCounter;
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

namespace {

// The first column of the first row of a statement run on the engine's own
// handle, or `otherwise`.
int sqliteInt(sqlite3 *raw, const char *sql, int otherwise)
{
    sqlite3_stmt *statement = nullptr;
    int value = otherwise;
    if (sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Whether the file at `path` is still the one with that device and inode.
bool sameFile(const QString &path, dev_t device, ino_t inode)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

// The key under which a kept connection to what `link` names waits.
QString keyOf(const DataLink &link)
{
    return link.engine == Engine::SQLite ? QStringLiteral("sqlite:") + os::pathOf(link.dataSource)
                                         : QStringLiteral("server:") + link.dataSource;
}

}  // namespace

Connection Connection::kept(const DataLink &link)
{
    // The windows' thread keeps them; a connection serves only the thread
    // that opened it, so work on another thread opens its own.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return Connection(link);
    Pool &pool = Pool::instance();
    const QString key = keyOf(link);
    for (auto it = pool.idle.begin(); it != pool.idle.end();) {
        if ((*it)->keptKey != key) {
            ++it;
            continue;
        }
        Connection c;
        c.d = std::move(*it);
        it = pool.idle.erase(it);
        if (c.d->engine == Engine::SQLite) {
            // One whose file was replaced, moved or deleted while it waited
            // goes: it would read the old file.
            sqlite3 *raw = sqliteHandle(c.handle());
            if (raw && sameFile(c.d->path, c.d->device, c.d->inode)) {
                // Another connection may have changed a table's shape: the
                // statements kept against the old one go.
                if (sqliteInt(raw, "PRAGMA schema_version", -2) != c.d->schemaVersion)
                    c.d->prepared.clear();
                return c;
            }
        } else {
            // One the server dropped while it waited goes; the next one serves.
            const QSqlDatabase database = c.handle();
            if (database.isOpen() && !serverGone(postgresHandle(database)))
                return c;
        }
        c.d->keptKey.clear();
    }
    Connection c(link);
    if (c.isOpen()) {
        c.d->keptKey = key;
        c.d->keptGeneration = pool.generation;
        if (!pool.cleanupRegistered) {
            // The idle ones close while the Qt layer is still there.
            qAddPostRoutine(&Connection::closeKept);
            pool.cleanupRegistered = true;
        }
    }
    return c;
}

void Connection::closeKept()
{
    Pool &pool = Pool::instance();
    ++pool.generation;
    std::vector<std::unique_ptr<Impl>> idle;
    idle.swap(pool.idle);
    for (auto &d : idle)
        retire(std::move(d));
}

void Connection::closeKept(const QString &fileName)
{
    // Only the windows' thread keeps them.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    const QString key = keyOf(sqliteLink(fileName));
    Pool &pool = Pool::instance();
    std::vector<std::unique_ptr<Impl>> closing;
    for (auto it = pool.idle.begin(); it != pool.idle.end();) {
        if ((*it)->keptKey == key) {
            closing.push_back(std::move(*it));
            it = pool.idle.erase(it);
        } else {
            ++it;
        }
    }
    for (auto &d : closing) {
        d->keptKey.clear();
        retire(std::move(d));
    }
}

quint64 Connection::opened() { return openedCounter.load(); }

bool Connection::resetServer(Impl &d)
{
    const QSqlDatabase database = QSqlDatabase::database(d.name, false);
    PGconn *pg = database.isOpen() ? postgresHandle(database) : nullptr;
    bool reusable = !d.lost && !serverGone(pg);
    // What the holder left open is undone, as closing would have done.
    if (reusable && PQtransactionStatus(pg) != PQTRANS_IDLE)
        reusable = PQtransactionStatus(pg) != PQTRANS_ACTIVE && QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
    if (reusable && d.mayHoldTemporary)
        reusable = QSqlQuery(database).exec(QStringLiteral("DISCARD TEMP"));
    return reusable;
}

bool Connection::resetSqlite(Impl &d)
{
    const QSqlDatabase database = QSqlDatabase::database(d.name, false);
    sqlite3 *raw = database.isOpen() ? sqliteHandle(database) : nullptr;
    if (!raw)
        return false;
    // A statement still stepping keeps a read of the file open, and another
    // station could not write while this one waits: such a one is closed.
    for (sqlite3_stmt *s = sqlite3_next_stmt(raw, nullptr); s; s = sqlite3_next_stmt(raw, s)) {
        if (sqlite3_stmt_busy(s))
            return false;
    }
    // What the holder left open is undone, as closing would have done.
    if (!sqlite3_get_autocommit(raw)) {
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!sqlite3_get_autocommit(raw))
            return false;
    }
    if (d.mayHoldTemporary) {
        QStringList drops;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT type, name FROM sqlite_temp_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%'", -1,
                               &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return false;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto text = [&](int column) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
            };
            drops << QStringLiteral("DROP %1 temp.\"%2\"")
                         .arg(text(0).toUpper(), text(1).replace(QLatin1Char('"'), QLatin1String("\"\"")));
        }
        sqlite3_finalize(statement);
        if (!drops.isEmpty()) {
            // A table of the same name made next may have another shape.
            d.prepared.clear();
            for (const QString &drop : drops) {
                if (sqlite3_exec(raw, drop.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                    return false;
            }
        }
    }
    d.schemaVersion = sqliteInt(raw, "PRAGMA schema_version", -1);
    return d.schemaVersion >= 0 && sqlite3_get_autocommit(raw);
}

void Connection::retire(std::unique_ptr<Impl> d)
{
    if (!d)
        return;
    Pool &pool = Pool::instance();
    if (!d->keptKey.isEmpty() && d->open && d->keptGeneration == pool.generation &&
        (d->engine == Engine::SQLite ? resetSqlite(*d) : resetServer(*d))) {
        d->mayHoldTemporary = false;
        d->lastError.clear();
        pool.idle.push_back(std::move(d));
        if (pool.idle.size() > Pool::MaxIdle) {
            std::unique_ptr<Impl> oldest = std::move(pool.idle.front());
            pool.idle.erase(pool.idle.begin());
            oldest->prepared.clear();
            release(oldest->name);
        }
        return;
    }
    d->prepared.clear();
    release(d->name);
}

Connection::Connection(Connection &&) noexcept = default;

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        retire(std::move(d));
        d = std::move(other.d);
    }
    return *this;
}

Connection::~Connection() { retire(std::move(d)); }

bool Connection::isOpen() const { return d->open; }
Engine Connection::engine() const { return d->engine; }
QString Connection::lastError() const { return d->lastError; }
bool Connection::lost() const { return d->lost; }
quint64 Connection::session() const { return d->session; }

QString Connection::lostMessage()
{
    return QStringLiteral("Se ha perdido la conexion con el servidor de la base de datos.");
}

QSqlDatabase Connection::database() const
{
    // What the holder runs on it runs on a live session.
    if (d->open)
        serverReady(*d);
    d->mayHoldTemporary = true;
    return QSqlDatabase::database(d->name, false);
}

QSqlDatabase Connection::handle() const { return QSqlDatabase::database(d->name, false); }

bool Connection::usable()
{
    if (!d->open && d->lastError.isEmpty())
        d->lastError = QStringLiteral("No hay conexion con la base de datos");
    if (!d->open)
        return false;
    if (!serverReady(*d)) {
        d->lastError = lostMessage();
        return false;
    }
    return true;
}

bool Connection::serverReady(Impl &d)
{
    if (d.engine != Engine::PostgreSQL)
        return true;
    if (!d.lost) {
        const QSqlDatabase database = QSqlDatabase::database(d.name, false);
        d.lost = !database.isOpen() || serverGone(postgresHandle(database));
    }
    // A transaction open when the connection went is gone with it: what its
    // holder runs next must not run outside it.
    return !d.lost || (d.transactions == 0 && reopen(d));
}

bool Connection::reopen(Impl &d)
{
    QSqlDatabase database = QSqlDatabase::database(d.name, false);
    database.close();
    // What the server kept for the old session is not in the new one.
    d.serverPrepared.clear();
    d.citextReady = false;
    d.mayHoldTemporary = false;
    if (!database.open())
        return false;  // still lost: the next statement tries again
    ++openedCounter;
    ensureCents(database);
    d.lost = false;
    d.session = ++sessionCounter;
    return true;
}

void Connection::failed(Impl &d, const QSqlError &error)
{
    d.lastError = errorText(error);
    if (d.engine == Engine::PostgreSQL && (d.lost || lostWith(QSqlDatabase::database(d.name, false), error))) {
        d.lost = true;
        d.lastError = lostMessage();
    }
}

std::optional<QSqlQuery> Connection::select(const QString &sql, const QVariantList &params)
{
    return selectWith(sql, params, true);
}

std::optional<QSqlQuery> Connection::selectScrollable(const QString &sql, const QVariantList &params)
{
    return selectWith(sql, params, false);
}

std::optional<QSqlQuery> Connection::selectWith(const QString &sql, const QVariantList &params, bool forwardOnly)
{
    if (!usable())
        return std::nullopt;
    if (!d->mayHoldTemporary && mentionsTemporary(sql))
        d->mayHoldTemporary = true;
    if (d->engine == Engine::PostgreSQL && !params.isEmpty())
        return executeKept(sql, params, forwardOnly);
    if (d->engine == Engine::SQLite && changesSchema(sql))
        d->prepared.clear();
    QSqlQuery query(handle());
    query.setForwardOnly(forwardOnly);
    // A statement without parameters runs as it stands: servers refuse to
    // prepare some (CREATE DATABASE, CREATE EXTENSION).
    const bool ok = params.isEmpty() ? query.exec(sql) : query.prepare(sql) && bindAll(query, params) && query.exec();
    if (!ok) {
        failed(*d, query.lastError());
        return std::nullopt;
    }
    return query;
}

std::optional<Statement> Connection::prepare(const QString &sql)
{
    if (!usable())
        return std::nullopt;
    if (mentionsTemporary(sql))
        d->mayHoldTemporary = true;
    QSqlQuery query(handle());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        failed(*d, query.lastError());
        return std::nullopt;
    }
    return Statement(std::move(query), d.get());
}

std::optional<QSqlQuery> Connection::executeKept(const QString &sql, const QVariantList &params, bool forwardOnly)
{
    const QSqlDatabase database = handle();
    auto &cache = d->serverPrepared;
    // The values travel as the driver writes them for its own prepared
    // statements: each one a value of the statement, never part of its text.
    const QString values = executeValues(database, params);
    for (int attempt = 0;; ++attempt) {
        auto it = std::find_if(cache.begin(), cache.end(), [&](const auto &e) { return e.first == sql; });
        if (it == cache.end()) {
            const QString name = QStringLiteral("mostrador_%1").arg(++d->serverStatements);
            QSqlQuery preparing(database);
            if (!preparing.exec(QStringLiteral("PREPARE %1 AS %2").arg(name, numberedPlaceholders(sql)))) {
                failed(*d, preparing.lastError());
                return std::nullopt;
            }
            if (cache.size() >= Impl::MaxServerPrepared) {
                // Inside a failed transaction it cannot go; it then goes with the connection.
                QSqlQuery(database).exec(QStringLiteral("DEALLOCATE ") + cache.front().second);
                cache.erase(cache.begin());
            }
            cache.emplace_back(sql, name);
            it = cache.end() - 1;
        } else if (it != cache.end() - 1) {
            std::rotate(it, it + 1, cache.end());
            it = cache.end() - 1;
        }
        QSqlError refused;
        {
            QSqlQuery query(database);
            query.setForwardOnly(forwardOnly);
            if (query.exec(QStringLiteral("EXECUTE %1 (%2)").arg(it->second, values)))
                return query;
            refused = query.lastError();
        }
        failed(*d, refused);
        if (d->lost)
            return std::nullopt;
        // The statement is prepared again next time: a table it reads may
        // have changed shape. Outside a transaction, a statement refused for
        // that alone (it did not run) runs again at once.
        PGconn *pg = postgresHandle(database);
        const bool idle = pg && PQtransactionStatus(pg) == PQTRANS_IDLE;
        if (idle)
            QSqlQuery(database).exec(QStringLiteral("DEALLOCATE ") + it->second);
        cache.erase(it);
        if (!idle || attempt > 0 || refused.nativeErrorCode() != QLatin1String("0A000"))
            return std::nullopt;
    }
}

bool Statement::exec(const QVariantList &params)
{
    bindAll(query_, params);
    if (!query_.exec()) {
        Connection::failed(*owner_, query_.lastError());
        lastError_ = owner_->lastError;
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
    if (!d->mayHoldTemporary && mentionsTemporary(sql))
        d->mayHoldTemporary = true;
    auto &cache = d->prepared;
    // SQLite prepares a kept statement again after the shape of a table it
    // reads changes, and the driver would then read more columns than it
    // made room for: what was kept before goes.
    if (changesSchema(sql))
        cache.clear();
    auto it = std::find_if(cache.begin(), cache.end(), [&](const auto &e) { return e.first == sql; });
    if (it == cache.end()) {
        QSqlQuery query(handle());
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
    sqlite3 *raw = d->engine == Engine::SQLite ? sqliteHandle(handle()) : nullptr;
    if (!raw) {
        // On a server each row is one run of the statement kept prepared.
        for (qsizetype i = 0; i < values.size(); i += columns) {
            if (!select(insert, values.mid(i, columns)))
                return false;
        }
        return true;
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = insert.toUtf8();
    if (sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        d->lastError = QString::fromUtf8(sqlite3_errmsg(raw));
        sqlite3_finalize(statement);
        return false;
    }
    bool ok = true;
    for (qsizetype i = 0; ok && i < values.size(); i += columns) {
        for (int c = 0; ok && c < columns; ++c) {
            const int r = bindSqlite(statement, c + 1, values.at(i + c));
            ok = r == SQLITE_OK;
        }
        ok = ok && sqlite3_step(statement) == SQLITE_DONE;
        if (!ok)
            d->lastError = QString::fromUtf8(sqlite3_errmsg(raw));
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

QStringList Connection::indexesOf(const QString &table)
{
    QStringList names;
    auto q = select(d->engine == Engine::PostgreSQL
                        ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND "
                                         "tablename = lower(?)")
                        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE "
                                         "NOCASE"),
                    {table});
    while (q && q->next())
        names << q->value(0).toString().toLower();
    return names;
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
    if (active_)
        ++connection_.d->transactions;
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
        --connection_.d->transactions;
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
    --connection_.d->transactions;
}

}  // namespace db
