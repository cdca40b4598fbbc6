/*
 * Turns paragraphs of formatted runs into RTF source in two passes. The first gathers the distinct
 * fonts and colours, whose positions in the lists become the numbers the text refers to. The
 * second writes the header, the tables and then the body, putting out control words just where a
 * run's format differs from that of the last run written.
 */
#include "printing/text/rtfwriter.h"

#include "framework/filter/cp1254.h"

#include <QStringList>

namespace vexa::printing {

namespace {

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\t')) {
            out += QLatin1String("\\tab ");
        } else if (c == QChar::LineSeparator) {
            out += QLatin1String("\\line ");
        } else if (u >= 0x20 && u < 0x80) {
            out += c;
        } else if (u < 0x20 || c == QChar::ObjectReplacementCharacter) {
            // Control characters and embedded objects are not kept.
        } else if (const QByteArray byte = framework::toCp1254(QString(c)); byte != "?") {
            // The code page byte in two hex digits: U+0130 is 0xDD there and becomes \'dd. A real
            // question mark was taken by the ASCII branch, so "?" from the converter means the
            // character has no byte.
            out += QStringLiteral("\\'%1").arg(uchar(byte.at(0)), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

/// The control words that turn `from` into `to`.
QString formatChange(const RtfCharFormat &from, const RtfCharFormat &to, const QStringList &fonts,
                     const QList<int> &colors)
{
    QString words;
    if (to.font != from.font && !to.font.isEmpty())
        words += QStringLiteral("\\f%1").arg(fonts.indexOf(to.font));
    if (to.halfPoints != from.halfPoints && to.halfPoints > 0)
        words += QStringLiteral("\\fs%1").arg(to.halfPoints);
    if (to.bold != from.bold)
        words += to.bold ? QLatin1String("\\b") : QLatin1String("\\b0");
    if (to.italic != from.italic)
        words += to.italic ? QLatin1String("\\i") : QLatin1String("\\i0");
    if (to.underline != from.underline)
        words += to.underline ? QLatin1String("\\ul") : QLatin1String("\\ulnone");
    // Entry 0 of the colour table is the automatic colour, so the first listed colour is \cf1 and
    // -1 gives \cf0.
    if (to.color != from.color)
        words += QStringLiteral("\\cf%1").arg(to.color < 0 ? 0 : colors.indexOf(to.color) + 1);
    return words;
}

QString alignmentWord(RtfAlignment alignment)
{
    switch (alignment) {
    // Left needs no word, because the \pard written before it resets the paragraph to left.
    case RtfAlignment::Left: break;
    case RtfAlignment::Center: return QStringLiteral("\\qc");
    case RtfAlignment::Right: return QStringLiteral("\\qr");
    case RtfAlignment::Justify: return QStringLiteral("\\qj");
    }
    return QString();
}

} // namespace

QString writeRtf(const RtfText &text)
{
    QStringList fonts;
    QList<int> colors;
    bool hasCharacter = false;
    for (const RtfParagraph &paragraph : text) {
        for (const RtfRun &run : paragraph.runs) {
            hasCharacter = hasCharacter || !run.text.isEmpty();
            if (!run.format.font.isEmpty() && !fonts.contains(run.format.font))
                fonts << run.format.font;
            if (run.format.color >= 0 && !colors.contains(run.format.color))
                colors << run.format.color;
        }
    }
    if (!hasCharacter)
        return QString();

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl");
    // The name is filled in last, so a percent sign in it is not taken for a placeholder.
    for (qsizetype i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fnil\\fcharset%2 %3;}").arg(i).arg(RtfTurkishCharset).arg(escaped(fonts.at(i)));
    out += QLatin1Char('}');
    if (!colors.isEmpty()) {
        out += QLatin1String("\n{\\colortbl ;");
        for (const int color : std::as_const(colors))
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg((color >> 16) & 0xFF).arg((color >> 8) & 0xFF).arg(color & 0xFF);
        out += QLatin1Char('}');
    }
    out += QLatin1String("\n\\viewkind4\\uc1");
    // Lives across paragraphs, since \pard resets the paragraph formatting but leaves the
    // character formatting standing.
    RtfCharFormat current;
    for (const RtfParagraph &paragraph : text) {
        out += QLatin1String("\\pard") + alignmentWord(paragraph.alignment);
        // A control word ends at a space, which the text must not take for its own.
        bool afterWord = true;
        for (const RtfRun &run : paragraph.runs) {
            if (run.text.isEmpty())
                continue;
            const QString words = formatChange(current, run.format, fonts, colors);
            out += words;
            // Plain "a" then bold "b" gives \pard a\b b\par; with no word before it, a space here
            // would show up as text.
            if (afterWord || !words.isEmpty())
                out += QLatin1Char(' ');
            out += escaped(run.text);
            afterWord = false;
            current = run.format;
        }
        out += QLatin1String("\\par\n");
    }
    out += QLatin1Char('}');
    return out;
}

} // namespace vexa::printing
