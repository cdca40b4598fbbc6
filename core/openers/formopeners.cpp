/*
 * Keeps a table from exact names to callables and runs one on request. Registering a name again
 * replaces its callable, and opening an unregistered name ends in notYetAvailable().
 */
#include "core/openers/formopeners.h"

#include "core/openers/openerarguments.h"
#include "core/unavailable/notyetavailable.h"

#include <algorithm>

namespace vexa::core {

void FormOpeners::registerOpener(const QString &name, Opener opener)
{
    m_openers.insert(name, std::move(opener));
}

bool FormOpeners::hasOpener(const QString &name) const
{
    return m_openers.contains(name);
}

QStringList FormOpeners::names() const
{
    QStringList names = m_openers.keys();
    std::sort(names.begin(), names.end());
    return names;
}

void FormOpeners::open(const QString &name, const OpenerCall &call) const
{
    const auto opener = m_openers.constFind(name);
    if (opener == m_openers.cend()) {
        notYetAvailable();
        return;
    }
    // The caller's call is const, so a copy carries the name that OpenerArguments puts into its
    // error text.
    OpenerCall named = call;
    named.opener = name;
    (*opener)(named);
}

void FormOpeners::refuseArguments(const OpenerCall &call)
{
    OpenerArguments(call).refuseUnread();
}

} // namespace vexa::core
