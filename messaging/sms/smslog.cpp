/*
 * Records one sent or refused number in the SMSH table, drawing the row's key from a counter and
 * inserting the row inside one transaction, and hands the key back to the caller.
 */
#include "messaging/sms/smslog.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/transaction.h"

namespace vexa::messaging {

double SmsLogYaz(core::Session &session, const SmsLogRow &row)
{
    // Opened before the key is drawn, so that both steps run inside it; if the insert throws,
    // commit is not reached.
    platform::Transaction tx(session.DBConn);
    const double key = core::NoAl(session, QStringLiteral("SMSHNO"), QStringLiteral("SMSH"), QStringLiteral("REFNO"));
    session.DBConn.exec(QStringLiteral("INSERT INTO SMSH (REFNO, SMSNO, TARIH, KNO, CEPTEL, SMSTEXT, DURUM) VALUES "
                                       "(:REFNO, :SMSNO, :TARIH, :KNO, :CEPTEL, :SMSTEXT, :DURUM)"),
                        {{QStringLiteral("REFNO"), key},
                         {QStringLiteral("SMSNO"), row.SMSNO},
                         {QStringLiteral("TARIH"), row.TARIH},
                         {QStringLiteral("KNO"), session.KullaniciKodu},
                         {QStringLiteral("CEPTEL"), row.CEPTEL},
                         {QStringLiteral("SMSTEXT"), row.SMSTEXT},
                         {QStringLiteral("DURUM"), row.DURUM}});
    tx.commit();
    return key;
}

} // namespace vexa::messaging
