#include "core/session/session.h"

#include "core/registry/registry.h"

namespace vexa::core {

Session::Session(const QString &settingsFile, Registry *registry)
    : m_installation(settingsFile)
    , m_ownRegistry(registry ? nullptr : std::make_unique<Registry>())
    , m_registry(registry ? registry : m_ownRegistry.get())
{
}

Session::~Session() = default;

} // namespace vexa::core
