#pragma once

#include "bench/benchmain.h"
#include "core/connection/sqlfunctions.h"

#include <initializer_list>

namespace vexa::bench {

/// The main of a benchmark program over the firm's schema whose statements
/// call the firm's own SQL functions: `functions` are made as the program
/// has them (in the firm by the upgrade, and on every SQLite connection)
/// before `fill` writes the rows, which later runs copy.
inline int runWithFirmFunctions(int argc, char **argv, std::initializer_list<core::SqlFunction> functions,
                                const std::function<void(platform::Database &)> &fill,
                                const std::function<void(const char *backend, platform::Database &)> &registerFor)
{
    core::SqlFunctions installed;
    for (const core::SqlFunction &function : functions)
        installed.add(function);
    installed.setUpConnections();
    const auto prepare = [&](platform::Database &db) {
        installed.install(db);
        fill(db);
    };
    return runOnBothBackends(argc, argv, prepare, registerFor, FirmContent::Schema, Filling::CopiedFromFirstRun);
}

} // namespace vexa::bench
