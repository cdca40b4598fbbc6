/*
 * Converts one UTF-16 unit or byte at a time. decode() holds the whole mapping and encode()
 * searches it backwards, so the two directions cannot drift apart.
 */
#include "framework/filter/cp1254.h"

#include <array>

namespace vexa::framework {

namespace {

constexpr char16_t Undefined = 0xFFFD;

// 0x80 to 0x9F; the rest of the page is Latin-1 but for the six Turkish
// letters below.
constexpr std::array<char16_t, 32> High
    = {0x20AC, Undefined, 0x201A,    0x0192,    0x201E,    0x2026,    0x2020, 0x2021,    0x02C6,    0x2030, 0x0160,
       0x2039, 0x0152,    Undefined, Undefined, Undefined, Undefined, 0x2018, 0x2019,    0x201C,    0x201D, 0x2022,
       0x2013, 0x2014,    0x02DC,    0x2122,    0x0161,    0x203A,    0x0153, Undefined, Undefined, 0x0178};

char16_t decode(uchar b)
{
    switch (b) {
    case 0xD0: return u'Ğ';
    case 0xDD: return u'İ';
    case 0xDE: return u'Ş';
    case 0xF0: return u'ğ';
    case 0xFD: return u'ı';
    case 0xFE: return u'ş';
    default: break;
    }
    return b >= 0x80 && b <= 0x9F ? High[b - 0x80] : char16_t(b);
}

// "ş" is found at 0xFE. "Ð" becomes "?", because its Latin-1 place 0xD0 decodes to "Ğ"; a
// character outside the BMP gives two "?", one per surrogate.
char encode(char16_t c)
{
    if (c < 0x80)
        return char(c);
    for (int b = 0x80; b <= 0xFF; ++b) {
        // Without the Undefined test a U+FFFD in the text would match the first undefined byte.
        if (decode(uchar(b)) == c && c != Undefined)
            return char(b);
    }
    return '?';
}

} // namespace

QByteArray toCp1254(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes += encode(c.unicode());
    return bytes;
}

QString fromCp1254(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text += QChar(decode(uchar(b)));
    return text;
}

} // namespace vexa::framework
