#include "shell/startup/demofirm.h"

#include "core/security/passwordhash.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "schema/firmschema.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vexa::shell {

namespace {

QString demoPath(const QString &dataFolder)
{
    return QDir::cleanPath(QDir(dataFolder).absoluteFilePath(QLatin1String(DemoFirm::FileName)));
}

/// The one user of a new demo firm, until firm creation brings its own.
void addAdministrator(platform::Database &firm, const QString &password)
{
    firm.exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, SIFRE, KULTIP, KULTIPD, AKTIF) "
                             "VALUES (:KNO, :ADI, :SIFRE, 'K', 'E', 'E')"),
              {{QStringLiteral("KNO"), QStringLiteral("99")},
               {QStringLiteral("ADI"), QStringLiteral("Yönetici")},
               {QStringLiteral("SIFRE"), core::hashPassword(password)}});
}

} // namespace

bool DemoFirm::isNamedBy(const platform::ConnectionSettings &connection, const QString &dataFolder)
{
    return connection.backend == platform::Backend::Sqlite
        && QDir::cleanPath(QDir(dataFolder).absoluteFilePath(connection.database)) == demoPath(dataFolder);
}

QString DemoFirm::ensure(const QString &dataFolder, const QString &systemDefinitionFile,
                         const QString &administratorPassword)
{
    const QString path = demoPath(dataFolder);
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(dataFolder);
    // Built under a temporary name, so a start broken off midway leaves no
    // half-made firm behind to be taken for a complete one.
    const QString building = path + QLatin1String(".new");
    QFile::remove(building);
    {
        QFile file(building);
        if (!file.open(QIODevice::WriteOnly))
            throw platform::DbError(platform::DbError::Kind::Connection,
                                    QStringLiteral("%1 oluşturulamadı: %2").arg(building, file.errorString()));
    }
    try {
        platform::ConnectionSettings settings;
        settings.backend = platform::Backend::Sqlite;
        settings.database = building;
        settings.createFile = true;
        platform::Database firm;
        firm.open(settings);
        schema::SystemDefinition definition(systemDefinitionFile);
        schema::UpgradeLog log;
        schema::FirmSchema::build(firm, definition, log);
        addAdministrator(firm, administratorPassword);
        firm.close();
    } catch (...) {
        QFile::remove(building);
        throw;
    }
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(building + QLatin1String(suffix));
    if (!QFile::rename(building, path))
        throw platform::DbError(platform::DbError::Kind::Connection, QStringLiteral("%1 oluşturulamadı").arg(path));
    return path;
}

} // namespace vexa::shell
