/*
 * Guards against a document being sent twice at the same moment, using one EFGONDERIM row per
 * document table and key. claimSend tests and writes that row in a single transaction, releaseSend
 * deletes it, and claimLifetime sets the age at which a row left behind stops blocking others.
 */
#include "edocuments/sendform/sendclaim.h"

#include "core/session/session.h"
#include "edocuments/common/documentkey.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/sendform/sendchecks.h"
#include "edocuments/sendform/sendkind.h"
#include "edocuments/services/itransferdocumentservice.h"
#include "platform/data/rowmember.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

SendClaim claimSend(core::Session &session, const SendKind &kind, double fisno, bool againAfterRejection)
{
    platform::Database &db = session.DBConn;
    const platform::SqlParams key{{u"DOSYA"_s, kind.table}, {u"FISNO"_s, fisno}};
    platform::Transaction tx(db);
    db.lockUntilTransactionEnds(u"EFGONDERIM:"_s + kind.table + u';' + invoiceKey(fisno));
    // Read again under the lock: a send recorded since the caller asked
    // stops this one.
    const EarlierSend earlier = earlierSend(session, kind, fisno);
    // Both refusals here come before any write, so an existing claim row stays as it was.
    if (earlier == EarlierSend::Sent || (earlier == EarlierSend::Rejected && !againAfterRejection))
        return SendClaim::SentBefore;
    // The stored time and this one both come from the server, so workstations with differing
    // clocks still agree on a claim's age.
    const QDateTime now = db.serverNow();
    const QVariant claimed = db.scalar(u"SELECT TARIH FROM EFGONDERIM WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s, key);
    // With a transfer limit of 120 seconds the lifetime is 2 * 120 + 300 = 540: a claim 539
    // seconds old still refuses, one of 540 is replaced.
    if (!claimed.isNull()
        && platform::Query::toDateTime(claimed).secsTo(now) < claimLifetime(session.installation()).count())
        return SendClaim::Sending;
    // Clears the expired row first, so the insert leaves one row for the key.
    db.exec(u"DELETE FROM EFGONDERIM WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s, key);
    db.exec(u"INSERT INTO EFGONDERIM (DOSYA, FISNO, TARIH, KNO) VALUES (:DOSYA, :FISNO, :TARIH, :KNO)"_s,
            key + platform::SqlParams{{u"TARIH"_s, platform::rowmember::bound(now)}, {u"KNO"_s, session.KullaniciKodu}});
    tx.commit();
    return SendClaim::Taken;
}

void releaseSend(core::Session &session, const SendKind &kind, double fisno)
{
    session.DBConn.exec(u"DELETE FROM EFGONDERIM WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s,
                        {{u"DOSYA"_s, kind.table}, {u"FISNO"_s, fisno}});
}

std::chrono::seconds claimLifetime(const core::InstallationSettings &installation)
{
    using namespace std::chrono_literals;
    return std::chrono::duration_cast<std::chrono::seconds>(2 * services::transferLimits(installation).total) + 5min;
}

} // namespace vexa::edocuments
