#include "core/openers/formopeners.h"

#include "core/unavailable/notyetavailable.h"

namespace vexa::core {

void FormOpeners::registerOpener(const QString &name, Opener opener)
{
    m_openers.insert(name, std::move(opener));
}

bool FormOpeners::hasOpener(const QString &name) const
{
    return m_openers.contains(name);
}

void FormOpeners::open(const QString &name, const OpenerCall &call) const
{
    const auto opener = m_openers.constFind(name);
    if (opener == m_openers.cend()) {
        notYetAvailable();
        return;
    }
    (*opener)(call);
}

} // namespace vexa::core
