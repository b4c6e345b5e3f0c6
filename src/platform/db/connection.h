#pragma once
// A connection to one data base, opened from a data link and closed when the
// object goes away. Every statement runs with its values bound as parameters.
//
// On every connection the engine is set up the way the program's queries
// expect it: text compared with `=` and `LIKE` ignores letter case for every
// Spanish letter (see spanishcollation.h), and a busy data base is waited on
// for a while instead of failing at once.
//
// Statements with parameters stay prepared for the life of the connection
// (the latest ones used): on SQLite those run through exec, execCount, scalar
// and firstRow; on a server every one, so that running it again is a single
// round trip.
//
// A firm session keeps its connections (see kept()): a window or an
// action takes one that waits idle instead of logging in again, and it is
// the holder's alone until the object goes.
//
// A server connection the server dropped (a restart, a session ended by an
// administrator, a broken link) is found out before a statement is sent, or
// by the statement that failed with it. A statement that failed with it says
// so (lostMessage()); outside a transaction the next statement logs in
// afresh on the same object, so a window holding its connection goes on
// working. Inside a transaction every statement fails until the transaction
// ends: nothing of it runs on a new session. What lived on the dropped
// session (temporary tables, prepared statements) is gone; session() tells
// a holder of such a thing.

#include "platform/db/datalink.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

namespace db {

class Statement;

class Connection {
public:
    enum class Mode {
        Existing,  // the data base must exist already
        Create,    // an SQLite file is created when missing (a server data base must exist)
    };

    // Opens the data base a data link names. Check isOpen().
    explicit Connection(const DataLink &link, Mode mode = Mode::Existing);
    // Opens the data base named by the data-link file `fileName` of the program folder.
    static Connection fromDataLinkFile(const QString &fileName);
    // Opens an SQLite file of the program folder.
    static Connection sqliteFile(const QString &fileName, Mode mode = Mode::Existing);
    // A connection of the firm session to the data base `link` names: one the
    // session keeps waiting idle when there is one (a new one otherwise); a
    // connection asked for outside the windows' thread is opened anew, and so
    // is one to an SQLite file that was replaced or deleted while it waited.
    // An idle SQLite connection holds no lock of the engine (it keeps the
    // file's mark in use), so it sees what other stations write. While the object
    // lives the connection serves it alone, so its transaction and temporary
    // tables are its own. When the object goes, a kept connection rolls back
    // what it left open, drops its temporary tables and waits, with its
    // prepared statements, for the next one; anything else the holder set on
    // the session (a server-side lock, a setting) it undoes first, or it
    // opens a connection of its own with the constructor.
    static Connection kept(const DataLink &link);
    // Closes the kept connections that wait idle (the firm session ends);
    // those in use close when their objects go.
    static void closeKept();
    // Closes the idle kept connections to the SQLite file `fileName` (of the
    // program folder), before the file is replaced, moved or deleted.
    static void closeKept(const QString &fileName);
    // How many connections to a data base this process has opened so far.
    static quint64 opened();

    Connection(Connection &&) noexcept;
    Connection &operator=(Connection &&) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    bool isOpen() const;
    Engine engine() const;
    // The text of the last failure (opening or a statement).
    QString lastError() const;
    // What a statement that failed because the server dropped the
    // connection gives as its failure.
    static QString lostMessage();
    // Whether the server dropped the connection and it is not yet open
    // afresh (known once a statement found it out).
    bool lost() const;
    // The session with the data base the connection is in; another one once
    // a dropped connection is opened afresh (unique within the process).
    quint64 session() const;

    // Runs one statement with `params` bound in order to its '?' placeholders.
    // False (with lastError()) when it fails.
    bool exec(const QString &sql, const QVariantList &params = {});
    // Like exec, and gives the number of rows the statement changed.
    std::optional<int> execCount(const QString &sql, const QVariantList &params = {});
    // Runs a query and gives it positioned before its first row, or nullopt on failure.
    std::optional<QSqlQuery> select(const QString &sql, const QVariantList &params = {});
    // Like select, with a query that can move back and jump to any row, as
    // the models bound to grids need; its rows are all read at once.
    std::optional<QSqlQuery> selectScrollable(const QString &sql, const QVariantList &params = {});
    // Prepares a statement to run many times (see Statement), or nullopt
    // (with lastError()) when it cannot be prepared.
    std::optional<Statement> prepare(const QString &sql);
    // First column of the first row, or an invalid QVariant when there is no row or it fails.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Runs `insert`, a statement with `columns` placeholders, once for each
    // row of `values` (the rows one after another, `columns` values each),
    // stopping at the first failure (false, with lastError()). On SQLite the
    // values are bound through the engine's own interface, without the cost
    // the Qt layer adds to each value.
    bool insertRows(const QString &insert, int columns, const QVariantList &values);
    // Runs an INSERT of one row and gives the value the data base gave its
    // `idColumn` (an identity or autoincrement key), or an invalid QVariant
    // when it fails.
    QVariant insertReturning(const QString &insert, const QString &idColumn, const QVariantList &params = {});
    // Every column of the first row (an empty list when there is no row), or
    // nullopt (with lastError()) when it fails.
    std::optional<QVariantList> firstRow(const QString &sql, const QVariantList &params = {});

    // Whether a table of that name exists (letter case ignored).
    bool tableExists(const QString &table);

    // Whether an index of that name exists (letter case ignored).
    bool indexExists(const QString &index);
    // The names of the indexes on `table`, in lower case, read by one
    // statement; empty when it has none or they cannot be read.
    QStringList indexesOf(const QString &table);

    // Runs a table- or index-creating statement written in the program's data
    // definition dialect (see dialect.h), translated for this engine.
    bool createTable(const QString &ddl);

    // The Qt handle, for models bound to grids.
    QSqlDatabase database() const;

private:
    friend class Statement;
    friend class Transaction;
    Connection();
    struct Impl;
    struct Pool;
    // The Qt handle, for the statements run here.
    QSqlDatabase handle() const;
    void openSqlite(const DataLink &link, Mode mode);
    void openPostgres(const DataLink &link);
    // Whether statements can run; when not, lastError() says why. A server
    // connection found dropped is opened afresh here, outside a transaction.
    bool usable();
    static bool serverReady(Impl &d);
    static bool reopen(Impl &d);
    // A statement failed: its text becomes lastError(), or lostMessage()
    // when the server connection is gone with it.
    static void failed(Impl &d, const QSqlError &error);
    // On a server: runs `sql` through the statement kept prepared for it.
    std::optional<QSqlQuery> executeKept(const QString &sql, const QVariantList &params, bool forwardOnly);
    std::optional<QSqlQuery> selectWith(const QString &sql, const QVariantList &params, bool forwardOnly);
    // Gives the connection back: a kept one to the idle ones, any other closed.
    static void retire(std::unique_ptr<Impl> d);
    // Leaves a kept connection as a fresh one would be (nothing open, no
    // temporary table), or false when it cannot serve again.
    static bool resetServer(Impl &d);
    static bool resetSqlite(Impl &d);
    // Runs `sql` and hands the query to `use`; on SQLite through a statement
    // kept prepared for the next run.
    template <class F>
    auto runPrepared(const QString &sql, const QVariantList &params, F use) -> decltype(use(std::declval<QSqlQuery &>()));
    std::unique_ptr<Impl> d;
};

// A statement prepared once and run many times, each time with other values
// bound to its '?' placeholders: many rows written with one statement.
class Statement {
public:
    // Runs the statement with `params` bound in order. False (with
    // lastError()) when it fails.
    bool exec(const QVariantList &params);
    QString lastError() const { return lastError_; }

private:
    friend class Connection;
    Statement(QSqlQuery query, Connection::Impl *owner) : query_(std::move(query)), owner_(owner) {}
    QSqlQuery query_;
    Connection::Impl *owner_;  // the connection's, which outlives the statement
    QString lastError_;
};

// A transaction on a connection that rolls back unless commit() is called.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return active_; }
    // False (with the connection's lastError()) when the commit fails; the
    // transaction is then rolled back.
    bool commit();
    void rollback();

private:
    Connection &connection_;
    bool active_ = false;
};

}  // namespace db
