/*
 * Pins the SQL text that the dialect functions produce for SQLite and PostgreSQL, and the matching
 * rules of the Spanish LIKE. The DDL and sort checks compare whole strings, so a change of spacing
 * or letter case in the output fails them too. The LIKE cases work on strings alone, with no
 * connection opened.
 */
#include "platform/db/dialect.h"
#include "platform/db/spanishcollation.h"

#include <gtest/gtest.h>

namespace {

TEST(Dialect, TranslatesTheProgramsTableDefinitions)
{
    const QString jet = QStringLiteral(
        "CREATE TABLE T_2017 (ID int identity not null primary key,Asiento int, L_Asiento int, Fecha date, "
        "Cuenta varchar(9), Descripcion varchar(50), Debe currency, Haber currency, Nota memo, Hecho bit, "
        "UNIQUE (Asiento, L_Asiento))");
    // SQLite does not enforce a VARCHAR length, so the CHECK is what holds Cuenta to 9 characters.
    // It accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, so the identity column must be
    // spelled exactly so.
    EXPECT_EQ(db::translateDdl(db::Engine::SQLite, jet),
              QStringLiteral("CREATE TABLE T_2017 (ID INTEGER PRIMARY KEY AUTOINCREMENT, Asiento INTEGER, "
                             "L_Asiento INTEGER, Fecha TEXT, Cuenta VARCHAR(9) COLLATE ES CHECK (length(Cuenta) <= 9), "
                             "Descripcion VARCHAR(50) COLLATE ES CHECK (length(Descripcion) <= 50), Debe NUMERIC(19,4), "
                             "Haber NUMERIC(19,4), "
                             "Nota TEXT COLLATE ES, Hecho BOOLEAN, UNIQUE (Asiento, L_Asiento))"));
}

// A list's order and the index that serves it are written once and must match
// on each engine, or the engine sorts every row at each opening.
TEST(Dialect, IndexKeysMatchTheListsSortExpressions)
{
    const QString ddl =
        QStringLiteral("CREATE INDEX IX_A ON T_ALMACEN (COALESCE(DES_ART, '') COLLATE ES, COD_ART)");
    EXPECT_EQ(db::translateDdl(db::Engine::SQLite, ddl), ddl);
    // PostgreSQL wants an expression used as an index key in its own parentheses; the plain column
    // COD_ART needs none.
    EXPECT_EQ(db::translateDdl(db::Engine::PostgreSQL, ddl),
              QStringLiteral("CREATE INDEX IX_A ON T_ALMACEN ((COALESCE(DES_ART, '')), COD_ART)"));
    EXPECT_EQ(db::sortExpression(db::Engine::SQLite, QStringLiteral("DES_ART"), true, QStringLiteral("''")),
              QStringLiteral("COALESCE(DES_ART, '') COLLATE ES"));
    EXPECT_EQ(db::sortExpression(db::Engine::PostgreSQL, QStringLiteral("DES_ART"), true, QStringLiteral("''")),
              QStringLiteral("COALESCE(DES_ART, '')"));
    // With no replacement for nulls the column comes back bare, without COLLATE, though the flag
    // is still true.
    EXPECT_EQ(db::sortExpression(db::Engine::SQLite, QStringLiteral("COD_ART"), true, {}), QStringLiteral("COD_ART"));
}

TEST(SpanishLike, WildcardsAndEscapes)
{
    // Case is folded but accents count: ÁRBOL matches árbol, arbol does not. With ! as the escape,
    // a!% matches the text a% and not ab.
    struct Case {
        const char *pattern, *value;
        bool match;
    } const cases[] = {
        {"%", "", true},          {"a%", "ABC", true},     {"%c", "abc", true},       {"%b%", "abc", true},
        {"a_c", "AbC", true},     {"a_c", "ac", false},    {"%a%a%", "banana", true}, {"%x%", "banana", false},
        {"Ñ%", "ñandú", true},    {"ÁRBOL", "árbol", true}, {"arbol", "árbol", false}, {"a!%", "a%", true},
        {"a!%", "ab", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::spanishLike(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value), u'!'), c.match)
            << c.pattern << " ~ " << c.value;
}

}  // namespace
