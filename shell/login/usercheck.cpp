#include "shell/login/usercheck.h"

#include "core/dictionary/tabledictionary.h"
#include "core/security/passwordhash.h"
#include "platform/db/query.h"

namespace vexa::shell {

QString refusalText(UserRefusal refusal)
{
    switch (refusal) {
    case UserRefusal::None:
        break;
    case UserRefusal::Credentials:
        return QStringLiteral("Kullanıcı kodu veya şifre hatalı");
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

CheckedUser kullan_kontrol(platform::Database &db, const QString &code, const QString &password)
{
    platform::Query user(db, QStringLiteral("SELECT * FROM KULLAN WHERE KNO = :KNO"));
    user.bind(QStringLiteral("KNO"), code).exec();
    if (!user.next() || !core::verifyPassword(user.text(QStringLiteral("SIFRE")).trimmed(), password))
        return {UserRefusal::Credentials, {}, {}};
    if (!user.text(QStringLiteral("WEBKULL")).trimmed().isEmpty())
        return {UserRefusal::WebUser, {}, {}};
    const core::TableDictionary dictionary = core::TableDictionary::read(db, QStringLiteral("KULLAN"));
    const auto refuses = [&](const char *column, const char *required) {
        const QString name = QLatin1String(column);
        return dictionary.column(name) && user.text(name).trimmed() != QLatin1String(required);
    };
    if (refuses("KULTIP", "K"))
        return {UserRefusal::Group, {}, {}};
    if (refuses("KULTIPD", "E"))
        return {UserRefusal::NotDesktopUser, {}, {}};
    if (user.text(QStringLiteral("AKTIF")).trimmed() != QLatin1String("E"))
        return {UserRefusal::Inactive, {}, {}};
    return {UserRefusal::None, user.text(QStringLiteral("KNO")), user.text(QStringLiteral("ADI"))};
}

} // namespace vexa::shell
