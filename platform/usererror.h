#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

namespace vexa::platform {

class DbError;

/// A failure the user must read: its text is shown by the event dispatcher
/// (as a warning, caption "Uyarı", unless a caption is given).
///
/// One that wraps a database failure carries it as its cause: the user's
/// sentence leads, the driver's text follows it, and the log gets the
/// statement and its values too (`details()`).
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &text, const QString &caption = QString());
    /// `text` says what failed; `cause` is why.
    UserError(const QString &text, const QString &caption, const DbError &cause);

    /// What the user reads: the text, then the cause's text after two line
    /// breaks.
    QString text() const;
    QString caption() const { return m_caption; }
    /// The database failure behind it, or nullptr.
    const DbError *cause() const { return m_cause.get(); }
    /// The text, and the cause's statement, values and driver text, for the log.
    QString details() const;

private:
    QString m_text;
    QString m_caption;
    std::shared_ptr<const DbError> m_cause;
};

} // namespace vexa::platform
