/*
 * Builds optional WHERE parts for list conditions: a missing bound or value adds nothing, so
 * callers can join the results with && without testing their inputs.
 */
#include "framework/lists/rangeconditions.h"

#include "platform/db/civiltime.h"

using namespace Qt::StringLiterals;

namespace vexa::framework {

using platform::SqlCondition;

namespace {

// The column and operator go into the SQL text, so they must come from code; the value is bound.
SqlCondition side(const QString &column, const char *op, const QString &name, const QVariant &value)
{
    return SqlCondition(u"%1 %2 :%3"_s.arg(column, QLatin1String(op), name), {{name, value}});
}

} // namespace

SqlCondition dateRange(const QString &column, const QString &name, const QDate &from, const QDate &to)
{
    SqlCondition where;
    if (from.isValid())
        where = where && side(column, ">=", name + u'1', platform::civilDateTime(from));
    // The upper bound is the following day, exclusive: a `to` of the 31st compares below the 1st,
    // so rows timed late on the 31st still match.
    if (to.isValid())
        where = where && side(column, "<", name + u'2', platform::civilDateTime(to.addDays(1)));
    return where;
}

SqlCondition textRange(const QString &column, const QString &name, const QString &from, const QString &to)
{
    SqlCondition where;
    if (!from.isEmpty())
        where = where && side(column, ">=", name + u'1', from);
    if (!to.isEmpty())
        where = where && side(column, "<=", name + u'2', to);
    return where;
}

platform::SqlCondition equalWhenGiven(const QString &column, const QString &value)
{
    return value.trimmed().isEmpty() ? platform::SqlCondition() : platform::SqlCondition::equals(column, value);
}

} // namespace vexa::framework
