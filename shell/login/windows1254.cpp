/*
 * Converts between Windows-1254 bytes and QString, one byte to one UTF-16 unit, using two small
 * tables and Latin-1 for the rest. toUnicode and fromUnicode undo each other for every byte value,
 * which the unchanged round trip depends on; a change to a table serves both directions.
 */
#include "shell/login/windows1254.h"

#include <array>

namespace vexa::shell::windows1254 {

namespace {

// 0x80–0x9F; 0xA0–0xFF is Latin-1 but for the six Turkish letters below.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

struct Letter
{
    uchar byte;
    char16_t unicode;
};
constexpr std::array<Letter, 6> Turkish = {{
    {0xD0, 0x011E}, // Ğ
    {0xDD, 0x0130}, // İ
    {0xDE, 0x015E}, // Ş
    {0xF0, 0x011F}, // ğ
    {0xFD, 0x0131}, // ı
    {0xFE, 0x015F}, // ş
}};

char16_t toUnicode(uchar byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return High[byte - 0x80];
    for (const Letter &letter : Turkish)
        if (letter.byte == byte)
            return letter.unicode;
    return byte;
}

char fromUnicode(char16_t c)
{
    if (c < 0x80)
        return char(c);
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == c)
            return char(0x80 + i);
    for (const Letter &letter : Turkish)
        if (letter.unicode == c)
            return char(letter.byte);
    // The comparison leaves out the six Latin-1 characters whose bytes the Turkish letters took.
    // U+00D0 would be written as 0xD0 and read back as Ğ, so it becomes "?" instead.
    if (c >= 0xA0 && c <= 0xFF && toUnicode(uchar(c)) == c)
        return char(c);
    return '?';
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(toUnicode(uchar(bytes[i])));
    return text;
}

QByteArray encode(const QString &text)
{
    // Sized by UTF-16 units, so a character stored as a surrogate pair becomes two question marks.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = fromUnicode(text[i].unicode());
    return bytes;
}

} // namespace vexa::shell::windows1254
