#pragma once

#include "platform/report/textcontent.h"

#include <QString>
#include <Qt>
#include <initializer_list>

namespace vexa::platform::report {
struct Band;
struct TextItem;
} // namespace vexa::platform::report

namespace vexa::accounts {

/// A column of an account report's rows: its left edge, width and title,
/// in report units.
struct ReportColumn
{
    double left;
    double width;
    const char *title;
    Qt::Alignment alignment = Qt::AlignLeft;
};

/// The height of a row of the account reports.
constexpr double ReportRowHeight = 14;

/// An amount as the account reports print it: Turkish digits, two decimals
/// ("1.234,50").
QString reportAmount(double value);

/// A text in `column` of `band`, eight points, top-aligned in the column's
/// alignment.
platform::report::TextItem &columnText(platform::report::Band &band, const ReportColumn &column, double top,
                                       platform::report::TextContent content, double height = ReportRowHeight);

/// The columns' titles, bold and underlined, on one line of `band`.
void columnTitles(platform::report::Band &band, double top, std::initializer_list<const ReportColumn *> columns);

} // namespace vexa::accounts
