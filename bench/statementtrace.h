#pragma once

// The statements a benchmark's variants run on SQLite, counted, so that a
// bare variant can be checked against the path it stands for: with
// VEXA_BENCH_STATEMENTS set, every SQLite connection the program opens
// reports the statements it starts, and each SQLite benchmark prints after
// each of its runs the statements of that run (untimed steps among them),
// their placeholders written "?" and their blanks collapsed (with
// VEXA_BENCH_STATEMENTS=values: as run, with their bound values), with how
// many times each ran.
//
//     VEXA_BENCH_STATEMENTS=1 build-bench/bench/vexa_stockstatus_bench
//         --benchmark_filter=Sqlite --benchmark_min_time=0 --benchmark_repetitions=1

#include <string>

namespace vexa::bench {

/// Whether VEXA_BENCH_STATEMENTS asks for the statements; when it does, the
/// first call installs the report on every SQLite connection opened later.
bool tracingStatements();

/// Counts the statements from here on, forgetting earlier ones.
void startStatementCount();
/// Leaves the statements out of the count until resumeStatementCount.
void holdStatementCount();
void resumeStatementCount();
/// Prints on stderr what was counted since startStatementCount, headed by
/// `run`, and stops counting.
void printStatementCount(const std::string &run, long long iterations);

} // namespace vexa::bench
