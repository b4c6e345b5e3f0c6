/*
 * Turns numbers into Spanish-style text and back, with a plain decimal string (point, no grouping)
 * as the form in between. On the way out a double becomes that string, a section of the pattern is
 * chosen, the string is rounded digit by digit, and an ICU formatter kept per thread adds
 * separators and affixes. On the way in, typed text is checked and normalized to the same kind of
 * string before it is read as a double. Failures come back as empty text or nullopt.
 */
#include "platform/text/numbers.h"

#include <QList>
#include <QStringList>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace text {

namespace {

// QChar::isDigit would also accept the digits of other scripts, which the digit arithmetic and the
// Latin-1 conversions below cannot handle.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// True for an empty view, so callers test for emptiness themselves; this is what lets "5." and
// ".5" through splitDecimal.
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

// A C-locale decimal split into its parts. `whole` has no leading zeros
// (empty for zero); `fraction` is as given.
struct Decimal {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Takes an optional sign and digits with at most one point; a second point lands in the fraction
// and fails the digit test. "-007.50" gives negative, whole "7" and fraction "50".
std::optional<Decimal> splitDecimal(const QString &s)
{
    Decimal d;
    QStringView v(s);
    if (!v.isEmpty() && (v.front() == u'-' || v.front() == u'+')) {
        d.negative = v.front() == u'-';
        v = v.mid(1);
    }
    const qsizetype point = v.indexOf(u'.');
    QStringView whole = point < 0 ? v : v.left(point);
    QStringView fraction = point < 0 ? QStringView() : v.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.mid(1);
    d.whole = whole.toString();
    d.fraction = fraction.toString();
    return d;
}

// Both types hold UTF-16 units, so the buffer can be read as QChar, and the length counts units on
// both sides. The QString copies them and does not depend on `u` afterwards.
QString qStringFrom(const icu::UnicodeString &u)
{
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}

icu::UnicodeString unicodeFrom(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

// A pattern of the program, taken apart.
struct Pattern {
    bool hasDigits = false;
    QString prefix;
    QString suffix;
    int minWhole = 0;     // '0's before the decimal point
    bool grouping = false;
    int minFraction = 0;  // '0's after the decimal point
    int maxFraction = 0;  // '0's and '#'s after the decimal point
};

// Finds the run of number marks first, then counts inside it; what lies on either side is literal
// text. "#,##0.00 kg" gives no prefix, suffix " kg", grouping, one whole digit at least and
// exactly two decimals. Without a '#' or '0' the result keeps hasDigits false and its affixes
// empty.
Pattern parsePattern(const QString &pattern)
{
    auto isDigitMark = [](QChar c) { return c == u'#' || c == u'0'; };
    auto isNumberMark = [&](QChar c) { return isDigitMark(c) || c == u',' || c == u'.'; };

    Pattern p;
    const qsizetype n = pattern.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (isDigitMark(pattern[i])) {
            start = i;
            break;
        }
        // A pattern may start at its decimal point: ".00".
        if (pattern[i] == u'.' && i + 1 < n && isDigitMark(pattern[i + 1])) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return p;
    qsizetype end = start;
    while (end < n && isNumberMark(pattern[end]))
        ++end;
    // A ',' or '.' closing the run belongs to the suffix.
    while (end > start + 1 && !isDigitMark(pattern[end - 1]))
        --end;

    p.hasDigits = true;
    p.prefix = pattern.left(start);
    p.suffix = pattern.mid(end);
    bool afterPoint = false;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = pattern[i];
        if (c == u'.') {
            afterPoint = true;  // a second '.' changes nothing
        } else if (c == u',') {
            if (!afterPoint)  // a ',' among the decimals means nothing
                p.grouping = true;
        } else if (afterPoint) {
            ++p.maxFraction;
            // The last '0' sets the minimum, counting any '#' before it: "0.0#" asks for one to
            // two decimals, "0.#0" for exactly two.
            if (c == u'0')
                p.minFraction = p.maxFraction;
        } else if (c == u'0') {
            ++p.minWhole;
        }
    }
    return p;
}

// An affix as an ICU pattern literal: quoted, quotes doubled.
QString icuLiteral(const QString &affix)
{
    // An empty affix must stay empty: a pair of quotes with nothing between them means a literal
    // apostrophe to ICU.
    if (affix.isEmpty())
        return affix;
    QString quotedAffix = affix;
    quotedAffix.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quotedAffix + u'\'';
}

const icu::DecimalFormatSymbols &spanishSymbols()
{
    thread_local std::unique_ptr<icu::DecimalFormatSymbols> symbols = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto s = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale("es", "ES"), status);
        // If the Spanish data cannot be loaded, the root locale serves as the base; the separators
        // and signs are overwritten below in both cases.
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            s = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale::getRoot(), status);
        }
        // Set explicitly: the result must not depend on the installed locale data.
        s->setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, icu::UnicodeString(u","));
        s->setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, icu::UnicodeString(u"."));
        s->setSymbol(icu::DecimalFormatSymbols::kMonetarySeparatorSymbol, icu::UnicodeString(u","));
        s->setSymbol(icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol, icu::UnicodeString(u"."));
        s->setSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol, icu::UnicodeString(u"-"));
        s->setSymbol(icu::DecimalFormatSymbols::kPlusSignSymbol, icu::UnicodeString(u"+"));
        return s;
    }();
    return *symbols;
}

// The ICU formatter for one pattern, built once per thread and kept.
const icu::DecimalFormat *formatterFor(const QString &pattern, const Pattern &p)
{
    // The key is the pattern text alone and a hit ignores `p`, so `p` must come from parsing that
    // same `pattern`.
    thread_local std::map<QString, std::unique_ptr<icu::DecimalFormat>> cache;
    if (auto it = cache.find(pattern); it != cache.end())
        return it->second.get();
    // Clearing destroys the formatters handed out earlier on this thread, so a returned pointer is
    // good only until the next call. formatSection uses it at once and does not keep it.
    if (cache.size() > 256)
        cache.clear();

    UErrorCode status = U_ZERO_ERROR;
    // The ICU pattern carries just the affixes around a single '0'; the digit counts and grouping
    // are set by the calls below. " kg" as suffix gives "0' kg'".
    const QString icuPattern = icuLiteral(p.prefix) + u'0' + icuLiteral(p.suffix);
    auto format = std::make_unique<icu::DecimalFormat>(unicodeFrom(icuPattern), spanishSymbols(), status);
    if (U_FAILURE(status))
        return nullptr;
    format->setMinimumIntegerDigits(p.minWhole);
    format->setGroupingUsed(p.grouping);
    format->setGroupingSize(3);
    format->setSecondaryGroupingSize(0);  // groups of three all the way
    format->setMinimumGroupingDigits(1);  // "1.234", not "1234"
    format->setMaximumFractionDigits(p.maxFraction);
    format->setMinimumFractionDigits(p.minFraction);
    format->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);  // half away from zero in ICU
    return cache.emplace(pattern, std::move(format)).first->second.get();
}

// A decimal shown with no pattern: decimal comma, no grouping.
QString plainText(const QString &decimal)
{
    QString s = decimal;
    s.replace(u'.', u',');
    return s;
}

}  // namespace

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return {};
    // Also catches negative zero, which would otherwise keep its sign.
    if (value == 0.0)
        return QStringLiteral("0");

    // 15 significant digits in exponent form: "-d.dddddddddddddde+XX".
    char buffer[64];
    // One digit before the point and 14 after make the 15, which hides binary noise: 0.1 + 0.2
    // comes out as 0.3. The longest result takes 22 characters, so the buffer cannot run out.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string sci(buffer, result.ptr);
    const bool negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    const int exponent = std::stoi(sci.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    // The exponent places the point. For 1234.5 the digits are "12345" and the exponent 3, so four
    // go before the point; for 1200 the digits "12" are padded to "1200"; for 0.05 the digit "5"
    // with exponent -2 gets one zero after "0.".
    if (exponent >= 0) {
        const std::size_t wholeCount = std::size_t(exponent) + 1;
        if (digits.size() <= wholeCount) {
            out = digits + std::string(wholeCount - digits.size(), '0');
        } else {
            out = digits.substr(0, wholeCount) + '.' + digits.substr(wholeCount);
        }
    } else {
        out = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// Rounds half away from zero on the text itself, so no binary error enters: "2.675" to two
// decimals gives "2.68", though the nearest double lies below 2.675. The result has exactly
// `decimals` decimals, padded with zeros if need be; text that is not a decimal gives an empty
// string.
QString roundDecimal(const QString &decimalText, int decimals)
{
    const auto parsed = splitDecimal(decimalText);
    if (!parsed)
        return {};
    decimals = std::max(decimals, 0);
    const Decimal &d = *parsed;

    // The kept digits as one string, the decimal point implied.
    QString fraction = d.fraction;
    // The first dropped digit settles the rounding, so it has to be read before the fraction is
    // cut.
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= u'5';
    if (fraction.size() > decimals)
        fraction.truncate(decimals);
    else
        fraction += QString(decimals - fraction.size(), u'0');
    QString digits = (d.whole.isEmpty() ? QStringLiteral("0") : d.whole) + fraction;

    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit because all were 9: "9.99" to one decimal goes from
        // "99" to "00" to "100", which reads "10.0".
        if (i < 0)
            digits.prepend(u'1');
    }

    // Tested after rounding, so "-0.004" to two decimals gives "0.00" without a sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    QString whole = digits.left(digits.size() - decimals);
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    QString out = (d.negative && !zero) ? u'-' + whole : whole;
    if (decimals > 0)
        out += u'.' + digits.right(decimals);
    return out;
}

namespace {

// A decimal through one section of a pattern.
QString formatSection(const QString &decimalText, const QString &pattern, bool literalWithoutDigits)
{
    const Pattern p = parsePattern(pattern);
    if (!p.hasDigits) {
        const auto d = splitDecimal(decimalText);
        if (!d)
            return {};
        // In a pattern of several sections, one with no digit mark is shown as it stands, such as
        // "none" for zero in "0;-0;none". In a pattern of one section the number is shown plainly
        // instead: "1234.50" with an empty pattern gives "1234,5". The number is checked first, so
        // malformed text gives nothing either way.
        if (literalWithoutDigits)
            return pattern;
        const bool zero = d->whole.isEmpty() && std::all_of(d->fraction.cbegin(), d->fraction.cend(),
                                                            [](QChar c) { return c == u'0'; });
        QString out = d->whole.isEmpty() ? QStringLiteral("0") : d->whole;
        QString fraction = d->fraction;
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        if (!fraction.isEmpty())
            out += u'.' + fraction;
        return plainText((d->negative && !zero) ? u'-' + out : out);
    }

    // Rounded here, exactly, so that a value rounding to zero loses its sign;
    // ICU then has nothing left to round.
    const QString rounded = roundDecimal(decimalText, p.maxFraction);
    if (rounded.isEmpty())
        return {};
    const icu::DecimalFormat *format = formatterFor(pattern, p);
    if (!format)
        return {};
    const QByteArray latin = rounded.toLatin1();
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    // The number goes in as decimal text, not as a double, so long values keep all their digits.
    // This input uses a point whatever separators the formatter writes.
    format->format(icu::StringPiece(latin.constData(), int32_t(latin.size())), out, nullptr, status);
    if (U_FAILURE(status))
        return {};
    return qStringFrom(out);
}

}  // namespace

QString formatDecimal(const QString &decimalText, const QString &pattern)
{
    const QStringList sections = pattern.split(u';');
    if (sections.size() == 1)
        return formatSection(decimalText, pattern, false);

    // "positive;negative;zero": pick the section by the value as the first
    // section rounds it. The negative section shows the magnitude.
    const Pattern first = parsePattern(sections[0]);
    // Rounding first makes the choice agree with what is shown: "-0.004" with "0.00;(0.00);nil"
    // counts as zero and gives "nil". Fifteen decimals stand in when the first section has no
    // digit mark to set a precision.
    const QString rounded = roundDecimal(decimalText, first.hasDigits ? first.maxFraction : 15);
    if (rounded.isEmpty())
        return {};
    const bool zero = std::none_of(rounded.cbegin(), rounded.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    const bool negative = rounded.startsWith(u'-');
    // Zero with a missing or empty third section falls through to the first one, since a rounded
    // zero carries no minus sign.
    if (zero && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(QStringLiteral("0"), sections[2], true);
    if (negative && !sections[1].isEmpty()) {
        // `rounded` starts with '-' only if `decimalText` does, so dropping one character drops
        // the sign: "-5" with "0;(0)" gives "(5)". The unrounded text is passed on, so this
        // section rounds once, to its own decimals.
        QString magnitude = decimalText;
        magnitude.remove(0, 1);
        return formatSection(magnitude, sections[1], true);
    }
    return formatSection(decimalText, sections[0], true);
}

QString formatNumber(double value, const QString &pattern)
{
    const QString decimal = decimalText(value);
    if (decimal.isEmpty())
        return {};
    return formatDecimal(decimal, pattern);
}

// Peels off the sign and the euro sign, then checks both sides of the decimal comma. "-1.234,50 €"
// gives "-1234.50": decimals stay as typed, grouping points go, and the comma becomes a point.
std::optional<QString> normalizeNumber(const QString &typed)
{
    const QString s = typed.trimmed();
    QStringView v(s);
    auto skipBlanksFront = [&] {
        while (!v.isEmpty() && v.front().isSpace())
            v = v.mid(1);
    };
    auto isSign = [](QChar c) { return c == u'-' || c == u'+'; };

    bool negative = false;
    bool signSeen = false;
    bool euroSeen = false;
    if (!v.isEmpty() && isSign(v.front())) {
        negative = v.front() == u'-';
        signSeen = true;
        v = v.mid(1);
    }
    // The sign may come before or after a leading euro sign, but not in both places: "-€5" and
    // "€-5" are read, "-€-5" is refused by the digit test.
    if (!v.isEmpty() && v.front() == u'€') {
        euroSeen = true;
        v = v.mid(1);
        skipBlanksFront();
        if (!signSeen && !v.isEmpty() && isSign(v.front())) {
            negative = v.front() == u'-';
            v = v.mid(1);
        }
    }
    // Skipped after a leading euro sign, so "€5€" keeps its last character and is refused.
    if (!euroSeen && !v.isEmpty() && v.back() == u'€') {
        v.chop(1);
        while (!v.isEmpty() && v.back().isSpace())
            v.chop(1);
    }

    const qsizetype comma = v.indexOf(u',');
    const QStringView whole = comma < 0 ? v : v.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : v.mid(comma + 1);
    // Refuses empty text, a lone sign and a lone ",". One side is enough: "5," gives "5" and ",5"
    // gives "0.5".
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!allDigits(fraction))
        return std::nullopt;  // letters, blanks, a second ',' or a '.' after the ','

    QString wholeDigits;
    if (whole.contains(u'.')) {
        const auto groups = whole.split(u'.');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QStringView g = groups[i];
            if (!allDigits(g))
                return std::nullopt;
            // Points count only as thousands marks: one to three digits without a leading zero,
            // then groups of exactly three. "1.234" is 1234, while "1.5", "0.123" and "1234.567"
            // are refused, so a point meant as a decimal mark is not dropped from such numbers.
            const bool fits = i == 0 ? (g.size() >= 1 && g.size() <= 3 && g.front() != u'0') : g.size() == 3;
            if (!fits)
                return std::nullopt;
            wholeDigits += g;
        }
    } else {
        if (!allDigits(whole))
            return std::nullopt;
        wholeDigits = whole.toString();
    }

    while (wholeDigits.size() > 1 && wholeDigits.front() == u'0')
        wholeDigits.remove(0, 1);
    if (wholeDigits.isEmpty())
        wholeDigits = QStringLiteral("0");
    QString out = wholeDigits;
    if (!fraction.isEmpty())
        out += u'.' + fraction.toString();
    // "-0,00" gives "0.00", as zero takes no sign here either.
    const bool zero = std::all_of(out.cbegin(), out.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    if (negative && !zero)
        out.prepend(u'-');
    return out;
}

std::optional<double> parseNumber(const QString &typed)
{
    const auto normalized = normalizeNumber(typed);
    if (!normalized)
        return std::nullopt;
    // std::from_chars ignores the locale and expects a point, which the normalized form has.
    const QByteArray latin = normalized->toLatin1();
    double value = 0.0;
    const auto result = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    // A value too large for a double is reported through `ec` and ends as nullopt, not as
    // infinity.
    if (result.ec != std::errc() || result.ptr != latin.constData() + latin.size())
        return std::nullopt;
    return value;
}

}  // namespace text
