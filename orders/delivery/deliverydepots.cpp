/*
 * Picks the depot of a delivery document: the default depot parameter wins, then the first order
 * line that names one, then the firm's only depot. Lines "", "02 " and "03" give 02.
 */
#include "orders/delivery/deliverydepots.h"

#include "core/session/session.h"
#include "stock/depots/onlydepot.h"
#include "stock/stockparameters.h"

namespace vexa::orders {

DeliveryDepots deliveryDepots(core::Session &session, const QStringList &lineDepots)
{
    const QString fixed = stock::parameters::DefaultDepot.read(session).trimmed();
    if (!fixed.isEmpty())
        return {fixed, true};
    for (const QString &depot : lineDepots)
        if (!depot.trimmed().isEmpty())
            return {depot.trimmed(), false};
    return {stock::onlyDepot(session.DBConn), false};
}

} // namespace vexa::orders
