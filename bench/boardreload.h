#pragma once

#include "framework/forms/liststatement.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace vexa::framework {
class BoardWindow;
}
namespace vexa::platform {
class Database;
}

namespace vexa::bench {

/// What the board benchmarks share: a board reloading its screen set's
/// panels as its timer does, against the panels' statements run bare.

/// Opens `board` on its screen set Genel; the run fails unless it shows
/// `panels` column panels.
void openBoardSet(benchmark::State &state, framework::BoardWindow &board, int panels);

/// Reloads `board` once a run (EkipAc2); the run fails unless its panels
/// list `rows` rows in all.
void reloadBoard(benchmark::State &state, framework::BoardWindow &board, int rows);

/// Each of `statements` run on the raw driver of `db` a run, its rows kept
/// in plain lists as a panel keeps them (`keyColumn` is one the results must
/// hold); the run fails unless they read `rows` rows in all.
void runBareSelects(benchmark::State &state, const platform::Database &db,
                    const std::vector<framework::SqlStatement> &statements, const QString &keyColumn, int rows);

} // namespace vexa::bench
