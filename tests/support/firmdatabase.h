#pragma once

#include "platform/db/connectionsettings.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <thread>

namespace vexa::platform {
class Database;
}

namespace vexa::testing {

class MaintenanceConnection;

/// A fresh firm database for one test, on either backend, dropped when the
/// object goes. PostgreSQL tests reach the private test cluster named by
/// VEXA_TEST_PGHOST, VEXA_TEST_PGPORT and VEXA_TEST_PGUSER.
///
/// With Content::Schema the database holds the full schema of the compiled
/// system-definition file (tables, dictionary, SERVIS row), copied from a
/// template that the first test of a run builds: a file in the build folder
/// for SQLite, a template database for PostgreSQL.
///
/// When VEXA_TEST_TIMES names a file, each firm appends a line to it: the
/// test, the backend and the milliseconds spent creating and dropping the
/// database (scripts/test.sh --times sums them).
class FirmDatabase
{
public:
    enum class Content { Empty, Schema };

    explicit FirmDatabase(platform::Backend backend, Content content = Content::Empty);
    ~FirmDatabase();

    /// Settings that open another connection on the same database.
    platform::ConnectionSettings settings() const { return m_settings; }
    platform::Database &db() { return *m_db; }

    static bool postgresConfigured();
    /// Settings for the cluster's maintenance database.
    static platform::ConnectionSettings postgresAdminSettings();
    /// The compiled system-definition file of the build.
    static QString systemDefinitionFile();

private:
    void create(platform::Backend backend, Content content);
    void drop();

    platform::ConnectionSettings m_settings;
    std::unique_ptr<platform::Database> m_db;
    QTemporaryDir m_dir;
    qint64 m_createMs = 0;
    /// PostgreSQL: the creation's connection to the maintenance database,
    /// kept for the drop, and the copy for a later test made meanwhile.
    std::unique_ptr<MaintenanceConnection> m_admin;
    std::thread m_stocking;
};

} // namespace vexa::testing
