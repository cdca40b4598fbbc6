/*
 * Decides whether a sent mail is to be recorded, composes its description and passes the record on
 * to writeActivity(), which does the storing.
 */
#include "messaging/mailactivity.h"

#include "messaging/activityrecord.h"
#include "messaging/messagingparameters.h"

namespace vexa::messaging {

double MailAktiviteYaz(core::Session &session, const MailActivity &a)
{
    if (!parameters::KeepsMailActivities.read(session) || a.activity.trimmed().isEmpty() || a.accountCode.trimmed().isEmpty())
        return 0;
    // The cut applies to the whole text, so a long subject leaves less of the mail. A 20-character
    // subject and a 15-character address use 56 characters with the labels, leaving 199 for the
    // text.
    const QString description = QString(QStringLiteral("Konu: ") + a.subject + QStringLiteral(" (") + a.address
                                        + QStringLiteral(")\r\nAçıklama: ") + a.text)
                                    .left(255);
    return writeActivity(session, {.KODU = a.accountCode.trimmed(),
                                   .ISLAH = parameters::MailActivityState.read(session),
                                   .AKTIVITE = a.activity.trimmed(),
                                   .HANGI_YOLLA = parameters::MailActivityChannel.read(session),
                                   .ACIKLAMA = description,
                                   .TEKLIFNO = a.quotationNo,
                                   .SIPNO = a.orderNo,
                                   .PAZPRJMNO = a.projectNo});
}

} // namespace vexa::messaging
