/*
 * Copies a condition page's controls into a BalanceConditions. Currency, due dates, groups and
 * region are not read here and keep their defaults, which add no condition.
 */
#include "accounts/balances/balanceconditionpage.h"

#include "framework/screens/conditionpage.h"

#include <cmath>

namespace vexa::accounts {

using namespace Qt::Literals::StringLiterals;

BalanceConditions takeBalanceConditions(const framework::ConditionPage &page)
{
    // Must precede the read of `minimum` below: an entered -500 is first put back as 500, then
    // taken from the page.
    page.setNumber(u"aCalcEdit1"_s, std::abs(page.number(u"aCalcEdit1"_s)));
    BalanceConditions c;
    c.codeFrom = page.text(u"Edit1"_s);
    c.codeTo = page.text(u"Edit2"_s);
    c.from = page.date(u"aDateEdit1"_s);
    c.to = page.date(u"aDateEdit2"_s);
    c.cardSpecial1 = page.text(u"Edit3"_s);
    c.cardSpecial2 = page.text(u"Edit4"_s);
    c.cardSpecial3 = page.text(u"Edit5"_s);
    c.movementSpecial = page.text(u"edtcharokod"_s);
    for (const QString &name : {u"fldname"_s, u"fldname2"_s, u"fldname3"_s})
        c.free << page.freeCondition(name);
    c.minimum = page.number(u"aCalcEdit1"_s);
    c.side = page.text(u"Edit6"_s);
    c.withoutBalance = page.text(u"Edit8"_s);
    return c;
}

} // namespace vexa::accounts
