#pragma once

#include "platform/report/pagesetup.h"
#include "platform/report/reportitems.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace vexa::platform::report {

/// One line of a placed text, as it was broken and measured.
struct TextLine
{
    QString text;
    /// The left end of the line's baseline, in page units.
    QPointF origin;
    /// The measured width in report units.
    double width = 0;
};

/// A text item as it prints on a page: its box (page units, from the paper's
/// top-left corner), its lines, and the installed font.
struct PlacedText
{
    QRectF rect;
    std::vector<TextLine> lines;
    QFont font;
    QColor color;
    QColor background;
    /// The horizontal alignment of the lines (a renderer keeps each line's
    /// left end, centre or right end where the layout put it).
    Qt::Alignment alignment;
    Frame frame;
    /// A line is wider than the box: draw clipped to the box.
    bool clip = false;
    /// False: on screen and in PDF only (TextItem::printable).
    bool printable = true;

    /// The lines joined with "\n".
    QString text() const;
};

struct PlacedLine
{
    QLineF line;
    double width = 1;
    QColor color;
};

/// A picture as it prints: the box it fills (page units), its proportions
/// kept, and the image.
struct PlacedPicture
{
    QRectF rect;
    QImage image;
};

/// A plain area of colour as it prints (page units): a shaded row.
struct PlacedFill
{
    QRectF rect;
    QColor color;
};

/// Renderers draw the fills, then the pictures, then the texts in order
/// (fill, lines of text, frame), then the lines.
struct Page
{
    std::vector<PlacedFill> fills;
    std::vector<PlacedPicture> pictures;
    std::vector<PlacedText> texts;
    std::vector<PlacedLine> lines;
};

/// A laid-out report: every page of the same paper.
struct PageModel
{
    QString name;
    PageSetup setup;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    /// The paper in report units.
    QSizeF pageSize() const { return setup.pageUnits(); }
};

/// The pages as they go to paper: without the texts that are not printable.
PageModel paperPages(const PageModel &model);

} // namespace vexa::platform::report
