#include "shell/firm/firmowner.h"

#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/postgresroles.h"
#include "platform/usererror.h"

namespace vexa::shell {

using platform::FirmRoles;
using platform::PostgresRoles;

core::DatabaseLogin FirmOwner::administrator(core::Session &session, const QString &typedUser, const QString &typedPassword)
{
    const core::DatabaseLogin installed = session.installation().serverAdministrator();
    const QString user = typedUser.trimmed();
    if (user.isEmpty())
        return installed;
    if (typedPassword.isEmpty() && user == installed.user)
        return installed;
    return {user, typedPassword};
}

platform::ConnectionSettings FirmOwner::administratorConnection(const platform::ConnectionSettings &firm,
                                                                const core::DatabaseLogin &administrator,
                                                                const QString &database)
{
    platform::ConnectionSettings settings = firm;
    settings.user = administrator.user;
    settings.password = administrator.password;
    settings.role.clear();
    if (!database.isEmpty())
        settings.database = database;
    return settings;
}

platform::ConnectionSettings FirmOwner::ownerConnection(const platform::ConnectionSettings &firm,
                                                        const core::DatabaseLogin &administrator)
{
    platform::ConnectionSettings settings = administratorConnection(firm, administrator);
    settings.role = FirmRoles::of(firm.database).owner;
    return settings;
}

void FirmOwner::addInstallationLogin(core::Session &session, platform::Database &admin, const platform::ConnectionSettings &firm)
{
    const FirmRoles roles = FirmRoles::of(firm.database);
    core::InstallationSettings &settings = session.installation();
    const core::DatabaseLogin previous = settings.firmLogin(firm.host, firm.database);
    const core::DatabaseLogin login{PostgresRoles::newLoginName(roles), PostgresRoles::newPassword()};
    PostgresRoles::addLogin(admin, roles, login.user, login.password);
    try {
        settings.setFirmLogin(firm.host, firm.database, login);
    } catch (const platform::UserError &) {
        // A login nobody knows the password of is of no use.
        PostgresRoles::dropLogin(admin, roles, login.user);
        throw;
    }
    if (!previous.user.isEmpty())
        PostgresRoles::dropLogin(admin, roles, previous.user);
}

bool FirmOwner::moveToRoles(core::Session &session, platform::Database &admin, const platform::ConnectionSettings &firm)
{
    const FirmRoles roles = FirmRoles::of(firm.database);
    if (PostgresRoles::isSplit(admin, roles))
        return false;
    PostgresRoles::split(admin, roles);
    addInstallationLogin(session, admin, firm);
    return true;
}

} // namespace vexa::shell
