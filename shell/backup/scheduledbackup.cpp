/*
 * Derives a job's server, database and proposed name from the connection settings, and lays a job
 * out as the arguments of a batch run.
 */
#include "shell/backup/scheduledbackup.h"

#include "core/connection/connection.h"
#include "platform/db/connectionsettings.h"

#include <QFileInfo>

namespace vexa::shell {

ScheduledBackup ScheduledBackup::ofFirm(core::Session &session, const platform::ConnectionSettings &settings)
{
    ScheduledBackup job;
    const bool sqlite = settings.backend == platform::Backend::Sqlite;
    job.server = sqlite ? QStringLiteral("sqlite") : core::serverAddress(session, settings.host, settings.port);
    // A relative SQLite path is resolved now, against this process's working directory; a later
    // run may start in another.
    job.database = sqlite ? QFileInfo(settings.database).absoluteFilePath() : settings.database;
    return job;
}

QString ScheduledBackup::defaultName(const platform::ConnectionSettings &settings)
{
    return settings.backend == platform::Backend::Sqlite ? QFileInfo(settings.database).completeBaseName()
                                                         : settings.database;
}

QStringList ScheduledBackup::batchArguments(bool withPeriod) const
{
    QStringList values{server, database, fileName(), folder};
    if (withPeriod)
        values << QString::number(period);
    QStringList arguments{QStringLiteral("/BACKUP")};
    // With period 1 the list is /BACKUP, /server, /database, /name.ydk, /folder, /1; a folder
    // /srv/b thus goes out as //srv/b.
    for (const QString &value : values)
        arguments << QLatin1Char('/') + value;
    return arguments;
}

} // namespace vexa::shell
