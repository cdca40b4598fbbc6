#pragma once

#include <chrono>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// The firm's rules for refused logins and new passwords: parameters of
/// PARL's group "Kullanıcı", read on the firm's connection before anyone
/// has logged in, so every workstation applies the same. A setting that is
/// missing (a firm not yet upgraded), no whole number or below 1 takes its
/// default, so a typing error never switches a rule off.
struct LoginPolicy
{
    /// LOGINHATA: wrong passwords in a row that are only refused; the next
    /// one locks the user.
    int allowedFailures = 5;
    /// LOGINKILIT: how long a lock lasts unless the administrator lifts it
    /// first; there is always an end, so the administrator cannot be locked
    /// out for good.
    std::chrono::minutes lockTime{30};
    /// LOGINBEKLE: the longest wait after a refused password.
    std::chrono::seconds longestPause{30};
    /// SIFREUZUNLUK: the fewest characters of a new password.
    int minimumPasswordLength = 8;

    static LoginPolicy read(platform::Database &firm);
};

} // namespace vexa::shell
