/*
 * Creates an SQLite database under a working name, lets the caller's function fill it over an open
 * connection, and renames it as the very last step. Failures reach the caller as exceptions.
 */
#include "shell/firm/firmfile.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vexa::shell {

namespace {

// The empty suffix stands for the database itself. A missing file only makes QFile::remove return
// false, which is ignored, so this may run when nothing is there.
void removeWithCompanions(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

void buildFirmFile(const QString &path, const std::function<void(platform::Database &firm)> &build)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!platform::makePrivateFolder(folder))
        throw platform::DbError(platform::DbError::Kind::Connection,
                                QStringLiteral("%1 klasörü oluşturulamadı").arg(QDir::toNativeSeparators(folder)));
    const QString building = path + QLatin1String(".new");
    removeWithCompanions(building);
    try {
        platform::ConnectionSettings settings;
        settings.backend = platform::Backend::Sqlite;
        settings.database = building;
        settings.createFile = true;
        platform::Database firm;
        firm.open(settings);
        build(firm);
        firm.close();
    } catch (...) {
        // `firm` was declared inside the try, so it is already destroyed when its files are
        // removed here.
        removeWithCompanions(building);
        throw;
    }
    // The last connection's close has written the log back into the file.
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(building + QLatin1String(suffix));
    // QFile::rename never overwrites: if `path` exists by now, it returns false and the existing
    // file stays as it was.
    if (!QFile::rename(building, path))
        throw platform::DbError(platform::DbError::Kind::Connection,
                                QStringLiteral("%1 oluşturulamadı").arg(QDir::toNativeSeparators(path)));
}

} // namespace vexa::shell
