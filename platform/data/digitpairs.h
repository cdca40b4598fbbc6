#pragma once

#include <cstdint>
#include <cstring>

namespace vexa::platform {

/// Writes `value` (below 100) as its two digits at `out`, from a table: the
/// texts of a list's numbers and dates are written two digits at a time.
inline void putDigitPair(char16_t *out, std::uint32_t value)
{
    static constexpr char16_t Pairs[] = u"000102030405060708091011121314151617181920212223242526272829"
                                        u"303132333435363738394041424344454647484950515253545556575859"
                                        u"606162636465666768697071727374757677787980818283848586878889"
                                        u"90919293949596979899";
    std::memcpy(out, Pairs + value * 2, 2 * sizeof(char16_t));
}

/// Writes `value` as `width` digits at `out`, leading zeros included.
inline void putDigits(char16_t *out, std::uint32_t value, int width)
{
    for (; width >= 2; width -= 2, value /= 100)
        putDigitPair(out + width - 2, value % 100);
    if (width == 1)
        *out = char16_t(u'0' + value);
}

} // namespace vexa::platform
