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
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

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
    // The amount times every factor and over every divisor (at most four of
    // them together), worked out exactly and rounded once at `decimals`
    // places (0..4), half away from zero. Each factor and divisor is taken as
    // the decimal its 15 significant digits show (0.005, 10.5, 1.21), never as
    // its binary approximation, and a product is never rounded on the way:
    // 10,99 x 0,5 / 100 = 0,05495 is 0,05 at two decimals, where rounding it
    // first at four (0,0550) gave 0,06. nullopt for a divisor 0, a factor or
    // divisor that is no number, or a result outside the range.
    std::optional<Money> scaled(std::initializer_list<double> factors, std::initializer_list<double> divisors,
                                int decimals) const;
    // Multiplies by a quantity or a rate, rounding once at `decimals`.
    std::optional<Money> times(double factor, int decimals = 4) const { return scaled({factor}, {}, decimals); }
    // Divides by a quantity or a rate, rounding once at `decimals`.
    std::optional<Money> dividedBy(double divisor, int decimals = 4) const { return scaled({}, {divisor}, decimals); }

    // One term of a sum: an amount times a factor over a divisor.
    struct Quotient;
    // The sum of the terms' amount x factor / divisor, worked out exactly and
    // rounded once at `decimals` places (0..4), half away from zero: the
    // bases of amounts at several VAT rates, each over 1 + its rate, are
    // added before any rounding. Factors and divisors are read as in scaled.
    // nullopt for a divisor 0, a factor or divisor that is no number, or a
    // result outside the range.
    static std::optional<Money> sumOfQuotients(const std::vector<Quotient> &terms, int decimals);

    bool isZero() const { return units_ == 0; }
    auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

struct Money::Quotient {
    Money amount;
    double factor = 1;
    double divisor = 1;
};

}  // namespace db
