#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// Sends one mail with the logged-in user's account (`senderAccount`) and
/// tells the user how it went: "Mail gönderildi." and the subject, or why it
/// was not sent. Nothing is sent or shown when no account exists. The
/// addresses are texts as an account holds them ("a@x;b@y").
void SMTPMailGonder(core::Session &session, const QString &cKonu, const QString &cKime, const QString &cBilgi,
                    const QString &cGizli, const QString &cIcerik, bool lHtml);

} // namespace vexa::messaging
