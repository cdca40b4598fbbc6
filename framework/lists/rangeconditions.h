#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QString>

namespace vexa::framework {

/// `column` (a date-time) from the first day to the end of the last, each
/// side alone when the other is invalid; nothing when both are. The values
/// are bound as `name`1 and `name`2.
platform::SqlCondition dateRange(const QString &column, const QString &name, const QDate &from, const QDate &to);

/// `column` from `from` to `to`, each side alone when the other is empty;
/// nothing when both are.
platform::SqlCondition textRange(const QString &column, const QString &name, const QString &from, const QString &to);

/// `column` equal to `value`; nothing when the value is blank.
platform::SqlCondition equalWhenGiven(const QString &column, const QString &value);

} // namespace vexa::framework
