#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vexa::platform {

bool makePrivateFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists() || folder == info.path())
        return false;
    if (!makePrivateFolder(info.path()))
        return false;
    // Another program may make it meanwhile; it is there either way.
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(folder).isDir();
}

bool createPrivateFile(const QString &path, QString *error)
{
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    // Made with its mode at once, so that it is never readable by others.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) || QFileInfo::exists(path))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace vexa::platform
