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

/// What a save of the account editor writes into `POP3PASS`: the typed
/// password sealed; with nothing typed (the item starts empty) the stored
/// one, an older scrambled or hand-typed text sealed now, a sealed one as
/// it is. Throws UserError for a sealed text the installation cannot open.
QString passwordToStore(core::Session &session, const QString &typed, const QString &stored);

} // namespace vexa::messaging
