#pragma once

#include "shell/login/loginpolicy.h"

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// The wrong passwords in a row of each user, kept in the firm (a
/// KULLANGIRIS row per user with failures), so that every workstation counts
/// and sees them: the failure after the policy's allowed ones locks the user
/// everywhere, until the lock has lasted its time or the administrator lifts
/// it. Every change is one statement, so two workstations counting at once
/// lose no failure and a lock is never lifted by a count written meanwhile.
/// A firm not yet upgraded has no table: there nothing is counted or locked,
/// so that the administrator can log in and upgrade it.
class UserLockout
{
public:
    UserLockout(platform::Database &firm, const LoginPolicy &policy);

    /// Forgets the count and lock of `code` when the lock has lasted its
    /// time, so the count starts again.
    void liftExpired(const QString &code);
    /// Counts a wrong password of `code`; true when the user is locked now.
    bool countFailure(const QString &code);
    /// A right password of `code`: its count goes; false when the user is
    /// locked, and then the password opens nothing.
    bool admit(const QString &code);

    /// The administrator's lift: the count and lock of `code` go. True when
    /// the user was locked.
    static bool lift(platform::Database &firm, const QString &code);

private:
    platform::Database &m_firm;
    LoginPolicy m_policy;
    /// Whether the firm has the table.
    bool m_counts;
};

} // namespace vexa::shell
