/*
 * Appends items to a band's vectors and returns references to them, through which callers can set
 * the remaining fields; a later add to the same vector may move the items.
 */
#include "platform/report/band.h"

namespace vexa::platform::report {

TextItem &Band::addText(const QRectF &rect, TextContent content)
{
    TextItem &item = texts.emplace_back();
    item.rect = rect;
    item.content = std::move(content);
    return item;
}

LineItem &Band::addLine(const QLineF &line, double width, const QColor &color)
{
    return lines.emplace_back(LineItem{line, width, color});
}

PictureItem &Band::addPicture(const QRectF &rect, const QImage &image)
{
    return pictures.emplace_back(PictureItem{rect, image, QString()});
}

} // namespace vexa::platform::report
