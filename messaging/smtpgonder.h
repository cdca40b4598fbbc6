#pragma once

#include <QString>
#include <chrono>

namespace vexa::messaging {

struct MailMessage;
struct MimeStamp;

/// How the connection is secured, from `MAILACCOUNT.SMTPSSL`.
enum class SmtpTls {
    None,     ///< plain; allowed only without a login
    StartTls, ///< 2: STARTTLS after the greeting, required
    Implicit, ///< 3: TLS from the first byte (smtps)
};

SmtpTls smtpTlsOf(int smtpSsl);

/// `SMTPPORT` as text: blank gives 25, a text that is not a whole number 0.
int smtpPortOf(const QString &text);

/// The server and the login one mail is sent with.
struct SmtpAccount
{
    QString host;
    int port = 25;
    SmtpTls tls = SmtpTls::None;
    QString user;     ///< empty = no login
    QString password; ///< clear text, in memory only
    QString caFile;   ///< certificates to verify the server against; empty = the system's roots
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds totalTimeout{120000};
};

/// Sends one mail and returns 0, or 1 without connecting when it has no To
/// recipient. The envelope sender is the message's From, the recipients
/// To, Cc and Bcc. Throws MailError: Insecure before connecting for a login
/// without TLS, InvalidHeader before connecting, else the server's failure.
/// Certificates and the host name are always verified.
int SMTPGonder(const SmtpAccount &account, const MailMessage &message, const MimeStamp &stamp);
int SMTPGonder(const SmtpAccount &account, const MailMessage &message);

/// Sends one mail to every recipient it has, To, Cc and Bcc, also without
/// a To recipient (a mail to Bcc recipients only); one without any
/// recipient is refused (Refused) before connecting. Throws MailError as
/// SMTPGonder does.
void deliverMail(const SmtpAccount &account, const MailMessage &message, const MimeStamp &stamp);

} // namespace vexa::messaging
