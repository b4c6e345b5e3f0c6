#include "platform/db/money.h"

#include "platform/text/numbers.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace db {

namespace {

// Turns an exact decimal text into ten-thousandths, rounding half away from zero.
std::optional<std::int64_t> unitsFromDecimal(const QString &decimal)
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
    const bool roundUp = fraction.size() > 4 && fraction.at(4) >= u'5';
    fraction = fraction.left(4).leftJustified(4, u'0');
    std::int64_t units = (whole.isEmpty() ? 0 : whole.toLongLong()) * Money::Scale + fraction.toLongLong();
    if (roundUp)
        ++units;
    return negative ? -units : units;
}

}  // namespace

Money Money::fromInt(std::int64_t whole) { return Money(whole * Scale); }

std::optional<Money> Money::fromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.0)
        return std::nullopt;
    // The 15-significant-digit form is what a user sees of the number.
    const auto units = unitsFromDecimal(QString::number(value, 'g', 15).contains(u'e')
                                            ? QString::number(value, 'f', 10)
                                            : QString::number(value, 'g', 15));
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

std::optional<Money> Money::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return Money();
    if (auto exact = fromDecimalText(text))
        return exact;
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? fromDouble(d) : std::nullopt;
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

Money Money::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const std::int64_t magnitude = units_ < 0 ? -units_ : units_;
    const std::int64_t r = (magnitude + step / 2) / step * step;
    return Money(units_ < 0 ? -r : r);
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

Money Money::times(double factor) const
{
    // Exact product of the amount and the factor's decimal form, rounded once.
    __int128 mantissa = 0;
    int scale = 0;
    if (!decimalParts(factor, mantissa, scale) || scale > 30)
        return Money();
    return Money(static_cast<std::int64_t>(divideRounded(static_cast<__int128>(units_) * mantissa, pow10(scale))));
}

std::optional<Money> Money::dividedBy(double divisor) const
{
    __int128 mantissa = 0;
    int scale = 0;
    if (!decimalParts(divisor, mantissa, scale) || mantissa == 0 || scale > 18)
        return std::nullopt;
    return Money(static_cast<std::int64_t>(divideRounded(static_cast<__int128>(units_) * pow10(scale), mantissa)));
}

}  // namespace db
