#include "invoicing/reports/reportconditions.h"

#include "platform/db/civiltime.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::SqlCondition;

namespace {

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

QString amountOfDirection(const char *column, bool incoming)
{
    return u"CASE WHEN A.GC = '%1' THEN COALESCE(A.%2, 0.0) ELSE 0.0 END"_s.arg(incoming ? u"G"_s : u"C"_s,
                                                                               QLatin1String(column));
}

QString signedAmount(const char *column)
{
    return u"CASE WHEN A.GC = 'G' THEN -COALESCE(A.%1, 0.0) ELSE COALESCE(A.%1, 0.0) END"_s.arg(QLatin1String(column));
}

} // namespace vexa::invoicing
