#pragma once

#include <QList>
#include <QString>

namespace vexa::printing {

/// The Windows character set of Turkish fonts (code page 1254).
inline constexpr int RtfTurkishCharset = 162;

/// The character formatting a stored rich text keeps. An empty font and a
/// size of 0 are the text's defaults; a colour of -1 is the automatic one.
struct RtfCharFormat
{
    QString font;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    /// 0xRRGGBB, or -1.
    int color = -1;

    bool operator==(const RtfCharFormat &) const = default;
};

enum class RtfAlignment { Left, Center, Right, Justify };

/// A stretch of text in one format. Line breaks inside a paragraph are
/// U+2028, tabs '\t'.
struct RtfRun
{
    QString text;
    RtfCharFormat format;

    bool operator==(const RtfRun &) const = default;
};

struct RtfParagraph
{
    RtfAlignment alignment = RtfAlignment::Left;
    QList<RtfRun> runs;

    bool operator==(const RtfParagraph &) const = default;
};

/// A rich text as paragraphs; it always holds one paragraph at least.
using RtfText = QList<RtfParagraph>;

} // namespace vexa::printing
