/*
 * Keeps user codes in order of last use, comparing lines trimmed and by Turkish letter rules, so
 * using a code again moves it instead of repeating it.
 */
#include "shell/login/usercodes.h"

#include "platform/db/turkishtext.h"

namespace vexa::shell {

UserCodeList::UserCodeList(QStringList lines)
    : m_lines(std::move(lines))
{
    m_lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
}

void UserCodeList::use(const QString &code)
{
    m_lines.removeIf([&](const QString &line) { return platform::turkish::compare(line.trimmed(), code) == 0; });
    m_lines.prepend(code);
}

} // namespace vexa::shell
