#include "framework/lists/gridlistlayout.h"

#include "framework/grid/gridlevel.h"
#include "framework/lists/listlayout.h"

namespace vexa::framework {

namespace {

void addColumns(GridLevel &level, const ListLayout &layout, ListGrid grid)
{
    for (const ListColumn &c : layout.columns) {
        GridColumn &column = level.addColumn(c.field, c.caption, c.width);
        if (c.summed) {
            column.footer = SummaryKind::Sum;
            if (grid == ListGrid::View) {
                column.groupFooter = SummaryKind::Sum;
                column.summaryFormat = c.sumFormat;
            }
        }
        if (grid == ListGrid::View && c.richText)
            column.kind = ColumnKind::RichText;
    }
}

} // namespace

ListSetup GridListeAyarla(platform::Database &db, GridLevel *grid, const QString &code)
{
    const ListLayout layout =
        readListLayout(db, code, ListGrid::Plain, grid ? HistoryColumns::Lead : HistoryColumns::Omit);
    if (grid)
        addColumns(*grid, layout, ListGrid::Plain);
    return {layout.title, layout.columnList};
}

ListSetup CxGridListeAyarla(platform::Database &db, GridLevel *table, GridLevel *banded, const QString &code)
{
    const ListLayout layout = readListLayout(db, code, ListGrid::View, HistoryColumns::Omit);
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
