#pragma once

#include <QtGlobal>

namespace vexa::core {

/// The system's one rounding of amounts, prices and rates: `n` decimals
/// (n from -20 to 20; a negative n rounds to tens, hundreds, ...).
///
/// A value that reads as an exact half at the n-th decimal rounds away from
/// zero, whichever side of the half its binary double lies on: 2.675 gives
/// 2.68, 1.005 gives 1.01, -2.675 gives -2.68, 2.5 at 0 decimals gives 3 and
/// -2.5 gives -3. The result is the double nearest to the rounded decimal, so
/// it compares equal to the literal (`Yuvarla(2, 2.675) == 2.68`).
/// NaN and infinities come back unchanged; an n outside -20..20 throws
/// std::out_of_range.
double Yuvarla(int n, double x);

/// The sign of an amount as it shows in `n` decimals, that of Yuvarla(n, x):
/// -1, 0 or 1. Every sign and every zero test on amounts is made on it, so a
/// residue of floating-point sums (0.1 + 0.2 - 0.3, about -5.55e-17) is 0
/// while -0.01 at two decimals keeps its sign. NaN gives 0.
int roundedSign(int n, double x);

/// Rounds to a whole number; an exact half goes towards zero (2.5 gives 2,
/// 3.5 gives 3, -2.5 gives -2), anything above a half away from zero (2.51
/// gives 3, -2.6 gives -3). Like Yuvarla, a double that only misses the half
/// through binary noise counts as the half. Throws std::out_of_range for NaN,
/// infinities and values outside the 64-bit range.
qint64 TamYuvarla(double x);

} // namespace vexa::core
