/*
 * Turns a file's bytes into lines and back while remembering encoding, line break and final break.
 * fromBytes settles the encoding first, since decoding and the search for line breaks depend on
 * it; toBytes joins the lines, encodes them and puts the mark in front. readFile and writeFile add
 * the file access and throw UserError when a file cannot be opened or written.
 */
#include "shell/login/textlines.h"

#include "platform/usererror.h"
#include "shell/login/windows1254.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vexa::shell {

namespace {

struct Mark
{
    TextLines::Encoding encoding;
    QByteArrayView bytes;
};
const Mark Marks[] = {
    {TextLines::Encoding::Utf8WithMark, "\xEF\xBB\xBF"},
    {TextLines::Encoding::Utf16LE, "\xFF\xFE"},
    {TextLines::Encoding::Utf16BE, "\xFE\xFF"},
};

QByteArrayView markOf(TextLines::Encoding encoding)
{
    // Utf8 and Windows1254 are not in the table and get an empty mark, so toBytes writes none for
    // them.
    for (const Mark &mark : Marks)
        if (mark.encoding == encoding)
            return mark.bytes;
    return {};
}

QStringConverter::Encoding converterOf(TextLines::Encoding encoding)
{
    switch (encoding) {
    case TextLines::Encoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextLines::Encoding::Utf16BE:
        return QStringConverter::Utf16BE;
    // Both UTF-8 forms; Windows1254 is handled by decode and encode before they ask here.
    default:
        return QStringConverter::Utf8;
    }
}

QString decode(QByteArrayView bytes, TextLines::Encoding encoding)
{
    if (encoding == TextLines::Encoding::Windows1254)
        return windows1254::decode(bytes.toByteArray());
    QStringDecoder decoder(converterOf(encoding), QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

QByteArray encode(const QString &text, TextLines::Encoding encoding)
{
    if (encoding == TextLines::Encoding::Windows1254)
        return windows1254::encode(text);
    QStringEncoder encoder(converterOf(encoding), QStringConverter::Flag::Stateless);
    return encoder(text);
}

/// Valid UTF-8 is what decodes without an error and encodes back to itself.
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError() && text.toUtf8() == bytes;
}

} // namespace

TextLines TextLines::fromBytes(const QByteArray &bytes)
{
    TextLines file;
    QByteArrayView body = bytes;
    // A first guess from the content; a mark found below overrides it.
    file.encoding = isUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1254;
    for (const Mark &mark : Marks) {
        if (bytes.startsWith(mark.bytes)) {
            file.encoding = mark.encoding;
            body = body.sliced(mark.bytes.size());
            break;
        }
    }
    QString text = decode(body, file.encoding);
    if (text.isEmpty())
        return file;
    // Without a line feed the default break stays. Later breaks of the other kind are split too,
    // but are written back like the first.
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    if (feed > 0 && text[feed - 1] == QLatin1Char('\r'))
        file.lineBreak = QStringLiteral("\r\n");
    file.lastLineBroken = text.endsWith(QLatin1Char('\n'));
    // The final break is cut so that the split yields no extra empty line: A\r\nB\r\n gives A and
    // B, and a lone \n gives one empty line, which toBytes turns back into \n.
    if (file.lastLineBroken)
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    file.lines = text.split(lineEnd);
    return file;
}

QByteArray TextLines::toBytes() const
{
    QString text = lines.join(lineBreak);
    // No lines means an empty body, so an empty file does not gain a break.
    if (lastLineBroken && !lines.isEmpty())
        text += lineBreak;
    return markOf(encoding).toByteArray() + encode(text, encoding);
}

TextLines TextLines::readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return TextLines();
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(
            QStringLiteral("%1 okunamadı: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return fromBytes(file.readAll());
}

void TextLines::writeFile(const QString &path) const
{
    QSaveFile file(path);
    // The order matters: QSaveFile replaces the target in commit, so a failed open or write leaves
    // the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !file.commit())
        throw platform::UserError(
            QStringLiteral("%1 yazılamadı: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace vexa::shell
