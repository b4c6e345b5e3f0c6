#include "platform/db/money.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>

using db::Money;

namespace {

Money m(const char *decimal) { return *Money::fromDecimalText(QString::fromLatin1(decimal)); }

TEST(Money, DoublesRoundHalfAwayFromZeroAtTheFourthDecimal)
{
    const std::pair<double, const char *> cases[] = {
        {1234.5, "1234.5000"},   {0.1 + 0.2, "0.3000"},   {2.675, "2.6750"},       {0.00005, "0.0001"},
        {-0.00005, "-0.0001"},   {0.00004999, "0.0000"}, {-1234.56785, "-1234.5679"}, {123456789.12345, "123456789.1235"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(Money::fromDouble(value)->toDecimalText(), QString::fromLatin1(text)) << value;
    EXPECT_FALSE(Money::fromDouble(1e300));
    EXPECT_FALSE(Money::fromDouble(std::nan("")));
}

// A double is read as the 15 significant digits its text shows: the same
// amount as that text typed, at every magnitude and number of decimals.
TEST(Money, ADoubleIsTheAmountItsTextShows)
{
    std::mt19937_64 azar(20261217);
    std::uniform_real_distribution<double> mantisa(-1.0, 1.0);
    int distintas = 0;
    for (int potencia = -9; potencia <= 16; ++potencia) {
        for (int i = 0; i < 400; ++i) {
            double valor = mantisa(azar) * std::pow(10.0, potencia);
            if (i % 4 == 0)  // on a half, where rounding turns
                valor = std::round(valor * 1000) / 1000 + (valor < 0 ? -0.0005 : 0.0005);
            for (int decimales = 0; decimales <= 4; ++decimales) {
                const auto doble = Money::fromDouble(valor, decimales);
                const auto texto = Money::fromVariant(QString::number(valor, 'g', 15), decimales);
                if (std::fabs(valor) >= 1e16) {
                    distintas += doble.has_value();
                    continue;
                }
                if (doble != texto) {
                    ++distintas;
                    ADD_FAILURE() << qPrintable(QString::number(valor, 'g', 17)) << " at " << decimales;
                }
            }
        }
    }
    EXPECT_EQ(distintas, 0);
    EXPECT_EQ(Money::fromDouble(-0.0, 2), Money());
    EXPECT_EQ(Money::fromDouble(0.005, 2), m("0.01"));
    EXPECT_EQ(Money::fromDouble(-2.675, 2), m("-2.68"));
}

TEST(Money, FormatsWithSpanishSeparators)
{
    EXPECT_EQ(m("1234.5").format(), QStringLiteral("1.234,50"));
    EXPECT_EQ(m("0").format(), QStringLiteral("0,00"));
    EXPECT_EQ(m("-1234.5").format(), QStringLiteral("-1.234,50"));
    EXPECT_EQ(m("2.675").format(QStringLiteral("###,##0.00 €")), QStringLiteral("2,68 €"));
    EXPECT_EQ(m("-0.004").format(), QStringLiteral("0,00"));
    EXPECT_EQ(m("1234567.891").format(QStringLiteral("#,###,###,##0.00")), QStringLiteral("1.234.567,89"));
}

TEST(Money, ParsesWhatUsersTypeAndRefusesTheRest)
{
    EXPECT_EQ(Money::parse(QStringLiteral("1.234,50")), m("1234.5"));
    EXPECT_EQ(Money::parse(QStringLiteral("12,5 €")), m("12.5"));
    EXPECT_EQ(Money::parse(QStringLiteral("-0,00005")), m("-0.0001"));
    for (const char *bad : {"", "abc", "12,5,3", "1,2x"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad))) << bad;
}

TEST(Money, ArithmeticIsExactAndProductsRoundOnce)
{
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum = *(sum + m("0.1"));
    EXPECT_EQ(sum, Money::fromInt(100));
    EXPECT_EQ(m("19.99").times(3), m("59.97"));
    EXPECT_EQ(m("100").times(0.21), m("21"));
    EXPECT_EQ(m("121").dividedBy(1.21), m("100"));
    EXPECT_EQ(m("10").dividedBy(3), m("3.3333"));
    EXPECT_EQ(m("-10").dividedBy(3), m("-3.3333"));
    EXPECT_EQ(m("0.0005").times(0.5), m("0.0003"));  // 0.00025 rounds away from zero
    EXPECT_FALSE(m("1").dividedBy(0));
    EXPECT_EQ(m("2.345").rounded(2), m("2.35"));
    EXPECT_EQ(m("-2.345").rounded(2), m("-2.35"));
    EXPECT_EQ(m("2.5").rounded(0), m("3"));
}

// A purchase line's surcharge of 0,5 % on 10,99 is 0,05495: rounded first
// at four decimals (0,0550) and then at two it came out 0,06. Every product
// is worked out exactly and rounded once, at the decimals asked for.
TEST(Money, ProductsRoundOnceFromTheExactValue)
{
    struct Caso {
        const char *importe;
        std::initializer_list<double> factores, divisores;
        int decimales;
        const char *esperado;
    };
    const Caso casos[] = {
        // A cent high when rounded twice, right now.
        {"10.99", {0.5}, {100}, 2, "0.05"},
        {"0.99", {0.5}, {100}, 2, "0"},
        {"1.19", {10.5}, {100}, 2, "0.12"},
        {"30.99", {0.5}, {100}, 2, "0.15"},
        {"-10.99", {0.5}, {100}, 2, "-0.05"},
        {"10.99", {0.005}, {}, 2, "0.05"},  // the rate as a double not exact in binary
        {"1.19", {0.105}, {}, 2, "0.12"},
        // Right before and still right.
        {"100", {21}, {100}, 2, "21"},
        {"10.05", {21}, {100}, 2, "2.11"},
        {"12", {0.5}, {100}, 2, "0.06"},
        {"100", {15}, {100}, 2, "15"},
        {"100", {5.2}, {100}, 2, "5.2"},
        // Halves go away from zero.
        {"0.01", {0.5}, {}, 2, "0.01"},
        {"-0.01", {0.5}, {}, 2, "-0.01"},
        {"0.125", {1}, {}, 2, "0.13"},
        {"-0.125", {1}, {}, 2, "-0.13"},
        {"2.5", {1}, {}, 0, "3"},
        {"0.0005", {0.5}, {}, 4, "0.0003"},
        // Dividing out VAT: 12,10 / 1,21 and a discount net of VAT.
        {"12.10", {}, {1.21}, 2, "10"},
        {"12.10", {2, 10}, {121}, 2, "2"},
        {"1", {}, {3}, 2, "0.33"},
        {"2", {}, {3}, 2, "0.67"},
        // Long factors and the largest amounts, past 128 bits on the way.
        {"900000000000000", {0.333333333333333, 0.333333333333333, 3, 3}, {}, 4, "899999999999998.2"},
        {"1000", {0.333333333333333, 7.0 / 3}, {1.0 / 7}, 2, "5444.44"},
        {"-123456789.1234", {0.999999999999999, 1.00000000000001}, {1.21, 0.7}, 4, "-145757720.3346"},
        {"922337203685477.5807", {1}, {}, 4, "922337203685477.5807"},
        {"922337203685477.5807", {0.5}, {}, 2, "461168601842738.79"},
        {"-922337203685477.5807", {1}, {1}, 4, "-922337203685477.5807"},
        {"3", {1e-40}, {}, 4, "0"},
        {"0", {1e300}, {}, 2, "0"},
    };
    for (const Caso &c : casos) {
        const auto r = m(c.importe).scaled(c.factores, c.divisores, c.decimales);
        ASSERT_TRUE(r) << c.importe << " -> " << c.esperado;
        EXPECT_EQ(r->toDecimalText(), m(c.esperado).toDecimalText()) << c.importe << " at " << c.decimales;
    }
    EXPECT_EQ(m("10.99").times(0.005, 2), m("0.05"));
    EXPECT_EQ(m("121").dividedBy(1.21, 2), m("100"));

    // Outside the range, a divisor 0 and what is no number give nothing.
    const Money max = Money::fromUnits(Money::Max);
    EXPECT_EQ(max.times(1, 2), m("922337203685477.58"));
    EXPECT_FALSE(max.times(1, 3));  // 922.337.203.685.477,581
    EXPECT_FALSE((-max).times(1, 3));
    EXPECT_FALSE(max.times(1.0000000000001));
    EXPECT_FALSE(max.dividedBy(0.999999999999999));
    EXPECT_FALSE(m("1").scaled({1e300, 1e300}, {}, 2));
    EXPECT_FALSE(m("1").scaled({2}, {0}, 2));
    EXPECT_FALSE(m("1").times(std::nan(""), 2));
    EXPECT_FALSE(m("1").dividedBy(HUGE_VAL, 2));
    EXPECT_FALSE(m("1").scaled({1, 1, 1}, {1, 1}, 2));  // five numbers
}

// The bases of amounts at several VAT rates: 0,85 twice at 21 % was 2 x
// 0,7025 (each quotient at four decimals) = 1,41, where the exact 1,404958...
// is 1,40.
TEST(Money, ASumOfQuotientsRoundsOnceFromTheExactSum)
{
    using Q = Money::Quotient;
    struct Caso {
        std::vector<Q> terminos;
        int decimales;
        const char *esperado;  // nullptr: no figure
    };
    const Caso casos[] = {
        {{{m("1.70"), 100, 121}}, 2, "1.40"},
        {{{m("0.85"), 100, 121}, {m("0.85"), 100, 121}}, 2, "1.40"},
        {{{m("1.70"), 21, 121}}, 2, "0.30"},
        {{{m("1.70"), 100, 121}}, 4, "1.405"},
        // 2 x 1,50 at 10 % and 5,00 at 21 %: 2,7272... + 4,1322... = 6,8595...
        {{{m("3"), 100, 110}, {m("5"), 100, 121}}, 2, "6.86"},
        {{{m("3"), 10, 110}, {m("5"), 21, 121}}, 2, "1.14"},
        // Halves away from zero, a refund against a sale, a rate of 10,5 %.
        {{{m("0.01"), 1, 2}}, 2, "0.01"},
        {{{m("-0.01"), 1, 2}}, 2, "-0.01"},
        {{{m("12.10"), 100, 121}, {m("-12.10"), 100, 121}}, 2, "0"},
        {{{m("-2.42"), 100, 121}, {m("1.105"), 100, 110.5}}, 2, "-1"},
        {{}, 2, "0"},
        // The largest amount still fits; a divisor 0 gives nothing.
        {{{m("922337203685477.5807"), 1, 1}}, 4, "922337203685477.5807"},
        {{{m("922337203685477.5807"), 1, 1}, {m("1"), 1, 1}}, 4, nullptr},
        {{{m("1"), 1, 0}}, 2, nullptr},
    };
    for (const Caso &c : casos) {
        const auto r = Money::sumOfQuotients(c.terminos, c.decimales);
        if (!c.esperado) {
            EXPECT_FALSE(r) << c.terminos.size();
            continue;
        }
        ASSERT_TRUE(r) << c.esperado;
        EXPECT_EQ(r->toDecimalText(), m(c.esperado).toDecimalText()) << c.esperado;
    }
    // Twenty rates of two decimals each still have room.
    std::vector<Q> muchos;
    for (int i = 0; i < 20; ++i)
        muchos.push_back({m("1000"), 100, 100 + i + 0.25});
    EXPECT_TRUE(Money::sumOfQuotients(muchos, 2));
}

// 15 whole digits passed the text check and the scaling by 10.000 wrapped
// round: 999999999999999 became -844674407370956. Products wrapped alike.
TEST(Money, NothingOutsideTheRangeIsEverMadeAndNothingWrapsRound)
{
    const Money max = Money::fromUnits(Money::Max);
    EXPECT_EQ(Money::parse(QStringLiteral("922.337.203.685.477,5807")), max);
    for (const char *fuera : {"999999999999999", "922337203685477.5808", "-922337203685477.5808", "1000000000000000"})
        EXPECT_FALSE(Money::fromDecimalText(QString::fromLatin1(fuera))) << fuera;
    EXPECT_FALSE(Money::fromDouble(999999999999999.0));
    EXPECT_FALSE(Money::fromDouble(922337203685477.6, 0));
    EXPECT_FALSE(Money::fromInt(922337203685478));
    EXPECT_FALSE(Money::fromVariant(QVariant(qulonglong(1) << 63)));

    const Money half = *Money::fromInt(500000000000000);
    EXPECT_FALSE(half + half);
    EXPECT_FALSE(-half - half);
    EXPECT_FALSE(half * 2);
    EXPECT_FALSE(half.times(2));
    EXPECT_FALSE(m("1").times(1e15));
    EXPECT_FALSE(m("0.5").times(1e300));
    EXPECT_FALSE(half.dividedBy(0.5));
    EXPECT_FALSE(max.rounded(0));
    EXPECT_FALSE(m("1").times(std::nan("")));
    EXPECT_EQ(half + -half, Money());
    EXPECT_EQ(max - max, Money());
    EXPECT_EQ(Money().times(1e300), Money());
    EXPECT_EQ(m("3").times(1e-40), Money());
}

// A sum an engine computed is rounded once at the figure shown: 0,41496 is
// 0,41, where rounding it first at four decimals (0,4150) showed 0,42.
TEST(Money, EngineSumsRoundOnceAtTheDecimalsShown)
{
    EXPECT_EQ(Money::fromDouble(7 * 1.14 * 0.052, 2), m("0.41"));
    EXPECT_EQ(Money::fromDouble(0.125, 2), m("0.13"));
    EXPECT_EQ(Money::fromDouble(-0.125, 2), m("-0.13"));
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2 + 0.005, 2), m("0.31"));
    EXPECT_EQ(Money::fromDouble(2.4445, 3), m("2.445"));
    EXPECT_EQ(Money::fromDouble(1234.5678, 0), m("1235"));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("0.41496")), 2), m("0.41"));
    EXPECT_EQ(Money::fromVariant(QVariant(7 * 1.14 * 0.052), 2), m("0.41"));

    // A line's tax as an engine computes it, price * units * (rate / 100) in
    // binary floating point, rounds once to the cent the exact product gives,
    // over common prices, units and rates.
    int distintas = 0;
    for (qint64 centimos = 1; centimos <= 3000; centimos += 7)
        for (qint64 unidades = 1; unidades <= 12; ++unidades)
            for (qint64 decimas : {5, 14, 40, 52, 100, 210}) {  // rate in tenths of a percent
                const double motor = double(centimos) / 100 * double(unidades) * (double(decimas) / 10 / 100.0);
                // Exact: centimos * unidades * decimas / 1000 cents, half away from zero.
                const qint64 exacto = (2 * centimos * unidades * decimas + 1000) / 2000;
                if (Money::fromDouble(motor, 2) != Money::fromUnits(exacto * 100))
                    ++distintas;
            }
    EXPECT_EQ(distintas, 0);
}

TEST(Money, ReadsDataBaseValuesOfAnyStorage)
{
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant(12)), m("12"));
    EXPECT_EQ(Money::fromVariant(QVariant(12.345)), m("12.345"));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("12.3450"))), m("12.345"));
    EXPECT_FALSE(Money::fromVariant(QVariant(QStringLiteral("doce"))));
    EXPECT_EQ(Money::fromVariant(m("1234.5678").toVariant()), m("1234.5678"));
}

}  // namespace
