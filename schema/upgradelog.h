#pragma once

#include <QString>
#include <QStringList>

namespace vexa::schema {

/// Where a log entry of the upgrade is shown besides the log.
enum class LogDisplay { LogOnly, Label, LabelAndWarning };

/// The log of one upgrade run: lines "<time> : <text>", written to
/// SurumLog.txt by the caller at the end of the run. The upgrade window
/// derives from it to show the current step on its label and the progress.
class UpgradeLog
{
public:
    virtual ~UpgradeLog();

    /// Adds the line for `text`; shows it on the label, and also in a warning
    /// box, when `display` asks for it.
    void LogEkle(const QString &text, LogDisplay display = LogDisplay::LogOnly);
    /// Shows `text` on the label without a log line.
    void showLabel(const QString &text) { labelChanged(text); }
    void setProgress(int value, int maximum) { progressChanged(value, maximum); }

    const QStringList &lines() const { return m_lines; }
    /// Writes the lines to `path`, replacing the file; throws UserError.
    void save(const QString &path) const;

protected:
    virtual void labelChanged(const QString &) {}
    virtual void progressChanged(int, int) {}

private:
    QStringList m_lines;
};

} // namespace vexa::schema
