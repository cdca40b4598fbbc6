/*
 * Changes the approval state and the cancelled quantity of stock requests in the table TALEP. An
 * action works out the new values, from the state shown to the user or from a fresh read of the
 * row, and hands writeGuarded a SET clause with a condition repeating the old values. If someone
 * else has changed those values in between, the update touches no row and the user is told. The
 * actions return true only when a row was changed and committed.
 */
#include "orders/requests/requestactions.h"

#include "orders/requests/requestsmessages.h"
#include "orders/requests/requeststates.h"

#include "core/history/recordhistory.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/users/personnel.h"
#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

namespace {

void tellRequest(const QString &text)
{
    core::MesajGoster(text, messages::Warning, core::MesajTipi::Tamam);
}

/// Writes `set` on the request when `guard` still holds, with the "U"
/// history row of the row before it, in one transaction; nothing when the
/// guard no longer holds (told).
bool writeGuarded(core::Session &session, double refno, const QString &set, const QString &guard,
                  platform::SqlParams params)
{
    // Added here for the UPDATE, so callers pass only the parameters of their own `set` and
    // `guard`.
    params << platform::SqlParam{u"REFNO"_s, refno};
    int changed = 0;
    try {
        platform::Transaction tx(session.DBConn);
        // Has to come before the UPDATE, since the history keeps the row as it was.
        core::KayitLogla(session, u"TALEP"_s, platform::SqlCondition::equals(u"REFNO"_s, refno), {}, u"U"_s, 0);
        // The guard sits in the WHERE clause, so check and write are one statement with no gap
        // between them. A count of 0 means that the guard failed or the row is gone; the commit is
        // then skipped, so the history row is not kept either.
        changed = session.DBConn.execCount(u"UPDATE TALEP SET "_s + set + u" WHERE REFNO = :REFNO AND "_s + guard, params);
        if (changed > 0)
            tx.commit();
    } catch (const platform::DbError &e) {
        tellRequest(messages::NotSaved + u"\r\n\r\n"_s + e.text());
        return false;
    }
    if (changed == 0)
        tellRequest(messages::ChangedMeanwhile);
    return changed > 0;
}

// The values an action decided on, kept so that the guard can compare them with the row at the
// time of writing. Null quantities met or cancelled are read as 0 and a null approval as blank.
struct StoredRequest
{
    double miktar = 0;
    double met = 0;
    double cancelled = 0;
    QString approval;
    QString requester;
};

// Empty when no request has this REFNO.
std::optional<StoredRequest> readRequest(core::Session &session, double refno)
{
    platform::Query q(session.DBConn,
                      u"SELECT MIKTAR, COALESCE(KARSILANAN, 0) AS MET, COALESCE(IPTALEDILEN, 0) AS CANCELLED, "
                      "COALESCE(TALEPONAY, '') AS APPROVAL, TALEPEDEN FROM TALEP WHERE REFNO = :REFNO"_s);
    q.exec({{u"REFNO"_s, refno}});
    if (!q.next())
        return std::nullopt;
    return StoredRequest{q.number(u"MIKTAR"_s), q.number(u"MET"_s), q.number(u"CANCELLED"_s),
                         q.text(u"APPROVAL"_s).trimmed(), q.text(u"TALEPEDEN"_s).trimmed()};
}

// Reads nulls as readRequest does; otherwise a row with a null KARSILANAN would never equal the 0
// read from it, and no write would get through.
const QString QuantityGuard =
    u"COALESCE(KARSILANAN, 0) = :OLDMET AND COALESCE(IPTALEDILEN, 0) = :OLDCANCELLED AND COALESCE(TALEPONAY, '') = :OLDAPPROVAL"_s;

/// talepdurum: the delivery state with the met and cancelled quantities;
/// closing asks for the receiver and stamps the delivery.
bool talepdurum(core::Session &session, const QString &state, double refno, const StoredRequest &read, double cancelled,
                const ReceiverQuestion &receiver)
{
    // KARSILANAN is written back as read; only the state and the cancelled quantity change.
    platform::SqlParams params{{u"KAPALI"_s, state},
                               {u"KARSILANAN"_s, read.met},
                               {u"IPTALEDILEN"_s, cancelled},
                               {u"OLDMET"_s, read.met},
                               {u"OLDCANCELLED"_s, read.cancelled},
                               {u"OLDAPPROVAL"_s, read.approval}};
    QString set = u"KAPALI = :KAPALI, KARSILANAN = :KARSILANAN, IPTALEDILEN = :IPTALEDILEN"_s;
    if (state == u"E") {
        // The requester is suggested as receiver only when something was met. A blank answer, or
        // no question function at all, ends the action before anything is written.
        const QString who = receiver ? receiver(read.met > 0 ? read.requester : QString()).trimmed() : QString();
        if (who.isEmpty()) {
            tellRequest(messages::Cancelled);
            return false;
        }
        set += u", TESLIMTAR = :TESLIMTAR, TESLIMEDEN = :TESLIMEDEN, TESLIMALAN = :TESLIMALAN"_s;
        params << platform::SqlParam{u"TESLIMTAR"_s, platform::civilDateTime(session.Bugun)}
               << platform::SqlParam{u"TESLIMEDEN"_s, core::PersKoduAl(session)}
               << platform::SqlParam{u"TESLIMALAN"_s, who};
    } else {
        // A request that is not closed carries no delivery date, so an earlier one is removed.
        set += u", TESLIMTAR = NULL"_s;
    }
    return writeGuarded(session, refno, set, QuantityGuard, params);
}

} // namespace

// Decides by the state shown, which the guard then compares with the stored one. Approve works
// both ways: a proposal becomes approved, anything else goes back to proposal. Reject needs a
// proposal and Undo an approved or rejected request; otherwise they return false without a
// message.
bool runApproval(core::Session &session, ApprovalAction action, double refno, const QString &shownState)
{
    const QString shown = shownState.trimmed();
    const bool proposal = shown == messages::Proposal;
    bool stamp = false;
    QString to;
    switch (action) {
    case ApprovalAction::Approve:
        stamp = proposal;
        to = proposal ? messages::Approved : messages::Proposal;
        break;
    case ApprovalAction::Reject:
        if (!proposal)
            return false;
        stamp = true;
        to = messages::Rejected;
        break;
    case ApprovalAction::Undo:
        if (shown != messages::Approved && shown != messages::Rejected)
            return false;
        to = messages::Proposal;
        break;
    }
    platform::SqlParams params{{u"TALEPONAY"_s, to}, {u"SHOWN"_s, shown}};
    QString set = u"TALEPONAY = :TALEPONAY, "_s;
    // Only a decision, approved or rejected, is stamped with person and date; a return to proposal
    // clears both.
    if (stamp) {
        set += u"ONAYLAYAN = :ONAYLAYAN, ONAYTARIH = :ONAYTARIH"_s;
        params << platform::SqlParam{u"ONAYLAYAN"_s, core::PersKoduAl(session)}
               << platform::SqlParam{u"ONAYTARIH"_s, platform::civilDateTime(session.Bugun)};
    } else {
        set += u"ONAYLAYAN = '', ONAYTARIH = NULL"_s;
    }
    return writeGuarded(session, refno, set, u"COALESCE(TALEPONAY, '') = :SHOWN"_s, params);
}

// Adds to the quantity already cancelled: 1 stored and 3 given make 4, and this total is what is
// checked and written. A missing request returns false silently, while the other refusals tell the
// user why.
bool addCancelledQuantity(core::Session &session, double refno, double quantity, const ReceiverQuestion &receiver)
{
    const std::optional<StoredRequest> read = readRequest(session, refno);
    if (!read)
        return false;
    if (read->approval == messages::Proposal) {
        tellRequest(messages::NotApproved);
        return false;
    }
    // Written as a negation so that a NaN is refused along with zero and negative quantities.
    if (!(quantity > 0)) {
        tellRequest(messages::AboveZero);
        return false;
    }
    // Both the limit check and the delivery state use the stock quantity's decimals, so they judge
    // by the same precision.
    const int decimals = session.slot<core::Formats>().StkMikDec;
    const double cancelled = read->cancelled + quantity;
    if (exceedsQuantity(read->miktar, read->met, cancelled, decimals)) {
        tellRequest(messages::MetAndCancelledAboveQuantity);
        return false;
    }
    // Closes the request on "E", which makes talepdurum ask for the receiver; any other result is
    // stored as "K".
    const QString state = deliveryState(read->miktar, read->met, cancelled, decimals) == u"E" ? u"E"_s : u"K"_s;
    return talepdurum(session, state, refno, *read, cancelled, receiver);
}

bool resetCancelledQuantity(core::Session &session, double refno)
{
    const std::optional<StoredRequest> read = readRequest(session, refno);
    if (!read)
        return false;
    // With nothing cancelled, the state depends on the met quantity alone: 6 met gives "K", 0
    // gives "H". Neither closes the request, so no receiver question is needed.
    return talepdurum(session, read->met > 0 ? u"K"_s : u"H"_s, refno, *read, 0, {});
}

} // namespace vexa::orders::requests
