#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

/// The exact numbers the totals engine computes in: Boost's rationals, so
/// that sums, products and quotients are exact and a value changes only
/// where a rounding is named. Two widths of one kind: `Small`, whose
/// numerator and denominator are 64-bit and which throws
/// std::overflow_error rather than lose a digit, and `Unbounded`, which
/// the engine falls back to when `Small` overflows. Both give the same
/// results; `Small` is many times faster on the amounts of documents.
namespace vexa::invoicing::exact {

namespace mp = boost::multiprecision;

using Small = mp::number<mp::rational_adaptor<mp::cpp_int_backend<64, 64, mp::signed_magnitude, mp::checked, void>>>;
using Unbounded = mp::cpp_rational;

/// The integer type of a rational's numerator and denominator.
template<typename Number>
using Integer = decltype(mp::numerator(std::declval<Number>()));

/// 10^n as the rational's integer (n ≥ 0).
template<typename Number>
Integer<Number> powerOfTen(int n)
{
    static constexpr std::int64_t small[] = {1,
                                             10,
                                             100,
                                             1000,
                                             10000,
                                             100000,
                                             1000000,
                                             10000000,
                                             100000000,
                                             1000000000,
                                             10000000000,
                                             100000000000,
                                             1000000000000,
                                             10000000000000,
                                             100000000000000,
                                             1000000000000000,
                                             10000000000000000,
                                             100000000000000000,
                                             1000000000000000000};
    if (n < int(std::size(small)))
        return Integer<Number>(small[n]);
    Integer<Number> p = small[std::size(small) - 1];
    for (int i = int(std::size(small)) - 1; i < n; ++i)
        p *= 10;
    return p;
}

/// The value a stored double stands for: the decimal its shortest text
/// reads ("0.1" for the double nearest to a tenth), exactly. A NaN or an
/// infinity is no amount: std::overflow_error.
template<typename Number>
Number fromStored(double value)
{
    if (!std::isfinite(value))
        throw std::overflow_error("not a finite number");
    if (value == std::trunc(value) && std::fabs(value) < 9e15)
        return Number(std::int64_t(value));
    // Up to six decimals below 10^9 the decimal with the fewest decimals
    // that reads as the double is its shortest text: the candidates of one
    // count of decimals lie further apart than the doubles around it.
    if (std::fabs(value) < 1e9) {
        double scale = 1;
        for (int decimals = 1; decimals <= 6; ++decimals) {
            scale *= 10;
            const double scaled = std::nearbyint(value * scale);
            if (scaled / scale == value)
                return Number(Integer<Number>(std::int64_t(scaled)), powerOfTen<Number>(decimals));
        }
    }
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    if (written.ec != std::errc())
        throw std::overflow_error("no text for the number");
    std::int64_t digits = 0;
    int exponent = 0;
    bool negative = false;
    bool fraction = false;
    const char *p = text;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            fraction = true;
            continue;
        }
        digits = digits * 10 + (*p - '0');
        if (fraction)
            --exponent;
    }
    if (p < written.ptr) {
        // "e-07" or "e+16": from_chars reads a minus but no plus.
        const char *shiftText = p + 1;
        if (*shiftText == '+')
            ++shiftText;
        int shift = 0;
        std::from_chars(shiftText, written.ptr, shift);
        exponent += shift;
    }
    Integer<Number> numerator(negative ? -digits : digits);
    if (exponent >= 0)
        return Number(numerator * powerOfTen<Number>(exponent));
    return Number(numerator, powerOfTen<Number>(-exponent));
}

/// The double nearest to an exact value.
template<typename Number>
double toStored(const Number &value)
{
    return value.template convert_to<double>();
}

/// `value` rounded to `decimals` (≥ 0) decimals, a half away from zero.
template<typename Number>
Number rounded(const Number &value, int decimals)
{
    const Integer<Number> scale = powerOfTen<Number>(decimals);
    const Integer<Number> numerator = mp::numerator(value) * scale;
    const Integer<Number> &denominator = mp::denominator(value);
    Integer<Number> quotient = numerator / denominator;
    Integer<Number> remainder = numerator - quotient * denominator;
    if (remainder < 0)
        remainder = -remainder;
    if (remainder * 2 >= denominator)
        quotient += numerator < 0 ? -1 : 1;
    return Number(quotient, scale);
}

} // namespace vexa::invoicing::exact
