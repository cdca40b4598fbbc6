#pragma once

#include "platform/db/database.h"

#include <functional>

namespace vexa::bench {

/// The main of a benchmark program: makes a throw-away firm database on
/// SQLite and, when the test cluster is named (VEXA_TEST_PGHOST and the
/// rest, as for the tests), on PostgreSQL; `prepare` fills each,
/// `registerFor` registers the benchmarks of each under the backend's name.
int runOnBothBackends(int argc, char **argv, const std::function<void(platform::Database &)> &prepare,
                      const std::function<void(const char *backend, platform::Database &)> &registerFor);

} // namespace vexa::bench
