/*
 * Turns a firm's connection settings into those of the server's administrator or of the firm's
 * owner role, opens such a connection after trying it, and manages the login this installation
 * uses for the firm. Callers pick the administrator first, build settings from it, open them, and
 * only then change roles or logins over that connection. Problems found while connecting are shown
 * to the user and returned as false; errors while changing roles or logins are thrown.
 */
#include "shell/firm/firmowner.h"

#include "core/connection/connection.h"
#include "core/messages/messageservice.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/postgresreach.h"
#include "platform/db/postgresroles.h"
#include "platform/usererror.h"
#include "shell/login/serverversion.h"

namespace vexa::shell {

using platform::FirmRoles;
using platform::PostgresReach;
using platform::PostgresRoles;

namespace {

/// What stands in the way of the login `settings` hold, in words; empty
/// when it is in.
QString reachProblem(const PostgresReach &reach, const platform::ConnectionSettings &settings)
{
    const QString host = settings.host;
    const QString port = QString::number(settings.port);
    switch (reach.outcome) {
    case PostgresReach::Outcome::Reached:
        break;
    case PostgresReach::Outcome::UnknownHost:
        return QStringLiteral("\"%1\" adında bir sunucu bulunamadı.\r\nSunucunun adını ya da IP adresini denetleyiniz.")
            .arg(host);
    case PostgresReach::Outcome::Unreachable:
        return QStringLiteral("%1 sunucusuna ulaşılamadı (%2 saniyede yanıt yok).\r\nSunucunun açık ve ağdan "
                              "erişilebilir olduğunu denetleyiniz.")
            .arg(host)
            .arg(settings.connectTimeoutSeconds);
    case PostgresReach::Outcome::NothingOnPort:
        return QStringLiteral("%1 sunucusunun %2 portunda çalışan bir veritabanı sunucusu yok.\r\nPortu denetleyiniz "
                              "ya da sunucuyu başlatınız.")
            .arg(host, port);
    case PostgresReach::Outcome::NotPostgres:
        return QStringLiteral("%1 sunucusunun %2 portunda PostgreSQL değil, başka bir program var.\r\nPortu "
                              "denetleyiniz.")
            .arg(host, port);
    case PostgresReach::Outcome::NotAccepting:
        return QStringLiteral("%1 sunucusunun %2 portundaki PostgreSQL şu an bağlantı kabul etmiyor.\r\nBiraz sonra "
                              "yeniden deneyiniz.")
            .arg(host, port);
    case PostgresReach::Outcome::PasswordNeeded:
        return QStringLiteral("Sunucu \"%1\" kullanıcısının şifresini istiyor.\r\nYönetici şifresini giriniz.")
            .arg(settings.user);
    case PostgresReach::Outcome::LoginRefused:
        return QStringLiteral("Sunucu \"%1\" kullanıcısını kabul etmedi: kullanıcı adı ya da şifre yanlış, ya da bu "
                              "bilgisayardan girişine izin yok.\r\n\r\nSunucunun yanıtı: %2")
            .arg(settings.user, reach.serverText);
    }
    // Reached ends here, and so would an outcome that has no case above: a new one needs its own
    // case, or it would pass as a working login.
    return QString();
}

} // namespace

core::DatabaseLogin FirmOwner::administrator(core::Session &session, const QString &typedUser, const QString &typedPassword)
{
    const core::DatabaseLogin installed = session.installation().serverAdministrator();
    // Only the user name is trimmed; spaces in a password may belong to it.
    const QString user = typedUser.trimmed();
    if (user.isEmpty())
        return installed;
    // With "postgres" installed, typing " postgres " and no password gives the installed login,
    // password included. Typing "ali" and no password falls through to {"ali", ""}, since the
    // installed password belongs to someone else.
    if (typedPassword.isEmpty() && user == installed.user)
        return installed;
    return {user, typedPassword};
}

bool FirmOwner::openAdministrator(platform::Database &admin, const platform::ConnectionSettings &settings,
                                  bool databases)
{
    // Tried before `admin` is opened, because the outcome tells apart a wrong host, port or
    // password, each with its own advice, where a failed open gives just the error's text.
    if (const QString problem = reachProblem(PostgresReach::of(settings), settings); !problem.isEmpty()) {
        core::UyariGoster(problem);
        return false;
    }
    // Only DbError is turned into a message here; other exceptions go on to the caller. When the
    // version or the rights fall short, `admin` has already been opened, so the caller must go by
    // the return value and not by whether the connection is open.
    try {
        admin.open(settings);
        if (!SqlVersiyonKontrol(admin))
            return false;
        if (const QStringList missing = PostgresRoles::missingRights(admin, databases); !missing.isEmpty()) {
            QStringList rights;
            // Whatever is not CREATEDB is worded as the right to create roles, so a further kind
            // of right would need wording of its own. Two missing rights are joined by " ve " into
            // one sentence.
            for (const QString &right : missing)
                rights << (right == QLatin1String("CREATEDB") ? QStringLiteral("veritabanı oluşturma (CREATEDB)")
                                                              : QStringLiteral("rol oluşturma (CREATEROLE)"));
            core::UyariGoster(QStringLiteral("\"%1\" kullanıcısının %2 yetkisi yok.\r\nSunucunun yönetici "
                                             "kullanıcısını giriniz.")
                                  .arg(settings.user, rights.join(QLatin1String(" ve "))));
            return false;
        }
        return true;
    } catch (const platform::DbError &e) {
        // The constant is a narrow string with Turkish letters, hence fromUtf8.
        core::UyariGoster(QString::fromUtf8(ConnectionFailed) + e.text());
    }
    return false;
}

platform::ConnectionSettings FirmOwner::administratorConnection(const platform::ConnectionSettings &firm,
                                                                const core::DatabaseLogin &administrator,
                                                                const QString &database)
{
    platform::ConnectionSettings settings = firm;
    settings.user = administrator.user;
    settings.password = administrator.password;
    // The firm's settings may name a role to act as; the administrator has to act as itself here,
    // or its own rights would not apply.
    settings.role.clear();
    if (!database.isEmpty())
        settings.database = database;
    return settings;
}

platform::ConnectionSettings FirmOwner::ownerConnection(const platform::ConnectionSettings &firm,
                                                        const core::DatabaseLogin &administrator)
{
    platform::ConnectionSettings settings = administratorConnection(firm, administrator);
    // Set after administratorConnection, which clears the role. The login stays the
    // administrator's; only the role acted as is the owner's.
    settings.role = FirmRoles::of(firm.database).owner;
    return settings;
}

// The order keeps the installation able to log in: the new login is made, then stored, and the
// earlier one is dropped last. If making or storing fails, the earlier login is still on the
// server.
void FirmOwner::addInstallationLogin(core::Session &session, platform::Database &admin, const platform::ConnectionSettings &firm)
{
    const FirmRoles roles = FirmRoles::of(firm.database);
    core::InstallationSettings &settings = session.installation();
    const QString server = core::serverAddress(session, firm.host, firm.port);
    // Read before setFirmLogin stores the new login under the same server and database; afterwards
    // the earlier user's name could no longer be looked up for dropping.
    const core::DatabaseLogin previous = settings.firmLogin(server, firm.database);
    const core::DatabaseLogin login{PostgresRoles::newLoginName(roles), PostgresRoles::newPassword()};
    PostgresRoles::addLogin(admin, roles, login.user, login.password);
    try {
        settings.setFirmLogin(server, firm.database, login);
    } catch (const platform::UserError &) {
        // A login nobody knows the password of is of no use.
        PostgresRoles::dropLogin(admin, roles, login.user);
        throw;
    }
    // An empty user means the installation had no login to this firm, so there is nothing to drop.
    if (!previous.user.isEmpty())
        PostgresRoles::dropLogin(admin, roles, previous.user);
}

bool FirmOwner::moveToRoles(core::Session &session, platform::Database &admin, const platform::ConnectionSettings &firm)
{
    const FirmRoles roles = FirmRoles::of(firm.database);
    // A firm that has its roles is left alone, and no new login is made for it, so calling this
    // again changes nothing.
    if (PostgresRoles::isSplit(admin, roles))
        return false;
    // The split comes first because the login added next is one of the working role, which the
    // firm gets here.
    PostgresRoles::split(admin, roles);
    addInstallationLogin(session, admin, firm);
    return true;
}

} // namespace vexa::shell
