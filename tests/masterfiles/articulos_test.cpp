#include "masterfiles/articulos.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using db::Money;

namespace {

Money m(const char *texto) { return *Money::fromDecimalText(QString::fromLatin1(texto)); }

TEST(ArticulosDb, TheNextCodeFollowsTheHighestInTextOrder)
{
    TempProgramFolder folder;
    db::Connection c(testdb::fresh(QStringLiteral("1.mdb")));
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    auto alta = [&](const QString &codigo) {
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART, PVP1_ART, IVA_ART) VALUES (?, 'x', 1, 21)"),
                           {codigo}));
    };
    EXPECT_EQ(Articulos::Siguiente_Codigo(c), QStringLiteral("100001"));
    for (int i = 100001; i <= 100050; ++i)
        alta(QString::number(i));
    EXPECT_EQ(Articulos::Siguiente_Codigo(c), QStringLiteral("100051"));
    alta(QStringLiteral("99"));
    EXPECT_EQ(Articulos::Siguiente_Codigo(c), QStringLiteral("100"));
    alta(QStringLiteral("abc"));
    EXPECT_EQ(Articulos::Siguiente_Codigo(c), QString());  // not numeric: no proposal
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_ALMACEN")));
    alta(QStringLiteral("000123"));
    EXPECT_EQ(Articulos::Siguiente_Codigo(c), QStringLiteral("124"));
    // One row per code, letter case ignored.
    EXPECT_FALSE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART) VALUES ('000123')")));
}

TEST(Articulos, MarginAndPriceRules)
{
    EXPECT_EQ(Articulos::Texto_Importe(Articulos::Precio(m("10"), 20, 21).toDouble()), QStringLiteral("14,52"));
    EXPECT_EQ(Articulos::Texto_Importe(Articulos::Precio(m("1"), 25, 21).toDouble()), QStringLiteral("1,51"));
    EXPECT_EQ(Articulos::Precio(m("1"), 25, 21), m("1.5125"));
    EXPECT_EQ(Articulos::Texto_Importe(*Articulos::Margen(m("14.52"), m("10"), 21)), QStringLiteral("20,00"));
    EXPECT_EQ(Articulos::Texto_Importe(*Articulos::Margen(m("0"), m("10"), 21)), QStringLiteral("-100,00"));
    EXPECT_FALSE(Articulos::Margen(m("14.52"), m("0"), 21));  // no purchase price: no margin
    EXPECT_EQ(Articulos::Precio(m("0"), 20, 21), Money());
    EXPECT_EQ(Articulos::Texto_Importe(1234.5), QStringLiteral("1.234,50"));
}

}  // namespace
