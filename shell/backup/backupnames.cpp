/*
 * Decides which names a backup file may have and joins the name to its folder.
 */
#include "shell/backup/backupnames.h"

#include "core/text/textroutines.h"

#include <QDir>

namespace vexa::shell {

bool isPlainBackupName(const QString &name)
{
    // "." would name the folder itself, and ".." is refused anywhere, even in "a..b".
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('%'))
            return false;
    return !core::hasControlCharacter(name);
}

QString backupFilePath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

} // namespace vexa::shell
