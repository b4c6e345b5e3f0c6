/*
 * Binds Qt values through SQLite's C interface and sets how a connection waits on a lock.
 * waitWhenBusy installs whenBusy, which SQLite calls with a rising count until it returns 0. The
 * relief is one atomic pointer that all connections share.
 */
#include "platform/db/sqlitevalues.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QString>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <iterator>

namespace db {

sqlite3 *sqliteHandle(const QSqlDatabase &database)
{
    const QVariant v = database.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

int bindSqlite(sqlite3_stmt *statement, int index, const QVariant &v)
{
    // Tested first: a typed null would otherwise reach the text branch and be bound as empty text,
    // not NULL.
    if (v.isNull())
        return sqlite3_bind_null(statement, index);
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        return sqlite3_bind_double(statement, index, v.toDouble());
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, v.toLongLong());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which are freed on return.
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString text = v.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    }
}

namespace {

std::atomic<void (*)(sqlite3 *)> busyRelief{nullptr};

int whenBusy(void *handle, int count)
{
    // Returning 1 without sleeping retries at once; if the lock is still there, count 1 goes on to
    // the waits.
    if (count == 0) {
        const QCoreApplication *app = QCoreApplication::instance();
        const auto relief = busyRelief.load();
        if (relief && app && QThread::currentThread() == app->thread()) {
            relief(static_cast<sqlite3 *>(handle));
            return 1;
        }
    }
    // Short waits first, then longer ones, as the engine's own timeout does.
    static constexpr int Waits[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int N = int(std::size(Waits));
    // The time already waited is rebuilt from count, so no state is kept. At count 107 it is 9828
    // and 100 more fits; at 108 it is 9928 and the handler gives up.
    int waited = 0;
    for (int i = 0; i < count; ++i)
        waited += Waits[std::min(i, N - 1)];
    const int wait = Waits[std::min(count, N - 1)];
    if (waited + wait > SqliteBusyMilliseconds)
        return 0;
    QThread::msleep(wait);
    return 1;
}

}  // namespace

void setSqliteBusyRelief(void (*relief)(sqlite3 *)) { busyRelief = relief; }

void waitWhenBusy(sqlite3 *handle) { sqlite3_busy_handler(handle, &whenBusy, handle); }

}  // namespace db
