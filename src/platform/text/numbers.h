#pragma once
// Numbers shown and typed the Spanish way.
//
// Shown: the program's format patterns ("###,##0.00", "#,###,###,##0.00",
// "##0.00", "###,##0.00 €", "0.00", "#,##0", "0") with "." grouping thousands
// and "," as the decimal sign: 1234.5 with "###,##0.00" shows "1.234,50".
// In a pattern, '0' is a digit always shown, '#' a digit shown only when
// needed, a ',' among the whole digits turns on grouping by three (four-digit
// numbers are grouped too: "1.234"), and '.' is the decimal point. Text before
// the first digit and after the last one is kept as it stands (" €", "%"); a
// "%" is only a sign, the value is not multiplied by 100. Values are rounded
// half away from zero to the pattern's decimals, and a value that rounds to
// zero shows without a minus sign. A pattern without '#' or '0' (or an empty
// one) shows the number plainly, with a decimal comma and no grouping.
// A pattern may have sections, "positive;negative;zero": the negative one
// shows the value without its minus sign ("#,##0.00;(#,##0.00)" shows -5 as
// "(5,00)"), the zero one a value that rounds to zero in the first section; a
// section without digits is shown as it stands, an empty one is skipped.
// Exponent forms ("0.00E+00") are not supported.
//
// Typed: see normalizeNumber.

#include <QString>
#include <optional>

namespace text {

// `value` through `pattern`. The double is first taken as its shortest decimal
// text of at most 15 significant digits (decimalText), so 2.675 shows "2,68"
// with "0.00" and 0.1 + 0.2 shows as 0.3 would. Empty for NaN and infinity.
QString formatNumber(double value, const QString &pattern);

// An exact C-locale decimal text ("-1234.5", "0.0050", as the money type
// gives it) through `pattern`, with no binary floating point in between.
// Empty when `decimalText` is not such a decimal.
QString formatDecimal(const QString &decimalText, const QString &pattern);

// The shortest C-locale decimal text of `value` with at most 15 significant
// digits, never in exponent form: 2.675 -> "2.675", 0.1 + 0.2 -> "0.3",
// 1e20 -> "100000000000000000000", -0.0 -> "0". Empty for NaN and infinity.
QString decimalText(double value);

// An exact C-locale decimal text rounded half away from zero to `decimals`
// places (0 or more), with exactly that many decimals and no minus sign when
// the result is zero: ("2.675", 2) -> "2.68", ("-0.005", 2) -> "-0.01",
// ("-0.004", 2) -> "0.00", ("7", 2) -> "7.00". Empty when the text is not a
// decimal.
QString roundDecimal(const QString &decimalText, int decimals);

// What a user typed, as a number. See normalizeNumber for what is accepted.
// nullopt for anything else, including empty text: never silently 0.
std::optional<double> parseNumber(const QString &typed);

// What a user typed, as the canonical C-locale decimal text ("1.234,50 €" ->
// "1234.50", "-3,5" -> "-3.5", "007" -> "7", ",5" -> "0.5"), for exact money.
// The typed decimals are kept as typed, trailing zeros included; a zero loses
// its minus sign.
//
// Accepted: blanks around the text; a "+" or "-" sign; "," as the decimal sign
// (digits may be missing on one side of it: ",5", "3,"); a "€" before or after
// the number, blanks allowed between them ("-3,5 €", "€ 12", "-€12").
// The "." is ALWAYS a thousands separator, never a decimal point: it must sit
// between whole groups, the first of one to three digits (not starting with
// 0), each later one of exactly three. So "1.234" is 1234, "1.234.567,8" is
// 1234567.8, and "1.5", "12.34", "1234.567", "0.123" and "1.234.5" are
// refused rather than guessed.
// Refused (nullopt): empty text, letters, a second "," or sign, blanks inside
// the number ("1 234"), a "." after the ",", anything else.
std::optional<QString> normalizeNumber(const QString &typed);

}  // namespace text
