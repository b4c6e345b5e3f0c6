#include "platform/text/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RoundHalfAwayFromZero, MoneyRounding)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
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
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4, 2}, {2.6, 3}, {-2.6, -3}, {0.0, 0}, {7.0, 7}, {-7.0, -7},
        {4503599627370495.5, 4503599627370496},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::roundHalfEven(c.value), c.expected) << c.value;

    EXPECT_EQ(text::roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(text::roundHalfEven(1e30), std::numeric_limits<qint64>::max());
    EXPECT_EQ(text::roundHalfEven(-1e30), std::numeric_limits<qint64>::min());
}

}  // namespace
