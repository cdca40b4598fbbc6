/*
 * Sends a mail from plain text arguments and reports the outcome to the user in one message. The
 * session's account supplies the sender and the server settings, the address texts are parsed into
 * lists, and SMTPGonder does the sending. MailError and UserError end here as message text, so a
 * caller gets neither a result nor these exceptions.
 */
#include "messaging/smtpmailgonder.h"

#include "core/messages/messageservice.h"
#include "messaging/mailaccount.h"
#include "messaging/mailerror.h"
#include "messaging/mailmessage.h"
#include "messaging/messagingmessages.h"
#include "messaging/smtpgonder.h"

namespace vexa::messaging {

void SMTPMailGonder(core::Session &session, const QString &cKonu, const QString &cKime, const QString &cBilgi,
                    const QString &cGizli, const QString &cIcerik, bool lHtml)
{
    const std::optional<MailAccount> account = senderAccount(session);
    if (!account)
        return;
    QString failure;
    // Parsing the addresses and building the server settings happen inside the try as well, so
    // their errors are shown like those of the sending itself.
    try {
        MailMessage message;
        message.from = {account->fromName, account->address};
        message.to = parseAddressList(cKime);
        message.cc = parseAddressList(cBilgi);
        message.bcc = parseAddressList(cGizli);
        message.subject = cKonu;
        message.body = cIcerik;
        message.html = lHtml;
        const int result = SMTPGonder(smtpAccountOf(session, *account), message);
        if (result == 0) {
            core::UyariGoster(messages::MailSent + cKonu);
            return;
        }
        // A result other than 0 means no To recipient: an empty cKime shows "Hata No: 1" and the
        // subject, even with cBilgi filled.
        failure = QStringLiteral("Mail gönderilemedi. Hata No: %1\r\n").arg(result) + cKonu;
    } catch (const MailError &error) {
        // These two say all the user can act on; the others name the mail and the account.
        if (error.reason() == MailError::Reason::Connection || error.reason() == MailError::Reason::Login)
            failure = error.text();
        else
            failure = QStringLiteral("Hata: ") + error.text() + QStringLiteral("\r\n") + cKonu
                      + QStringLiteral("\r\n") + account->address;
    } catch (const platform::UserError &error) {
        // A password that cannot be opened under this installation's key.
        failure = QStringLiteral("Hata: ") + error.text() + QStringLiteral("\r\n") + cKonu
                  + QStringLiteral("\r\n") + account->address;
    }
    core::UyariGoster(failure);
}

} // namespace vexa::messaging
