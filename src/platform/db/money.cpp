#include "platform/db/money.h"

#include <stdexcept>

#include "platform/text/numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace db {

namespace {

// Whether `units` lies in the money type's symmetric range.
bool inRange(__int128 units) { return units <= Money::Max && units >= -Money::Max; }

// Turns an exact decimal text into ten-thousandths, rounded half away from
// zero at `decimals` places (0..4); nullopt outside the range.
std::optional<std::int64_t> unitsFromDecimal(const QString &decimal, int decimals = 4)
{
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = re.match(decimal.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const bool negative = m.captured(1) == u"-";
    QString whole = m.captured(2);
    QString fraction = m.captured(3);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 15)
        return std::nullopt;
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const bool roundUp = fraction.size() > decimals && fraction.at(decimals) >= u'5';
    fraction = fraction.left(decimals).leftJustified(4, u'0');
    std::int64_t units = 0;
    if (__builtin_mul_overflow(whole.isEmpty() ? 0 : whole.toLongLong(), Money::Scale, &units) ||
        __builtin_add_overflow(units, fraction.toLongLong(), &units) ||
        (roundUp && __builtin_add_overflow(units, step, &units)))
        return std::nullopt;
    return negative ? -units : units;
}

// The 15-significant-digit form of a double: what a user sees of the number.
QString decimalForm(double value)
{
    const QString g = QString::number(value, 'g', 15);
    return g.contains(u'e') ? QString::number(value, 'f', 10) : g;
}

// Whether the value may lie halfway between two 15-digit decimals (its 16th
// and 17th significant digits "50"), where the text form rounds its own way.
bool mitadEnLaCifra16(double value)
{
    char todo[48];
    const auto escrito = std::to_chars(todo, todo + sizeof todo, value, std::chars_format::scientific, 16);
    if (escrito.ec != std::errc())
        return true;
    // d.dddddddddddddddde±x: the 16th and 17th significant digits follow the
    // first fifteen.
    const char *p = todo + (todo[0] == '-' ? 1 : 0);
    return p[16] == '5' && p[17] == '0';
}

}  // namespace

std::optional<Money> Money::fromInt(std::int64_t whole)
{
    std::int64_t units = 0;
    if (__builtin_mul_overflow(whole, Scale, &units) || !inRange(units))
        return std::nullopt;
    return Money(units);
}

std::optional<Money> Money::fromDouble(double value) { return fromDouble(value, 4); }

std::optional<Money> Money::fromDouble(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        return std::nullopt;
    // The 15 significant digits without an exponent, as the text form gives
    // them, read here digit by digit; the exponent form takes the text way.
    char digitos[48];
    const auto escrito = std::to_chars(digitos, digitos + sizeof digitos, value, std::chars_format::general, 15);
    if (escrito.ec == std::errc() && std::find(digitos, escrito.ptr, 'e') == escrito.ptr && !mitadEnLaCifra16(value)) {
        const char *p = digitos;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        std::int64_t whole = 0;
        for (; p != escrito.ptr && *p != '.'; ++p)
            whole = whole * 10 + (*p - '0');  // at most 15 digits
        const char *fraction = p == escrito.ptr ? p : p + 1;
        const int length = int(escrito.ptr - fraction);
        decimals = std::clamp(decimals, 0, 4);
        std::int64_t kept = 0;
        for (int i = 0; i < 4; ++i)
            kept = kept * 10 + (i < decimals && i < length ? fraction[i] - '0' : 0);
        std::int64_t step = 1;
        for (int i = decimals; i < 4; ++i)
            step *= 10;
        const bool roundUp = length > decimals && fraction[decimals] >= '5';
        std::int64_t units = 0;
        if (__builtin_mul_overflow(whole, Money::Scale, &units) || __builtin_add_overflow(units, kept, &units) ||
            (roundUp && __builtin_add_overflow(units, step, &units)))
            return std::nullopt;
        return Money(negative ? -units : units);
    }
    const auto units = unitsFromDecimal(decimalForm(value), decimals);
    if (!units)
        return std::nullopt;
    return Money(*units);
}

std::optional<Money> Money::fromDecimalText(const QString &decimal)
{
    const auto units = unitsFromDecimal(decimal);
    return units ? std::optional<Money>(Money(*units)) : std::nullopt;
}

std::optional<Money> Money::parse(const QString &typed)
{
    const auto decimal = text::normalizeNumber(typed);
    return decimal ? fromDecimalText(*decimal) : std::nullopt;
}

std::optional<Money> Money::fromVariant(const QVariant &value) { return fromVariant(value, 4); }

std::optional<Money> Money::fromVariant(const QVariant &value, int decimals)
{
    if (value.isNull() || !value.isValid())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return fromInt(value.toLongLong());
    case QMetaType::ULongLong:
        if (value.toULongLong() > std::uint64_t(Max))
            return std::nullopt;
        return fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble(), decimals);
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return Money();
    if (const auto units = unitsFromDecimal(text, decimals))
        return Money(*units);
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? fromDouble(d, decimals) : std::nullopt;
}

double Money::toDouble() const { return double(units_) / double(Scale); }

QString Money::toDecimalText() const
{
    const std::int64_t magnitude = units_ < 0 ? -units_ : units_;
    return QStringLiteral("%1%2.%3")
        .arg(units_ < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / Scale)
        .arg(magnitude % Scale, 4, 10, QChar(u'0'));
}

QVariant Money::toVariant() const { return toDouble(); }

QString Money::format(const QString &pattern) const { return text::formatDecimal(toDecimalText(), pattern); }

std::optional<Money> Money::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const __int128 magnitude = units_ < 0 ? -__int128(units_) : __int128(units_);
    const __int128 r = (magnitude + step / 2) / step * step;
    if (!inRange(r))
        return std::nullopt;
    return Money(static_cast<std::int64_t>(units_ < 0 ? -r : r));
}

std::optional<Money> Money::operator+(Money o) const
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(units_, o.units_, &r) || !inRange(r))
        return std::nullopt;
    return Money(r);
}

std::optional<Money> Money::operator-(Money o) const { return *this + (-o); }

std::optional<Money> Money::operator*(std::int64_t n) const
{
    std::int64_t r = 0;
    if (__builtin_mul_overflow(units_, n, &r) || !inRange(r))
        return std::nullopt;
    return Money(r);
}

namespace {

// The 15-significant-digit decimal form of a double as mantissa / 10^scale.
bool decimalParts(double value, __int128 &mantissa, int &scale)
{
    if (!std::isfinite(value))
        return false;
    QString text = QString::number(value, 'e', 14);  // d.dddddddddddddde±x
    const qsizetype e = text.indexOf(u'e');
    const int exponent = text.mid(e + 1).toInt();
    QString digits = text.left(e).remove(u'.');
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    mantissa = digits.toLongLong();
    scale = 14 - exponent;
    if (scale < -20)
        return false;  // no amount times (or over) such a number stays in range
    while (scale < 0) {
        mantissa *= 10;
        ++scale;
    }
    if (negative)
        mantissa = -mantissa;
    return true;
}

__int128 pow10(int n)
{
    __int128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// n / d rounded half away from zero.
__int128 divideRounded(__int128 n, __int128 d)
{
    const bool negative = (n < 0) != (d < 0);
    const __int128 an = n < 0 ? -n : n;
    const __int128 ad = d < 0 ? -d : d;
    const __int128 r = (2 * an + ad) / (2 * ad);
    return negative ? -r : r;
}

}  // namespace

std::optional<Money> Money::times(double factor) const
{
    // Exact product of the amount and the factor's decimal form, rounded once.
    if (!std::isfinite(factor))
        return std::nullopt;
    if (units_ == 0 || factor == 0)
        return Money();
    __int128 mantissa = 0;
    int scale = 0;
    if (!decimalParts(factor, mantissa, scale))
        return std::nullopt;
    if (scale > 30)
        return Money();  // below a ten-thousandth of the largest amount
    __int128 product = 0;
    if (__builtin_mul_overflow(static_cast<__int128>(units_), mantissa, &product))
        return std::nullopt;
    const __int128 r = divideRounded(product, pow10(scale));
    if (!inRange(r))
        return std::nullopt;
    return Money(static_cast<std::int64_t>(r));
}

std::optional<Money> Money::dividedBy(double divisor) const
{
    __int128 mantissa = 0;
    int scale = 0;
    if (!decimalParts(divisor, mantissa, scale) || mantissa == 0 || scale > 18)
        return std::nullopt;
    const __int128 r = divideRounded(static_cast<__int128>(units_) * pow10(scale), mantissa);
    if (!inRange(r))
        return std::nullopt;
    return Money(static_cast<std::int64_t>(r));
}

Money &Money::operator+=(Money o)
{
    const auto suma = *this + o;
    if (!suma)
        throw std::range_error("Importe fuera de rango");
    return *this = *suma;
}

Money &Money::operator-=(Money o)
{
    const auto resta = *this - o;
    if (!resta)
        throw std::range_error("Importe fuera de rango");
    return *this = *resta;
}

}  // namespace db
