#include "platform/db/money.h"

#include <gtest/gtest.h>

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
        sum += m("0.1");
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
