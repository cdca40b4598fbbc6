#include "ledger/reports/coderange.h"

#include "ledger/chart/codetrees.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

QString rangeParameterName(const QString &column, const char16_t *suffix)
{
    QString name = column;
    name.replace(u'.', u'_');
    return name + suffix;
}

} // namespace

platform::SqlCondition codeRangeCondition(const QString &column, const QString &from, const QString &to)
{
    platform::SqlCondition condition;
    if (!from.isEmpty()) {
        const QString name = rangeParameterName(column, u"_KOD1");
        condition = condition && platform::SqlCondition(column + u" >= :"_s + name, {{name, from}});
    }
    if (!to.isEmpty()) {
        const QString name = rangeParameterName(column, u"_KOD2");
        condition = condition && (platform::SqlCondition(column + u" <= :"_s + name, {{name, to}}) || subtreeCondition(column, to));
    }
    return condition;
}

platform::SqlCondition dateRangeCondition(const QString &column, const QDate &from, const QDate &to)
{
    const QString first = rangeParameterName(column, u"_TAR1");
    const QString last = rangeParameterName(column, u"_TAR2");
    return platform::SqlCondition(column + u" >= :"_s + first + u" AND "_s + column + u" <= :"_s + last,
                                  {{first, QDateTime(from, QTime(0, 0))}, {last, QDateTime(to, QTime(23, 59, 59, 999))}});
}

platform::SqlCondition withoutSpecialVouchers(const QString &column)
{
    return platform::SqlCondition(u"COALESCE("_s + column + u", '') <> '55'"_s);
}

} // namespace vexa::ledger
