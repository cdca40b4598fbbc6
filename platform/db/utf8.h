#pragma once

#include <cstddef>

namespace vexa::platform::utf8 {

/// Decodes the code point at `p` and moves `p` past it. SQLite hands text to
/// registered functions as UTF-8; decoding it in place spares a QString per
/// row. A malformed byte stands for itself, so no input stops the scan.
inline char32_t next(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char lead = *p++;
    if (lead < 0xC0)
        return lead;
    const int extra = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    if (end - p < extra)
        return lead;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return lead;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

/// Counts the code points of UTF-8 text.
inline std::size_t length(const unsigned char *p, const unsigned char *end)
{
    std::size_t n = 0;
    while (p < end) {
        next(p, end);
        ++n;
    }
    return n;
}

} // namespace vexa::platform::utf8
