/*
 * Adds and deletes the ready-made message texts kept in the SMST table, each under a key drawn
 * from a counter.
 */
#include "messaging/sms/smsreadytexts.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/transaction.h"

namespace vexa::messaging {

double addReadyText(core::Session &session, const QString &text)
{
    // Covers both the drawing of the key and the insert; an exception from either leaves before
    // commit.
    platform::Transaction tx(session.DBConn);
    const double key = core::NoAl(session, QStringLiteral("SMSTNO"), QStringLiteral("SMST"), QStringLiteral("SMSTNO"));
    session.DBConn.exec(QStringLiteral("INSERT INTO SMST (SMSTNO, SMSTEXT) VALUES (:SMSTNO, :SMSTEXT)"),
                        {{QStringLiteral("SMSTNO"), key}, {QStringLiteral("SMSTEXT"), text}});
    tx.commit();
    return key;
}

void deleteReadyText(core::Session &session, double smstNo)
{
    // A key that matches no row deletes nothing.
    session.DBConn.exec(QStringLiteral("DELETE FROM SMST WHERE SMSTNO = :SMSTNO"), {{QStringLiteral("SMSTNO"), smstNo}});
}

} // namespace vexa::messaging
