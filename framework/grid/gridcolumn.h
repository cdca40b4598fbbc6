#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace vexa::framework {

/// What a footer or group footer shows for a column.
enum class SummaryKind { None, Sum, Count, Min, Max, Average };

/// How a column's cells are drawn: as the formatter's text, or as HTML.
enum class ColumnKind { Plain, RichText };

/// One column of a grid level, bound to a dataset field by name. Alignment
/// and display text come from the field (DatasetModel, DisplayFormatter);
/// the column only adds what a list design says about it.
struct GridColumn
{
    QString fieldName;
    /// Empty: the field's label.
    QString caption;
    /// In pixels; 0 leaves the view's default.
    int width = 0;
    bool visible = true;
    /// The column shows its field but takes no typing, whatever the level
    /// allows (amounts a routine computes).
    bool readOnly = false;
    ColumnKind kind = ColumnKind::Plain;
    SummaryKind footer = SummaryKind::None;
    SummaryKind groupFooter = SummaryKind::None;
    /// The footer's value over the shown records when the window computes
    /// it itself (a ratio of two sums, a figure of the whole run) instead of
    /// the footer kind; the footer, the grid's report and its export all
    /// show it.
    std::function<QVariant(const std::vector<int> &records)> footerValue;
    /// Number pattern of both summaries (",0.00"); empty: the field's display format.
    QString summaryFormat;
    /// The background of the column's cells; none: the view's.
    std::optional<QColor> background;
    /// The text colour and font of the column's cells (a highlighted
    /// column); none: the view's.
    std::optional<QColor> foreground;
    std::optional<QFont> font;
    /// The font of the column's title; none: the header's own.
    std::optional<QFont> titleFont;
    /// "X": the grid report totals the column. The plain list grid has no
    /// footer, so this mark, not a footer summary, carries a design's sum.
    QString sumMark;
    /// A column of states shown as icons without text: the icon of the
    /// cell's display text (trimmed); a text without an icon shows nothing.
    /// Empty: the text. The report and the export still write the text.
    QHash<QString, QIcon> icons;
};

} // namespace vexa::framework
