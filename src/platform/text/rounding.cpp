#include "platform/text/rounding.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace text {

namespace {

// 10^0 .. 10^15, and 10^0 .. 10^22 as doubles (each one exact).
constexpr auto Potencias = [] {
    std::array<std::int64_t, 16> p{1};
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();
constexpr auto Escalas = [] {
    std::array<double, 23> p{1.0};
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// The rounding worked on the 15 significant digits as an integer, for the
// values whose rounded figure is a whole number of units below 2^53 with at
// most 22 decimals (every amount): the same digits decimalText reads, the
// same decision on the first digit dropped, and units / 10^decimals is the
// double nearest that decimal, as reading its text gives. Nullopt otherwise.
std::optional<double> roundFast(double value, int decimals)
{
    if (decimals > 22)
        return std::nullopt;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (written.ec != std::errc())
        return std::nullopt;
    // "-d.dddddddddddddde+XX": 15 digits and the exponent of the first.
    const char *p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::int64_t digits = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits = digits * 10 + (*p - '0');
    int exponent = 0;
    if (std::from_chars(p[1] == '+' ? p + 2 : p + 1, written.ptr, exponent).ec != std::errc())
        return std::nullopt;
    // The digits stand for digits * 10^(exponent - 14); in units of
    // 10^-decimals, `dropped` of them fall below the last kept place.
    const int dropped = 14 - exponent - decimals;
    std::int64_t units;
    if (dropped > 15) {
        units = 0;
    } else if (dropped > 0) {
        const std::int64_t divisor = Potencias[dropped];
        units = digits / divisor + (digits % divisor >= divisor / 2 ? 1 : 0);
    } else if (dropped >= -1) {
        units = digits * Potencias[-dropped];
    } else {
        return std::nullopt;
    }
    constexpr std::int64_t Limite = 1LL << 53;
    if (units >= Limite)
        return std::nullopt;
    if (units == 0)
        return 0.0;  // no negative zero
    const double result = static_cast<double>(units) / Escalas[decimals];
    return negative ? -result : result;
}

}  // namespace

double roundHalfAwayFromZero(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    decimals = std::max(decimals, 0);
    if (value == 0.0)
        return 0.0;
    if (const auto r = roundFast(value, decimals))
        return *r;
    const QString decimal = decimalText(value);
    if (decimal.isEmpty())
        return value;  // NaN or infinity
    const QByteArray rounded = roundDecimal(decimal, decimals).toLatin1();
    double result = 0.0;
    const auto r = std::from_chars(rounded.constData(), rounded.constData() + rounded.size(), result);
    if (r.ec != std::errc())
        return value;
    return result == 0.0 ? 0.0 : result;  // no negative zero
}

qint64 roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    const double below = std::floor(value);
    const double rest = value - below;  // exact
    double whole = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        whole = below + 1.0;
    if (whole >= limit)
        return std::numeric_limits<qint64>::max();
    return qint64(whole);
}

}  // namespace text
