#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::ledger {

/// `column` within the codes `from` to `to`: an empty bound is open, and the
/// upper bound takes the codes under it too ("120" to "320" holds 320.01), so
/// that a range of main accounts holds their whole trees.
platform::SqlCondition codeRangeCondition(const QString &column, const QString &from, const QString &to);

} // namespace vexa::ledger
