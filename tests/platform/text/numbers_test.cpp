/*
 * Checks number text in both directions. Formatting takes a double or a plain decimal string,
 * rounds it as decimal text and lays it out by a pattern, with '.' for thousands and ',' for
 * decimals in the result. Parsing goes the other way: normalizeNumber turns Spanish typing into
 * plain decimal text, and parseNumber gives the value. The last test joins the two by parsing
 * formatted amounts.
 */
#include "platform/text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FormatCase {
    double value;
    const char *pattern;
    const char *expected;
};

TEST(FormatNumber, MoneyStylePatterns)
{
    // In a pattern ',' asks for grouping and '.' marks the decimals, the reverse of the output. So
    // 1234567.891 with two decimals is cut to 1234567.89 and then shown as 1.234.567,89. A '0'
    // forces a digit and '#' does not, which is why 0.5 under "#.##" has no leading zero. An empty
    // pattern shows the decimals the value has, ungrouped.
    const FormatCase cases[] = {
        {1234.5, "###,##0.00", "1.234,50"},
        {0.0, "###,##0.00", "0,00"},
        {-1234.5, "###,##0.00", "-1.234,50"},
        {0.5, "###,##0.00", "0,50"},
        {999.0, "###,##0.00", "999,00"},
        {1234567.891, "#,###,###,##0.00", "1.234.567,89"},
        {-1234567.891, "#,###,###,##0.00", "-1.234.567,89"},
        {1234.5, "###,##0.00 €", "1.234,50 €"},
        {-7.0, "###,##0.00 €", "-7,00 €"},
        {1234.5, "€ #,##0.00", "€ 1.234,50"},
        {1234.5, "##0.00", "1234,50"},  // no ',' in the pattern: no grouping
        {1234.0, "#,##0", "1.234"},     // four digits are grouped
        {999.0, "#,##0", "999"},
        {1e15, "#,##0", "1.000.000.000.000.000"},
        {3.14159, "0", "3"},
        {21.0, "0.00%", "21,00%"},      // '%' is only a sign
        {5.0, "0 'x'", "5 'x'"},        // quotes in the suffix are kept
        {0.5, "#.##", ",5"},
        {1234.5, "", "1234,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
}

TEST(FormatNumber, RoundsHalfAwayFromZeroAsTheValueReads)
{
    // Rounding looks at the short decimal text of the double, not its binary value: 2.675 is a
    // half and goes up. A carry may lengthen the number, as 9.995 becoming 10,00, or add a group,
    // as 999999.995 does. The twenty '#' places would expose the binary tail of 0.1 + 0.2 if it
    // were not dropped first.
    const FormatCase cases[] = {
        {2.675, "0.00", "2,68"},    // 2.67499999... in binary
        {1.005, "0.00", "1,01"},
        {-2.675, "0.00", "-2,68"},
        {0.005, "0.00", "0,01"},
        {-0.005, "0.00", "-0,01"},
        {-0.004, "0.00", "0,00"},   // rounds to zero: no minus sign
        {-0.0, "###,##0.00", "0,00"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "#,##0", "1"},
        {9.995, "0.00", "10,00"},
        {999999.995, "###,##0.00", "1.000.000,00"},
        {0.1 + 0.2, "0.####################", "0,3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
}

TEST(FormatNumber, PatternSections)
{
    // Sections separated by ';' serve positive, negative and zero values. The choice follows the
    // rounded value: 0.001 becomes 0.00 and takes the zero section, and -0.001 is no longer
    // negative. A negative section that has content replaces the minus sign, so its brackets stand
    // alone.
    const FormatCase cases[] = {
        {-5.0, "#,##0.00;(#,##0.00)", "(5,00)"},
        {1234.5, "#,##0.00;(#,##0.00)", "1.234,50"},
        {-0.001, "#,##0.00;(#,##0.00)", "0,00"},
        {0.001, "#,##0.00;(#,##0.00);cero", "cero"},
        {-3.0, "0.00;;-", "-3,00"},  // empty negative section: the first one, with its minus
        {0.0, "0.00;;-", "-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
}

TEST(FormatNumber, NotANumberShowsNothing)
{
    EXPECT_EQ(text::formatNumber(std::numeric_limits<double>::quiet_NaN(), "0.00"), QString());
    EXPECT_EQ(text::formatNumber(std::numeric_limits<double>::infinity(), "0.00"), QString());
}

TEST(FormatDecimal, ExactDecimalText)
{
    struct Case {
        const char *decimal;
        const char *pattern;
        const char *expected;
    };
    // The input uses '.' for decimals whatever the output looks like, so "1,5" is refused.
    // Malformed text gives an empty result instead of zero.
    const Case cases[] = {
        {"-1234.5", "###,##0.00", "-1.234,50"},
        {"0.0050", "0.00", "0,01"},
        {"-0.0050", "0.00", "-0,01"},
        {"0.0049", "0.00", "0,00"},
        {"-0.0049", "###,##0.00 €", "0,00 €"},
        {"1234", "#,##0", "1.234"},
        // Beyond what a double holds: must come out digit for digit.
        {"12345678901234567.89", "#,##0.00", "12.345.678.901.234.567,89"},
        {"0.125", "0.00", "0,13"},
        {"+3", "0.00", "3,00"},
        {"abc", "0.00", ""},
        {"", "0.00", ""},
        {"1.2.3", "0.00", ""},
        {"1,5", "0.00", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::formatDecimal(QString::fromUtf8(c.decimal), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.expected))
            << c.decimal << " with " << c.pattern;
}

TEST(DecimalText, ShortestWithFifteenDigits)
{
    // Fifteen significant digits are kept, trailing decimal zeros go, and no exponent is used. In
    // 123456789012345678 the first fifteen digits round to 123456789012346 and three zeros hold
    // the magnitude.
    EXPECT_EQ(text::decimalText(2.675), "2.675");
    EXPECT_EQ(text::decimalText(0.1 + 0.2), "0.3");
    EXPECT_EQ(text::decimalText(-1.5), "-1.5");
    EXPECT_EQ(text::decimalText(1e20), "100000000000000000000");
    EXPECT_EQ(text::decimalText(1e-7), "0.0000001");
    EXPECT_EQ(text::decimalText(123456789012345678.0), "123456789012346000");
    EXPECT_EQ(text::decimalText(-0.0), "0");
    EXPECT_EQ(text::decimalText(std::nan("")), QString());
}

TEST(RoundDecimal, HalfAwayFromZeroExactly)
{
    // The result has exactly the requested decimals, padded when needed. Leading zeros go and a
    // sign disappears once the value rounds to zero. In "0012.3449" the fourth decimal, 9, lifts
    // the third from 4 to 5.
    EXPECT_EQ(text::roundDecimal("2.675", 2), "2.68");
    EXPECT_EQ(text::roundDecimal("-0.005", 2), "-0.01");
    EXPECT_EQ(text::roundDecimal("-0.004", 2), "0.00");
    EXPECT_EQ(text::roundDecimal("7", 2), "7.00");
    EXPECT_EQ(text::roundDecimal("99.95", 1), "100.0");
    EXPECT_EQ(text::roundDecimal("-2.5", 0), "-3");
    EXPECT_EQ(text::roundDecimal("0012.3449", 3), "12.345");
    EXPECT_EQ(text::roundDecimal(".5", 0), "1");
    EXPECT_EQ(text::roundDecimal("x", 2), QString());
}

struct ParseCase {
    const char *typed;
    const char *normalized;  // nullptr: refused
};

TEST(NormalizeNumber, AcceptsSpanishTyping)
{
    // The normalized text has '.' for decimals and no grouping, '+' or leading zeros, but keeps
    // typed decimal zeros. For "1.234,50 €" the sign of the currency and the grouping dot go, and
    // the comma becomes a dot: 1234.50. One '€' may stand on either side, with the minus before or
    // after a leading one.
    const ParseCase cases[] = {
        {"1.234,50 €", "1234.50"},
        {"-3,5", "-3.5"},
        {"  42  ", "42"},
        {"+7", "7"},
        {"1234,5", "1234.5"},
        {"1.234.567,8", "1234567.8"},
        {"1.234", "1234"},         // '.' followed by three digits groups thousands
        {"1.234.567", "1234567"},
        {"€ 12", "12"},
        {"€12,5", "12.5"},
        {"-€12", "-12"},
        {"€ -12", "-12"},
        {"12€", "12"},
        {"-3,5 €", "-3.5"},
        {",5", "0.5"},
        {"3,", "3"},
        {"007", "7"},
        {"0,0050", "0.0050"},
        {"-0,00", "0.00"},         // zero loses its sign
        {"0", "0"},
    };
    for (const auto &c : cases) {
        const auto n = text::normalizeNumber(QString::fromUtf8(c.typed));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(n.has_value()) << c.typed;
        EXPECT_EQ(*n, QString::fromUtf8(c.normalized)) << c.typed;
    }
}

TEST(NormalizeNumber, RefusesWhatIsNotANumber)
{
    const char *refused[] = {
        "", "   ", "abc", "12a", "a12", "1e5", "1,2,3", "--3", "+-3", "3-", "€", ",", "-", "€12€",
        "12.34",     // not a group of three
        "1.5",       // a decimal point typed the English way: not guessed
        "1234.567",  // first group longer than three
        "0.123",     // first group starting with 0
        "1.234.5",
        "1..234",
        ".5",
        "1.234,5.6", // a '.' after the ','
        "1 234",     // blank inside the number
        "١٢",        // digits, but not ours
    };
    for (const char *typed : refused) {
        // Both functions run on the same text, so parseNumber cannot accept what normalizeNumber
        // refuses.
        EXPECT_FALSE(text::normalizeNumber(QString::fromUtf8(typed)).has_value()) << typed;
        EXPECT_FALSE(text::parseNumber(QString::fromUtf8(typed)).has_value()) << typed;
    }
}

TEST(ParseNumber, GivesTheValueOrNothing)
{
    // An empty optional never equals a plain value, so a refusal fails these comparisons without
    // being dereferenced.
    EXPECT_EQ(text::parseNumber("1.234,50 €"), 1234.5);
    EXPECT_EQ(text::parseNumber("-3,5"), -3.5);
    EXPECT_EQ(text::parseNumber(" 0,1 "), 0.1);
    EXPECT_EQ(text::parseNumber("1.234"), 1234.0);
    // A typed zero is a number; empty text is not.
    EXPECT_EQ(text::parseNumber("0"), 0.0);
    EXPECT_FALSE(text::parseNumber("").has_value());
    EXPECT_FALSE(text::parseNumber("cero").has_value());
}

TEST(ParseNumber, ReadsBackWhatFormatNumberShows)
{
    // The values have at most two decimals, so the pattern loses nothing and exact equality is a
    // fair demand.
    for (double v : {0.0, 1234.5, -1234567.89, 0.01, 999.99}) {
        const QString shown = text::formatNumber(v, "#,###,###,##0.00 €");
        EXPECT_EQ(text::parseNumber(shown), v) << shown.toStdString();
    }
}

}  // namespace
