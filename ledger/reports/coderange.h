#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QString>

namespace vexa::ledger {

/// `column` within the codes `from` to `to`: an empty bound is open, and the
/// upper bound takes the codes under it too ("120" to "320" holds 320.01), so
/// that a range of main accounts holds their whole trees.
platform::SqlCondition codeRangeCondition(const QString &column, const QString &from, const QString &to);

/// `column` on the days `from` to `to`, the whole of the last day.
platform::SqlCondition dateRangeCondition(const QString &column, const QDate &from, const QDate &to);

/// The voucher lines the books and the trial balance count: all but those
/// of special vouchers (type "55").
platform::SqlCondition withoutSpecialVouchers(const QString &column);

} // namespace vexa::ledger
