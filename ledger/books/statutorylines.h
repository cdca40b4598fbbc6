#pragma once

#include "platform/db/civiltime.h"
#include "platform/db/sqlcondition.h"

#include <QDate>

namespace vexa::ledger {

/// The voucher lines the books and the trial balance count, by their kind
/// `column` (MHFISH.FISTURU): every one but those of special vouchers ("55",
/// "Özel fiş"). A line without a kind is no special voucher's.
inline platform::SqlCondition withoutSpecialVouchers(const QString &column)
{
    return platform::SqlCondition(QStringLiteral("COALESCE(%1, '') <> '55'").arg(column));
}

/// `column` within the days `from` … `to`, both whole.
inline platform::SqlCondition withinDays(const QString &column, const QDate &from, const QDate &to)
{
    return platform::SqlCondition(QStringLiteral("%1 >= :DAY_FROM AND %1 < :DAY_AFTER").arg(column),
                                  {{QStringLiteral("DAY_FROM"), platform::civilDateTime(from)},
                                   {QStringLiteral("DAY_AFTER"), platform::civilDateTime(to.addDays(1))}});
}

/// `column` before the day `day`.
inline platform::SqlCondition beforeDay(const QString &column, const QDate &day)
{
    return platform::SqlCondition(QStringLiteral("%1 < :DAY_BEFORE").arg(column), {{QStringLiteral("DAY_BEFORE"), platform::civilDateTime(day)}});
}

} // namespace vexa::ledger
