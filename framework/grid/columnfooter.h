#pragma once

#include "framework/grid/gridcolumn.h"

#include <QString>

namespace vexa::framework {

class GridLevel;

/// Gives the column of `level` bound to `field` (letter case ignored) the
/// footer summary `kind` in the number pattern `format`, which its field's
/// cells take too; nullptr, and nothing set, when the level has no such
/// column (a list design that leaves the column out).
GridColumn *setColumnFooter(GridLevel &level, const QString &field, SummaryKind kind, const QString &format);

} // namespace vexa::framework
