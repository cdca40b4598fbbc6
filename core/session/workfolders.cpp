/*
 * Creates the work folders and records their paths in the session. prepareFolders must run before
 * prepareMailFolder, which builds on GenelYol, and a folder that cannot be made ends in a
 * UserError.
 */
#include "core/session/workfolders.h"

#include "core/session/session.h"
#include "platform/privatefiles.h"
#include "platform/usererror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vexa::core {

namespace {

QString madeFolder(const QString &path)
{
    if (!platform::makePrivateFolder(path))
        throw platform::UserError(QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(path)));
    return path;
}

} // namespace

void prepareFolders(Session &session, const QString &folder)
{
    const QDir data(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder);
    session.ExeYolu = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    session.SistemYolu = madeFolder(data.filePath(QStringLiteral("system")));
    session.GenelYol = madeFolder(data.filePath(QStringLiteral("S_GENEL")));
}

QString dataFolder(const Session &session)
{
    if (session.GenelYol.trimmed().isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Cleaning first drops a trailing slash: "/data/S_GENEL/" then gives "/data", not
    // "/data/S_GENEL".
    return QFileInfo(QDir::cleanPath(session.GenelYol)).absolutePath();
}

void prepareMailFolder(Session &session)
{
    // Needs KullaniciKodu set beforehand. The result ends in a slash, unlike GenelYol, so file
    // names can be appended directly.
    session.MailTempYolu =
        madeFolder(session.GenelYol + QLatin1String("/MailTemp/") + session.KullaniciKodu) + QLatin1Char('/');
}

} // namespace vexa::core
