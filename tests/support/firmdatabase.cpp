#include "tests/support/firmdatabase.h"

#include "platform/db/database.h"
#include "platform/db/postgresdialect.h"
#include "platform/db/postgresroles.h"
#include "schema/firmschema.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <stdexcept>

namespace vexa::testing {

using platform::Backend;
using platform::ConnectionSettings;
using platform::Database;

namespace {

QString uniqueDatabaseName()
{
    static QAtomicInt serial;
    return QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial.fetchAndAddRelaxed(1));
}

/// Names the template after what it is built from: the system-definition
/// file and the test program (whose schema code may have changed since).
QString templateKey()
{
    const QFileInfo definition(FirmDatabase::systemDefinitionFile());
    if (!definition.exists())
        throw std::runtime_error("the system-definition file is missing; build the project first");
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString source = program.absoluteFilePath() + QLatin1Char('|')
        + QString::number(definition.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
        + QString::number(program.lastModified().toMSecsSinceEpoch());
    return QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

void buildSchema(Database &db)
{
    schema::SystemDefinition definition(FirmDatabase::systemDefinitionFile());
    schema::UpgradeLog log;
    schema::FirmSchema::build(db, definition, log);
}

/// The template file of this test program, built under a lock file so that
/// test processes running side by side build it once.
QString sqliteTemplate()
{
    const QDir dir(QStringLiteral(VEXA_TEST_TEMPLATE_DIR));
    dir.mkpath(QStringLiteral("."));
    const QString prefix = QStringLiteral("firma-%1-").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const QString name = prefix + templateKey() + QLatin1String(".db");
    const QString path = dir.filePath(name);
    // The template appears whole by rename, so it is safe to look without the lock.
    if (QFile::exists(path))
        return path;
    QLockFile lock(dir.filePath(QStringLiteral("firma.lock")));
    lock.setStaleLockTime(0);
    lock.lock();
    if (QFile::exists(path))
        return path;
    const QString part = path + QLatin1String(".part");
    QFile::remove(part);
    {
        Database db;
        ConnectionSettings settings;
        settings.database = part;
        settings.createFile = true;
        db.open(settings);
        buildSchema(db);
        // A copy of the main file alone must be complete.
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    for (const QString &old : dir.entryList({prefix + QLatin1String("*.db")}, QDir::Files))
        QFile::remove(dir.filePath(old));
    QFile::rename(part, path);
    return path;
}

/// The template database of this test program. The builder holds an
/// advisory lock of the cluster while it builds under a scratch name, and
/// renames the database when it is complete and no one is connected to it.
QString postgresTemplate(Database &admin)
{
    const QString name = QLatin1String("vexa_tpl_") + templateKey();
    const auto exists = [&admin, &name] {
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :NAME"),
                            {{QStringLiteral("NAME"), name}})
                   .toInt()
            > 0;
    };
    if (exists())
        return name;
    const platform::SqlParams lockKey{{QStringLiteral("KEY"), 0x56455841}};
    admin.scalar(QStringLiteral("SELECT pg_advisory_lock(:KEY)"), lockKey);
    if (!exists()) {
        const QString building = QStringLiteral("vexa_tplb_%1").arg(QCoreApplication::applicationPid());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
        admin.exec(platform::PostgresDialect::createDatabaseSql(building));
        {
            Database db;
            ConnectionSettings settings = admin.settings();
            settings.database = building;
            db.open(settings);
            platform::PostgresDialect::installServerObjects(db);
            buildSchema(db);
        }
        admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    }
    admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(:KEY)"), lockKey);
    return name;
}

} // namespace

bool FirmDatabase::postgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("VEXA_TEST_PGHOST");
}

ConnectionSettings FirmDatabase::postgresAdminSettings()
{
    ConnectionSettings s;
    s.backend = Backend::Postgres;
    s.host = qEnvironmentVariable("VEXA_TEST_PGHOST");
    s.port = qEnvironmentVariableIntValue("VEXA_TEST_PGPORT");
    s.user = qEnvironmentVariable("VEXA_TEST_PGUSER", QStringLiteral("vexa"));
    s.database = QStringLiteral("postgres");
    return s;
}

QString FirmDatabase::systemDefinitionFile()
{
    return QStringLiteral(VEXA_SYSDEF_FILE);
}

FirmDatabase::FirmDatabase(Backend backend, Content content)
    : m_db(std::make_unique<Database>())
{
    if (backend == Backend::Sqlite) {
        m_settings.backend = Backend::Sqlite;
        m_settings.database = m_dir.filePath(QStringLiteral("firma.db"));
        if (content == Content::Schema) {
            if (!QFile::copy(sqliteTemplate(), m_settings.database))
                throw std::runtime_error("cannot copy the template firm database");
            m_db->open(m_settings);
        } else {
            ConnectionSettings create = m_settings;
            create.createFile = true;
            m_db->open(create);
        }
        return;
    }
    m_settings = postgresAdminSettings();
    const QString name = uniqueDatabaseName();
    {
        Database admin;
        admin.open(m_settings);
        if (content == Content::Schema)
            admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, postgresTemplate(admin)));
        else
            admin.exec(platform::PostgresDialect::createDatabaseSql(name));
    }
    m_settings.database = name;
    m_db->open(m_settings);
    if (content == Content::Empty)
        platform::PostgresDialect::installServerObjects(*m_db);
}

FirmDatabase::~FirmDatabase()
{
    m_db->close();
    if (m_settings.backend != Backend::Postgres)
        return;
    try {
        Database admin;
        admin.open(postgresAdminSettings());
        // A test whose upgrade gave the firm its roles leaves none behind.
        const platform::FirmRoles roles = platform::FirmRoles::of(m_settings.database);
        if (admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = :R"), {{QStringLiteral("R"), roles.owner}})
                .toInt()
            > 0)
            platform::PostgresRoles::dropFirm(admin, roles);
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
    } catch (...) {
        // The cluster is private and thrown away after the run.
    }
}

} // namespace vexa::testing
