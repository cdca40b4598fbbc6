#include "messaging/mailactivity.h"

#include "messaging/mailparameters.h"

#include "core/counters/keys.h"
#include "core/history/recordhistory.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

namespace vexa::messaging {

double MailAktiviteYaz(core::Session &session, const MailActivity &a)
{
    if (!keepsMailActivities(session) || a.activity.trimmed().isEmpty() || a.accountCode.trimmed().isEmpty())
        return 0;
    platform::Transaction tx(session.DBConn);
    const double key =
        core::NoAl(session, QStringLiteral("GORUSNO"), QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO"));
    const QString description = QString(QStringLiteral("Konu: ") + a.subject + QStringLiteral(" (") + a.address
                                        + QStringLiteral(")\r\nAçıklama: ") + a.text)
                                    .left(255);
    session.DBConn.exec(
        QStringLiteral("INSERT INTO GORUSMELER (GORUSNO, KODU, ISLAH, TARIH, AKTIVITE, HANGI_YOLLA, GORUSEN, ACIKLAMA, "
                       "TEKLIFNO, SIPNO, PAZPRJMNO, MAILID) VALUES (:GORUSNO, :KODU, :ISLAH, :TARIH, :AKTIVITE, "
                       ":HANGI_YOLLA, :GORUSEN, :ACIKLAMA, :TEKLIFNO, :SIPNO, :PAZPRJMNO, 0)"),
        {{QStringLiteral("GORUSNO"), key},
         {QStringLiteral("KODU"), a.accountCode.trimmed()},
         {QStringLiteral("ISLAH"), mailParameter(session, QStringLiteral("AKTMAILKOD"))},
         {QStringLiteral("TARIH"), platform::civilDateTime(session.Bugun)},
         {QStringLiteral("AKTIVITE"), a.activity.trimmed()},
         {QStringLiteral("HANGI_YOLLA"), mailParameter(session, QStringLiteral("IRTMAILKOD"))},
         {QStringLiteral("GORUSEN"), core::PersKoduAl(session)},
         {QStringLiteral("ACIKLAMA"), description},
         {QStringLiteral("TEKLIFNO"), a.quotationNo},
         {QStringLiteral("SIPNO"), a.orderNo},
         {QStringLiteral("PAZPRJMNO"), a.projectNo}});
    core::KayitLogla(session, QStringLiteral("GORUSMELER"), platform::SqlCondition::equals(QStringLiteral("GORUSNO"), key),
                     platform::SqlCondition(), QStringLiteral("I"), 0);
    tx.commit();
    return key;
}

} // namespace vexa::messaging
