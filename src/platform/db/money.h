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
#include <optional>

namespace db {

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;

    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static Money fromInt(std::int64_t whole);
    // Rounds to the fourth decimal, half away from zero. Values outside the
    // range, infinities and NaN give nullopt.
    static std::optional<Money> fromDouble(double value);
    // Exact C-locale decimal text ("-1234.5", "0.00005" rounds to 0.0001).
    static std::optional<Money> fromDecimalText(const QString &decimal);
    // Text typed by a user the Spanish way ("1.234,50", "12,5 €").
    static std::optional<Money> parse(const QString &typed);
    // A value read from the data base (null reads as zero).
    static std::optional<Money> fromVariant(const QVariant &value);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const;
    // Exact decimal text with four decimals: "-1234.5000".
    QString toDecimalText() const;
    // The value to bind into a statement.
    QVariant toVariant() const;
    // Text in one of the program's number patterns ("###,##0.00" -> "1.234,50").
    QString format(const QString &pattern = QStringLiteral("###,##0.00")) const;

    // Rounded to `decimals` (0..4), half away from zero.
    Money rounded(int decimals) const;

    Money operator+(Money o) const { return Money(units_ + o.units_); }
    Money operator-(Money o) const { return Money(units_ - o.units_); }
    Money operator-() const { return Money(-units_); }
    Money &operator+=(Money o) { units_ += o.units_; return *this; }
    Money &operator-=(Money o) { units_ -= o.units_; return *this; }
    Money operator*(std::int64_t n) const { return Money(units_ * n); }
    // Multiplies by a quantity or a rate, rounding the result to the fourth
    // decimal half away from zero.
    Money times(double factor) const;
    // Divides by a quantity or a rate, rounding likewise; nullopt for 0.
    std::optional<Money> dividedBy(double divisor) const;

    bool isZero() const { return units_ == 0; }
    auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

}  // namespace db
