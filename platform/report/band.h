#pragma once

#include "platform/report/reportitems.h"

#include <QColor>

#include <vector>

namespace vexa::platform::report {

/// The light grey every other detail row of the list reports is shaded in.
inline const QColor LightRowShade{0xf0, 0xf0, 0xf0};

/// A horizontal strip of a report: its items are laid out together, and a
/// band that does not fit on the page starts the next page. A band with no
/// height and no items takes no room (a report without a page footer leaves
/// that band empty).
struct Band
{
    /// In report units; the band grows when a stretching item grows.
    double height = 0;
    std::vector<TextItem> texts;
    std::vector<LineItem> lines;
    std::vector<PictureItem> pictures;
    /// Empty: the band always prints.
    PrintCondition printWhen;
    /// On the detail band: every other row (the first, the third … of each
    /// innermost group, or of the report without groups) is drawn on this
    /// colour across the printable width, behind its items; invalid: none.
    QColor alternateShade;

    /// Adds a text item; the reference holds until the next add.
    TextItem &addText(const QRectF &rect, TextContent content);
    LineItem &addLine(const QLineF &line, double width = 1, const QColor &color = Qt::black);
    PictureItem &addPicture(const QRectF &rect, const QImage &image);
    bool isEmpty() const { return height <= 0 && texts.empty() && lines.empty() && pictures.empty(); }
};

} // namespace vexa::platform::report
