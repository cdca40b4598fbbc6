/*
 * Sets a grid column's footer in place and hands the same number pattern to the field behind it.
 */
#include "framework/grid/columnfooter.h"

#include "framework/grid/gridlevel.h"
#include "platform/data/field.h"

namespace vexa::framework {

GridColumn *setColumnFooter(GridLevel &level, const QString &field, SummaryKind kind, const QString &format)
{
    const int c = level.findColumn(field, GridLevel::NameMatch::IgnoreCase);
    if (c < 0)
        return nullptr;
    GridColumn &column = level.column(c);
    column.footer = kind;
    column.summaryFormat = format;
    // A column without a field still gets its footer.
    if (platform::Field *cells = level.fieldOf(c))
        cells->setDisplayFormat(format);
    return &column;
}

} // namespace vexa::framework
