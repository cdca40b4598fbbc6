#pragma once

#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "tests/support/firmdatabase.h"
#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>
#include <memory>

namespace vexa::platform {

inline void PrintTo(Backend backend, std::ostream *out)
{
    *out << (backend == Backend::Postgres ? "Postgres" : "Sqlite");
}

} // namespace vexa::platform

namespace vexa::testing {

/// Base of a database test that runs once on SQLite and once on PostgreSQL.
/// Each test gets a fresh firm database in `db()`.
class BackendTest : public ::testing::TestWithParam<platform::Backend>
{
protected:
    /// What each test's firm database holds; a suite that needs the full
    /// schema of the system-definition file returns Content::Schema.
    virtual FirmDatabase::Content content() const { return FirmDatabase::Content::Empty; }

    void SetUp() override
    {
        if (GetParam() == platform::Backend::Postgres && !FirmDatabase::postgresConfigured())
            GTEST_SKIP() << "no PostgreSQL test cluster (VEXA_TEST_PGHOST unset)";
        m_firm = std::make_unique<FirmDatabase>(GetParam(), content());
    }
    void TearDown() override { m_firm.reset(); }

    platform::Database &db() { return m_firm->db(); }
    FirmDatabase &firm() { return *m_firm; }
    bool isPostgres() const { return GetParam() == platform::Backend::Postgres; }

private:
    std::unique_ptr<FirmDatabase> m_firm;
};

inline std::string backendName(const ::testing::TestParamInfo<platform::Backend> &info)
{
    return info.param == platform::Backend::Postgres ? "Postgres" : "Sqlite";
}

} // namespace vexa::testing

#define VEXA_INSTANTIATE_BACKENDS(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                         \
                             ::testing::Values(::vexa::platform::Backend::Sqlite,                     \
                                               ::vexa::platform::Backend::Postgres),                  \
                             ::vexa::testing::backendName)
