/*
 * Combines the user's sentence with an optional database cause. The what() text is fixed at
 * construction, while text() and details() are put together on each call.
 */
#include "platform/usererror.h"

#include "platform/db/dberror.h"

using namespace Qt::StringLiterals;

namespace vexa::platform {

namespace {

const QString LineBreaks = u"\r\n\r\n"_s;

}

UserError::UserError(const QString &text, const QString &caption)
    : std::runtime_error(text.toStdString())
    , m_text(text)
    , m_caption(caption)
{
}

// The cause is copied, so it outlives the caught DbError; copies of this exception share it.
UserError::UserError(const QString &text, const QString &caption, const DbError &cause)
    : std::runtime_error(QString(text + LineBreaks + cause.text()).toStdString())
    , m_text(text)
    , m_caption(caption)
    , m_cause(std::make_shared<const DbError>(cause))
{
}

QString UserError::text() const
{
    return m_cause ? m_text + LineBreaks + m_cause->text() : m_text;
}

QString UserError::details() const
{
    return m_cause ? m_text + u'\n' + m_cause->details() : m_text;
}

} // namespace vexa::platform
