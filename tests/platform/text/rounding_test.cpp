/*
 * Checks two roundings of doubles: halves away from zero to a number of decimals, and halves to
 * even as a whole number. The first is compared with fixed cases and then, over many generated
 * amounts, with the slower route through decimalText and roundDecimal. Both tests of it compare
 * doubles exactly, without tolerance.
 */
#include "platform/text/rounding.h"

#include "platform/text/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>

namespace {

TEST(RoundHalfAwayFromZero, MoneyRounding)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Exact equality means the result must be the very double that the expected literal gives, not
    // one a last bit away.
    const Case cases[] = {
        {2.675, 2, 2.68},  // 2.67499999... in binary: decided on the decimal text
        {1.005, 2, 1.01},
        {0.285, 2, 0.29},
        {1.45, 1, 1.5},
        {-2.675, 2, -2.68},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {0.5, 0, 1.0},
        {-0.005, 2, -0.01},
        {0.1 + 0.2, 1, 0.3},
        {1234.5678, 2, 1234.57},
        {1234.5678, 4, 1234.5678},
        {7.0, 2, 7.0},
        {99.995, 2, 100.0},
        {123456789.125, 2, 123456789.13},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::roundHalfAwayFromZero(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

// Over amounts of every size, halves in their decimal text among them, the
// result is the value's decimal text rounded as text and read back.
TEST(RoundHalfAwayFromZero, AgreesWithItsDecimalText)
{
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 azar(66);
    std::uniform_real_distribution<double> mantisa(1.0, 10.0);
    std::uniform_int_distribution<int> exponente(-8, 17), decimales(0, 6), milesimas(-2000000, 2000000);
    const auto comprobar = [](double v, int d) {
        const QByteArray texto = text::roundDecimal(text::decimalText(v), d).toLatin1();
        double esperado = 0;
        // from_chars ignores the locale and gives the double nearest to the text, so the reference
        // adds no error of its own.
        std::from_chars(texto.constData(), texto.constData() + texto.size(), esperado);
        // Negative zero also equals 0.0, so this turns it into positive zero before the signs are
        // compared.
        if (esperado == 0.0)
            esperado = 0.0;
        const double r = text::roundHalfAwayFromZero(v, d);
        EXPECT_EQ(r, esperado) << std::setprecision(17) << v << " to " << d;
        // EXPECT_EQ holds 0.0 and -0.0 equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(r), std::signbit(esperado)) << v << " to " << d;
    };
    for (int i = 0; i < 200000; ++i) {
        // Sizes run from 1e-8 to just under 1e18, with the sign alternating.
        const double v = mantisa(azar) * std::pow(10.0, exponente(azar)) * (i % 2 ? -1 : 1);
        comprobar(v, decimales(azar));
        // Thousandths end in 5 half of the time; line amounts as the program works them out.
        const double m = milesimas(azar) / 1000.0;
        comprobar(m, 2);
        comprobar(m * 1.21, 2);
        comprobar(m * 3 * 21 / 100, 2);
        comprobar(m / (1 + 10.0 / 100), 2);
    }
    // Edges of double precision: near 2^52 halves are the finest fraction left, and past 2^53 odd
    // whole numbers are lost. The last two are a huge value with no fraction and the smallest
    // positive double, which rounds to zero.
    for (const double v : {4503599627370495.5, 9007199254740993.0, 1e15 + 0.5, 90071992547409.95, 1e300, 5e-324})
        for (int d = 0; d <= 4; ++d)
            comprobar(v, d);
}

TEST(RoundHalfAwayFromZero, ZeroHasNoSign)
{
    const double r = text::roundHalfAwayFromZero(-0.004, 2);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r));
}

TEST(RoundHalfEven, WholeNumberConversion)
{
    struct Case {
        double value;
        qint64 expected;
    };
    // A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The last value lies between
    // ...495 and ...496 and takes the even one.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4, 2}, {2.6, 3}, {-2.6, -3}, {0.0, 0}, {7.0, 7}, {-7.0, -7},
        {4503599627370495.5, 4503599627370496},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::roundHalfEven(c.value), c.expected) << c.value;

    // NaN gives zero and values beyond qint64 stop at its limits; a bare cast of these would be
    // undefined behaviour.
    EXPECT_EQ(text::roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(text::roundHalfEven(1e30), std::numeric_limits<qint64>::max());
    EXPECT_EQ(text::roundHalfEven(-1e30), std::numeric_limits<qint64>::min());
}

}  // namespace
