#pragma once

#include "platform/usererror.h"

#include <QByteArray>
#include <utility>

namespace vexa::core {

/// A failed HTTP exchange, with its reason. It is a UserError, so that when
/// no caller handles it the dispatcher shows the reason to the user; the
/// text names the server's host only, never the path or query (which may
/// carry a gateway's credentials).
class HttpError : public platform::UserError
{
public:
    enum class Reason {
        InvalidUrl, ///< not an http or https address
        Connection, ///< no connection, or it broke off
        Tls,        ///< the secure connection failed (certificate, handshake)
        Timeout,    ///< no connection or no whole answer within its time-out
        HttpStatus, ///< the server answered with a status of 400 or more
        TooLarge,   ///< the answer was longer than the exchange's limit
    };

    HttpError(Reason reason, const QString &text, int status = 0, QByteArray answer = QByteArray())
        : UserError(text), m_reason(reason), m_status(status), m_answer(std::move(answer))
    {
    }

    Reason reason() const { return m_reason; }
    /// The HTTP status of a HttpStatus failure, else 0.
    int status() const { return m_status; }
    /// The body of a HttpStatus failure, within the exchange's limit: a
    /// SOAP service answers its faults with a status of 500 and the fault.
    const QByteArray &answer() const { return m_answer; }

private:
    Reason m_reason;
    int m_status;
    QByteArray m_answer;
};

} // namespace vexa::core
