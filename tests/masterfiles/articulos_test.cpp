/*
 * Checks the article rules that need no window: the next code proposed for a new article, and the
 * sums for price and margin. The code rule runs against a real T_ALMACEN table, while the sums
 * take plain amounts. Price is cost x (1 + margin/100) x (1 + VAT/100), and margin undoes it.
 * Rounding to two decimals comes last, when Texto_Importe makes the text.
 */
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
    // As text "99" sorts after "100050", because '9' is greater than '1', so the proposal becomes
    // 99 + 1 = 100.
    alta(QStringLiteral("99"));
    EXPECT_EQ(Articulos::Siguiente_Codigo(c), QStringLiteral("100"));
    alta(QStringLiteral("abc"));
    EXPECT_EQ(Articulos::Siguiente_Codigo(c), QString());  // not numeric: no proposal
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_ALMACEN")));
    // The code is read as a number, so its leading zeros are lost: 123 + 1 = 124.
    alta(QStringLiteral("000123"));
    EXPECT_EQ(Articulos::Siguiente_Codigo(c), QStringLiteral("124"));
    // One row per code, letter case ignored.
    EXPECT_FALSE(c.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART) VALUES ('000123')")));
}

// Fault guarded (the 1,06 case): the price rule rounded the cost times the
// margin to four decimals before the VAT, and 1,47499... showed as 1,48.
TEST(Articulos, MarginAndPriceRules)
{
    // Second row: 1 x 1.25 x 1.21 = 1.5125, shown as 1,51.
    const struct {
        const char *coste;
        double margen, iva;
        const char *precio;
    } precios[] = {
        {"10", 20, 21, "14,52"}, {"1", 25, 21, "1,51"}, {"1.06", 15, 21, "1,47"}, {"0", 20, 21, "0,00"},
        {"2.5", 0, 10, "2,75"},
    };
    for (const auto &p : precios) {
        SCOPED_TRACE(p.coste);
        EXPECT_EQ(Articulos::Texto_Importe(Articulos::Precio(m(p.coste), p.margen, p.iva)), QString(p.precio));
    }
    EXPECT_NEAR(Articulos::Precio(m("1.06"), 15, 21), 1.47499, 1e-12);  // unrounded
    // 14.52 / 1.21 = 12, which is 20 % over the cost of 10.
    EXPECT_EQ(Articulos::Texto_Importe(*Articulos::Margen(m("14.52"), m("10"), 21)), QStringLiteral("20,00"));
    EXPECT_EQ(Articulos::Texto_Importe(*Articulos::Margen(m("0"), m("10"), 21)), QStringLiteral("-100,00"));
    EXPECT_FALSE(Articulos::Margen(m("14.52"), m("0"), 21));  // no purchase price: no margin
    EXPECT_EQ(Articulos::Texto_Importe(1234.5), QStringLiteral("1.234,50"));
}

}  // namespace
