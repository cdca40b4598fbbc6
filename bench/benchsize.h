#pragma once

#include <QString>
#include <algorithm>
#include <cmath>

namespace vexa::bench {

/// `full` rows scaled by the size the run asks for (VEXA_BENCH_SIZE, a
/// fraction such as 0.1; scripts/bench.sh --size), in whole hundreds and
/// at least one hundred. The ratios are stated at the full size; a smaller
/// one answers sooner with more noise.
inline int scaled(int full)
{
    bool ok = false;
    const double size = qEnvironmentVariable("VEXA_BENCH_SIZE").toDouble(&ok);
    if (!ok || size <= 0)
        return full;
    return std::max(100, int(std::lround(full * size / 100)) * 100);
}

} // namespace vexa::bench
