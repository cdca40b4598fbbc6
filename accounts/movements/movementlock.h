#pragma once

#include "core/locks/keylock.h"

namespace vexa::accounts {

/// The record lock of one movement (YKILIT, table CARIHAR, key CREFNO) for
/// a save or delete made without a form, released when it goes.
class MovementLock : public core::KeyLock
{
public:
    /// Takes the lock; a lock someone holds shows its holder and is not held.
    MovementLock(core::Session &session, double crefno)
        : KeyLock(session, QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"), crefno)
    {
    }
};

} // namespace vexa::accounts
