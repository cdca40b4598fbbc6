#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::shell {

/// The backups' own log: a text file a month, Log/BackupLog<yyyymm>.txt
/// under the data folder, one line per run ("dd.MM.yyyy HH:mm:ss : text"),
/// so that a run nobody watched (a crontab line) leaves its trace. A line
/// that cannot be written goes to the standard error instead.
class BackupLog
{
public:
    explicit BackupLog(const QString &dataFolder);

    /// The month's file of `day`.
    QString filePath(const QDate &day) const;
    void write(const QString &text, const QDateTime &at = QDateTime::currentDateTime()) const;

private:
    QString m_folder;
};

} // namespace vexa::shell
