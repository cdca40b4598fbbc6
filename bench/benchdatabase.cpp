/*
 * Gives a benchmark run a fresh database per backend and drives the run from the command line to
 * the last report. On PostgreSQL a short-lived admin connection creates the database and another
 * drops it, with m_settings keeping the name both steps need. The runner first builds, fills and
 * registers every database and only then runs the benchmarks, so the databases live until it
 * returns.
 */
#include "bench/benchdatabase.h"

#include "platform/db/postgresdialect.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace vexa::bench {

using platform::Backend;
using platform::ConnectionSettings;
using platform::Database;

bool BenchDatabase::postgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("VEXA_TEST_PGHOST");
}

ConnectionSettings BenchDatabase::postgresAdminSettings()
{
    ConnectionSettings s;
    s.backend = Backend::Postgres;
    s.host = qEnvironmentVariable("VEXA_TEST_PGHOST");
    s.port = qEnvironmentVariableIntValue("VEXA_TEST_PGPORT");
    s.user = qEnvironmentVariable("VEXA_TEST_PGUSER", QStringLiteral("vexa"));
    // PostgreSQL refuses to drop the database a session is connected to, so the admin work
    // connects to this one instead.
    s.database = QStringLiteral("postgres");
    return s;
}

BenchDatabase::BenchDatabase(Backend backend)
{
    if (backend == Backend::Sqlite) {
        m_settings.backend = Backend::Sqlite;
        m_settings.database = m_dir.filePath(QStringLiteral("bench.db"));
        QFile file(m_settings.database);
        file.open(QIODevice::WriteOnly);
        file.close();
        m_db.open(m_settings);
        return;
    }
    m_settings = postgresAdminSettings();
    // The process id keeps programs running side by side apart: process 4211 gets bench_4211. One
    // process can therefore hold only one PostgreSQL instance at a time.
    const QString name = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
    {
        Database admin;
        admin.open(m_settings);
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        admin.exec(platform::PostgresDialect::createDatabaseSql(name));
    }
    m_settings.database = name;
    m_db.open(m_settings);
    platform::PostgresDialect::installServerObjects(m_db);
}

BenchDatabase::~BenchDatabase()
{
    // Closed before the DROP below and, on SQLite, before m_dir removes the folder with the file
    // in it.
    m_db.close();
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

int runOnBothBackends(int argc, char **argv, const std::function<void(platform::Database &)> &prepare,
                      const std::function<void(const char *backend, platform::Database &)> &registerFor)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Declared after app, so the databases are destroyed before the application object is.
    std::vector<std::unique_ptr<BenchDatabase>> databases;
    databases.push_back(std::make_unique<BenchDatabase>(platform::Backend::Sqlite));
    prepare(databases.back()->db());
    registerFor("Sqlite", databases.back()->db());
    if (BenchDatabase::postgresConfigured()) {
        databases.push_back(std::make_unique<BenchDatabase>(platform::Backend::Postgres));
        prepare(databases.back()->db());
        registerFor("Postgres", databases.back()->db());
    } else {
        std::fprintf(stderr, "VEXA_TEST_PGHOST is unset: PostgreSQL is left out\n");
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace vexa::bench
