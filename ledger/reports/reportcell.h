#pragma once

#include "platform/report/band.h"

namespace vexa::ledger {

/// How a ledger report draws its cells: their height, their point size and
/// how their texts stand up and down.
struct CellStyle
{
    double height;
    qreal pointSize;
    Qt::Alignment vertical;
};

/// A text of `band` in `style`, `width` wide from `left` at `top`, standing
/// `horizontal` in its box.
inline platform::report::TextItem &reportCell(platform::report::Band &band, const CellStyle &style, double left, double width,
                                              double top, platform::report::TextContent content, Qt::Alignment horizontal)
{
    platform::report::TextItem &t = band.addText(QRectF(left, top, width, style.height), std::move(content));
    t.font.setPointSizeF(style.pointSize);
    t.alignment = horizontal | style.vertical;
    return t;
}

} // namespace vexa::ledger
