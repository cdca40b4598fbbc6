#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
struct ConnectionSettings;
}

namespace vexa::shell {

/// One scheduled backup of a firm (a BACKUPJOB row) as this machine runs
/// it: the "/BACKUP" batch of the firm into <folder>/<name>.ydk, daily at
/// its time, skipped while the last file is younger than `period` days.
struct ScheduledBackup
{
    /// "sqlite" or the PostgreSQL server's address (core::serverAddress), as
    /// "/BACKUP" takes it.
    QString server;
    QString database;
    /// BCKNAME: the job's name and its file's name without ".ydk".
    QString name;
    QString folder;
    int period = 1;
    int hour = 17;
    int minute = 30;

    /// The server and database of "/BACKUP" for the firm `settings` reach.
    static ScheduledBackup ofFirm(core::Session &session, const platform::ConnectionSettings &settings);
    /// The name a new job proposes: the database's name (an SQLite firm's
    /// file name without its folder and extension).
    static QString defaultName(const platform::ConnectionSettings &settings);

    QString fileName() const { return name + QLatin1String(".ydk"); }
    /// The program's arguments for a run now (`withPeriod`: as the crontab
    /// line runs it, skipping while the last file is young). Every value
    /// gets a leading "/", which the batch takes off again.
    QStringList batchArguments(bool withPeriod) const;
};

} // namespace vexa::shell
