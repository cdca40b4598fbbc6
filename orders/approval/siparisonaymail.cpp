/*
 * Delivers the mail that orderApprovalMail prepared, or shows why it was refused. The channel
 * parameter is read once the mail is Ready, and exactly one of the two routes is taken. User and
 * database errors end as a warning, while an Abort ends without any text.
 */
#include "orders/approval/siparisonaymail.h"

#include "orders/approval/approvalparameters.h"

#include "core/messages/messageservice.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "messaging/smtpmailgonder.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"

namespace vexa::orders {

void SiparisOnayMail(core::Session &session, OrderApprovalNotice notice, double sipno)
{
    try {
        const OrderApprovalMail mail = orderApprovalMail(session, notice, sipno);
        if (mail.outcome == OrderApprovalMail::Outcome::Refused)
            core::UyariGoster(mail.warning);
        // A refusal has been told by now; Off and StateDiffers leave silently.
        if (mail.outcome != OrderApprovalMail::Outcome::Ready)
            return;
        if (parameters::ApprovalMailBySmtp.read(session)) {
            const ToAndCopies to = splitAtFirstAddress(mail.recipients);
            messaging::SMTPMailGonder(session, mail.subject, to.to, to.copies, QString(), mail.body, true);
            return;
        }
        messaging::MailRequest request;
        // The whole ";" list goes in as one recipient's address, unlike the SMTP route, which
        // splits it.
        request.recipients.add(QString(), QString(), mail.recipients);
        request.subject = mail.subject;
        request.body = mail.body;
        request.format = messaging::BodyFormat::Html;
        request.mode = messaging::SendMode::AtOnce;
        messaging::MailGonder(session, request);
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
    } catch (const platform::DbError &e) {
        core::UyariGoster(e.text());
    } catch (const platform::Abort &) {
    }
}

} // namespace vexa::orders
