#pragma once

#include "platform/db/database.h"
#include "tests/support/firmdatabase.h"

#include <functional>

namespace vexa::bench {

/// Fills `firm` with a copy of what `fill` writes: the first run of a
/// program's build fills a database and keeps it, each later run copies it
/// byte for byte. Kept on SQLite as a file in the build folder (until the
/// program is built anew or the size changes), on PostgreSQL as a template
/// database of the cluster (for the cluster's life). So every run, the
/// first among them, starts from the rows as they stood after the fill,
/// whatever an earlier run's benchmarks changed. `fill` must do nothing but
/// write the database. Gives whether the rows were copied.
bool fillFromSaved(testing::FirmDatabase &firm, const std::function<void(platform::Database &)> &fill);

} // namespace vexa::bench
