/*
 * Scrambles text to hexadecimal and back with a 16-bit key that changes after each character. Both
 * directions run the same key sequence, so they need equal constants and start key.
 */
#include "core/security/tsecurity.h"

namespace vexa::core {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

quint8 high(quint16 key)
{
    return quint8(key >> 8);
}

} // namespace

TSecurity::TSecurity(quint16 constant1, quint16 constant2)
    : Fconstant1(constant1)
    , Fconstant2(constant2)
{
}

quint16 TSecurity::nextKey(quint16 key, quint8 x) const
{
    // Unsigned, so the wrap-around is defined; only the low 16 bits count.
    return quint16((quint32(x) + key) * Fconstant1 + Fconstant2);
}

// With start key 0x1234, "A" (0x41) is combined with the key's high byte 0x12 to 0x53 and written
// as "53".
QString TSecurity::Encrypt(const QString &s, quint16 startKey) const
{
    static const char digits[] = "0123456789ABCDEF";
    QString result;
    result.reserve(s.size() * 2);
    quint16 key = startKey;
    for (const QChar c : s) {
        const quint8 x = quint8(c.unicode() & 0xFF) ^ high(key);
        result += QLatin1Char(digits[x >> 4]);
        result += QLatin1Char(digits[x & 0x0F]);
        // The key advances with the scrambled byte, not the plain one; Decrypt reads that same
        // byte from the text and can follow.
        key = nextKey(key, x);
    }
    return result;
}

QString TSecurity::Decrypt(const QString &s, quint16 startKey) const
{
    QString result;
    result.reserve(s.size() / 2);
    quint16 key = startKey;
    // Lives outside the loop so that an unreadable pair finds the previous value.
    quint8 x = 0;
    for (qsizetype i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hexDigit(s[i]);
        const int lo = hexDigit(s[i + 1]);
        if (hi >= 0 && lo >= 0)
            x = quint8(hi * 16 + lo);
        result += QChar(char16_t(x ^ high(key)));
        key = nextKey(key, x);
    }
    return result;
}

} // namespace vexa::core
