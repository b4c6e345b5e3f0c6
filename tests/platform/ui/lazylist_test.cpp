#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/ui/grid.h"
#include "platform/ui/lazylist.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

// A table of 300 rows whose names repeat, some with no name at all, and the
// index the list's order uses.
class LazyListDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        link = testdb::fresh(QStringLiteral("lista.mdb"));
        c.emplace(link, db::Connection::Mode::Create);
        ASSERT_TRUE(c->isOpen()) << c->lastError().toStdString();
        ASSERT_TRUE(c->createTable(QStringLiteral("CREATE TABLE T_CLIENTES (COD_CLI int not null primary key, "
                                                  "NOMBRE varchar(35), POBLACION varchar(40))")));
        ASSERT_TRUE(c->createTable(QStringLiteral(
            "CREATE INDEX IX_CLIENTES_NOMBRE ON T_CLIENTES (COALESCE(NOMBRE, '') COLLATE ES, COD_CLI)")));
        const QStringList nombres = {QStringLiteral("Ñandú"), QStringLiteral("ana"), QStringLiteral("Álvaro"),
                                     QStringLiteral("ZOE"),   QStringLiteral("Nadia"), QStringLiteral("Ana")};
        db::Transaction t(*c);
        for (int i = 1; i <= 300; ++i) {
            const QVariant nombre = i % 7 == 0 ? QVariant() : QVariant(nombres.at(i % nombres.size()));
            ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_CLIENTES VALUES (?, ?, ?)"),
                                {i, nombre, i % 2 ? QStringLiteral("Sevilla") : QStringLiteral("Lugo")}));
        }
        ASSERT_TRUE(t.commit());
    }

    ui::ListQuery porNombre(const QString &where = {}, const QVariantList &params = {}) const
    {
        return {QStringLiteral("COD_CLI, NOMBRE"), QStringLiteral("T_CLIENTES"), where, params,
                {{QStringLiteral("NOMBRE"), true, QStringLiteral("''")}, {QStringLiteral("COD_CLI"), false, {}}}};
    }

    // The codes in the list's order, read in one statement.
    QList<int> todos(const QString &where = {}, const QVariantList &params = {})
    {
        QList<int> codigos;
        const QString nombre = db::sortExpression(c->engine(), QStringLiteral("NOMBRE"), true, QStringLiteral("''"));
        auto q = c->select(QStringLiteral("SELECT COD_CLI FROM T_CLIENTES %1 ORDER BY %2, COD_CLI")
                               .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, nombre),
                           params);
        while (q && q->next())
            codigos << q->value(0).toInt();
        return codigos;
    }

    static QList<int> codigos(const ui::LazyListModel &m)
    {
        QList<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.value(i, 0).toInt();
        return r;
    }

    TempProgramFolder folder;
    db::DataLink link;
    std::optional<db::Connection> c;
};

TEST_F(LazyListDb, ReadsAPageAtATimeAndScrollingDownGivesEveryRowOnce)
{
    ui::LazyListModel m;
    m.setPageSize(16);
    ASSERT_TRUE(m.open(*c, porNombre()));
    EXPECT_EQ(m.rowCount(), 16);
    EXPECT_EQ(m.columnCount(), 2);  // the order's keys are not columns
    EXPECT_FALSE(m.canFetchBefore());
    while (m.canFetchMore())
        m.fetchMore();
    EXPECT_EQ(codigos(m), todos());
    EXPECT_EQ(m.fieldIndex(QStringLiteral("nombre")), 1);
}

TEST_F(LazyListDb, AFilteredListKeepsItsFilterOnEveryPage)
{
    ui::LazyListModel m;
    m.setPageSize(5);
    ASSERT_TRUE(m.open(*c, porNombre(QStringLiteral("NOMBRE LIKE ? AND POBLACION = ?"),
                                     {QStringLiteral("%an%"), QStringLiteral("sevilla")})));
    while (m.canFetchMore())
        m.fetchMore();
    const QList<int> esperados = todos(QStringLiteral("NOMBRE LIKE ? AND POBLACION = ?"),
                                       {QStringLiteral("%an%"), QStringLiteral("sevilla")});
    EXPECT_FALSE(esperados.isEmpty());
    EXPECT_EQ(codigos(m), esperados);
}

TEST_F(LazyListDb, GoingToARecordOrTheEndThenScrollingBothWaysGivesTheWholeList)
{
    const QList<int> lista = todos();
    ui::LazyListModel m;
    m.setPageSize(10);
    ASSERT_TRUE(m.open(*c, porNombre()));

    // A record with no name, one among repeated names, and the last one.
    for (const int codigo : {lista.at(3), lista.at(150), lista.last(), lista.first()}) {
        const int fila = m.goToRecord(QStringLiteral("COD_CLI = ?"), {codigo});
        ASSERT_GE(fila, 0) << codigo;
        EXPECT_EQ(m.value(fila, 0).toInt(), codigo);
        while (m.canFetchBefore())
            m.fetchBefore();
        while (m.canFetchMore())
            m.fetchMore();
        EXPECT_EQ(codigos(m), lista) << codigo;
    }

    const int ultima = m.goToEnd();
    EXPECT_EQ(m.value(ultima, 0).toInt(), lista.last());
    EXPECT_FALSE(m.canFetchMore());
    while (m.canFetchBefore())
        m.fetchBefore();
    EXPECT_EQ(codigos(m), lista);

    // A record the list does not hold leaves the window as it was.
    EXPECT_EQ(m.goToRecord(QStringLiteral("COD_CLI = ?"), {9999}), -1);
    EXPECT_EQ(codigos(m), lista);

    // Opened at its end, a list reads its last page only; scrolling up gives
    // the rest, filtered; one shorter than a page is whole at once.
    const QString sevilla = QStringLiteral("POBLACION = ?");
    const QList<int> deSevilla = todos(sevilla, {QStringLiteral("Sevilla")});
    ASSERT_TRUE(m.openAtEnd(*c, porNombre(sevilla, {QStringLiteral("Sevilla")})));
    EXPECT_EQ(codigos(m), deSevilla.mid(deSevilla.size() - 10));
    EXPECT_FALSE(m.canFetchMore());
    while (m.canFetchBefore())
        m.fetchBefore();
    EXPECT_EQ(codigos(m), deSevilla);
    ASSERT_TRUE(m.openAtEnd(*c, porNombre(QStringLiteral("COD_CLI <= ?"), {5})));
    EXPECT_EQ(codigos(m), todos(QStringLiteral("COD_CLI <= ?"), {5}));
    EXPECT_FALSE(m.canFetchBefore());
}

TEST_F(LazyListDb, ARecordSavedElsewhereIsReadAfreshWhenShown)
{
    ui::LazyListModel m;
    m.setPageSize(8);
    ASSERT_TRUE(m.open(*c, porNombre()));
    ASSERT_TRUE(c->exec(QStringLiteral("UPDATE T_CLIENTES SET NOMBRE = 'Zacarías' WHERE COD_CLI = 1")));
    ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO T_CLIENTES VALUES (301, 'Beatriz', 'Lugo')")));
    for (const int codigo : {1, 301}) {
        const int fila = m.goToRecord(QStringLiteral("COD_CLI = ?"), {codigo});
        ASSERT_GE(fila, 0);
        EXPECT_EQ(m.value(fila, 0).toInt(), codigo);
        while (m.canFetchBefore())
            m.fetchBefore();
        while (m.canFetchMore())
            m.fetchMore();
        EXPECT_EQ(codigos(m), todos());
    }
    EXPECT_EQ(m.value(m.goToRecord(QStringLiteral("COD_CLI = ?"), {1}), 1).toString(), QStringLiteral("Zacarías"));
}

TEST_F(LazyListDb, ADeletedRowLeavesTheListWithoutRereadingIt)
{
    ui::LazyListModel m;
    m.setPageSize(3);
    ASSERT_TRUE(m.open(*c, porNombre(QStringLiteral("COD_CLI <= 4"))));
    QList<int> lista = todos(QStringLiteral("COD_CLI <= 4"));
    ASSERT_EQ(m.rowCount(), 3);
    // Emptying the rows held starts again from the top of what is left.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(c->exec(QStringLiteral("DELETE FROM T_CLIENTES WHERE COD_CLI = ?"), {m.value(0, 0)}));
        lista.removeFirst();
        m.removeListedRow(0);
    }
    while (m.canFetchMore())
        m.fetchMore();
    EXPECT_EQ(codigos(m), lista);
    EXPECT_EQ(m.rowCount(), 1);
}

TEST_F(LazyListDb, ARowChangedOrAddedHereKeepsItsPlaceAndScrollingGoesOnPastIt)
{
    const QList<int> lista = todos();
    ui::LazyListModel m;
    m.setPageSize(10);
    ASSERT_TRUE(m.open(*c, porNombre()));
    ASSERT_TRUE(m.canFetchMore());

    // A changed name stays where the row was read, as do the rows after it.
    m.setListedValue(9, 1, QStringLiteral("Zacarías"));
    m.setListedValue(9, 7, QStringLiteral("no such column"));
    // A new row goes after the last row held; reading on starts after the
    // row that was last, not over again from the top.
    const int nueva = m.appendListedRow();
    EXPECT_EQ(nueva, 10);
    EXPECT_FALSE(m.value(nueva, 0).isValid());
    m.setListedValue(nueva, 0, 999);
    while (m.canFetchMore())
        m.fetchMore();
    QList<int> esperados = lista;
    esperados.insert(10, 999);
    EXPECT_EQ(codigos(m), esperados);
    EXPECT_EQ(m.value(9, 1).toString(), QStringLiteral("Zacarías"));
    EXPECT_EQ(m.value(9, 0).toInt(), lista.at(9));

    // On an empty list the new row is the only one.
    ui::LazyListModel vacia;
    ASSERT_TRUE(vacia.open(*c, porNombre(QStringLiteral("COD_CLI < 0"))));
    EXPECT_EQ(vacia.appendListedRow(), 0);
    EXPECT_EQ(vacia.rowCount(), 1);
    EXPECT_FALSE(vacia.canFetchMore());
    EXPECT_FALSE(vacia.canFetchBefore());
}

// Fault guarded: deleting the last row held of a list read in part left the
// row before it in its place, not the one that followed it.
TEST_F(LazyListDb, ADeletedLastRowHeldGivesWayToTheRowThatFollowedIt)
{
    ui::LazyListModel m;
    m.setPageSize(3);
    ASSERT_TRUE(m.open(*c, porNombre(QStringLiteral("COD_CLI <= 5"))));
    QList<int> lista = todos(QStringLiteral("COD_CLI <= 5"));
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_TRUE(c->exec(QStringLiteral("DELETE FROM T_CLIENTES WHERE COD_CLI = ?"), {m.value(2, 0)}));
    lista.removeAt(2);
    m.removeListedRow(2);
    ASSERT_GE(m.rowCount(), 3);
    EXPECT_EQ(m.value(2, 0).toInt(), lista.at(2));
    while (m.canFetchMore())
        m.fetchMore();
    EXPECT_EQ(codigos(m), lista);
}

TEST_F(LazyListDb, AFailingStatementIsReportedAndLeavesAnEmptyList)
{
    ui::LazyListModel m;
    QString error;
    EXPECT_FALSE(m.open(*c, {QStringLiteral("NO_SUCH"), QStringLiteral("T_CLIENTES"), {}, {},
                             {{QStringLiteral("COD_CLI"), false, {}}}},
                        &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.canFetchMore());
}

// The same table, filled whole into a grid's model on the connection.
class GridFillDb : public LazyListDb {};

TEST_F(GridFillDb, AFilledGridHasEveryRowEachTimeOnOneKeptStatementAndAFailureLeavesItEmpty)
{
    QSqlQueryModel m;
    const QString sql = QStringLiteral("SELECT COD_CLI, POBLACION FROM T_CLIENTES WHERE POBLACION = ? ORDER BY COD_CLI");
    QString error;
    for (const auto &[poblacion, primero] : {std::pair{QStringLiteral("Sevilla"), 1}, {QStringLiteral("Lugo"), 2}}) {
        ASSERT_TRUE(ui::fillModel(&m, *c, sql, {poblacion}, &error)) << error.toStdString();
        ASSERT_EQ(m.rowCount(), 150) << poblacion.toStdString();
        // The last row, then back to the first: the model reads by position.
        EXPECT_EQ(m.data(m.index(149, 0)).toInt(), primero + 298);
        EXPECT_EQ(m.data(m.index(0, 0)).toInt(), primero);
        EXPECT_EQ(m.data(m.index(0, 1)).toString(), poblacion);
    }
    if (testdb::postgres()) {
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                            {QStringLiteral("%WHERE POBLACION = $1%")})
                      .toInt(),
                  1);
    }
    EXPECT_FALSE(ui::fillModel(&m, *c, QStringLiteral("SELECT NO_SUCH FROM T_CLIENTES WHERE COD_CLI = ?"), {1}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 0);
}

}  // namespace
