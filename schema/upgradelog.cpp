/*
 * Collects the lines of an upgrade run in memory, passes them on to the label and the warning box
 * as asked, and writes them to a file in one go.
 */
#include "schema/upgradelog.h"

#include "core/messages/messageservice.h"
#include "platform/usererror.h"

#include <QSaveFile>
#include <QTime>

namespace vexa::schema {

UpgradeLog::~UpgradeLog() = default;

void UpgradeLog::LogEkle(const QString &text, LogDisplay display)
{
    m_lines << QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1String(" : ") + text;
    if (display == LogDisplay::LogOnly)
        return;
    labelChanged(text);
    if (display == LogDisplay::LabelAndWarning)
        core::UyariGoster(text);
}

void UpgradeLog::save(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves an earlier log as it was. A failed write makes commit return false, which is why
    // the writes are not tested one by one.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (const QString &line : m_lines)
            file.write((line + QLatin1Char('\n')).toUtf8());
        if (file.commit())
            return;
    }
    throw platform::UserError(QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()));
}

} // namespace vexa::schema
