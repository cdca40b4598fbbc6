#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::platform {
class Database;
class Dataset;
}

namespace vexa::core {

/// A condition a design gives as text: a lookup's XlFilter, YSAHA.DSART, a
/// lookup's top-level condition.
struct DesignFilter
{
    /// Where it was written, named when it is refused (a screen's item, a
    /// dictionary column, a list design); empty: the lookup of `table`.
    QString design;
    /// The table or view whose rows it chooses.
    QString table;
    QString text;
};

/// A design's filter made a condition with bound values. The text must be
/// a condition that DesignSqlChecker accepts on the dictionary columns of
/// the filter's table (any plain name on a table the dictionary does not
/// describe, such as a view): no sub-select, no function but the portable
/// ones, nothing that could act. Each `:NAME` placeholder takes the typed
/// value of the same-named field of `record`'s current row. A refused text
/// throws platform::UserError naming the design and what was refused, and a
/// placeholder without such a field (or without a record) one naming it;
/// nothing runs. A blank text is no condition.
platform::SqlCondition designFilter(platform::Database &db, const DesignFilter &filter, const platform::Dataset *record);

} // namespace vexa::core
