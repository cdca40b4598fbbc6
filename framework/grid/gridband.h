#pragma once

#include <QString>

namespace vexa::framework {

/// A caption over a run of adjacent columns of a banded grid level.
struct GridBand
{
    QString caption;
    int firstColumn = 0;
    int columnCount = 1;
};

} // namespace vexa::framework
