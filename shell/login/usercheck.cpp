/*
 * Decides whether a user code and password may log in to a firm, and words the message for a
 * refusal. The check reads the KULLAN row once, then settles the password and the lock, and only
 * afterwards looks at what kind of user it is. The web, group, desktop and inactive refusals are
 * therefore reached only with the right password and no lock. The first test that fails gives the
 * answer.
 */
#include "shell/login/usercheck.h"

#include "core/dictionary/tabledictionary.h"
#include "core/security/passwordhash.h"
#include "platform/db/query.h"
#include "shell/login/userlockout.h"

#include <optional>

namespace vexa::shell {

QString refusalText(UserRefusal refusal)
{
    // There is no default, so a compiler that warns about unhandled enumerators points here when a
    // refusal is added. None leaves through the empty string at the end.
    switch (refusal) {
    case UserRefusal::None:
        break;
    case UserRefusal::Credentials:
        return QStringLiteral("Kullanıcı kodu veya şifre hatalı");
    case UserRefusal::Locked:
        return QStringLiteral("Art arda hatalı şifre girildiği için kullanıcı kilitlenmiştir.\n\n"
                              "Daha sonra yeniden deneyiniz veya kilidi yöneticinize kaldırtınız.");
    case UserRefusal::WebUser:
        return QStringLiteral("Web kullanıcı tipi kullanmayınız");
    case UserRefusal::Group:
        return QStringLiteral("Grup kodu kullanmayınız");
    case UserRefusal::NotDesktopUser:
        return QStringLiteral("Masaüstü kullanıcısıyla giriş yapınız");
    case UserRefusal::Inactive:
        return QStringLiteral("Kullanıcı aktif değildir");
    }
    return QString();
}

namespace {

/// The columns of a KULLAN row that the check reads, trimmed (empty for a
/// column the table lacks). The row's result is ended before the check
/// writes, so that SQLite holds no write open meanwhile.
struct UserRow
{
    QString code;
    QString name;
    QString hash;
    QString webUser;
    QString kind;
    QString desktop;
    QString active;
};

std::optional<UserRow> readUser(platform::Database &db, const QString &code)
{
    platform::Query user(db, QStringLiteral("SELECT * FROM KULLAN WHERE KNO = :KNO"));
    user.bind(QStringLiteral("KNO"), code).exec();
    if (!user.next())
        return std::nullopt;
    // For columns that a firm's table may lack: the index is looked up first, and a missing column
    // reads as empty text.
    const auto column = [&user](const char *name) {
        const QString field = QLatin1String(name);
        return user.indexOf(field) >= 0 ? user.text(field).trimmed() : QString();
    };
    UserRow row{user.text(QStringLiteral("KNO")),
                user.text(QStringLiteral("ADI")),
                user.text(QStringLiteral("SIFRE")).trimmed(),
                user.text(QStringLiteral("WEBKULL")).trimmed(),
                column("KULTIP"),
                column("KULTIPD"),
                user.text(QStringLiteral("AKTIF")).trimmed()};
    user.finish();
    return row;
}

} // namespace

CheckedUser kullan_kontrol(platform::Database &db, const QString &code, const QString &password,
                           const LoginPolicy &policy)
{
    const std::optional<UserRow> user = readUser(db, code);
    if (!user)
        return {UserRefusal::Credentials, {}, {}};
    UserLockout lockout(db, policy);
    // Must come before the password is judged: countFailure keeps a lock that is already set and
    // admit refuses on it, so an expired one would still turn the user away.
    lockout.liftExpired(user->code);
    // A locked user's password is checked as well, and its answer is the
    // same for a right and a wrong one: neither tells the password.
    if (!core::verifyPassword(user->hash, password))
        return {lockout.countFailure(user->code) ? UserRefusal::Locked : UserRefusal::Credentials, {}, {}};
    // Also clears the count of an unlocked user, so a right password ends the row of failures even
    // when a test below refuses the login.
    if (!lockout.admit(user->code))
        return {UserRefusal::Locked, {}, {}};
    if (!user->webUser.isEmpty())
        return {UserRefusal::WebUser, {}, {}};
    const core::TableDictionary dictionary = core::TableDictionary::read(db, QStringLiteral("KULLAN"));
    // A column the dictionary does not list refuses nobody. With KULTIP listed, an empty value is
    // not "K" and is refused; unlisted, the same empty value passes.
    const auto refuses = [&dictionary](const char *column, const QString &value, const char *required) {
        return dictionary.column(QLatin1String(column)) && value != QLatin1String(required);
    };
    if (refuses("KULTIP", user->kind, "K"))
        return {UserRefusal::Group, {}, {}};
    if (refuses("KULTIPD", user->desktop, "E"))
        return {UserRefusal::NotDesktopUser, {}, {}};
    // AKTIF is tested without asking the dictionary, so an empty value counts as inactive.
    if (user->active != QLatin1String("E"))
        return {UserRefusal::Inactive, {}, {}};
    return {UserRefusal::None, user->code, user->name};
}

} // namespace vexa::shell
