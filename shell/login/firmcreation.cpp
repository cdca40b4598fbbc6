/*
 * Keeps one creator, the last registered, and passes its answer on; an empty one is never called,
 * since that would throw.
 */
#include "shell/login/firmcreation.h"

#include "core/unavailable/notyetavailable.h"

namespace vexa::shell {

void FirmCreation::registerCreator(Creator creator)
{
    m_creator = std::move(creator);
}

std::optional<QString> FirmCreation::create(core::Session &session, QWidget *parent) const
{
    if (!m_creator) {
        core::notYetAvailable();
        return std::nullopt;
    }
    return m_creator(session, parent);
}

} // namespace vexa::shell
