/*
 * Ties a movement's lock to its CARIHAR row, keyed by CREFNO.
 */
#include "accounts/movements/movementlock.h"

namespace vexa::accounts {

MovementLock::MovementLock(core::Session &session, double crefno)
    : m_lock(session, QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"), crefno)
{
}

} // namespace vexa::accounts
