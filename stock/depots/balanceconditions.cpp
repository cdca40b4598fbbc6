/*
 * Reads the shared card conditions from a condition page by control name, trimming each one before
 * use.
 */
#include "stock/depots/balanceconditions.h"

#include "framework/screens/conditionpage.h"
#include "stock/depots/depotbalances.h"

namespace vexa::stock {

BalanceCardConditions readBalanceCardConditions(const framework::ConditionPage &page)
{
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    BalanceCardConditions c;
    c.group = text("Edit7");
    c.code1 = text("Edit8");
    c.code2 = text("Edit9");
    c.code3 = text("Edit10");
    c.code4 = text("Edit11");
    // Trimming comes first, so " Mamul" gives "M"; an empty text stays empty.
    c.cardKind = text("edit12").left(1);
    return c;
}

} // namespace vexa::stock
