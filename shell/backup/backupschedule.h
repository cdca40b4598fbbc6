#pragma once

#include "shell/backup/scheduledbackup.h"

#include <QString>
#include <QStringList>

namespace vexa::shell {

/// The scheduled backups in this machine user's crontab: one line per job,
/// daily at the job's time, marked at its end with the job's firm and name,
/// so that saving a job replaces its line and deleting it removes it while
/// the user's other lines stay as they are. The lines run `program` (this
/// program) with "/BACKUP" and no display. A crontab that cannot be read
/// is never written over: every failure of the crontab command throws
/// UserError.
class BackupSchedule
{
public:
    explicit BackupSchedule(const QString &program);

    /// The job's crontab line. Throws UserError for a value with a control
    /// character, which no line can hold.
    QString line(const ScheduledBackup &job) const;
    /// The mark that ends the line of job `name` of the firm.
    static QString marker(const QString &server, const QString &database, const QString &name);

    /// Writes the job's line in place of the line of the same firm and name,
    /// or adds it.
    void save(const ScheduledBackup &job) const;
    /// Removes the line of the firm's job `name`; false when this crontab
    /// has none (the job is scheduled elsewhere, or never was).
    bool remove(const QString &server, const QString &database, const QString &name) const;
    /// Starts a backup of the job now in a program of its own, not waited
    /// for; false when it could not be started.
    bool start(const ScheduledBackup &job) const;

private:
    QStringList readLines() const;
    void writeLines(const QStringList &lines) const;

    QString m_program;
};

} // namespace vexa::shell
