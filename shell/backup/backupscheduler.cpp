/*
 * Names this workstation by its host name and the account by the real user ID, falling back on
 * USER.
 */
#include "shell/backup/backupscheduler.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace vexa::shell {

BackupScheduler BackupScheduler::thisWorkstation()
{
    const passwd *user = ::getpwuid(::getuid());
    return {QSysInfo::machineHostName(),
            user ? QString::fromLocal8Bit(user->pw_name) : qEnvironmentVariable("USER")};
}

} // namespace vexa::shell
