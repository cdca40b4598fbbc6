#pragma once

#include "bench/benchsize.h"

// The table that the dataset walks read: 100,000 rows of text, text, float,
// float, integer and date-time (datasetbench.cpp fills it).

#include <benchmark/benchmark.h>

namespace vexa::bench {

inline const int WalkRows = scaled(100000);
/// The statement of every walk, as UTF-8 for the C interfaces.
inline constexpr const char *WalkSql = "SELECT KODU, ADI, TUTAR, FIYAT, ADET, TARIH FROM BENCH ORDER BY KODU";

inline void checkRows(benchmark::State &state, int rows)
{
    if (rows != WalkRows)
        state.SkipWithError("wrong number of rows");
}

} // namespace vexa::bench
