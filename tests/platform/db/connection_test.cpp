#include "platform/db/connection.h"
#include "platform/db/datalink.h"
#include "platform/db/databasecopy.h"
#include "platform/db/dates.h"
#include "platform/db/dialect.h"
#include "platform/db/identifiers.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using db::Connection;

namespace {

// A program folder with a data base of the engine under test reached through "EMP1.udl".
class ConnectionDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        link = testdb::freshLinkFile(QStringLiteral("EMP1.udl"), QStringLiteral("EMP1.mdb"));
        Connection create(link);
        ASSERT_TRUE(create.isOpen()) << create.lastError().toStdString();
        ASSERT_TRUE(create.createTable(QStringLiteral(
            "CREATE TABLE T_CLIENTES (COD_CLI int not null primary key, NOMBRE varchar(50), SALDO currency, ALTA date)")));
    }
    Connection open() { return Connection::fromDataLinkFile(QStringLiteral("EMP1.udl")); }
    TempProgramFolder folder;
    db::DataLink link;
};

TEST(DataLink, FilesNameTheirEngineAndNeverAPassword)
{
    TempProgramFolder folder;
    ASSERT_TRUE(db::writeDataLink(QStringLiteral("EMP1.udl"), db::sqliteLink(QStringLiteral("EMP1.mdb"))));
    EXPECT_EQ(folder.read(QStringLiteral("EMP1.udl")), QByteArray("Provider=SQLite;Data Source=EMP1.mdb\r\n"));
    const auto pg = db::parseDataLink(QStringLiteral("Provider=PostgreSQL;Data Source=host=db port=5432 dbname=emp1 user=tienda"));
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->engine, db::Engine::PostgreSQL);
    EXPECT_EQ(pg->dataSource, QStringLiteral("host=db port=5432 dbname=emp1 user=tienda"));
}

// Fault: the refusal of a password was a text pattern that
// "dbname='x'password=..." and "postgresql://user:password@..." passed.
TEST(DataLink, APostgreSQLLinkHoldingAPasswordInAnyFormIsRefusedWithoutShowingIt)
{
    for (const char *fuente : {"host=db dbname=emp1 password=s3creto", "dbname='emp1'password=s3creto",
                               "host=db password = 's3creto' user=tienda", "password=",
                               "postgresql://tienda:s3creto@db:5432/emp1", "postgresql://db/emp1?password=s3creto"}) {
        QString error;
        EXPECT_FALSE(db::parseDataLink(QStringLiteral("Provider=PostgreSQL;Data Source=") + QString::fromLatin1(fuente), &error))
            << fuente;
        EXPECT_TRUE(error.contains(QStringLiteral(".pgpass"))) << fuente << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("s3creto"))) << fuente;
    }
    // What libpq cannot read is refused too, without quoting it.
    for (const char *fuente : {"host=db 's3creto", "dbname='s3creto", "s3creto", "Password=s3creto"}) {
        QString error;
        EXPECT_FALSE(db::parseDataLink(QStringLiteral("Provider=PostgreSQL;Data Source=") + QString::fromLatin1(fuente), &error))
            << fuente;
        EXPECT_FALSE(error.isEmpty() || error.contains(QStringLiteral("s3creto"))) << fuente << ": " << error.toStdString();
    }
    // A password-like text inside a value is no password; a URI without one is a link.
    for (const char *fuente : {"host=db dbname='tienda password=x' user=tienda", "postgresql://tienda@db:5432/emp1",
                               "host=db passfile=/home/tienda/.pgpass"})
        EXPECT_TRUE(db::parseDataLink(QStringLiteral("Provider=PostgreSQL;Data Source=") + QString::fromLatin1(fuente)))
            << fuente;

    // The message of a link file names the file, never the link.
    TempProgramFolder folder;
    folder.write(QStringLiteral("8.UDL"), "Provider=PostgreSQL;Data Source=postgresql://tienda:s3creto@db/emp8\r\n");
    const Connection c = Connection::fromDataLinkFile(QStringLiteral("8.udl"));
    EXPECT_FALSE(c.isOpen());
    EXPECT_TRUE(c.lastError().startsWith(QStringLiteral("8.udl: "), Qt::CaseInsensitive)) << c.lastError().toStdString();
    EXPECT_FALSE(c.lastError().contains(QStringLiteral("s3creto")));
}

TEST_F(ConnectionDb, DataLinkFileOpensTheDataBaseItNames)
{
    Connection c = Connection::fromDataLinkFile(QStringLiteral("emp1.UDL"));  // any letter case
    ASSERT_TRUE(c.isOpen()) << c.lastError().toStdString();
    EXPECT_TRUE(c.tableExists(QStringLiteral("t_clientes")));
    EXPECT_FALSE(c.tableExists(QStringLiteral("T_2017")));

    // A server data base is also reached through a URI naming the same options.
    if (link.engine == db::Engine::PostgreSQL) {
        const auto options = db::postgresOptions(link.dataSource);
        ASSERT_TRUE(options);
        QString host, port, user, dbname;
        for (const auto &[key, value] : *options) {
            if (key == u"host") host = value;
            else if (key == u"port") port = value;
            else if (key == u"user") user = value;
            else if (key == u"dbname") dbname = value;
        }
        db::DataLink uri = link;
        uri.dataSource = QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host, port, dbname);
        Connection porUri(uri);
        ASSERT_TRUE(porUri.isOpen()) << porUri.lastError().toStdString();
        EXPECT_TRUE(porUri.tableExists(QStringLiteral("T_CLIENTES")));
    }
}

TEST(ConnectionSqlite, OpeningFailuresAreReportedNotCreated)
{
    TempProgramFolder folder;
    Connection missing = Connection::sqliteFile(QStringLiteral("NOPE.mdb"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.lastError().isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("NOPE.mdb"))));

    folder.write(QStringLiteral("BAD.mdb"), QByteArray("this is not a data base at all, just some text....").repeated(40));
    Connection bad = Connection::sqliteFile(QStringLiteral("BAD.mdb"));
    EXPECT_FALSE(bad.isOpen());

    folder.write(QStringLiteral("X.udl"), "Provider=Jet;Data Source=EMP1.mdb\r\n");
    Connection unknown = Connection::fromDataLinkFile(QStringLiteral("X.udl"));
    EXPECT_FALSE(unknown.isOpen());
    EXPECT_TRUE(unknown.lastError().contains(QStringLiteral("Jet")));
}

TEST_F(ConnectionDb, ParametersAreBoundNotPasted)
{
    Connection c = open();
    const QString hostile = QStringLiteral("x'); DROP TABLE T_CLIENTES; --");
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, ?)"), {1, hostile}));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NOMBRE FROM T_CLIENTES WHERE COD_CLI = ?"), {1}).toString(), hostile);
    EXPECT_TRUE(c.tableExists(QStringLiteral("T_CLIENTES")));
    EXPECT_FALSE(c.exec(QStringLiteral("INSERT INTO T_NOTHERE VALUES (?)"), {1}));
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_EQ(c.execCount(QStringLiteral("UPDATE T_CLIENTES SET NOMBRE = ? WHERE COD_CLI > ?"), {QStringLiteral("a"), 0}), 1);
}

TEST_F(ConnectionDb, TransactionRollsBackUnlessCommitted)
{
    Connection c = open();
    {
        db::Transaction t(c);
        ASSERT_TRUE(t.isActive());
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (1, 'A')")));
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (2, 'B')")));
    }  // no commit
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 0);
    {
        db::Transaction t(c);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (3, 'C')")));
        EXPECT_TRUE(t.commit());
    }
    // Another connection sees what was committed.
    Connection other = open();
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 1);
}

TEST_F(ConnectionDb, AnInsertGivesTheKeyItMadeAndARowComesWhole)
{
    Connection c = open();
    ASSERT_TRUE(c.createTable(QStringLiteral("CREATE TABLE T_LINEAS (ID counter, TEXTO varchar(20))")));
    // Keys do not restart where rows were removed: the key given is the new row's.
    QVariant ultima;
    for (const char *texto : {"uno", "dos", "tres"})
        ultima = c.insertReturning(QStringLiteral("INSERT INTO T_LINEAS (TEXTO) VALUES (?)"), QStringLiteral("ID"),
                                   {QString::fromUtf8(texto)});
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_LINEAS")));
    const QVariant id =
        c.insertReturning(QStringLiteral("INSERT INTO T_LINEAS (TEXTO) VALUES (?)"), QStringLiteral("ID"), {QStringLiteral("cuatro")});
    ASSERT_TRUE(id.isValid()) << c.lastError().toStdString();
    EXPECT_GT(id.toLongLong(), ultima.toLongLong());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT TEXTO FROM T_LINEAS WHERE ID = ?"), {id}).toString(), QStringLiteral("cuatro"));
    EXPECT_FALSE(c.insertReturning(QStringLiteral("INSERT INTO T_NOTHERE (TEXTO) VALUES (?)"), QStringLiteral("ID"), {1})
                     .isValid());

    // The first row, every column; an empty list for no row; nullopt for a failure.
    const auto fila = c.firstRow(QStringLiteral("SELECT ID, TEXTO FROM T_LINEAS WHERE TEXTO = ?"), {QStringLiteral("CUATRO")});
    ASSERT_TRUE(fila);
    ASSERT_EQ(fila->size(), 2);
    EXPECT_EQ(fila->at(0).toLongLong(), id.toLongLong());
    EXPECT_EQ(fila->at(1).toString(), QStringLiteral("cuatro"));
    const auto ninguna = c.firstRow(QStringLiteral("SELECT ID FROM T_LINEAS WHERE TEXTO = ?"), {QStringLiteral("uno")});
    ASSERT_TRUE(ninguna);
    EXPECT_TRUE(ninguna->isEmpty());
    EXPECT_FALSE(c.firstRow(QStringLiteral("SELECT NADA FROM T_LINEAS")));
    EXPECT_FALSE(c.lastError().isEmpty());
}

// Many rows at once keep every value and its kind, and stop at a row the
// table refuses.
TEST_F(ConnectionDb, RowsInsertedAtOnceKeepTheirValues)
{
    Connection c = open();
    const QString insert = QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, SALDO) VALUES (?, ?, ?)");
    QVariantList filas;
    for (int i = 1; i <= 300; ++i)
        filas << i << (i == 2 ? QVariant() : QVariant(QStringLiteral("Peña %1").arg(i))) << 0.25 * i;
    ASSERT_TRUE(c.insertRows(insert, 3, filas)) << c.lastError().toStdString();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 300);
    const auto fila = c.firstRow(QStringLiteral("SELECT NOMBRE, SALDO FROM T_CLIENTES WHERE COD_CLI = 299"));
    ASSERT_TRUE(fila && fila->size() == 2);
    EXPECT_EQ(fila->at(0).toString(), QStringLiteral("Peña 299"));
    EXPECT_DOUBLE_EQ(fila->at(1).toDouble(), 74.75);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE IS NULL")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE = 'PEÑA 7'")).toInt(), 1);

    // A key already there stops the rows at it; rows cut short are refused.
    EXPECT_FALSE(c.insertRows(insert, 3, {301, QStringLiteral("a"), 1, 300, QStringLiteral("b"), 2}));
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES WHERE COD_CLI = 301")).toInt(), 1);
    EXPECT_FALSE(c.insertRows(insert, 3, {302, QStringLiteral("c")}));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 301);

    // Bytes go in as bytes, a zero byte and all.
    const QByteArray bytes("a\0\xff", 3);
    ASSERT_TRUE(c.exec(QStringLiteral("CREATE TEMP TABLE BYTES (B %1)")
                           .arg(c.engine() == db::Engine::SQLite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"))));
    ASSERT_TRUE(c.insertRows(QStringLiteral("INSERT INTO BYTES (B) VALUES (?)"), 1, {bytes}));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT B FROM BYTES")).toByteArray(), bytes);
}

TEST_F(ConnectionDb, TextComparisonIgnoresCaseOfEverySpanishLetter)
{
    Connection c = open();
    int code = 0;
    for (const char *name : {"ÑANDÚ", "Camión", "camion", "PEÑA", "Zoe", "álvaro"})
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, ?)"),
                           {++code, QString::fromUtf8(name)}));
    auto count = [&](const char *sql, const char *param) {
        return c.scalar(QString::fromUtf8(sql), {QString::fromUtf8(param)}).toInt();
    };
    EXPECT_EQ(count("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE LIKE ?", "ñandú"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE = ?", "ñandú"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE LIKE ?", "%ña%"), 2);  // ÑANDÚ, PEÑA
    EXPECT_EQ(count("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE = ?", "CAMIÓN"), 1);   // accents still count
    EXPECT_EQ(count("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE LIKE ?", "_amion"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE LIKE ?", "ÁLVARO"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM T_CLIENTES WHERE NOMBRE LIKE ?", "n%"), 0);    // ñ is not n

    // Ordering ignores case and puts ñ after n.
    QStringList order;
    auto q = c.select(QStringLiteral("SELECT NOMBRE FROM T_CLIENTES ORDER BY NOMBRE"));
    ASSERT_TRUE(q);
    while (q->next())
        order << q->value(0).toString();
    EXPECT_LT(order.indexOf(QStringLiteral("camion")), order.indexOf(QStringLiteral("PEÑA")));
    EXPECT_LT(order.indexOf(QStringLiteral("álvaro")), order.indexOf(QStringLiteral("Camión")));
    EXPECT_LT(order.indexOf(QStringLiteral("PEÑA")), order.indexOf(QStringLiteral("Zoe")));
}

// Fault guarded: a text longer than its column was stored whole on SQLite
// and refused on PostgreSQL.
TEST_F(ConnectionDb, ATextLongerThanItsColumnIsRefusedOnEveryEngine)
{
    Connection c = open();
    ASSERT_TRUE(c.createTable(QStringLiteral("CREATE TABLE T_LARGOS (ID int identity not null primary key, "
                                             "CORTO varchar(5), LIBRE memo)")));
    const struct {
        const char *texto;
        bool cabe;
    } casos[] = {{"", true}, {"ñáéíó", true}, {"12345", true}, {"ñáéíóú", false}, {"123456", false}};
    for (const auto &caso : casos)
        EXPECT_EQ(c.exec(QStringLiteral("INSERT INTO T_LARGOS (CORTO, LIBRE) VALUES (?, ?)"),
                         {QString::fromUtf8(caso.texto), QString(10000, u'x')}),
                  caso.cabe)
            << caso.texto;
    EXPECT_FALSE(c.exec(QStringLiteral("UPDATE T_LARGOS SET CORTO = CORTO || 'x' WHERE CORTO = '12345'")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_LARGOS")).toInt(), 3);
}

TEST_F(ConnectionDb, DatesAreStoredAsIsoTextAndSearchedAsTyped)
{
    Connection c = open();
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, ALTA) VALUES (1, ?)"), {db::toDbDate(QDate(2017, 3, 5))}));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ALTA FROM T_CLIENTES")).toString(), QStringLiteral("2017-03-05"));
    EXPECT_EQ(db::fromDbDate(c.scalar(QStringLiteral("SELECT ALTA FROM T_CLIENTES"))), QDate(2017, 3, 5));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES WHERE ") +
                       db::dateAsText(c.engine(), QStringLiteral("ALTA")) + QStringLiteral(" LIKE ?"),
                       {QStringLiteral("05/03/%")})
                  .toInt(),
              1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES WHERE ALTA >= ") +
                       db::dateLiteral(c.engine(), QDate(2017, 1, 1)))
                  .toInt(),
              1);
    EXPECT_FALSE(db::fromDbDate(QVariant()));
    EXPECT_FALSE(db::fromDbDate(QStringLiteral("ayer")));
}

// A firm session's connections: a server connection is kept for the next
// holder instead of logging in again, but while held it is its holder's
// alone, and the next one finds nothing of the last one's transaction or
// temporary tables.
TEST_F(ConnectionDb, KeptConnectionsServeOneHolderAtATimeAndComeBackClean)
{
    const quint64 antes = Connection::opened();
    {
        Connection a = Connection::kept(link);
        Connection b = Connection::kept(link);
        ASSERT_TRUE(a.isOpen() && b.isOpen());
        // Two holders at once: each its own transaction.
        db::Transaction t(a);
        ASSERT_TRUE(a.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, ?)"), {1, QStringLiteral("A")}));
        EXPECT_EQ(b.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 0);
        ASSERT_TRUE(b.exec(QStringLiteral("CREATE TEMP TABLE T_LISTA (N int)")));
        ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO T_LISTA (N) VALUES (?)"), {7}));
        // `a` goes with its transaction open, `b` with its temporary table.
    }
    const quint64 dos = Connection::opened() - antes;
    EXPECT_EQ(dos, 2u);
    for (int vez = 0; vez < 3; ++vez) {
        Connection c = Connection::kept(link);
        ASSERT_TRUE(c.isOpen());
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 0);
        EXPECT_FALSE(c.tableExists(QStringLiteral("T_LISTA")));
        ASSERT_TRUE(c.exec(QStringLiteral("CREATE TEMP TABLE T_LISTA (N int)"))) << c.lastError().toStdString();
        // A transaction begun here is this holder's: it commits.
        db::Transaction t(c);
        ASSERT_TRUE(t.isActive()) << c.lastError().toStdString();
        EXPECT_TRUE(t.commit());
    }
    // No login per holder, and no SQLite file opened again.
    EXPECT_EQ(Connection::opened() - antes, dos);

    // The session ends: what waited idle is closed, and the next one logs in.
    Connection::closeKept();
    const quint64 cerrado = Connection::opened();
    Connection d = Connection::kept(link);
    ASSERT_TRUE(d.isOpen());
    EXPECT_EQ(Connection::opened(), cerrado + 1);
}

// A statement run again and again is prepared once for the connection, and
// one whose table changed shape in between is prepared again, not refused.
// A table altered under a kept statement crashed the SQLite driver on the
// statement's next run.
TEST_F(ConnectionDb, RepeatedStatementsStayPreparedAndFollowTheirTables)
{
    Connection c = Connection::kept(link);
    const QString leer = QStringLiteral("SELECT * FROM T_CLIENTES WHERE COD_CLI = ?");
    const QString insertar = QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, SALDO, ALTA) VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= 5; ++i) {
        const QVariant alta = i == 3 ? QVariant(QString()) : QVariant(QStringLiteral("2024-01-0%1").arg(i));
        ASSERT_TRUE(c.exec(insertar, {i, QStringLiteral("O'Brien %1").arg(i), 1.25 * i, alta})) << c.lastError().toStdString();
        const auto fila = c.firstRow(leer, {i});
        ASSERT_TRUE(fila && fila->size() == 4) << c.lastError().toStdString();
        EXPECT_EQ(fila->at(1).toString(), QStringLiteral("O'Brien %1").arg(i));
        EXPECT_EQ(fila->at(3).isNull(), i == 3);
    }
    if (testdb::postgres()) {
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                           {QStringLiteral("%INSERT INTO T_CLIENTES%")})
                      .toInt(),
                  1);
    }
    ASSERT_TRUE(c.exec(QStringLiteral("ALTER TABLE T_CLIENTES ADD COLUMN NOTA varchar(10)")));
    const auto fila = c.firstRow(leer, {2});
    ASSERT_TRUE(fila) << c.lastError().toStdString();
    EXPECT_EQ(fila->size(), 5);
    // A failing run leaves the statement usable.
    EXPECT_FALSE(c.exec(insertar, {2, QStringLiteral("x"), 0, QVariant()}));
    EXPECT_TRUE(c.exec(insertar, {6, QStringLiteral("y"), 0, QVariant()})) << c.lastError().toStdString();
}

// Sums rounded line by line name CENTIMOS; on a server a function not marked
// safe for parallel workers keeps the whole statement from them, so one found
// unmarked (as an earlier version made it) is replaced on opening.
TEST_F(ConnectionDb, CentsLeaveServerSumsTheirParallelWorkers)
{
    if (!testdb::postgres())
        GTEST_SKIP() << "parallel plans of the server";
    const auto paralelo = [](Connection &c) {
        QSqlQuery q(c.database());
        for (const char *s : {"SET parallel_setup_cost = 0", "SET parallel_tuple_cost = 0",
                              "SET min_parallel_table_scan_size = 0", "SET max_parallel_workers_per_gather = 2"})
            EXPECT_TRUE(q.exec(QString::fromLatin1(s)));
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN SELECT SUM(CENTIMOS(SALDO)), "
                                          "SUM(CENTIMOS(CAST(SALDO AS DOUBLE PRECISION))) FROM T_CLIENTES")));
        QString plan;
        while (q.next())
            plan += q.value(0).toString() + u'\n';
        return plan.contains(QStringLiteral("Gather"));
    };
    {
        Connection antes = open();
        ASSERT_TRUE(antes.exec(QStringLiteral("CREATE OR REPLACE FUNCTION centimos(numeric) RETURNS numeric "
                                              "LANGUAGE sql IMMUTABLE PARALLEL UNSAFE AS 'SELECT round($1, 2)'")));
        EXPECT_FALSE(paralelo(antes));
    }
    Connection c = open();
    ASSERT_TRUE(c.isOpen()) << c.lastError().toStdString();
    EXPECT_TRUE(paralelo(c));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CENTIMOS(CAST(2.675 AS DOUBLE PRECISION)) + CENTIMOS(-0.005)")).toDouble(),
              2.67);
}

// A kept SQLite connection waits holding no lock of the engine, sees what
// other connections wrote and changed meanwhile, never reads a file that was
// replaced or deleted under its name, and does not keep the file from being
// compacted or restored by this station.
TEST_F(ConnectionDb, KeptSqliteConnectionsFollowTheirFile)
{
    if (testdb::postgres())
        GTEST_SKIP() << "files of the SQLite engine";
    const QString leer = QStringLiteral("SELECT * FROM T_CLIENTES WHERE COD_CLI = ?");
    const QString contar = QStringLiteral("SELECT count(*) FROM T_CLIENTES");
    {
        Connection c = Connection::kept(link);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, ?)"), {1, QStringLiteral("A")}));
        ASSERT_TRUE(c.firstRow(leer, {1}));
    }
    const quint64 antes = Connection::opened();
    {
        // Another station writes and changes a table's shape while it waits:
        // it can take the write lock at once.
        Connection otra = open();
        ASSERT_TRUE(otra.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        ASSERT_TRUE(otra.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << otra.lastError().toStdString();
        ASSERT_TRUE(otra.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, ?)"), {2, QStringLiteral("B")}));
        ASSERT_TRUE(otra.exec(QStringLiteral("ALTER TABLE T_CLIENTES ADD COLUMN NOTA varchar(10)")));
        ASSERT_TRUE(otra.exec(QStringLiteral("COMMIT")));
    }
    {
        Connection c = Connection::kept(link);
        EXPECT_EQ(c.scalar(contar).toInt(), 2);
        const auto fila = c.firstRow(leer, {2});
        ASSERT_TRUE(fila) << c.lastError().toStdString();
        EXPECT_EQ(fila->size(), 5);
    }
    EXPECT_EQ(Connection::opened() - antes, 1u);  // the other station's alone

    // Compacted by this station while one waits: the copy is not refused,
    // and the next holder reads the new file.
    QString error;
    ASSERT_TRUE(db::copyDatabase(QStringLiteral("EMP1.mdb"), QStringLiteral("EMP1.mdb"), &error,
                                 {QStringLiteral("EMP1.tmp"), true}))
        << error.toStdString();
    {
        Connection c = Connection::kept(link);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, ?)"), {3, QStringLiteral("C")}));
    }
    EXPECT_EQ(open().scalar(contar).toInt(), 3);

    // Replaced and deleted under its name by other means: each time the next
    // holder opens the file that stands there now.
    {
        Connection otra = Connection::sqliteFile(QStringLiteral("OTRA.mdb"), Connection::Mode::Create);
        ASSERT_TRUE(otra.createTable(QStringLiteral("CREATE TABLE T_CLIENTES (COD_CLI int not null primary key)")));
    }
    ASSERT_TRUE(QFile::remove(folder.path() + QStringLiteral("/EMP1.mdb")));
    ASSERT_TRUE(QFile::rename(folder.path() + QStringLiteral("/OTRA.mdb"), folder.path() + QStringLiteral("/EMP1.mdb")));
    {
        Connection c = Connection::kept(link);
        ASSERT_TRUE(c.isOpen());
        EXPECT_EQ(c.scalar(contar).toInt(), 0);
    }
    ASSERT_TRUE(QFile::remove(folder.path() + QStringLiteral("/EMP1.mdb")));
    EXPECT_FALSE(Connection::kept(link).isOpen());
}

// A server connection the server dropped (a restart, a session ended by an
// administrator): a window holding it went on failing with an empty text
// until it was closed. Found out before a statement, the statement runs on a
// new session; a statement that fails with it says the connection was lost,
// and the next one runs; inside a transaction nothing runs on a new session
// until the transaction is over.
TEST_F(ConnectionDb, ADroppedServerConnectionIsToldAndTheNextStatementRunsOnANewSession)
{
    if (!testdb::postgres())
        GTEST_SKIP() << "connections of a server";
    const QString insertar = QStringLiteral("INSERT INTO T_CLIENTES (COD_CLI, NOMBRE) VALUES (?, ?)");
    const auto codigos = [&] {
        QList<int> c;
        Connection otra = open();
        auto q = otra.select(QStringLiteral("SELECT COD_CLI FROM T_CLIENTES ORDER BY COD_CLI"));
        while (q && q->next())
            c << q->value(0).toInt();
        return c;
    };
    Connection c = Connection::kept(link);
    ASSERT_TRUE(c.exec(insertar, {1, QStringLiteral("A")})) << c.lastError().toStdString();
    const quint64 primera = c.session();

    // Ended while it waited: the next statement (kept prepared before) runs.
    EXPECT_GE(testdb::endSessions(link), 1);
    EXPECT_TRUE(c.exec(insertar, {2, QStringLiteral("B")})) << c.lastError().toStdString();
    EXPECT_FALSE(c.lost());
    EXPECT_NE(c.session(), primera);

    // Ended in the middle of a statement: that one says so, plainly, and
    // so does nothing else; the next one runs.
    bool ok = true;
    ASSERT_TRUE(testdb::endSessionWhileItWaits(link, QStringLiteral("T_CLIENTES"),
                                               [&] { ok = c.exec(insertar, {3, QStringLiteral("C")}); }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(c.lastError(), Connection::lostMessage());
    EXPECT_TRUE(c.lost());
    EXPECT_TRUE(c.exec(insertar, {3, QStringLiteral("C")})) << c.lastError().toStdString();
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 3}));

    // Ended inside a transaction: what its holder runs next fails, a
    // statement prepared for many runs too, and the commit; nothing of it
    // is stored, nor runs outside it. Then the connection serves again.
    {
        db::Transaction t(c);
        ASSERT_TRUE(t.isActive());
        auto muchas = c.prepare(insertar);
        ASSERT_TRUE(muchas);
        ASSERT_TRUE(c.exec(insertar, {4, QStringLiteral("D")}));
        EXPECT_GE(testdb::endSessions(link), 1);
        EXPECT_FALSE(c.exec(insertar, {5, QStringLiteral("E")}));
        EXPECT_EQ(c.lastError(), Connection::lostMessage());
        EXPECT_FALSE(muchas->exec({6, QStringLiteral("F")}));
        EXPECT_EQ(muchas->lastError(), Connection::lostMessage());
        EXPECT_FALSE(c.exec(insertar, {7, QStringLiteral("G")}));
        EXPECT_FALSE(t.commit());
        EXPECT_EQ(c.lastError(), Connection::lostMessage());
    }
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(c.exec(insertar, {8, QStringLiteral("H")})) << c.lastError().toStdString();
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 3, 8}));
}

TEST(Identifiers, OnlyTheProgramsOwnTableNamesPass)
{
    for (const char *good : {"T_2017", "T_1999", "T_CLIENTES", "t_factventas"})
        EXPECT_TRUE(db::isProgramTableName(QString::fromLatin1(good))) << good;
    for (const char *bad : {"T_17", "T_20170", "T_2017 ", "T_2017;DROP TABLE X", "X_2017", "T_ABCD", ""})
        EXPECT_FALSE(db::isYearTableName(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(db::isProgramTableName(QStringLiteral("T_CLIENTES WHERE 1=1")));
    EXPECT_FALSE(db::isProgramTableName(QStringLiteral("sqlite_master")));
}

}  // namespace

