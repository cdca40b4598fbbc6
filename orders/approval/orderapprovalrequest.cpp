/*
 * Moves an order from one approval state to the next with a single conditional update, and warns
 * when the update fails or matches nothing. requestOrderApproval is just changeOrderApproval with
 * the request's states and texts.
 */
#include "orders/approval/orderapprovalrequest.h"

#include "orders/approval/approvalmessages.h"

#include "core/locks/recordkeylock.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace vexa::orders {

bool changeOrderApproval(core::Session &session, double sipno, OrderLock lock, const QString &from, const QString &to,
                         const QString &notInState, const QString &failed)
{
    // Released after the transaction's end, so another window finds the
    // order as written once it may take it.
    std::unique_ptr<core::RecordKeyLock> held;
    // With HeldByCaller nothing is locked here, so the caller's own lock must last through the
    // call.
    if (lock == OrderLock::Take) {
        held = std::make_unique<core::RecordKeyLock>(session, u"SIPM"_s, u"SIPNO"_s, sipno);
        if (!held->held())
            return false;
    }
    int changed = 0;
    try {
        // Scoped to the try block, so the transaction has ended before a warning waits for the
        // user.
        platform::Transaction tx(session.DBConn);
        // The old state in the WHERE clause makes test and write one step: a second identical
        // request matches no row.
        changed = session.DBConn.execCount(u"UPDATE SIPM SET SIPONAY = :ONAY WHERE SIPNO = :SIPNO AND SIPONAY = :ONCEKI"_s,
                                           {{u"ONAY"_s, to}, {u"SIPNO"_s, sipno}, {u"ONCEKI"_s, from}});
        tx.commit();
    } catch (const platform::DbError &e) {
        core::UyariGoster(failed + u"\r\n\r\n"_s + e.text());
        return false;
    }
    // Zero rows also covers an order that does not exist.
    if (changed == 0)
        core::UyariGoster(notInState);
    return changed > 0;
}

bool requestOrderApproval(core::Session &session, double sipno, OrderLock lock)
{
    return changeOrderApproval(session, sipno, lock, messages::NewRecord, messages::AwaitingApproval,
                               messages::NotNewRecord, messages::RequestNotSaved);
}

} // namespace vexa::orders
