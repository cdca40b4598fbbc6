/*
 * Joins the page's lines into one mail body, with CR/LF between them and none after the last, and
 * leaves the rest to MailGonder.
 */
#include "printing/engine/pagemail.h"

#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"

namespace vexa::printing {

void mailPage(core::Session &session, const QStringList &lines)
{
    messaging::MailRequest request;
    request.recipients.add(QString(), QString(), QString());
    request.body = lines.join(QStringLiteral("\r\n"));
    request.format = messaging::BodyFormat::Plain;
    request.mode = messaging::SendMode::Compose;
    messaging::MailGonder(session, request);
}

} // namespace vexa::printing
