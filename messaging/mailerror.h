#pragma once

#include "platform/usererror.h"

namespace vexa::messaging {

/// A mail that could not be built or sent, with its reason. The text never
/// carries a password; for a server it names the host only.
class MailError : public platform::UserError
{
public:
    enum class Reason {
        InvalidHeader, ///< an address, name or subject that would break the header (CR, LF, no "@" …)
        Insecure,      ///< a login asked for over a connection without TLS
        Connection,    ///< the server could not be reached or broke off
        Tls,           ///< the secure connection failed (certificate, handshake, STARTTLS refused)
        Login,         ///< the server refused the user name or password
        Refused,       ///< the server refused the sender, a recipient or the message
    };

    MailError(Reason reason, const QString &text) : UserError(text), m_reason(reason) {}

    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

} // namespace vexa::messaging
