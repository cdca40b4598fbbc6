/*
 * Stores one activity row together with its history entry in a single transaction. The new key
 * ties the steps together: it is taken first, goes into the row, selects that row for the history
 * and is handed back to the caller.
 */
#include "messaging/activityrecord.h"

#include "core/counters/keys.h"
#include "core/history/recordhistory.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

namespace vexa::messaging {

double writeActivity(core::Session &session, const ActivityRecord &r)
{
    platform::Transaction tx(session.DBConn);
    const double key =
        core::NoAl(session, QStringLiteral("GORUSNO"), QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO"));
    // Values are bound by name, so their order in the list is free, but each name must match a
    // placeholder in the statement.
    session.DBConn.exec(
        QStringLiteral("INSERT INTO GORUSMELER (GORUSNO, KODU, ISLAH, TARIH, AKTIVITE, HANGI_YOLLA, GORUSEN, ACIKLAMA, "
                       "TEKLIFNO, SIPNO, PAZPRJMNO, MAILID) VALUES (:GORUSNO, :KODU, :ISLAH, :TARIH, :AKTIVITE, "
                       ":HANGI_YOLLA, :GORUSEN, :ACIKLAMA, :TEKLIFNO, :SIPNO, :PAZPRJMNO, 0)"),
        {{QStringLiteral("GORUSNO"), key},
         {QStringLiteral("KODU"), r.KODU},
         {QStringLiteral("ISLAH"), r.ISLAH},
         {QStringLiteral("TARIH"), platform::civilDateTime(session.Bugun)},
         {QStringLiteral("AKTIVITE"), r.AKTIVITE},
         {QStringLiteral("HANGI_YOLLA"), r.HANGI_YOLLA},
         {QStringLiteral("GORUSEN"), core::PersKoduAl(session).left(15)},
         {QStringLiteral("ACIKLAMA"), r.ACIKLAMA},
         {QStringLiteral("TEKLIFNO"), r.TEKLIFNO},
         {QStringLiteral("SIPNO"), r.SIPNO},
         {QStringLiteral("PAZPRJMNO"), r.PAZPRJMNO}});
    // Has to follow the insert, because the condition finds the row by the key just written.
    core::KayitLogla(session, QStringLiteral("GORUSMELER"), platform::SqlCondition::equals(QStringLiteral("GORUSNO"), key),
                     platform::SqlCondition(), QStringLiteral("I"), 0);
    // Committed only after both writes, so that an activity does not stand without its history
    // row.
    tx.commit();
    return key;
}

} // namespace vexa::messaging
