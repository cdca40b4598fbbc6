/*
 * Stops a save whose document would take an order line past its ordered quantity. The guard finds
 * the orders that the document's stored stock lines reach, locks them, recomputes them and only
 * then tests the lines, so the test reads totals that already include this document.
 */
#include "documents/deliveries/deliveryguard.h"

#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/documentsmessages.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace vexa::documents {

void lockOrderDeliveries(platform::Database &db, double sipNo)
{
    // Fixed notation without decimals keeps a large key out of exponent form: 1234567 gives
    // "SIPTESLIM:1234567", and callers naming the same order get the same lock text.
    db.lockUntilTransactionEnds(u"SIPTESLIM:"_s + QString::number(sipNo, 'f', 0));
}

void refuseOverDelivered(core::Session &session, const platform::SqlCondition &lines)
{
    const int decimals = session.slot<core::Formats>().StkMikDec;
    platform::Query over(session.DBConn,
                         u"SELECT M.SIPNO, M.EVRAKNO, H.STOKKOD, H.MIKTAR, "
                         "COALESCE(H.TESLIMEDILEN, 0) + COALESCE(H.VERILEN, 0) AS TESLIM FROM SIPH H "
                         "INNER JOIN SIPM M ON M.SIPNO = H.SIPNO "
                         "WHERE (%1) AND COALESCE(H.TESLIMEDILEN, 0) + COALESCE(H.VERILEN, 0) > COALESCE(H.MIKTAR, 0) "
                         "ORDER BY M.SIPNO, H.SIRANO, H.SIPHNO"_s.arg(lines.sql()));
    over.exec(lines.params());
    while (over.next()) {
        // The SQL compares unrounded sums, so it can return lines that are over by a trace only:
        // at 2 decimals, 10.001 against 10 rounds to 10 and passes.
        if (core::Yuvarla(decimals, over.number(u"TESLIM"_s)) <= core::Yuvarla(decimals, over.number(u"MIKTAR"_s)))
            continue;
        // The text is built before finish(), because it reads the query's current row.
        const QString refusal =
            messages::overDelivered(over.text(u"EVRAKNO"_s), over.number(u"SIPNO"_s), over.text(u"STOKKOD"_s));
        over.finish();
        core::refuse(session, refusal);
    }
}

void guardOrderDeliveries(core::Session &session, DocumentLink link, double documentKey)
{
    platform::Database &db = session.DBConn;
    const platform::SqlParams key{{u"FISNO"_s, documentKey}};
    const QString delivering = deliveringOrderLines(link);

    platform::Transaction tx(db);
    QList<double> orders;
    {
        platform::Query reached(db, u"SELECT DISTINCT SIPNO FROM SIPH WHERE SIPHNO IN (%1) ORDER BY SIPNO"_s.arg(delivering));
        reached.exec(key);
        while (reached.next())
            orders << reached.value(0).toDouble();
    }
    if (orders.isEmpty()) {
        tx.commit();
        return;
    }
    // Locks in key order: two saves delivering the same orders never wait on each other in a ring.
    for (const double sipNo : std::as_const(orders))
        lockOrderDeliveries(db, sipNo);
    // Every lock is held before the first recomputation, so the sums are taken after a competing
    // save has ended its transaction.
    for (const double sipNo : std::as_const(orders))
        recomputeOrderDeliveries(session, sipNo, GivenQuantities::Cleared);
    // Only the lines this document delivers are tested; another line of the same order that is
    // already over does not block the save.
    refuseOverDelivered(session, platform::SqlCondition(u"H.SIPHNO IN (%1)"_s.arg(delivering), key));
    tx.commit();
}

} // namespace vexa::documents
