#include "shell/backup/firmbackup.h"

#include "platform/db/database.h"
#include "platform/usererror.h"
#include "shell/backup/postgresdump.h"
#include "shell/backup/sqlitecopy.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vexa::shell {

void backUpFirm(platform::Database &firm, const QString &target)
{
    const QFileInfo info(target);
    // Beside the target, so that the rename stays on one file system.
    QTemporaryFile temporary(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(".XXXXXX")));
    if (!temporary.open())
        throw platform::UserError(QStringLiteral("Geçici yedek dosyası açılamadı: ") + temporary.errorString());
    temporary.close();
    const QString copy = temporary.fileName();
    // The way of copying a firm is its server's; the rest of the run is one.
    if (firm.backend() == platform::Backend::Postgres) {
        dumpPostgres(firm.settings(), copy);
        checkPostgresArchive(copy);
    } else {
        copySqlite(firm, copy);
        checkSqliteCopy(copy);
    }
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        throw platform::UserError(QStringLiteral("Yedek dosyası yazılamadı: %1 (%2)")
                                      .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    temporary.setAutoRemove(false);
}

} // namespace vexa::shell
