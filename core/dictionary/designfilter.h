#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::core {

/// A condition a design gives as text (a lookup's XlFilter, YSAHA.DSART, a
/// list's filter) made a condition with bound values: each `:NAME`
/// placeholder takes the typed value of the same-named field of `record`'s
/// current row. A placeholder without such a field (or without a record)
/// throws UserError naming it; a statement separator or a comment outside
/// quoted text is refused the same way. A blank text is no condition.
platform::SqlCondition designFilter(const QString &text, const platform::Dataset *record);

} // namespace vexa::core
