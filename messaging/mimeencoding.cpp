/*
 * Turns Qt strings and raw bytes into the ASCII forms that mail headers and MIME bodies allow.
 * Header texts are tested first and go out plain or quoted where that is possible; otherwise their
 * UTF-8 bytes are base64 or percent encoded in pieces that keep the lines short. displayName falls
 * back on encodedWords, and the folding line breaks are already part of the results.
 */
#include "messaging/mimeencoding.h"

#include <QByteArrayList>

namespace vexa::messaging {

namespace {

// Bytes of UTF-8 in one encoded word: "=?UTF-8?B?" + 60 base64 characters + "?=" is 72.
constexpr qsizetype wordBytes = 45;
// Characters of a percent-encoded parameter value on one line.
constexpr qsizetype parameterChunk = 60;

// Tabs and line breaks count as unprintable too, so a text holding CR or LF gets encoded and
// cannot break a header line. An empty text passes.
bool isPrintableAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

bool isAtext(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || QByteArray("!#$%&'*+-/=?^_`{|}~").contains(c);
}

bool isAttributeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || QByteArray("!#$&+-.^_`|~").contains(c);
}

QByteArray encodedWord(const QByteArray &utf8)
{
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

} // namespace

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // Two bytes of CRLF per 76 characters is size / 38, plus 2 for a partial last line: 100
    // characters give 100 + 2 + 2 = 104, exactly two lines.
    lines.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

QByteArray encodedWords(const QString &text)
{
    // A plain text containing "=?" is encoded as well, since a reader could take it for the start
    // of an encoded word.
    if (isPrintableAscii(text) && !text.contains(QLatin1String("=?")))
        return text.toLatin1();
    QByteArrayList words;
    QByteArray word;
    for (qsizetype at = 0; at < text.size();) {
        // A character outside the basic plane is a surrogate pair; it stays whole.
        const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(at, length).toUtf8();
        // The test comes before the append, so a word closes early rather than split a character.
        // 45 bytes are 15 groups of three, which fill 60 base64 characters without padding.
        if (word.size() + character.size() > wordBytes) {
            words << encodedWord(word);
            word.clear();
        }
        word += character;
        at += length;
    }
    if (!word.isEmpty())
        words << encodedWord(word);
    return words.join("\r\n ");
}

QByteArray displayName(const QString &name)
{
    if (!isPrintableAscii(name) || name.contains(QLatin1String("=?")))
        return encodedWords(name);
    const QByteArray ascii = name.toLatin1();
    // A blank name is no phrase and ends up as a quoted string.
    bool phrase = !ascii.trimmed().isEmpty();
    for (const char c : ascii)
        phrase = phrase && (c == ' ' || isAtext(c));
    if (phrase)
        return ascii;
    QByteArray quoted = "\"";
    for (const char c : ascii) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

QByteArray rfc2231Parameter(const QByteArray &attribute, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    bool plain = !utf8.isEmpty() && utf8.size() <= parameterChunk;
    for (const char c : utf8)
        plain = plain && (isAttributeChar(c) || c == ' ');
    if (plain)
        return attribute + "=\"" + utf8 + '"';

    QByteArrayList pieces;
    QByteArray piece;
    for (const char c : utf8) {
        // One byte becomes one character or a whole "%XX", and the length test below counts it as
        // a unit, so no escape is cut in two.
        const QByteArray encoded = isAttributeChar(c) ? QByteArray(1, c) : '%' + QByteArray(1, c).toHex().toUpper();
        if (piece.size() + encoded.size() > parameterChunk) {
            pieces << piece;
            piece.clear();
        }
        piece += encoded;
    }
    pieces << piece;
    if (pieces.size() == 1)
        return attribute + "*=UTF-8''" + pieces.first();
    QByteArrayList parameters;
    // Only piece 0 names the charset. A value of 130 attribute characters gives pieces of 60, 60
    // and 10, numbered *0*, *1* and *2*.
    for (qsizetype i = 0; i < pieces.size(); ++i)
        parameters << attribute + '*' + QByteArray::number(i) + '*' + '=' + (i == 0 ? "UTF-8''" : "") + pieces.at(i);
    return parameters.join(";\r\n ");
}

} // namespace vexa::messaging
