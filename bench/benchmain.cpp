#include "bench/benchmain.h"

#include "bench/savedfill.h"
#include "bench/statementtrace.h"
#include "platform/heappolicy.h"
#include "platform/localtimezone.h"
#include "tests/support/firmdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace vexa::bench {

using testing::FirmDatabase;

int runOnBothBackends(int argc, char **argv, const std::function<void(platform::Database &)> &prepare,
                      const std::function<void(const char *backend, platform::Database &)> &registerFor,
                      FirmContent content, Filling filling)
{
    const FirmDatabase::Content firm =
        content == FirmContent::Schema ? FirmDatabase::Content::Schema : FirmDatabase::Content::Empty;
    // As the program does: what the walks measure is the layer, not the
    // system's faulting in of memory handed back after each open.
    platform::keepFreedHeap();
    platform::readLocalTimeZoneOnce();
    // Before any connection opens, so that every one reports its statements.
    tracingStatements();
    // A benchmark of widgets makes its QApplication before.
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::vector<std::unique_ptr<FirmDatabase>> databases;
    // What a run spends before its first benchmark, on stderr: scripts/bench.sh
    // shows it beside the benchmark's whole time.
    const auto setUp = [&](platform::Backend backend, const char *name) {
        QElapsedTimer clock;
        clock.start();
        databases.push_back(std::make_unique<FirmDatabase>(backend, firm));
        bool copied = false;
        if (filling == Filling::CopiedFromFirstRun)
            copied = fillFromSaved(*databases.back(), prepare);
        else
            prepare(databases.back()->db());
        const qint64 filled = clock.elapsed();
        registerFor(name, databases.back()->db());
        std::fprintf(stderr, "  %s: database %.1f s%s, checks %.1f s\n", name, filled / 1000.0, copied ? " (copied)" : "",
                     (clock.elapsed() - filled) / 1000.0);
    };
    setUp(platform::Backend::Sqlite, "Sqlite");
    if (FirmDatabase::postgresConfigured())
        setUp(platform::Backend::Postgres, "Postgres");
    else
        std::fprintf(stderr, "VEXA_TEST_PGHOST is unset: PostgreSQL is left out\n");

    benchmark::RunSpecifiedBenchmarks();
    // What the benchmarks hold (sessions on the databases) goes before the
    // databases and the application.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::Shutdown();
    return 0;
}

void pauseTiming(benchmark::State &state)
{
    state.PauseTiming();
    holdStatementCount();
}

void resumeTiming(benchmark::State &state)
{
    resumeStatementCount();
    state.ResumeTiming();
}

void registerTimed(const char *backend, std::initializer_list<Timed> runs, benchmark::TimeUnit unit)
{
    for (const Timed &timed : runs) {
        const std::string name = timed.name + "/" + backend;
        std::function<void(benchmark::State &)> run = timed.run;
        if (tracingStatements() && qstrcmp(backend, "Sqlite") == 0)
            run = [name, inner = timed.run](benchmark::State &state) {
                startStatementCount();
                inner(state);
                printStatementCount(name, state.iterations());
            };
        benchmark::RegisterBenchmark(name.c_str(), run)
            ->Unit(unit)
            ->UseRealTime()
            ->ReportAggregatesOnly(true);
    }
}

} // namespace vexa::bench
