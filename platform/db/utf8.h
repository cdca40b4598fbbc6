#pragma once

#include <QtEndian>
#include <bit>
#include <cstddef>
#include <cstdint>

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

/// Widens the run of ASCII at `p` a word of bytes at a time while a word
/// follows: the whole word is widened (`out` has room for a unit per byte
/// left), and `p` and `out` move on as far as the word's first byte that is
/// not ASCII, so that a run costs a step per word, not per byte. False when
/// it stopped at such a byte.
template <typename Word>
bool widenAscii(const unsigned char *&p, const unsigned char *end, char16_t *&out)
{
    constexpr auto High = Word(0x8080808080808080u);
    while (end - p >= std::ptrdiff_t(sizeof(Word))) {
        const Word high = qFromLittleEndian<Word>(p) & High;
        for (std::size_t k = 0; k < sizeof(Word); ++k)
            out[k] = p[k];
        const int ascii = high != 0 ? std::countr_zero(high) / 8 : int(sizeof(Word));
        p += ascii;
        out += ascii;
        if (high != 0)
            return false;
    }
    return true;
}

/// Decodes well-formed UTF-8 into UTF-16 at `out`, which has room for one
/// unit per byte; answers the end of what it wrote, or nullptr for text that
/// is not well-formed (a stray or missing continuation byte, an overlong
/// form, a surrogate, a code point past U+10FFFF), which a caller then
/// decodes as Qt does, with its replacement characters. A list's texts are
/// read this way: Qt's own incremental decoder takes several times as long.
inline char16_t *toUtf16(const unsigned char *p, const unsigned char *end, char16_t *out)
{
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            if (widenAscii<std::uint64_t>(p, end, out) && widenAscii<std::uint32_t>(p, end, out)) {
                while (p < end && *p < 0x80)
                    *out++ = *p++;
            }
            continue;
        }
        const auto follows = [&](std::ptrdiff_t k) { return k < end - p && (p[k] & 0xC0) == 0x80; };
        if (lead >= 0xC2 && lead < 0xE0 && follows(1)) {
            *out++ = char16_t((lead & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && follows(1) && follows(2)) {
            const char32_t c = char32_t(lead & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c < 0xE000))
                return nullptr;
            *out++ = char16_t(c);
            p += 3;
        } else if (lead >= 0xF0 && lead < 0xF5 && follows(1) && follows(2) && follows(3)) {
            const char32_t c = char32_t(lead & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
                               | (p[3] & 0x3F);
            if (c < 0x10000 || c > 0x10FFFF)
                return nullptr;
            *out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            p += 4;
        } else {
            return nullptr;
        }
    }
    return out;
}

} // namespace vexa::platform::utf8
