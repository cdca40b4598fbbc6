#pragma once

#include <QString>
#include <stdexcept>

namespace vexa::platform {

/// A programming mistake: a dataset used against its rules (edited while
/// closed, a field index out of range, a post while browsing). No user can
/// cure it, so it is never shown as a UserError: the event dispatcher logs it
/// as a program fault and shows a generic message.
class LogicError : public std::logic_error
{
public:
    explicit LogicError(const QString &text)
        : std::logic_error(text.toStdString())
        , m_text(text)
    {
    }

    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace vexa::platform
