/*
 * Builds a printable report from a grid's visible columns and records and hands the pages to the
 * preview. Both kinds of grid go through layOut(), which fills the bands of one report and lays
 * them out. A plain grid is walked through its own dataset, a grid view through a copy of its
 * records in the order of its groups. One helper places the columns of titles, rows and totals
 * alike. A closed dataset ends the call with Abort before anything is laid out.
 */
#include "framework/report/gridreport.h"

#include "framework/grid/gridlevel.h"
#include "framework/report/reportpreview.h"
#include "platform/abort.h"
#include "platform/data/fieldvalue.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QTextDocumentFragment>
#include <vector>

namespace vexa::framework {

using platform::Dataset;
using platform::Field;
using namespace platform::report;

namespace {

// Decides how layOut() makes the totals: a DataGrid has the report sum its marked columns, a
// GridView prints the summary texts the grid itself gives. Title fonts and some spacing differ
// too.
enum class GridKind { DataGrid, GridView };

// A column the view shows at its default width.
constexpr int DefaultColumnWidth = 100;
// Columns follow one another by their width and this gap.
constexpr int ColumnGap = 5;

/// The font the grid's texts print in: the grid carries none of its own,
/// so the report's default stands for it.
QFont gridFont(int points = 10, bool bold = false)
{
    QFont font = TextItem().font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// A visible column: its index in the GridLevel, which differs from its place in the list once a
// column before it is hidden, and its width with the default already filled in.
struct PlacedColumn
{
    int column;
    int width;
};

std::vector<PlacedColumn> shownColumns(const GridLevel &level)
{
    std::vector<PlacedColumn> columns;
    for (int c = 0; c < level.columnCount(); ++c) {
        const GridColumn &column = level.column(c);
        // A width of 0 or less counts as not set and becomes 100.
        if (column.visible)
            columns.push_back(PlacedColumn{c, column.width > 0 ? column.width : DefaultColumnWidth});
    }
    return columns;
}

bool isNumber(const GridLevel &level, int column)
{
    // A column without a field is not a number, so it is left-aligned and gets no total.
    const Field *field = level.fieldOf(column);
    return field && platform::fieldvalue::isNumber(field->type());
}

/// One item per column at positions from `start`, each `width` + 5 after
/// the one before.
template<typename AddItem>
double placeColumns(const std::vector<PlacedColumn> &columns, double start, AddItem addItem)
{
    // Returns the position after the last column and its gap. Widths 100 and 60 from 5 are placed
    // at 5 and 110, and the result is 175.
    double left = start;
    for (const PlacedColumn &c : columns) {
        addItem(c, left);
        left += c.width + ColumnGap;
    }
    return left;
}

/// The records a grid view shows, in its order, as a dataset of their own
/// that the report walks: the view's order is not its dataset's once it
/// groups.
class ShownRecords final : public Dataset
{
public:
    ShownRecords(const Dataset &source, std::vector<int> records)
        : m_source(source)
        , m_records(std::move(records))
    {
        // The fields are added in the source's order, so that index f means the same field in both
        // datasets. They must be in place before open(), as openCursor() copies fieldCount()
        // values for each row.
        for (int f = 0; f < source.fieldCount(); ++f) {
            const Field &from = source.field(f);
            Field &field = addField(from.name(), from.type(), from.size());
            field.setLabel(from.label());
            field.setDisplayFormat(from.displayFormat());
        }
        open();
    }

protected:
    void openCursor() override
    {
        for (int recNo : m_records) {
            platform::RowStore &row = addLoadedRow();
            for (int f = 0; f < fieldCount(); ++f)
                row.addValue(m_source.valueAt(recNo, f));
        }
    }

private:
    // Held by reference, so the source must outlive this dataset; the values themselves are read
    // in openCursor().
    const Dataset &m_source;
    std::vector<int> m_records;
};

PageModel layOut(const GridLevel &level, Dataset &rows, const QString &title, const QString &footer, GridKind kind)
{
    const bool view = kind == GridKind::GridView;
    const std::vector<PlacedColumn> columns = shownColumns(level);
    const auto titleFontOf = [&](int column) { return level.column(column).titleFont.value_or(gridFont()); };

    Report report;
    report.name = title;
    report.dataset = &rows;
    // The header's positions decide the paper: columns that pass the
    // printable width turn a portrait page.
    const double headerStart = view ? ColumnGap : 0;
    // A dry run: the empty callback places nothing and only the end position is used. It must come
    // before `printable` is read, because turning the page changes that width.
    if (placeColumns(columns, headerStart, [](const PlacedColumn &, double) {}) > report.page.printableWidth())
        report.page.landscape = true;
    const double printable = report.page.printableWidth();

    TextItem &heading = report.reportTitle.addText(QRectF(0, 0, printable, 25), TextContent::literal(title));
    heading.font = gridFont(12, true);
    heading.color = Qt::blue;
    heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
    heading.autoWidth = true;
    // The plain grid's band follows the heading: a height of 25 gives 37.5.
    report.reportTitle.height = view ? 50 : 1.5 * heading.rect.height();

    // The column titles print once, above the first row.
    report.pageHeader.height = 20;
    report.pageHeader.printWhen = [](const ReportContext &context) { return context.pageNumber() == 1; };
    placeColumns(columns, headerStart, [&](const PlacedColumn &c, double left) {
        TextItem &item = report.pageHeader.addText(QRectF(left, 0, c.width, 18), TextContent::literal(level.captionOf(c.column)));
        item.font = view ? gridFont() : titleFontOf(c.column);
        item.frame.lines = FrameLine::Bottom;
    });

    report.detail.height = 20;
    placeColumns(columns, ColumnGap, [&](const PlacedColumn &c, double left) {
        const QString fieldName = level.column(c.column).fieldName;
        TextContent content = TextContent::field(fieldName);
        if (level.column(c.column).kind == ColumnKind::RichText) {
            // The field name is captured by value, because the function is kept in the report and
            // runs after this callback has returned. It prints the HTML of the field as plain
            // text.
            content = TextContent::computed([fieldName](const ReportContext &context) {
                return QTextDocumentFragment::fromHtml(context.dataset()->fieldByName(fieldName).asString()).toPlainText();
            });
        }
        // The item is 16 high in a band of 20, which leaves 4 units between rows.
        TextItem &item = report.detail.addText(QRectF(left, 0, c.width, report.detail.height - 4), content);
        item.font = gridFont();
        item.alignment = (isNumber(level, c.column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    });

    report.summary.height = 150;
    // The view's summaries are taken over the records the level lists, not over the rows of the
    // report.
    const std::vector<int> shown = level.records();
    placeColumns(columns, ColumnGap, [&](const PlacedColumn &c, double left) {
        const GridColumn &column = level.column(c.column);
        TextContent content;
        if (view && isNumber(level, c.column) && column.footer != SummaryKind::None) {
            // Already finished text, worked out here by the grid; the report does not add anything
            // up for it.
            content = TextContent::literal(level.summaryText(c.column, level.summary(c.column, shown, column.footer)));
        } else if (!view && isNumber(level, c.column) && column.sumMark == QLatin1String("X")) {
            // The grid's column index keeps the names apart: column 3 sums into "TOPLAM3", even
            // when columns before it are hidden.
            const QString name = QStringLiteral("TOPLAM%1").arg(c.column);
            report.addAggregate(name, AggregateKind::Sum, column.fieldName);
            content = TextContent::aggregate(name);
        }
        // Added even when the content stayed empty, so that the line above the totals runs over
        // every shown column.
        TextItem &item = report.summary.addText(QRectF(left, 0, c.width, 22), content);
        item.font = view ? gridFont() : titleFontOf(c.column);
        // The title font of a plain grid's column may be bold; its total is not.
        item.font.setBold(false);
        item.alignment = (isNumber(level, c.column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        item.frame.lines = FrameLine::Top;
    });
    report.addAggregate(QStringLiteral("KAYITSAYISI"), AggregateKind::Count, QString());
    report.summary
        .addText(QRectF(5, 30, 200, 20),
                 TextContent::aggregate(QStringLiteral("KAYITSAYISI")).withPattern(QStringLiteral("Listelenen kayıt sayısı : %1")))
        .font = gridFont();

    const double footerWidth = report.page.pageUnits().width() - 30;
    report.pageFooter.height = 20;
    TextItem &rule = report.pageFooter.addText(QRectF(0, 0, footerWidth, 2), TextContent::literal(QString()));
    rule.font = gridFont(8);
    rule.color = QColor(128, 128, 128);
    rule.frame.lines = FrameLine::Top;
    report.pageFooter.addText(QRectF(5, 0, footerWidth, 18), TextContent::literal(footer)).font = gridFont(8);

    // The report points to `rows` and is local, so the layout has to be finished inside this call.
    return layoutReport(report);
}

} // namespace

PageModel gridReportPages(const GridLevel &grid, const QString &title, const QString &footer)
{
    if (!grid.dataset().isActive())
        throw platform::Abort();
    return layOut(grid, grid.dataset(), title, footer, GridKind::DataGrid);
}

PageModel cxGridReportPages(const GridLevel &view, const QString &title, const QString &footer)
{
    if (!view.dataset().isActive())
        throw platform::Abort();
    std::vector<int> records;
    // The groups are joined in their order: groups holding records 4, 1 and 2 print as 4, 1, 2.
    for (const GridLevel::Group &group : view.groups())
        records.insert(records.end(), group.records.begin(), group.records.end());
    // Lives only until this function returns, so the pages handed back must not refer to it.
    ShownRecords rows(view.dataset(), std::move(records));
    return layOut(view, rows, title, footer, GridKind::GridView);
}

void PrintGridReport(const GridLevel &grid, const QString &title, const QString &footer)
{
    // The pages are made first, so a closed dataset throws before a preview opens.
    showReportPreview(gridReportPages(grid, title, footer), PreviewMode::Modal);
}

void PrintCxGridReport(const GridLevel &view, const QString &title, const QString &footer)
{
    // The preview gets its own pages and can stay open after the copied records are gone.
    showReportPreview(cxGridReportPages(view, title, footer), PreviewMode::NonModal);
}

} // namespace vexa::framework
