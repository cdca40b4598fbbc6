#include "core/text/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vexa::core {

namespace {

// 10^0 ... 10^22 are exact doubles, so a division by one of them is
// correctly rounded.
constexpr std::array<double, 21> powersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
    1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20,
};

// Above this every double is a whole number and rounding changes nothing.
constexpr long double wholeLimit = 9007199254740992.0L; // 2^53

// How far a magnitude may miss a decimal half and still be taken for it.
// 10^-12 is the system's historic allowance; above about 16384 it is smaller
// than the spacing of doubles and would vanish, so it grows to a few units
// in the last place. It stays a hundredth of the rounding unit at most, so
// that it never reaches the digit being rounded.
double halfTolerance(double magnitude, double unit)
{
    const double ulp = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    return std::min(std::max(1e-12, 8 * ulp), unit / 100);
}

long double roundHalfEven(long double v)
{
    const long double floor = std::floor(v);
    const long double rest = v - floor;
    if (rest > 0.5L)
        return floor + 1;
    if (rest < 0.5L)
        return floor;
    return std::fmod(floor, 2.0L) == 0 ? floor : floor + 1;
}

// Rounding never makes a "-0" that would print with its sign.
double withSignOf(double magnitude, double x)
{
    return magnitude == 0 ? 0.0 : std::copysign(magnitude, x);
}

} // namespace

double Yuvarla(int n, double x)
{
    if (n < -20 || n > 20)
        throw std::out_of_range("Yuvarla: decimals outside -20..20");
    if (!std::isfinite(x))
        return x;
    const double scale = powersOfTen[static_cast<std::size_t>(std::abs(n))];
    const double unit = n >= 0 ? 1 / scale : scale;
    const double magnitude = std::fabs(x);
    // The sum is kept as a double, the scaling done in extended precision,
    // where a double times 10^n (n <= 4) is exact.
    const double nudged = magnitude + halfTolerance(magnitude, unit);
    const long double scaled = n >= 0 ? static_cast<long double>(nudged) * scale
                                      : static_cast<long double>(nudged) / scale;
    if (scaled >= wholeLimit)
        return x;
    const double whole = static_cast<double>(roundHalfEven(scaled));
    return withSignOf(n >= 0 ? whole / scale : whole * scale, x);
}

int roundedSign(int n, double x)
{
    const double rounded = Yuvarla(n, x);
    return rounded > 0 ? 1 : rounded < 0 ? -1 : 0;
}

qint64 TamYuvarla(double x)
{
    // 2^63 itself is outside the range; every double below it is inside.
    if (!(std::fabs(x) < 9223372036854775808.0))
        throw std::out_of_range("TamYuvarla: value outside the 64-bit range");
    const double magnitude = std::fabs(x);
    const double whole = std::trunc(magnitude);
    const double fraction = magnitude - whole;
    const bool up = fraction - halfTolerance(magnitude, 1) > 0.5;
    const auto result = static_cast<qint64>(whole) + (up ? 1 : 0);
    return x < 0 ? -result : result;
}

} // namespace vexa::core
