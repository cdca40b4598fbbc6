/*
 * Loads a signature file and makes its pictures travel with the mail. The HTML is read, its plain
 * text is derived, and the picture sources are collected by a simple text scan. Each source that
 * leads to a readable file is loaded as an inline part, and its references in the HTML are
 * rewritten to the part's content id.
 */
#include "messaging/mailsignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTextDocument>

namespace vexa::messaging {

namespace {

/// The sources of the signature's pictures, in order, as written.
QStringList pictureSources(const QString &html)
{
    QStringList sources;
    qsizetype at = 0;
    while ((at = html.indexOf(QLatin1String("<img"), at, Qt::CaseInsensitive)) >= 0) {
        // Steps past "<img" first, so that each `continue` below goes on to the next tag and does
        // not find the same one again.
        at += 4;
        const qsizetype src = html.indexOf(QLatin1String("src"), at, Qt::CaseInsensitive);
        const qsizetype equals = src < 0 ? -1 : html.indexOf(QLatin1Char('='), src + 3);
        if (equals < 0)
            continue;
        qsizetype open = equals + 1;
        while (open < html.size() && html.at(open).isSpace())
            ++open;
        // Unquoted sources are passed over; the later replacement relies on the quotes as well.
        if (open >= html.size() || (html.at(open) != QLatin1Char('"') && html.at(open) != QLatin1Char('\'')))
            continue;
        const qsizetype close = html.indexOf(html.at(open), open + 1);
        if (close < 0)
            continue;
        const QString source = html.mid(open + 1, close - open - 1);
        // A picture shown twice is listed once, since the replacement in readSignature changes all
        // its references together.
        if (!sources.contains(source))
            sources << source;
        at = close;
    }
    return sources;
}

} // namespace

QString htmlToPlainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    // Pictures become object characters, which a plain text has no use for.
    QString text = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
    // Trims the end only; leading blanks and blank lines inside the text stay.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

std::optional<MailSignature> readSignature(const QString &folder)
{
    const QDir dir(folder);
    QFile file(dir.filePath(QStringLiteral("signature.html")));
    if (!file.exists())
        file.setFileName(dir.filePath(QStringLiteral("signature.htm")));
    // An empty folder is refused explicitly, because QDir would take it for the current directory.
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;

    MailSignature signature;
    signature.html = QString::fromUtf8(file.readAll());
    // Taken before the picture sources are rewritten.
    signature.plainText = htmlToPlainText(signature.html);
    const QMimeDatabase types;
    for (const QString &source : pictureSources(signature.html)) {
        // The changed path serves to find the file, while `source` keeps the original spelling
        // that the replacement has to match.
        const QString path = QString(source).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo picture(dir.filePath(path));
        if (source.isEmpty() || QFileInfo(path).isAbsolute() || !picture.isFile())
            continue;
        QFile content(picture.filePath());
        if (!content.open(QIODevice::ReadOnly))
            continue;
        // Numbered by the pictures taken so far, so a skipped source leaves no gap: the first one
        // loaded is "imza1@vexa".
        const QByteArray id = "imza" + QByteArray::number(signature.pictures.size() + 1) + "@vexa";
        signature.pictures << MailAttachment{picture.fileName(),
                                             types.mimeTypeForFile(picture).name().toLatin1(),
                                             content.readAll(), id};
        // The quotes keep a path that is part of a longer one as it is.
        for (const QChar quote : {QLatin1Char('"'), QLatin1Char('\'')})
            signature.html.replace(quote + source + quote, quote + QLatin1String("cid:") + QLatin1String(id) + quote);
    }
    return signature;
}

} // namespace vexa::messaging
