#pragma once

#include "tools/sysdef/sysdefmodel.h"

#include <QString>
#include <stdexcept>

namespace vexa::tools {

/// A fault in the system-definition sources: "file:line: message", so that
/// an editor can jump to it.
class CompileError : public std::runtime_error
{
public:
    CompileError(const SourceLocation &where, const QString &message)
        : CompileError(QString(where.text() + QLatin1String(": ") + message))
    {
    }

    QString text() const { return m_text; }

private:
    explicit CompileError(const QString &text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }

    QString m_text;
};

} // namespace vexa::tools
