#pragma once

#include "core/locks/recordkeylock.h"

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The record lock of one movement (YKILIT, table CARIHAR, key CREFNO) for
/// a save or delete made without a form, released when it goes. The key
/// text is the one a form's lock on the same row writes.
class MovementLock
{
public:
    /// Takes the lock; a lock someone holds shows its holder and is not held.
    MovementLock(core::Session &session, double crefno);

    bool held() const { return m_lock.held(); }

private:
    core::RecordKeyLock m_lock;
};

} // namespace vexa::accounts
