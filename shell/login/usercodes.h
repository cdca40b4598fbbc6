#pragma once

#include <QStringList>

namespace vexa::shell {

/// The lines of users.txt: every user code used on this workstation, the
/// last used first, without limit. Blank lines are dropped.
class UserCodeList
{
public:
    explicit UserCodeList(QStringList lines = {});

    const QStringList &lines() const { return m_lines; }
    /// Puts `code` at the top in the form given, taking away the line that
    /// names it in any letter case.
    void use(const QString &code);

private:
    QStringList m_lines;
};

} // namespace vexa::shell
