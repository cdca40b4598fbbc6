#pragma once

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

struct SmtpAccount;

/// One `MAILACCOUNT` row as stored; the password stays sealed here.
struct MailAccount
{
    double refNo = 0;
    QString owner;          ///< KNO
    QString server;         ///< SMTPSERVER
    int port = 25;          ///< SMTPPORT, 25 when empty
    int smtpSsl = 0;        ///< SMTPSSL
    bool login = false;     ///< SMTPLOGIN "E"
    QString address;        ///< POP3USER: sender address and login name
    QString storedPassword; ///< POP3PASS as stored
    QString fromName;       ///< SMTPFROMNAME
};

/// The account the logged-in user's mail leaves with: the user's first by
/// `REFNO`, else the first of the administrator "99"; none when neither has one.
std::optional<MailAccount> senderAccount(core::Session &session);

/// The connection settings of `account`, its password opened with the
/// installation's key. The CA file to verify servers against is the
/// installation setting `Mail/CAFile`; empty means the system's roots.
SmtpAccount smtpAccountOf(const core::Session &session, const MailAccount &account);

} // namespace vexa::messaging
