#pragma once

#include "platform/db/backend.h"
#include "platform/db/connectionsettings.h"
#include "platform/db/database.h"

#include <QTemporaryDir>
#include <functional>

namespace vexa::bench {

/// A throw-away firm database for one benchmark run: an SQLite file in a
/// temporary folder, or a database on the PostgreSQL cluster that
/// VEXA_TEST_PGHOST, VEXA_TEST_PGPORT and VEXA_TEST_PGUSER name, dropped at
/// the end.
class BenchDatabase
{
public:
    explicit BenchDatabase(platform::Backend backend);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    platform::Database &db() { return m_db; }

    static bool postgresConfigured();

private:
    static platform::ConnectionSettings postgresAdminSettings();

    QTemporaryDir m_dir;
    platform::ConnectionSettings m_settings;
    platform::Database m_db;
};

/// The main of a benchmark program: makes a database on SQLite and, when the
/// test cluster is named, on PostgreSQL; `prepare` fills each, `registerFor`
/// registers the benchmarks of each under the backend's name.
int runOnBothBackends(int argc, char **argv, const std::function<void(platform::Database &)> &prepare,
                      const std::function<void(const char *backend, platform::Database &)> &registerFor);

} // namespace vexa::bench
