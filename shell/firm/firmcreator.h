#pragma once

#include "platform/db/connectionsettings.h"
#include "shell/login/firmaliases.h"

#include <QString>
#include <functional>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}
namespace vexa::schema {
class UpgradeLog;
}

namespace vexa::shell {

/// What the firm-creation window holds.
struct FirmRequest
{
    /// The firm's name: its database (its file on SQLite) and its alias.
    QString name;
    platform::Backend backend = platform::Backend::Postgres;
    QString server;
    /// The database server's administrator, typed for this one use and
    /// never stored; a blank user means the installation's
    /// (FirmOwner::administrator).
    QString administrator;
    QString administratorPassword;
    /// The first password of the firm's administrator "99", typed twice.
    QString firstPassword;
    QString firstPasswordAgain;
    /// The server's port; 0: the installation's (Database/Port).
    int port = 0;
};

/// Makes new firms, without a window. On PostgreSQL it works on a
/// connection of its own as the server's administrator (typed into the
/// window, or the installation's), tried first step by step so that the user
/// is told what stands in the way (FirmOwner::openAdministrator); a name the
/// server holds a database of already is refused before anything is made,
/// pointing at "&SQL Kullanıcısı Aç" when it is a firm this installation
/// has no login to. A firm is a database owned by a role of
/// its own that may not log in, closed to every role but the firm's working
/// role (platform::PostgresRoles), and filled by the administrator acting as
/// the owner, so that the firm holds nothing its working role may create,
/// drop or alter. The installation then gets its login of the working role,
/// kept sealed in its settings. A build that fails drops the database and
/// the roles it made; one that broke off is dropped by the next creation
/// under its name. On SQLite a firm is a new file in the user's data folder,
/// built under a name of its own until complete (buildFirmFile); an
/// existing file is never taken. The session's connection is not touched:
/// the new firm is entered through the login. Messages go through the
/// message service.
class FirmCreator
{
public:
    FirmCreator(core::Session &session, QString systemDefinitionFile);

    /// "&SQL Kullanıcısı Aç": gives this installation a new login to the
    /// PostgreSQL firm of the request's name (a login of its working role,
    /// kept sealed in the settings; the installation's earlier login to it
    /// is dropped) and puts the firm's alias at the top of firma.txt. The
    /// alias; none when no login was made (the user has been told why).
    std::optional<FirmAlias> createInstallationLogin(const FirmRequest &request);

    /// "&Firma Oluştur": creates the firm, after the user has confirmed it,
    /// and brings it to this program's schema through `log`; its
    /// administrator "99" gets the first password. The new firm's alias,
    /// written at the top of firma.txt in the work folder; none when no
    /// firm was made or its schema could not be built (the user has been
    /// told why, or said no).
    std::optional<FirmAlias> createFirm(const FirmRequest &request, schema::UpgradeLog &log);

private:
    std::optional<FirmAlias> createDatabase(const FirmRequest &request, schema::UpgradeLog &log);
    std::optional<FirmAlias> createFile(const FirmRequest &request, schema::UpgradeLog &log);
    /// Runs `build`; false (told) when it failed.
    bool buildFirm(const std::function<void()> &build);
    /// The whole upgrade run on the new firm, and the first password kept.
    void fillFirm(platform::Database &firm, const FirmRequest &request, schema::UpgradeLog &log);
    void addAlias(const FirmAlias &alias);

    core::Session &m_session;
    QString m_systemDefinitionFile;
};

} // namespace vexa::shell
