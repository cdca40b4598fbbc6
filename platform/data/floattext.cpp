#include "platform/data/floattext.h"

#include "platform/data/digitpairs.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vexa::platform {

namespace {

constexpr int Precision = 15;

/// A number's significant digits, the first one's power of ten and its sign:
/// -1234.5 is "12345", 3, negative.
struct Digits
{
    char16_t digits[Precision];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

char16_t *put(char16_t *out, const char16_t *from, int count)
{
    std::memcpy(out, from, std::size_t(count) * sizeof(char16_t));
    return out + count;
}

char16_t *putZeros(char16_t *out, int count)
{
    return std::fill_n(out, std::max(count, 0), u'0');
}

/// Lays the digits out as printf's "%.15g" does, with a comma for the point.
QString layout(const Digits &d)
{
    const int integerDigits = d.exponent >= 0 ? d.exponent + 1 : 1;
    const int decimals = d.exponent >= 0 ? std::max(d.count - integerDigits, 0) : d.count - d.exponent - 1;
    QString text(qsizetype(d.negative) + integerDigits + (decimals > 0 ? 1 + decimals : 0), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    if (d.negative)
        *out++ = u'-';
    if (d.exponent >= 0) {
        out = put(out, d.digits, std::min(d.count, integerDigits));
        out = putZeros(out, integerDigits - d.count);
    } else {
        *out++ = u'0';
    }
    if (decimals > 0) {
        *out++ = u',';
        if (d.exponent >= 0) {
            put(out, d.digits + integerDigits, decimals);
        } else {
            put(putZeros(out, -d.exponent - 1), d.digits, d.count);
        }
    }
    return text;
}

/// The digits of a magnitude from 1e-4 to 1e15 (written without an
/// exponent) rounded to fifteen, their trailing zeros dropped; false where
/// they cannot be told this way. The magnitude is scaled by an exact power of
/// ten to a whole number of fifteen digits; the product is rounded once, so
/// the whole number nearest to it is the one nearest to the exact product,
/// the value's rounding, unless the product lies within that rounding of a
/// half.
bool fifteenDigits(double magnitude, Digits &d)
{
    static constexpr double Powers[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                                        1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                        1e20, 1e21};
    const auto power = [](int exponent) { return Powers[exponent + 6]; };
    constexpr double Low = 1e14, High = 1e15;
    if (!(magnitude >= 1e-4 && magnitude < High))
        return false;
    // The power of ten of the first digit, from the binary exponent
    // (log10(2) ≈ 1233 / 4096), one too small at most.
    const int binary = int(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
    int exponent = (binary * 1233) >> 12;
    if (magnitude >= power(exponent + 1))
        ++exponent;
    double scaled = magnitude * power(Precision - 1 - exponent);
    // The negative powers are not exact, so the first digit's power may be
    // one off near them.
    if (scaled < Low) {
        --exponent;
        scaled = magnitude * power(Precision - 1 - exponent);
    } else if (scaled > High) {
        ++exponent;
        scaled = magnitude * power(Precision - 1 - exponent);
    }
    if (scaled < Low || scaled > High)
        return false;
    // Below 2^63, so the signed conversion serves, which is one instruction.
    auto whole = std::uint64_t(std::int64_t(scaled));
    const double fraction = scaled - double(whole);
    // The exact product lies within half the spacing of doubles there.
    const double spacing = std::bit_cast<double>(std::bit_cast<std::uint64_t>(scaled) & 0x7FF0000000000000u) * 0x1p-52;
    if (std::abs(fraction - 0.5) <= spacing / 2)
        return false;
    if (fraction > 0.5)
        ++whole;
    // 10^15 when the product rounded up to it: shown with an exponent.
    if (whole >= std::uint64_t(High))
        return false;
    // Fifteen digits, seven and eight, written from the last two at a time.
    constexpr std::uint32_t Eight = 100000000;
    putDigits(d.digits, std::uint32_t(whole / Eight), Precision - 8);
    putDigits(d.digits + Precision - 8, std::uint32_t(whole % Eight), 8);
    d.count = Precision;
    while (d.digits[d.count - 1] == u'0')
        --d.count;
    d.exponent = exponent;
    return true;
}

/// The conversion at fifteen digits itself, for the values whose digits
/// are not found by scaling.
QString fixedPrecisionText(double value)
{
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, Precision);
    QString result = QString::fromLatin1(text, written.ptr - text);
    result.replace(QLatin1Char('.'), QLatin1Char(','));
    return result;
}

} // namespace

QString floatText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // A conversion at a fixed precision costs several times what scaling
    // does; it serves the rest (exponents, huge and tiny values, halves).
    Digits d;
    d.negative = value < 0;
    if (!fifteenDigits(std::abs(value), d))
        return fixedPrecisionText(value);
    return layout(d);
}

} // namespace vexa::platform
