/*
 * Formats amounts and places texts in the columns of the account reports. columnText sets the
 * position, font and alignment of one cell, and columnTitles builds on it, so a title shares the
 * left edge and alignment of its column's values.
 */
#include "accounts/reportcolumns.h"

#include "platform/data/displayformatter.h"
#include "platform/report/report.h"

namespace vexa::accounts {

namespace rpt = platform::report;

QString reportAmount(double value)
{
    return platform::DisplayFormatter::formatNumber(value, QStringLiteral(",0.00"));
}

rpt::TextItem &columnText(rpt::Band &band, const ReportColumn &column, double top, rpt::TextContent content,
                          double height)
{
    rpt::TextItem &t = band.addText(QRectF(column.left, top, column.width, height), std::move(content));
    t.font.setPointSizeF(8);
    // AlignTop is added here, so a column needs to give only its horizontal alignment.
    t.alignment = column.alignment | Qt::AlignTop;
    return t;
}

void columnTitles(rpt::Band &band, double top, std::initializer_list<const ReportColumn *> columns)
{
    for (const ReportColumn *column : columns) {
        rpt::TextItem &t = columnText(band, *column, top, rpt::TextContent::literal(QString::fromUtf8(column->title)));
        t.font.setBold(true);
        t.frame.lines = rpt::FrameLine::Bottom;
    }
}

} // namespace vexa::accounts
