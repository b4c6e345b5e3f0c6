/*
 * Creates the tests' data bases, on SQLite or PostgreSQL as the environment says, and gives ways
 * to cut their sessions and look into their files. fresh makes one and returns its link, which the
 * session functions take; freshLinkFile also writes that link to a file. The last two functions
 * read a SQLite file directly. They return an error as text, while the others throw when a step of
 * theirs fails.
 */
#include "support/testdb.h"

#include "platform/db/connection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace testdb {

// Unset or any other value means SQLite.
bool postgres() { return qEnvironmentVariable("MOSTRADOR_TEST_ENGINE") == QLatin1String("postgresql"); }

db::Engine engine() { return postgres() ? db::Engine::PostgreSQL : db::Engine::SQLite; }

db::DataLink fresh(const QString &sqliteFile)
{
    if (!postgres()) {
        db::Connection crear = db::Connection::sqliteFile(sqliteFile, db::Connection::Mode::Create);
        if (!crear.isOpen())
            throw std::runtime_error(crear.lastError().toStdString());
        return db::sqliteLink(sqliteFile);
    }
    const QString servidor = qEnvironmentVariable("MOSTRADOR_TEST_PG");
    if (servidor.isEmpty())
        throw std::runtime_error("MOSTRADOR_TEST_PG does not name the test PostgreSQL server (run scripts/test.sh)");
    // The process number keeps apart programs running at once, the counter the calls within one,
    // and the random number a process number used again later. The first call in process 4242
    // gives a name like mt_4242_0_917.
    static QAtomicInt contador;
    const QString nombre = QStringLiteral("mt_%1_%2_%3")
                               .arg(QCoreApplication::applicationPid())
                               .arg(contador.fetchAndAddRelaxed(1))
                               .arg(QRandomGenerator::global()->bounded(1000000));
    db::DataLink admin;
    admin.engine = db::Engine::PostgreSQL;
    // A data base has to be created from a connection to another one; "postgres" is there by
    // default.
    admin.dataSource = servidor + QStringLiteral(" dbname=postgres");
    {
        db::Connection c(admin);
        // PostgreSQL accepts a locale different from the template's only with template0. The name
        // goes into the text because CREATE DATABASE takes no bound values; its letters, digits
        // and underscores need no quotes.
        if (!c.isOpen() || !c.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LOCALE_PROVIDER icu "
                                                         "ICU_LOCALE 'es-ES' LOCALE 'C.UTF-8'").arg(nombre)))
            throw std::runtime_error(c.lastError().toStdString());
    }
    db::DataLink link;
    link.engine = db::Engine::PostgreSQL;
    link.dataSource = servidor + QStringLiteral(" dbname=") + nombre;
    return link;
}

db::DataLink freshLinkFile(const QString &udl, const QString &sqliteFile)
{
    const db::DataLink link = fresh(sqliteFile);
    QString error;
    if (!db::writeDataLink(udl, link, &error))
        throw std::runtime_error(error.toStdString());
    return link;
}

int endSessions(const db::DataLink &link)
{
    // SQLite has no server and so no sessions to end.
    if (link.engine != db::Engine::PostgreSQL)
        return 0;
    db::Connection c(link);
    if (!c.isOpen())
        throw std::runtime_error(c.lastError().toStdString());
    // The 10000 makes each call wait up to ten seconds for the session to be gone, not just
    // signalled. The count is of the sessions found, this connection's own left out.
    const QVariant ended = c.scalar(QStringLiteral(
        "SELECT count(*) FROM (SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()) t"));
    if (!ended.isValid())
        throw std::runtime_error(c.lastError().toStdString());
    return ended.toInt();
}

// Ends a session at the moment it waits for a lock. This thread locks the table and runs `action`,
// whose write gets stuck; a second thread looks about every 20 ms for a session waiting on a lock
// and terminates it. The result tells whether one was ended.
bool endSessionWhileItWaits(const db::DataLink &link, const QString &table, const std::function<void()> &action)
{
    db::Connection bloqueo(link);
    // LOCK TABLE works only inside a transaction, and the lock lasts until that ends.
    db::Transaction t(bloqueo);
    // Reads go on; a write waits.
    if (!t.isActive() || !bloqueo.exec(QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(table)))
        throw std::runtime_error(bloqueo.lastError().toStdString());
    // Asked for now, because this connection belongs to this thread and the other one may have to
    // end its session to free the lock.
    const qint64 propio = bloqueo.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    std::atomic<bool> ended{false};
    std::atomic<bool> done{false};
    // It opens its own connection, since a Qt SQL connection may be used only in the thread that
    // made it.
    std::thread verdugo([&] {
        db::Connection c(link);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (c.isOpen() && !done && std::chrono::steady_clock::now() < limite) {
            // Only the first find is ended, so a retry by the action on a new session is left
            // alone.
            if (!ended &&
                c.scalar(QStringLiteral("SELECT count(*) FROM (SELECT pg_terminate_backend(pid, 10000) FROM "
                                        "pg_stat_activity WHERE datname = current_database() AND wait_event_type = "
                                        "'Lock' AND pid <> pg_backend_pid()) t"))
                        .toInt() > 0)
                ended = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // An action still waiting (on another statement) is let go on.
        if (!done)
            c.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {propio});
    });
    action();
    // Set before the join; otherwise the thread would run to its 20-second limit and then end the
    // session holding the lock.
    done = true;
    verdugo.join();
    return ended;
}

QString sqliteContents(const QString &fileName)
{
    db::Connection c = db::Connection::sqliteFile(fileName);
    if (!c.isOpen())
        return c.lastError();
    QString text;
    QStringList tables;
    // Ordering by name keeps the text comparable between two files whose tables were created in a
    // different order.
    auto q = c.select(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (q && q->next()) {
        tables << q->value(0).toString();
        text += q->value(1).toString() + u'\n';
    }
    for (const QString &table : std::as_const(tables)) {
        auto rows = c.select(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        while (rows && rows->next()) {
            QStringList values;
            for (int i = 0; i < rows->record().count(); ++i)
                values << rows->value(i).toString();
            // A row of table T holding 1 and a gives "T:1|a". A null value reads as an empty one.
            text += table + u':' + values.join(u'|') + u'\n';
        }
    }
    return text;
}

QString integrity(const QString &fileName)
{
    db::Connection c = db::Connection::sqliteFile(fileName);
    // SQLite answers "ok" for a sound file; otherwise this is the first problem it lists.
    return c.isOpen() ? c.scalar(QStringLiteral("PRAGMA integrity_check")).toString() : c.lastError();
}

}  // namespace testdb
