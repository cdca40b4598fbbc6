#pragma once

#include "shell/login/loginpolicy.h"

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// Why the user check turned a user away, in the order it looks.
enum class UserRefusal {
    None,
    /// No such user, or the password is not the one stored: one answer for
    /// both, so that a refusal never tells which user codes exist.
    Credentials,
    /// The user is locked after too many wrong passwords in a row
    /// (UserLockout), whatever password was typed.
    Locked,
    /// WEBKULL is filled.
    WebUser,
    /// KULTIP is not "K" (a group row), when the dictionary lists KULTIP.
    Group,
    /// KULTIPD is not "E", when the dictionary lists KULTIPD.
    NotDesktopUser,
    /// AKTIF is not "E".
    Inactive,
};

/// The message of a refusal; empty for None.
QString refusalText(UserRefusal refusal);

/// What the user check found: the refusal, or the user's code as KULLAN
/// stores it and the user's name.
struct CheckedUser
{
    UserRefusal refusal = UserRefusal::None;
    QString code;
    QString name;
};

/// The user check of a login (kullan_kontrol) on `db`: the user `code`
/// must exist in KULLAN with `password` matching its stored hash (a stored
/// text that is no password hash matches nothing), not be locked (a wrong
/// password is counted, and the one after `policy`'s allowed failures
/// locks), be no web user, no group and a desktop user (those two only
/// where the dictionary lists the column), and be active. Throws DbError.
CheckedUser kullan_kontrol(platform::Database &db, const QString &code, const QString &password,
                           const LoginPolicy &policy = {});

} // namespace vexa::shell
