/*
 * Ties a session to its settings file and to a shared or private registry.
 */
#include "core/session/session.h"

#include "core/registry/registry.h"
#include "core/session/installationsettings.h"

namespace vexa::core {

// A registry passed in is not owned and must outlive the session.
Session::Session(const QString &settingsFile, Registry *registry)
    : m_installation(std::make_unique<InstallationSettings>(settingsFile))
    , m_ownRegistry(registry ? nullptr : std::make_unique<Registry>())
    , m_registry(registry ? registry : m_ownRegistry.get())
{
}

Session::~Session() = default;

} // namespace vexa::core
