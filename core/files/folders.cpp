#include "core/files/folders.h"

#include <QDir>
#include <QFile>

namespace vexa::core {

void KlasorTemizle(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return;
    const QDir dir(folder);
    // QDir::System adds broken links, sockets and pipes; a link to a folder
    // counts as a folder and stays.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        QFile::remove(dir.filePath(name));
}

} // namespace vexa::core
