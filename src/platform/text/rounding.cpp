#include "platform/text/rounding.h"

#include "platform/text/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace text {

double roundHalfAwayFromZero(double value, int decimals)
{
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
