#include "tests/support/firmdatabase.h"

#include "platform/db/database.h"
#include "platform/db/postgresdialect.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>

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

FirmDatabase::FirmDatabase(Backend backend)
    : m_db(std::make_unique<Database>())
{
    if (backend == Backend::Sqlite) {
        m_settings.backend = Backend::Sqlite;
        m_settings.database = m_dir.filePath(QStringLiteral("firma.db"));
        QFile file(m_settings.database);
        file.open(QIODevice::WriteOnly);
        file.close();
        m_db->open(m_settings);
        return;
    }
    m_settings = postgresAdminSettings();
    const QString name = uniqueDatabaseName();
    {
        Database admin;
        admin.open(m_settings);
        admin.exec(platform::PostgresDialect::createDatabaseSql(name));
    }
    m_settings.database = name;
    m_db->open(m_settings);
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
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
    } catch (...) {
        // The cluster is private and thrown away after the run.
    }
}

} // namespace vexa::testing
