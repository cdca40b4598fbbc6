#pragma once

#include <QString>
#include <stdexcept>

namespace vexa::platform {

/// A failure the user must read: its text is shown by the event dispatcher
/// (as a warning, caption "Uyarı", unless a caption is given).
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &text, const QString &caption = QString())
        : std::runtime_error(text.toStdString()), m_text(text), m_caption(caption)
    {
    }

    QString text() const { return m_text; }
    QString caption() const { return m_caption; }

private:
    QString m_text;
    QString m_caption;
};

} // namespace vexa::platform
