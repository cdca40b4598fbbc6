#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

struct MailRequest;

/// Hands a mail of a form of the program to the user's mail: prepared as
/// prepareMail says (activity questions, signature, body, attachments read,
/// recipients in To or Bcc by MAILGIZLI), then, as `request.mode` says,
/// put before the user in the modal compose window, or sent at once
/// (sendPendingMail). Returns once the mail was sent or its window closed;
/// the attachments have been read by then. Refusals and failures are
/// UserErrors, shown by the event dispatcher.
void MailGonder(core::Session &session, const MailRequest &request);

} // namespace vexa::messaging
