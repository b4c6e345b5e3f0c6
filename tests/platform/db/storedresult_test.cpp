// A statement's rows computed once and read back by position, and the few
// pages a long list holds while a grid asks for its rows.
#include "platform/db/pagecache.h"
#include "platform/db/storedresult.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

class StoredResultDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        link = testdb::freshLinkFile(QStringLiteral("EMP1.udl"), QStringLiteral("EMP1.mdb"));
        conexion.emplace(link);
        ASSERT_TRUE(conexion->isOpen()) << conexion->lastError().toStdString();
        ASSERT_TRUE(conexion->createTable(
            QStringLiteral("CREATE TABLE T_X (COD int not null primary key, GRUPO int, NOMBRE varchar(20))")));
        QVariantList filas;
        for (int i = 0; i < 1000; ++i)
            filas << i << (i % 7 == 3 ? QVariant() : QVariant(i % 7))
                  << (i == 500 ? QStringLiteral("que?") : QStringLiteral("N%1").arg(i));
        ASSERT_TRUE(conexion->insertRows(QStringLiteral("INSERT INTO T_X (COD, GRUPO, NOMBRE) VALUES (?, ?, ?)"), 3, filas))
            << conexion->lastError().toStdString();
    }

    TempProgramFolder folder;
    db::DataLink link;
    std::optional<db::Connection> conexion;
};

// Sorted by a key with ties and empty values, with values bound and a
// question mark that is text, not a placeholder.
const QString Ordenada = QStringLiteral(
    "SELECT COD, GRUPO, NOMBRE FROM T_X WHERE COD >= ? AND NOMBRE <> 'que?' ORDER BY GRUPO DESC NULLS LAST, COD");

QList<int> esperados()
{
    QList<int> c;
    for (int grupo : {6, 5, 4, 2, 1, 0, -1})
        for (int i = 10; i < 1000; ++i)
            if (i != 500 && (grupo < 0 ? i % 7 == 3 : (i % 7 != 3 && i % 7 == grupo)))
                c << i;
    return c;
}

TEST_F(StoredResultDb, RowsComeBackByTheirPositionInTheStatementsOrder)
{
    QString error;
    auto r = db::StoredResult::compute(*conexion, Ordenada, {10}, &error);
    ASSERT_TRUE(r) << error.toStdString();
    const QList<int> todos = esperados();
    ASSERT_EQ(r->fields().size(), 3);
    EXPECT_EQ(r->fields()[2].toUpper(), "NOMBRE");

    struct Tramo {
        qint64 primera, cuantas, leidas;
    };
    for (const Tramo &t : {Tramo{0, 200, 200}, Tramo{400, 7, 7}, Tramo{900, 200, 89}, Tramo{989, 5, 0},
                           Tramo{5000, 10, 0}}) {
        std::vector<QVariantList> filas;
        ASSERT_TRUE(r->read(t.primera, t.cuantas, &filas, &error)) << error.toStdString();
        ASSERT_EQ(qint64(filas.size()), t.leidas) << t.primera;
        for (std::size_t k = 0; k < filas.size(); ++k)
            EXPECT_EQ(filas[k].value(0).toInt(), todos[t.primera + qint64(k)]) << t.primera + qint64(k);
    }
    EXPECT_TRUE(r->complete());
    EXPECT_EQ(r->rows(), todos.size());

    // Walked a page at a time from a result not yet computed: every row
    // once, in order.
    auto otra = db::StoredResult::compute(*conexion, Ordenada, {10}, &error);
    ASSERT_TRUE(otra) << error.toStdString();
    db::StoredRows filas(*otra, 64);
    QList<int> vistos;
    while (filas.next())
        vistos << filas.value(0).toInt();
    EXPECT_TRUE(filas.error().isEmpty());
    EXPECT_EQ(vistos, todos);
}

// Where the data base computes rows as they are read, the first rows come
// before the rest are computed; whatever the engine, the rows read before,
// the end reached and a read back all agree.
TEST_F(StoredResultDb, ComputedOnAsFarAsItIsRead)
{
    QString error;
    const QList<int> todos = esperados();
    auto r = db::StoredResult::compute(*conexion, Ordenada, {10}, &error);
    ASSERT_TRUE(r) << error.toStdString();
    std::vector<QVariantList> filas;
    ASSERT_TRUE(r->read(0, 50, &filas, &error)) << error.toStdString();
    ASSERT_EQ(filas.size(), 50u);
    if (conexion->engine() == db::Engine::SQLite) {
        EXPECT_FALSE(r->complete());
        EXPECT_EQ(r->rows(), 50);
    }
    ASSERT_TRUE(r->computeTo(-1, &error)) << error.toStdString();
    EXPECT_TRUE(r->complete());
    EXPECT_EQ(r->rows(), todos.size());
    ASSERT_TRUE(r->read(todos.size() - 3, 10, &filas, &error)) << error.toStdString();
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[2].value(0).toInt(), todos.last());
    ASSERT_TRUE(r->read(20, 2, &filas, &error)) << error.toStdString();
    EXPECT_EQ(filas[1].value(2).toString(), QStringLiteral("N%1").arg(todos[21]));

    // Left partly computed, it lets the data base go when it goes: another
    // connection writes at once, and this one computes anew.
    auto parcial = db::StoredResult::compute(*conexion, Ordenada, {10}, &error);
    ASSERT_TRUE(parcial && parcial->read(0, 10, &filas, &error)) << error.toStdString();
    parcial.reset();
    db::Connection otra(link);
    ASSERT_TRUE(otra.isOpen()) << otra.lastError().toStdString();
    EXPECT_TRUE(otra.exec(QStringLiteral("UPDATE T_X SET NOMBRE = 'Y' WHERE COD = 999"))) << otra.lastError().toStdString();
    ASSERT_TRUE(db::StoredResult::compute(*conexion, Ordenada, {10}, &error)) << error.toStdString();
}

// A result left partly computed holds the data base's read lock; another
// connection of the same thread that writes meanwhile does not wait for it
// (the rest of the listing would be computed in turns of this very thread):
// the result is computed to its end and the write goes through.
TEST_F(StoredResultDb, AWriteOfTheSameThreadIsNotKeptWaitingByAnOpenResult)
{
    QString error;
    const QList<int> todos = esperados();
    auto r = db::StoredResult::compute(*conexion, Ordenada, {10}, &error);
    std::vector<QVariantList> filas;
    ASSERT_TRUE(r && r->read(0, 10, &filas, &error)) << error.toStdString();
    db::Connection otra(link);
    ASSERT_TRUE(otra.isOpen()) << otra.lastError().toStdString();
    EXPECT_TRUE(otra.exec(QStringLiteral("UPDATE T_X SET NOMBRE = 'Y' WHERE COD = 999"))) << otra.lastError().toStdString();
    EXPECT_TRUE(r->complete());
    EXPECT_EQ(r->rows(), todos.size());
    ASSERT_TRUE(r->read(todos.size() - 1, 1, &filas, &error)) << error.toStdString();
    EXPECT_EQ(filas[0].value(0).toInt(), todos.last());
}

// A statement that fails on a row past the first ones: on a server it fails
// at once; where rows are computed as read, the rows before it read, and
// reading on gives the failure, never a short listing taken as whole.
TEST_F(StoredResultDb, FailingOnTheWayIsToldWhenReachedThere)
{
    const QString falla = conexion->engine() == db::Engine::SQLite
                              ? QStringLiteral("SELECT COD, json(CASE WHEN COD < 600 THEN '1' ELSE 'x' END) FROM T_X ORDER BY COD")
                              : QStringLiteral("SELECT COD, CAST(CASE WHEN COD < 600 THEN '1' ELSE 'x' END AS INTEGER) FROM T_X "
                                               "ORDER BY COD");
    QString error;
    auto r = db::StoredResult::compute(*conexion, falla, {}, &error);
    if (!r) {
        EXPECT_NE(conexion->engine(), db::Engine::SQLite);
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    std::vector<QVariantList> filas;
    ASSERT_TRUE(r->read(0, 200, &filas, &error)) << error.toStdString();
    EXPECT_EQ(filas.size(), 200u);
    db::StoredRows todas(*r, 64);
    int vistas = 0;
    while (todas.next())
        ++vistas;
    EXPECT_EQ(vistas, 576);  // a whole number of pages before the failure
    EXPECT_FALSE(todas.error().isEmpty());
    EXPECT_FALSE(r->computeTo(-1, &error));
    // The rows computed before the failure still read.
    ASSERT_TRUE(r->read(100, 5, &filas, &error)) << error.toStdString();
    EXPECT_EQ(filas[0].value(0).toInt(), 100);
}

TEST_F(StoredResultDb, EachResultIsItsOwnAndGoesWithItsObject)
{
    QString error;
    auto vacio = db::StoredResult::compute(*conexion, QStringLiteral("SELECT COD, NOMBRE FROM T_X WHERE COD < ? ORDER BY COD"),
                                           {0}, &error);
    ASSERT_TRUE(vacio) << error.toStdString();
    EXPECT_EQ(vacio->rows(), 0);
    EXPECT_EQ(vacio->fields().size(), 2);
    EXPECT_FALSE(db::StoredRows(*vacio).next());

    auto uno = db::StoredResult::compute(*conexion, Ordenada, {990}, &error);
    auto otro = db::StoredResult::compute(*conexion, Ordenada, {0}, &error);
    ASSERT_TRUE(uno && otro) << error.toStdString();
    ASSERT_TRUE(uno->computeTo(-1, &error) && otro->computeTo(-1, &error)) << error.toStdString();
    EXPECT_EQ(uno->rows(), 10);
    EXPECT_EQ(otro->rows(), 999);
    // Rows written afterwards are not in a result computed before.
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_X (COD, GRUPO, NOMBRE) VALUES (1000, 6, 'X')")));
    uno.reset();
    std::vector<QVariantList> filas;
    ASSERT_TRUE(otro->read(0, 1, &filas, &error)) << error.toStdString();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].value(0).toInt(), 6);
    EXPECT_EQ(otro->rows(), 999);

    // A statement the data base refuses gives its reason.
    error.clear();
    EXPECT_FALSE(db::StoredResult::compute(*conexion, QStringLiteral("SELECT NO_HAY FROM T_X ORDER BY 1"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Many results made and dropped on one connection leave it working.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(db::StoredResult::compute(*conexion, Ordenada, {i}, &error)) << error.toStdString();
}

// Values of every kind reach the statement as values: text holding a quote
// and a question mark, an empty value, a number.
TEST_F(StoredResultDb, ValuesOfEveryKindAreTheStatementsValues)
{
    ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO T_X (COD, GRUPO, NOMBRE) VALUES (1000, NULL, 'it''s ?')")));
    QString error;
    auto r = db::StoredResult::compute(
        *conexion, QStringLiteral("SELECT COD, NOMBRE FROM T_X WHERE NOMBRE IN (?, ?) OR (GRUPO IS NULL AND COALESCE(?, 0) = 0 "
                                  "AND COD < ?) ORDER BY COD DESC"),
        {QStringLiteral("it's ?"), QStringLiteral("N7"), QVariant(), 11}, &error);
    ASSERT_TRUE(r) << error.toStdString();
    std::vector<QVariantList> filas;
    ASSERT_TRUE(r->read(0, 10, &filas, &error)) << error.toStdString();
    QList<int> codigos;
    for (const QVariantList &f : filas)
        codigos << f.value(0).toInt();
    EXPECT_EQ(codigos, QList<int>({1000, 10, 7, 3}));
    EXPECT_EQ(filas[0].value(1).toString(), QStringLiteral("it's ?"));
}

// On a server a result leaves nothing of its own prepared on the connection,
// read or failed on the way to its table, and the connection goes on working.
TEST_F(StoredResultDb, AServersResultLeavesNothingPreparedBehind)
{
    if (!testdb::postgres())
        GTEST_SKIP() << "a server's prepared statements";
    const auto preparados = [&] {
        return conexion->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt();
    };
    const int antes = preparados();
    QString error;
    {
        auto r = db::StoredResult::compute(*conexion, Ordenada, {10}, &error);
        ASSERT_TRUE(r) << error.toStdString();
        std::vector<QVariantList> filas;
        for (qint64 primera : {0, 400, 900})
            ASSERT_TRUE(r->read(primera, 200, &filas, &error)) << error.toStdString();
        EXPECT_EQ(preparados(), antes);
    }
    // A value the statement cannot take fails once the statement is prepared.
    error.clear();
    EXPECT_FALSE(db::StoredResult::compute(*conexion, QStringLiteral("SELECT COD FROM T_X WHERE COD >= ? ORDER BY COD"),
                                           {QStringLiteral("x")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(preparados(), antes);
    auto r = db::StoredResult::compute(*conexion, Ordenada, {990}, &error);
    ASSERT_TRUE(r) << error.toStdString();
    EXPECT_EQ(r->rows(), 10);
}

// A server result lives on its connection: once the server dropped it,
// rows read past the first page came back empty and were shown as blank
// rows. Now every read says the rows are lost, and the connection serves
// the next result.
TEST_F(StoredResultDb, AServersResultLostWithItsConnectionGivesNoRows)
{
    if (!testdb::postgres())
        GTEST_SKIP() << "connections of a server";
    QString error;
    auto r = db::StoredResult::compute(*conexion, Ordenada, {10}, &error);
    ASSERT_TRUE(r) << error.toStdString();
    std::vector<QVariantList> filas;
    ASSERT_TRUE(r->read(0, 200, &filas, &error)) << error.toStdString();
    EXPECT_FALSE(r->lost());

    EXPECT_GE(testdb::endSessions(link), 1);
    for (qint64 primera : {400, 0, 900}) {
        error.clear();
        EXPECT_FALSE(r->read(primera, 200, &filas, &error)) << primera;
        EXPECT_TRUE(filas.empty()) << primera;
        EXPECT_EQ(error, db::Connection::lostMessage()) << primera;
    }
    EXPECT_TRUE(r->lost());
    db::StoredRows todas(*r, 64);
    EXPECT_FALSE(todas.next());
    EXPECT_EQ(todas.error(), db::Connection::lostMessage());

    auto otra = db::StoredResult::compute(*conexion, Ordenada, {990}, &error);
    ASSERT_TRUE(otra) << error.toStdString();
    ASSERT_TRUE(otra->read(0, 200, &filas, &error)) << error.toStdString();
    EXPECT_EQ(filas.size(), 10u);
    EXPECT_FALSE(otra->lost());
    EXPECT_TRUE(r->lost());
}

// A reader that counts what it is asked for.
struct Lector {
    int lecturas = 0;
    bool falla = false;
    db::PageCache<int>::Reader reader()
    {
        return [this](qint64 primera, qint64 cuantas) -> std::optional<std::vector<int>> {
            ++lecturas;
            if (falla)
                return std::nullopt;
            std::vector<int> v;
            for (qint64 i = primera; i < primera + cuantas && i < 10050; ++i)
                v.push_back(int(i));
            return v;
        };
    }
};

TEST(PageCache, HoldsAFewPagesReadingEachOnceWhileHeld)
{
    Lector l;
    db::PageCache<int> c(100, 3);
    c.reset(l.reader(), 10050);
    struct Paso {
        qint64 fila;
        int lecturas;  // after the step
    };
    // The last page is short; pages are dropped the least recently used first.
    for (const Paso &p : {Paso{0, 1}, Paso{99, 1}, Paso{10049, 2}, Paso{5, 2}, Paso{5000, 3}, Paso{10000, 3},
                          Paso{150, 4}, Paso{5000, 4}, Paso{0, 5}, Paso{10049, 6}}) {
        const int *v = c.row(p.fila);
        ASSERT_NE(v, nullptr) << p.fila;
        EXPECT_EQ(*v, p.fila);
        EXPECT_EQ(l.lecturas, p.lecturas) << p.fila;
    }
    EXPECT_EQ(c.row(10050), nullptr);
    EXPECT_EQ(c.row(-1), nullptr);
    EXPECT_EQ(l.lecturas, 6);
    // A page that cannot be read is asked for again next time.
    c.reset(l.reader(), 10050);
    l.falla = true;
    EXPECT_EQ(c.row(7), nullptr);
    l.falla = false;
    ASSERT_NE(c.row(7), nullptr);
    EXPECT_EQ(l.lecturas, 8);
}

}  // namespace
