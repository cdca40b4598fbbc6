#pragma once

#include "core/session/installationsettings.h"
#include "platform/db/connectionsettings.h"

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// How firm creation and the upgrade reach a PostgreSQL firm as its owner
/// (platform::PostgresRoles): through the server's administrator, typed
/// into their window or put into the installation's settings by an
/// administrator, acting as the firm's owner role. The everyday connection
/// never comes here: it logs in with the installation's login of the firm's
/// working role, which these routines make and keep sealed in the settings.
class FirmOwner
{
public:
    /// The refusal when no administrator was typed nor put into the settings.
    static constexpr char MissingAdministrator[] = "Veritabanı sunucusunun yönetici kullanıcısı girilmelidir";
    /// The beginning of the message when the administrator cannot connect.
    static constexpr char ConnectionFailed[] = "Bağlantı kurulamadı\r\n";

    /// The server's administrator: the user typed with the password typed,
    /// or, where no user was typed, the installation's own
    /// (InstallationSettings::serverAdministrator). A typed user without a
    /// password takes the installation's password when it is that user's.
    static core::DatabaseLogin administrator(core::Session &session, const QString &typedUser,
                                             const QString &typedPassword);

    /// Opens `admin` on `settings`, an administrator's connection, once its
    /// server, port and login have been tried (platform::PostgresReach), the
    /// server is one the program runs on and the login may create roles
    /// (with `databases`, databases too). False when any of these fails, the
    /// user told in words which and what to do.
    static bool openAdministrator(platform::Database &admin, const platform::ConnectionSettings &settings,
                                  bool databases);

    /// `firm` (a firm's connection) logged in as `administrator`: on the
    /// firm's database, or on `database` when one is given.
    static platform::ConnectionSettings administratorConnection(const platform::ConnectionSettings &firm,
                                                                const core::DatabaseLogin &administrator,
                                                                const QString &database = QString());
    /// The same, acting as the firm's owner role: what it creates is the
    /// owner's.
    static platform::ConnectionSettings ownerConnection(const platform::ConnectionSettings &firm,
                                                        const core::DatabaseLogin &administrator);

    /// On an administrator's connection: a new login of the firm's working
    /// role for this installation, kept sealed in its settings under the
    /// firm's server and database; the login the installation had for the
    /// firm before is dropped. Throws DbError, or UserError when the
    /// settings cannot be written (the new login is dropped again).
    static void addInstallationLogin(core::Session &session, platform::Database &admin,
                                     const platform::ConnectionSettings &firm);

    /// On an administrator's connection to the firm: a firm of an older
    /// program, owned by the login that works in it, gets its roles
    /// (PostgresRoles::split) and this installation its login. False when
    /// the firm had its roles already. Throws DbError or UserError.
    static bool moveToRoles(core::Session &session, platform::Database &admin, const platform::ConnectionSettings &firm);
};

} // namespace vexa::shell
