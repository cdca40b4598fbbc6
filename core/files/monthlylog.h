#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::core {

/// A log of its own for work that may run with nobody watching (a batch
/// switch from a crontab line): one text file a month, Log/<name><yyyymm>.txt
/// under the data folder, one line per event ("dd.MM.yyyy HH:mm:ss : text").
/// A line is appended to the file, never read and written back, so two
/// programs logging at once each keep their line. Writing never fails the
/// work: a line that cannot be written goes to the standard error instead.
class MonthlyLog
{
public:
    MonthlyLog(const QString &dataFolder, QString name);

    /// The month's file of `day`.
    QString filePath(const QDate &day) const;
    void write(const QString &text, const QDateTime &at = QDateTime::currentDateTime()) const;

private:
    QString m_folder;
    QString m_name;
};

} // namespace vexa::core
