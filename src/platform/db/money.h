#pragma once
// The exact money type: an amount in ten-thousandths held in a 64-bit
// integer (the classic currency type's range and scale). Every conversion
// from a binary floating-point number rounds half away from zero to the
// fourth decimal, through the number's 15-significant-digit decimal form, so
// 0.1 + 0.2 is 0,30 and 2,675 is 2,675 and not 2,67499...

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace db {

class Money {
public:
    static constexpr std::int64_t Scale = 10000;
    // The range is symmetric: every amount from -Max to Max ten-thousandths
    // (922.337.203.685.477,5807). Every conversion and every arithmetic below
    // checks it and gives nullopt for a result outside it; none wraps round.
    static constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();

    constexpr Money() = default;

    // `tenThousandths` must lie within the range (it is a program constant).
    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static std::optional<Money> fromInt(std::int64_t whole);
    // Rounds to the fourth decimal, half away from zero. Values outside the
    // range, infinities and NaN give nullopt.
    static std::optional<Money> fromDouble(double value);
    // The same, rounded once at `decimals` places (0..4) instead.
    static std::optional<Money> fromDouble(double value, int decimals);
    // Exact C-locale decimal text ("-1234.5", "0.00005" rounds to 0.0001).
    static std::optional<Money> fromDecimalText(const QString &decimal);
    // Text typed by a user the Spanish way ("1.234,50", "12,5 €").
    static std::optional<Money> parse(const QString &typed);
    // A value read from the data base (null reads as zero).
    static std::optional<Money> fromVariant(const QVariant &value);
    // The same, rounded once at `decimals` places (0..4), half away from zero:
    // a sum an engine computed, taken straight to the figure shown.
    static std::optional<Money> fromVariant(const QVariant &value, int decimals);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const;
    // Exact decimal text with four decimals: "-1234.5000".
    QString toDecimalText() const;
    // The value to bind into a statement.
    QVariant toVariant() const;
    // Text in one of the program's number patterns ("###,##0.00" -> "1.234,50").
    QString format(const QString &pattern = QStringLiteral("###,##0.00")) const;

    // Rounded to `decimals` (0..4), half away from zero.
    std::optional<Money> rounded(int decimals) const;

    std::optional<Money> operator+(Money o) const;
    std::optional<Money> operator-(Money o) const;
    Money operator-() const { return Money(-units_); }
    // Running totals: std::range_error when the total leaves the range.
    Money &operator+=(Money o);
    Money &operator-=(Money o);
    std::optional<Money> operator*(std::int64_t n) const;
    // Multiplies by a quantity or a rate, rounding the result to the fourth
    // decimal half away from zero.
    std::optional<Money> times(double factor) const;
    // Divides by a quantity or a rate, rounding likewise; nullopt for 0.
    std::optional<Money> dividedBy(double divisor) const;

    bool isZero() const { return units_ == 0; }
    auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

}  // namespace db
