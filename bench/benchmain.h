#pragma once

#include "platform/db/database.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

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

/// state.PauseTiming() and state.ResumeTiming(); the statements run between
/// them are left out of the statements' count (statementtrace.h), which
/// so shows a run's timed statements alone.
void pauseTiming(benchmark::State &state);
void resumeTiming(benchmark::State &state);

/// One benchmark of a backend: its name without the backend, and its run.
struct Timed
{
    std::string name;
    std::function<void(benchmark::State &)> run;
};

/// Registers each as "NAME/BACKEND", timed by the wall clock with only the
/// aggregates reported: on PostgreSQL the server does most of the work,
/// which the client's CPU time does not see.
void registerTimed(const char *backend, std::initializer_list<Timed> runs,
                   benchmark::TimeUnit unit = benchmark::kMillisecond);

/// The same for runs over one shared `holder` (a workstation, the rows a
/// program's runs share), which the benchmarks keep alive.
template<class Holder>
void registerTimed(const char *backend, const std::shared_ptr<Holder> &holder,
                   std::initializer_list<std::pair<const char *, void (*)(benchmark::State &, Holder &)>> runs,
                   benchmark::TimeUnit unit = benchmark::kMillisecond)
{
    for (const auto &[name, run] : runs)
        registerTimed(backend, {{name, [holder, run](benchmark::State &state) { run(state, *holder); }}}, unit);
}

} // namespace vexa::bench
