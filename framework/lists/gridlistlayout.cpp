/*
 * Puts a list design onto a grid: each of the two builders reads a ListLayout, adds its columns to
 * a GridLevel and hands the title and column list back for the caller's statement. The plain grid
 * and the grid view share addColumns but take different parts of each ListColumn from it. The
 * column finders at the end differ only in how they match names.
 */
#include "framework/lists/gridlistlayout.h"

#include "framework/grid/gridlevel.h"
#include "framework/lists/listlayout.h"
#include "framework/lists/suppliedlistcolumns.h"
#include "framework/widgets/gridcolors.h"

#include "core/registry/registry.h"
#include "core/session/session.h"

namespace vexa::framework {

namespace {

QFont plainTitleFont()
{
    QFont font;
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

void addColumns(GridLevel &level, const ListLayout &layout, ListGrid grid)
{
    const QFont titleFont = plainTitleFont();
    for (const ListColumn &c : layout.columns) {
        GridColumn &column = level.addColumn(c.field, c.caption, c.width);
        // The plain branch ends here, so a plain column gets no footer, sum format or rich text;
        // those settings are for the views.
        if (grid == ListGrid::Plain) {
            column.titleFont = titleFont;
            if (c.summed)
                column.sumMark = QStringLiteral("X");
            continue;
        }
        // An empty sumFormat passes through as it is, which leaves the sum in the grid's own
        // format.
        if (c.summed) {
            column.footer = SummaryKind::Sum;
            column.groupFooter = SummaryKind::Sum;
            column.summaryFormat = c.sumFormat;
        }
        if (c.richText)
            column.kind = ColumnKind::RichText;
    }
}

void prepareView(GridLevel *view)
{
    // Lets the caller pass both views unchecked, whichever of them is null.
    if (!view)
        return;
    GridViewOptions &options = view->options();
    options.autoEdit = true;
    options.indicator = true;
    options.allowEdit = true;
    options.allowInsert = true;
    options.allowAppend = true;
    options.allowDelete = true;
    options.confirmDelete = false;
}

QStringList supplied(core::Session &session, const QString &code)
{
    return session.registry().part<SuppliedListColumns>().of(code);
}

} // namespace

ListSetup GridListeAyarla(core::Session &session, GridLevel *grid, const QString &code)
{
    // Without a grid the history columns are omitted from the column list too, so the returned
    // text matches what a caller without a grid can show.
    const ListLayout layout = readListLayout(session.DBConn, code, ListGrid::Plain,
                                             grid ? HistoryColumns::Lead : HistoryColumns::Omit, supplied(session, code));
    if (grid) {
        GridRenkAyarla(session, grid);
        addColumns(*grid, layout, ListGrid::Plain);
    }
    return {layout.title, layout.columnList};
}

ListSetup CxGridListeAyarla(core::Session &session, GridLevel *table, GridLevel *banded, const QString &code)
{
    const ListLayout layout =
        readListLayout(session.DBConn, code, ListGrid::View, HistoryColumns::Omit, supplied(session, code));
    prepareView(table);
    prepareView(banded);
    // Both views get the options, but only one gets columns: when both are given, `banded` stays
    // without any from here. With neither, the title and column list are still returned.
    if (GridLevel *target = table ? table : banded)
        addColumns(*target, layout, ListGrid::View);
    return {layout.title, layout.columnList};
}

int GridKolonBul(const GridLevel &grid, const QString &field)
{
    return grid.findColumn(field, GridLevel::NameMatch::Exact);
}

int CxGridKolonBul(const GridLevel &view, const QString &field)
{
    return view.findColumn(field, GridLevel::NameMatch::IgnoreCase);
}

int CxBandedKolonBul(const GridLevel &view, const QString &field)
{
    return view.findColumn(field, GridLevel::NameMatch::Exact);
}

void CxGridKolonSil(GridLevel &view)
{
    view.clearColumns();
}

} // namespace vexa::framework
