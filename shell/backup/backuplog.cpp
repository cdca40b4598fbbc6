/*
 * Appends time-stamped lines to one text file per month in the Log folder.
 */
#include "shell/backup/backuplog.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace vexa::shell {

BackupLog::BackupLog(const QString &dataFolder)
    : m_folder(QDir(dataFolder).filePath(QStringLiteral("Log")))
{
}

QString BackupLog::filePath(const QDate &day) const
{
    // A line of 5 March 2024 goes to BackupLog202403.txt.
    return QDir(m_folder).filePath(QLatin1String("BackupLog") + day.toString(QStringLiteral("yyyyMM")) + QLatin1String(".txt"));
}

void BackupLog::write(const QString &text, const QDateTime &at) const
{
    const QString line = at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1String(" : ") + text;
    QFile file(filePath(at.date()));
    // Creating the folder, opening, writing and flushing must all succeed; otherwise the line goes
    // to the standard error instead.
    if (QDir().mkpath(m_folder) && file.open(QIODevice::Append | QIODevice::Text)
        && file.write((line + QLatin1Char('\n')).toUtf8()) > 0 && file.flush())
        return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

} // namespace vexa::shell
