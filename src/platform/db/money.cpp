#include "platform/db/money.h"

#include <stdexcept>

#include "platform/text/numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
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

// A double as the decimal its 15 significant digits show: digits / 10^scale,
// the digits without trailing zeros (scale may be negative).
struct Decimal {
    std::uint64_t digits = 0;
    int scale = 0;
    bool negative = false;
};

std::optional<Decimal> decimalOf(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char text[48];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    if (written.ec != std::errc())
        return std::nullopt;
    // "-d.dddddddddddddde+XX"
    Decimal d;
    const char *p = text;
    d.negative = *p == '-';
    if (d.negative)
        ++p;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.digits = d.digits * 10 + std::uint64_t(*p - '0');
    int exponent = 0;
    if (std::from_chars(p[1] == '+' ? p + 2 : p + 1, written.ptr, exponent).ec != std::errc())
        return std::nullopt;
    d.scale = 14 - exponent;
    while (d.digits != 0 && d.digits % 10 == 0) {
        d.digits /= 10;
        --d.scale;
    }
    return d;
}

// A natural number of up to 512 bits, little-endian 64-bit limbs: room for an
// amount times four 15-digit factors and the powers of ten between them.
class Natural {
public:
    static constexpr int Limbs = 8;
    explicit Natural(std::uint64_t v = 0) { limb_[0] = v; }

    // False when the product leaves the 512 bits.
    bool multiply(std::uint64_t f)
    {
        unsigned __int128 carry = 0;
        for (auto &l : limb_) {
            carry += static_cast<unsigned __int128>(l) * f;
            l = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
        return carry == 0;
    }
    bool multiplyByPowerOfTen(int n)
    {
        for (; n >= 19; n -= 19)
            if (!multiply(10000000000000000000ULL))
                return false;
        std::uint64_t p = 1;
        while (n-- > 0)
            p *= 10;
        return multiply(p);
    }
    int bits() const
    {
        for (int i = Limbs - 1; i >= 0; --i)
            if (limb_[i] != 0)
                return 64 * i + 64 - __builtin_clzll(limb_[i]);
        return 0;
    }
    bool bit(int i) const { return (limb_[i / 64] >> (i % 64)) & 1; }
    // The low 128 bits, all there is when bits() <= 128.
    unsigned __int128 low() const { return (static_cast<unsigned __int128>(limb_[1]) << 64) | limb_[0]; }
    // Shifts left by one and brings in `b`; the top bit is lost.
    void shiftIn(bool b)
    {
        for (int i = Limbs - 1; i > 0; --i)
            limb_[i] = (limb_[i] << 1) | (limb_[i - 1] >> 63);
        limb_[0] = (limb_[0] << 1) | std::uint64_t(b);
    }
    // False when the product leaves the 511 bits a divisor may take.
    bool multiply(const Natural &o)
    {
        if (bits() + o.bits() > 64 * Limbs - 1)
            return false;
        std::array<std::uint64_t, Limbs> product{};
        for (int i = 0; i < Limbs; ++i) {
            unsigned __int128 carry = 0;
            for (int j = 0; i + j < Limbs; ++j) {
                carry += static_cast<unsigned __int128>(limb_[i]) * o.limb_[j] + product[i + j];
                product[i + j] = static_cast<std::uint64_t>(carry);
                carry >>= 64;
            }
        }
        limb_ = product;
        return true;
    }
    // False when the sum leaves the 511 bits.
    bool add(const Natural &o)
    {
        unsigned __int128 carry = 0;
        for (int i = 0; i < Limbs; ++i) {
            carry += static_cast<unsigned __int128>(limb_[i]) + o.limb_[i];
            limb_[i] = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
        return carry == 0 && bits() <= 64 * Limbs - 1;
    }
    bool isZero() const { return bits() == 0; }
    bool operator>=(const Natural &o) const
    {
        for (int i = Limbs - 1; i >= 0; --i)
            if (limb_[i] != o.limb_[i])
                return limb_[i] > o.limb_[i];
        return true;
    }
    void subtract(const Natural &o)
    {
        unsigned borrow = 0;
        for (int i = 0; i < Limbs; ++i) {
            const std::uint64_t a = limb_[i];
            const std::uint64_t r = a - o.limb_[i] - borrow;
            borrow = (a < o.limb_[i] || (a == o.limb_[i] && borrow)) ? 1 : 0;
            limb_[i] = r;
        }
    }

private:
    std::array<std::uint64_t, Limbs> limb_{};
};

// n / d rounded half away from zero, for n, d > 0; nullopt when the quotient
// passes `limit`.
std::optional<std::uint64_t> divideRounded(const Natural &n, const Natural &d, std::uint64_t limit)
{
    if (n.bits() <= 128 && d.bits() <= 127) {
        const unsigned __int128 a = n.low(), b = d.low();
        const unsigned __int128 q = a / b + (2 * (a % b) >= b ? 1 : 0);
        if (q > limit)
            return std::nullopt;
        return static_cast<std::uint64_t>(q);
    }
    // Long division bit by bit; the remainder stays below d, and d has at
    // most 511 bits (see the callers), so its doubling never overflows.
    Natural remainder;
    unsigned __int128 quotient = 0;
    for (int i = n.bits() - 1; i >= 0; --i) {
        remainder.shiftIn(n.bit(i));
        quotient <<= 1;
        if (remainder >= d) {
            remainder.subtract(d);
            quotient |= 1;
        }
        if (quotient > limit)
            return std::nullopt;
    }
    Natural twice = remainder;
    twice.shiftIn(false);
    if (twice >= d)
        ++quotient;
    if (quotient > limit)
        return std::nullopt;
    return static_cast<std::uint64_t>(quotient);
}

// n / d in units of 10^-decimals, rounded half away from zero, as an
// amount; nullopt outside the range.
std::optional<Money> roundedQuotient(const Natural &n, const Natural &d, bool negative, int decimals)
{
    std::uint64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const auto rounded = divideRounded(n, d, std::uint64_t(Money::Max) / step);
    if (!rounded)
        return std::nullopt;
    const auto units = static_cast<std::int64_t>(*rounded * step);
    return Money::fromUnits(negative ? -units : units);
}

}  // namespace

std::optional<Money> Money::scaled(std::initializer_list<double> factors, std::initializer_list<double> divisors,
                                   int decimals) const
{
    if (factors.size() + divisors.size() > 4)
        return std::nullopt;
    decimals = std::clamp(decimals, 0, 4);
    bool negative = units_ < 0;
    bool zero = units_ == 0;
    // value = units / 10^4 * prod(factors) / prod(divisors); wanted: that
    // value in units of 10^-decimals, rounded once.
    Natural numerator(static_cast<std::uint64_t>(units_ < 0 ? -units_ : units_));
    Natural denominator(1);
    int powerOfTen = decimals - 4;
    bool fits = true;
    for (const double f : factors) {
        const auto d = decimalOf(f);
        if (!d)
            return std::nullopt;
        zero = zero || d->digits == 0;
        negative = negative != d->negative;
        fits = numerator.multiply(d->digits) && fits;
        powerOfTen -= d->scale;
    }
    for (const double f : divisors) {
        const auto d = decimalOf(f);
        if (!d || d->digits == 0)
            return std::nullopt;
        negative = negative != d->negative;
        fits = denominator.multiply(d->digits) && fits;
        powerOfTen += d->scale;
    }
    if (zero)
        return Money();
    // Four 15-digit numbers take at most 200 bits and the amount 63, so a
    // side the power of ten pushes past 511 bits decides the result alone:
    // a numerator that large is out of range, a denominator that large
    // leaves less than half a unit.
    constexpr int Room = 511;
    if (powerOfTen >= 0)
        fits = numerator.multiplyByPowerOfTen(std::min(powerOfTen, 160)) && numerator.bits() <= Room && fits &&
               powerOfTen <= 160;
    else if (!denominator.multiplyByPowerOfTen(std::min(-powerOfTen, 160)) || denominator.bits() > Room ||
             -powerOfTen > 160)
        return Money();
    if (!fits)
        return std::nullopt;
    return roundedQuotient(numerator, denominator, negative, decimals);
}

std::optional<Money> Money::sumOfQuotients(const std::vector<Quotient> &terms, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    // Each term in units of 10^-decimals is numerator / denominator; the sum
    // is taken over their common denominator, the positive and the negative
    // terms apart.
    struct Fraction {
        Natural numerator;
        Natural denominator;
        bool negative = false;
    };
    std::vector<Fraction> fractions;
    for (const Quotient &t : terms) {
        const auto f = decimalOf(t.factor);
        const auto d = decimalOf(t.divisor);
        if (!f || !d || d->digits == 0)
            return std::nullopt;
        if (t.amount.units_ == 0 || f->digits == 0)
            continue;
        Fraction q;
        q.negative = ((t.amount.units_ < 0) != f->negative) != d->negative;
        q.numerator = Natural(static_cast<std::uint64_t>(t.amount.units_ < 0 ? -t.amount.units_ : t.amount.units_));
        q.denominator = Natural(d->digits);
        const int powerOfTen = decimals - 4 - f->scale + d->scale;
        if (std::abs(powerOfTen) > 60 || !q.numerator.multiply(f->digits))
            return std::nullopt;
        if (!(powerOfTen >= 0 ? q.numerator.multiplyByPowerOfTen(powerOfTen)
                              : q.denominator.multiplyByPowerOfTen(-powerOfTen)))
            return std::nullopt;
        fractions.push_back(q);
    }
    Natural denominator(1), positive, negative;
    for (const Fraction &q : fractions)
        if (!denominator.multiply(q.denominator))
            return std::nullopt;
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        Natural term = fractions[i].numerator;
        for (std::size_t j = 0; j < fractions.size(); ++j)
            if (j != i && !term.multiply(fractions[j].denominator))
                return std::nullopt;
        if (!(fractions[i].negative ? negative : positive).add(term))
            return std::nullopt;
    }
    const bool belowZero = !(positive >= negative);
    Natural difference = belowZero ? negative : positive;
    difference.subtract(belowZero ? positive : negative);
    if (difference.isZero())
        return Money();
    return roundedQuotient(difference, denominator, belowZero, decimals);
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
