#pragma once

#include "platform/report/textcontent.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QRectF>

namespace vexa::platform::report {

enum class FrameLine { Top = 0x1, Bottom = 0x2, Left = 0x4, Right = 0x8 };
Q_DECLARE_FLAGS(FrameLines, FrameLine)
Q_DECLARE_OPERATORS_FOR_FLAGS(FrameLines)

/// Lines drawn along the edges of a text item's box.
struct Frame
{
    FrameLines lines;
    double width = 1;
    QColor color = Qt::black;

    static constexpr FrameLines All = FrameLines(0xf);
};

/// A text box on a band. Geometry is in report units from the band's
/// top-left corner (the left margin, the band's top); the text sits inside
/// the box less its padding.
///
/// - `wordWrap` breaks lines at spaces (a word longer than the box at any
///   character) to the box's width; line breaks in the text always break.
/// - `autoWidth` sizes the box to its longest line; the box keeps its left
///   edge, its right edge (right aligned) or its centre (centred). It wins
///   over wordWrap.
/// - `stretch` grows the box downwards to hold every line, and its band with
///   it; without it the lines that do not fit are left out (the first always
///   shows).
/// - A box that reaches past the printable width is cut at the margin; text
///   wider than its box is clipped to it.
///
/// `font` names the family the report asks for; the layout replaces it with
/// the installed family of the font map (fontmap.h).
struct TextItem
{
    QRectF rect;
    TextContent content;
    QFont font{QStringLiteral("Arial"), 10};
    QColor color = Qt::black;
    /// Invalid: no fill.
    QColor background;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool autoWidth = false;
    bool stretch = false;
    Frame frame;
    QMarginsF padding{2, 1, 2, 1};
    /// False: shown in the preview and written to PDF, left off paper
    /// (paperPages).
    bool printable = true;
};

/// A picture on a band: its box in report units from the band's top-left
/// corner. The image is scaled to the largest size that fits the box with its
/// proportions kept, centred in it; a null image prints nothing. With
/// `field` set the image is the file the dataset's current row names in that
/// field (each file read once per layout); a blank or unreadable one prints
/// nothing.
struct PictureItem
{
    QRectF rect;
    QImage image;
    QString field;
};

/// A straight line on a band, in report units from the band's top-left corner.
struct LineItem
{
    QLineF line;
    double width = 1;
    QColor color = Qt::black;
};

} // namespace vexa::platform::report
