#pragma once

#include "platform/db/database.h"

#include <functional>

namespace vexa::bench {

/// What the throw-away firm databases start with: nothing, or the full
/// schema of the system-definition file (dictionary, design tables).
enum class FirmContent { Empty, Schema };

/// Whether each run fills its databases anew or copies the ones that the
/// program's first run filled (savedfill.h): for a program whose runs pick
/// different benchmarks over the same rows, and whose `prepare` only writes.
enum class Filling { EveryRun, CopiedFromFirstRun };

/// The main of a benchmark program: makes a throw-away firm database on
/// SQLite and, when the test cluster is named (VEXA_TEST_PGHOST and the
/// rest, as for the tests), on PostgreSQL; `prepare` fills each,
/// `registerFor` registers the benchmarks of each under the backend's name.
/// Makes a QCoreApplication unless the caller made its application first.
int runOnBothBackends(int argc, char **argv, const std::function<void(platform::Database &)> &prepare,
                      const std::function<void(const char *backend, platform::Database &)> &registerFor,
                      FirmContent content = FirmContent::Empty, Filling filling = Filling::EveryRun);

} // namespace vexa::bench
