#pragma once

#include "platform/data/dataset.h"

namespace vexa::platform {

/// A dataset whose rows live in memory only: the edit buffer of the
/// single-table forms, scratch lists. Fields are defined in code before
/// open(); open() starts empty and close() drops the rows.
class MemoryDataset : public Dataset
{
public:
    MemoryDataset() = default;
};

} // namespace vexa::platform
