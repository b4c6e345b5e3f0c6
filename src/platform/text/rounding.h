#pragma once
// Named roundings. Every rounding the program does is one of these two.

#include <QtGlobal>

namespace text {

// Money rounding: half away from zero at `decimals` places (0 or more).
// The decision is taken on the value's decimal text of at most 15 significant
// digits, as a user reads it, not on its binary approximation:
// (2.675, 2) -> 2.68, (1.005, 2) -> 1.01, (-2.5, 0) -> -3, (-0.004, 2) -> 0.
// NaN and infinity come back unchanged.
double roundHalfAwayFromZero(double value, int decimals);

// The whole-number conversion of the original program: nearest integer, ties
// to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), taken on the binary value as the
// original did. Values beyond the 64-bit range are clamped to it; NaN gives 0.
qint64 roundHalfEven(double value);

}  // namespace text
