/*
 * Supplies the order list's caption and its fixed SQL condition, both worked out from the kind,
 * the import mark and an optional order number.
 */
#include "orders/documents/orderlist.h"

#include "orders/kinds/orderkinds.h"

#include "core/rights/rights.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::SqlCondition;

QString orderListTitle(const QString &fisTuru, const QString &fisTuru2)
{
    const OrderKind *kind = orderKindOf(fisTuru, fisTuru2);
    return kind ? kind->caption : u"Sipariş"_s;
}

SqlCondition orderListCondition(const core::Session &session, const QString &fisTuru, const QString &fisTuru2, double sipNo,
                                bool yeni)
{
    SqlCondition condition = core::YetkiKoduFiltre(session, QString());
    if (!fisTuru.trimmed().isEmpty())
        condition = condition && SqlCondition::equals(u"FISTURU"_s, fisTuru.trimmed());
    // Joined even for a blank mark: COALESCE counts a null FISTURU2 as empty, where a plain
    // comparison with '' would miss it.
    condition = condition
                && (fisTuru2.trimmed().isEmpty() ? SqlCondition(u"COALESCE(FISTURU2, '') = ''"_s)
                                                 : SqlCondition::equals(u"FISTURU2"_s, fisTuru2.trimmed()));
    // With sipNo 12 and yeni true this is skipped, so the condition still covers the whole kind.
    if (!yeni && sipNo > 0)
        condition = condition && SqlCondition::equals(u"SIPNO"_s, sipNo);
    return condition;
}

} // namespace vexa::orders
