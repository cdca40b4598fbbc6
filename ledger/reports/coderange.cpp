/*
 * Turns up to two code bounds into one SQL condition with named parameters; an empty bound adds no
 * term.
 */
#include "ledger/reports/coderange.h"

#include "ledger/chart/codetrees.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

QString rangeParameterName(const QString &column, const char16_t *suffix)
{
    QString name = column;
    // A dot cannot stand in a parameter name, so M.CODE yields M_CODE_KOD1.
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
        // As text 320.01 sorts after 320, so the comparison alone would lose the codes under the
        // upper bound.
        condition = condition && (platform::SqlCondition(column + u" <= :"_s + name, {{name, to}}) || subtreeCondition(column, to));
    }
    return condition;
}

} // namespace vexa::ledger
