#include "core/session/session.h"

namespace vexa::core {

Session::Session(const QString &settingsFile)
    : m_installation(settingsFile)
{
}

} // namespace vexa::core
