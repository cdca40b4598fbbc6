/*
 * Reorders a level's columns by rotating a copy of them and adding them again.
 */
#include "framework/grid/columnorder.h"

#include "framework/grid/gridlevel.h"

#include <algorithm>
#include <vector>

namespace vexa::framework {

void moveColumnFirst(GridLevel &level, int column)
{
    if (column <= 0 || column >= level.columnCount())
        return;
    std::vector<GridColumn> columns;
    for (int c = 0; c < level.columnCount(); ++c)
        columns.push_back(level.column(c));
    // With column 2, A B C D becomes C A B D.
    std::rotate(columns.begin(), columns.begin() + column, columns.begin() + column + 1);
    level.clearColumns();
    // The assignment restores the settings saved before the clear.
    for (const GridColumn &c : columns)
        level.addColumn(c.fieldName) = c;
}

} // namespace vexa::framework
