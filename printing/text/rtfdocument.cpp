/*
 * Converts between stored rich text and a QTextDocument, with the RtfText paragraphs and runs as
 * the form in between. Loading parses the text and replays it through a cursor; saving walks the
 * blocks and their fragments and hands the result to the writer. The codec at the end offers both
 * directions to the framework's edits.
 */
#include "printing/text/rtfdocument.h"

#include "printing/text/rtfreader.h"
#include "printing/text/rtfwriter.h"

#include "framework/widgets/richtextcodec.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vexa::printing {

namespace {

Qt::Alignment toQt(RtfAlignment alignment)
{
    switch (alignment) {
    case RtfAlignment::Left: break;
    case RtfAlignment::Center: return Qt::AlignHCenter;
    case RtfAlignment::Right: return Qt::AlignRight;
    case RtfAlignment::Justify: return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

RtfAlignment fromQt(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return RtfAlignment::Center;
    if (alignment & Qt::AlignRight)
        return RtfAlignment::Right;
    if (alignment & Qt::AlignJustify)
        return RtfAlignment::Justify;
    return RtfAlignment::Left;
}

// Sets only what the run states; a property left unset lets the document's default font show
// through.
QTextCharFormat toQt(const RtfCharFormat &format)
{
    QTextCharFormat out;
    if (!format.font.isEmpty())
        out.setFontFamilies({format.font});
    // Sizes are stored in half points, so 23 becomes 11.5 points.
    if (format.halfPoints > 0)
        out.setFontPointSize(format.halfPoints / 2.0);
    if (format.bold)
        out.setFontWeight(QFont::Bold);
    if (format.italic)
        out.setFontItalic(true);
    if (format.underline)
        out.setFontUnderline(true);
    if (format.color >= 0)
        out.setForeground(QColor(QRgb(format.color)));
    return out;
}

// Works against the document's default font, because a fragment's format holds only what was set
// on it explicitly.
RtfCharFormat fromQt(const QTextCharFormat &format, const QFont &defaultFont)
{
    RtfCharFormat out;
    const QStringList families = format.fontFamilies().toStringList();
    out.font = families.isEmpty() ? defaultFont.family() : families.first();
    const qreal size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : defaultFont.pointSizeF();
    // A default font sized in pixels reports -1 points, which ends up as 0, no size given.
    out.halfPoints = size > 0 ? qRound(size * 2) : 0;
    out.bold = format.fontWeight() >= QFont::DemiBold;
    out.italic = format.fontItalic();
    out.underline = format.fontUnderline();
    // Without a brush the colour stays unset; otherwise the mask drops the alpha byte, so opaque
    // red 0xFFFF0000 is kept as 0xFF0000.
    if (format.foreground().style() != Qt::NoBrush)
        out.color = int(format.foreground().color().rgb() & 0xFFFFFF);
    return out;
}

class RtfCodec final : public framework::RichTextCodec
{
public:
    void read(const QString &stored, QTextDocument &document) const override { rtfToDocument(stored, document); }
    QString write(const QTextDocument &document) const override { return documentToRtf(document); }
};

} // namespace

void rtfToDocument(const QString &rtf, QTextDocument &document)
{
    // A cleared document still has one empty block. The first paragraph takes that block over,
    // since inserting another would leave a blank line on top.
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const RtfParagraph &paragraph : readRtf(rtf)) {
        QTextBlockFormat block;
        block.setAlignment(toQt(paragraph.alignment));
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, QTextCharFormat());
        first = false;
        for (const RtfRun &run : paragraph.runs)
            cursor.insertText(run.text, toQt(run.format));
    }
    // Undo must not take the user back into the steps that built the text.
    document.clearUndoRedoStacks();
}

QString documentToRtf(const QTextDocument &document)
{
    const QFont defaultFont = document.defaultFont();
    RtfText text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        RtfParagraph paragraph{fromQt(block.blockFormat().alignment()), {}};
        // A fragment is a stretch of text in one format, so each becomes one run; an empty block
        // gives a paragraph without runs.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (part.isValid())
                paragraph.runs.append(RtfRun{part.text(), fromQt(part.charFormat(), defaultFont)});
        }
        text.append(paragraph);
    }
    return writeRtf(text);
}

const framework::RichTextCodec &rtfCodec()
{
    // One shared instance is enough, as the codec holds no state, and the returned reference stays
    // valid after the call.
    static const RtfCodec codec;
    return codec;
}

} // namespace vexa::printing
