#pragma once

#include "platform/db/connectionsettings.h"
#include "shell/login/firmaliases.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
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
    /// never stored.
    QString administrator;
    QString administratorPassword;
    /// The first password of the firm's administrator "99", typed twice.
    QString firstPassword;
    QString firstPasswordAgain;
};

/// Makes new firms, without a window. On PostgreSQL it works on a
/// connection of its own as the server's administrator: the program's login
/// role (the installation's user and password) is a role that may log in
/// and nothing more, and a firm is a database owned by that role, closed to
/// every other role, whose server objects, tables and seeds are made over
/// the role's own connection, so that the firm holds nothing the program
/// cannot change. On SQLite a firm is a new file in the user's data folder;
/// an existing file is never taken. The session's connection is not
/// touched: the new firm is entered through the login. Messages go through
/// the message service.
class FirmCreator
{
public:
    FirmCreator(core::Session &session, QString systemDefinitionFile);

    /// "&SQL Kullanıcısı Aç": creates the program's login role; true when it
    /// was created (the user has been told either way).
    bool createProgramLogin(const FirmRequest &request);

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
    bool buildFirm(const platform::ConnectionSettings &target, const FirmRequest &request, schema::UpgradeLog &log);
    void addAlias(const FirmAlias &alias);

    core::Session &m_session;
    QString m_systemDefinitionFile;
};

} // namespace vexa::shell
