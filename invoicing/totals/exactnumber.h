#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <type_traits>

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
    // Both parts exact in a double: one division rounds correctly.
    constexpr std::int64_t exactInDouble = std::int64_t(1) << 53;
    const Integer<Number> &numerator = mp::numerator(value);
    const Integer<Number> &denominator = mp::denominator(value);
    if (denominator <= exactInDouble && numerator <= exactInDouble && numerator >= -exactInDouble)
        return double(numerator.template convert_to<std::int64_t>()) / double(denominator.template convert_to<std::int64_t>());
    return value.template convert_to<double>();
}

/// The integer type the fused roundings below compute in: for `Small`
/// 128 bits, which holds a product of two of its integers and, on the
/// amounts of documents, of three; for `Unbounded` its own.
template<typename Number>
struct WideInteger
{
    using type = Integer<Number>;
};
template<>
struct WideInteger<Small>
{
    using type = mp::checked_int128_t;
};
template<typename Number>
using Wide = typename WideInteger<Number>::type;

/// numerator ÷ denominator (> 0) rounded to `decimals` (≥ 0) decimals, a
/// half away from zero: one division of integers, with no value in
/// between.
template<typename Number>
Number roundedFraction(const Wide<Number> &numerator, const Wide<Number> &denominator, int decimals)
{
    const Integer<Number> scale = powerOfTen<Number>(decimals);
    const Wide<Number> scaled = numerator * Wide<Number>(scale);
    Wide<Number> quotient = scaled / denominator;
    Wide<Number> remainder = scaled - quotient * denominator;
    if (remainder < 0)
        remainder = -remainder;
    if (remainder * 2 >= denominator)
        quotient += scaled < 0 ? -1 : 1;
    if constexpr (!std::is_same_v<Wide<Number>, Integer<Number>>) {
        const Wide<Number> largest(std::numeric_limits<Integer<Number>>::max());
        if (quotient > largest || quotient < -largest)
            throw std::overflow_error("the rounded value needs more digits");
        return Number(Integer<Number>(quotient), scale);
    } else {
        return Number(quotient, scale);
    }
}

/// `value` rounded to `decimals` (≥ 0) decimals, a half away from zero.
template<typename Number>
Number rounded(const Number &value, int decimals)
{
    const Integer<Number> &denominator = mp::denominator(value);
    // A value of no more decimals is its own rounding.
    if (denominator == 1 || powerOfTen<Number>(decimals) % denominator == 0)
        return value;
    // In the wider integer: a price read as 17.450000000000003 has a
    // numerator of 17 digits before it is scaled.
    return roundedFraction<Number>(Wide<Number>(mp::numerator(value)), Wide<Number>(denominator), decimals);
}

/// a × b ÷ c (c ≠ 0) rounded to `decimals` (≥ 0) decimals, a half away
/// from zero: the same as rounded(a * b / c, decimals), without the
/// reductions of the product and the quotient in between.
template<typename Number>
Number roundedProductQuotient(const Number &a, const Number &b, const Number &c, int decimals)
{
    using W = Wide<Number>;
    W numerator = W(mp::numerator(a)) * W(mp::numerator(b)) * W(mp::denominator(c));
    W denominator = W(mp::denominator(a)) * W(mp::denominator(b)) * W(mp::numerator(c));
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return roundedFraction<Number>(numerator, denominator, decimals);
}

/// a × b rounded to `decimals` (≥ 0) decimals, in one step.
template<typename Number>
Number roundedProduct(const Number &a, const Number &b, int decimals)
{
    using W = Wide<Number>;
    return roundedFraction<Number>(W(mp::numerator(a)) * W(mp::numerator(b)),
                                   W(mp::denominator(a)) * W(mp::denominator(b)), decimals);
}

/// a ÷ c (c ≠ 0) rounded to `decimals` (≥ 0) decimals, in one step.
template<typename Number>
Number roundedQuotient(const Number &a, const Number &c, int decimals)
{
    using W = Wide<Number>;
    W numerator = W(mp::numerator(a)) * W(mp::denominator(c));
    W denominator(mp::numerator(c));
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return roundedFraction<Number>(numerator, W(mp::denominator(a)) * denominator, decimals);
}

/// A running sum of exact values, most of them of at most `decimals`
/// decimals (the results of roundings). Such a value adds its count of
/// 10^-decimals to an integer, with no fraction to reduce; any other is
/// added to an exact rest. The sum is exact either way, and an integer
/// beyond its width throws as `Number`'s arithmetic does.
template<typename Number>
class DecimalSum
{
public:
    explicit DecimalSum(int decimals = 0)
        : m_scale(powerOfTen<Number>(decimals))
    {
    }

    DecimalSum &operator+=(const Number &value)
    {
        const Integer<Number> &denominator = mp::denominator(value);
        if (denominator != m_denominator) {
            if (m_scale % denominator != 0) {
                m_rest += value;
                return *this;
            }
            m_denominator = denominator;
            m_factor = m_scale / denominator;
        }
        m_count += mp::numerator(value) * m_factor;
        return *this;
    }

    Number value() const { return Number(m_count, m_scale) + m_rest; }

private:
    Integer<Number> m_scale;
    Integer<Number> m_count = 0;
    Number m_rest;
    /// The last denominator added and the scale's multiple of it.
    Integer<Number> m_denominator = 1;
    Integer<Number> m_factor = m_scale;
};

} // namespace vexa::invoicing::exact
