#pragma once

#include "platform/data/dataset.h"

namespace vexa::platform {

class Query;

/// A dataset whose rows live in memory only: the edit buffer of the
/// single-table forms, scratch lists. Fields are defined in code before
/// open(); open() starts empty and close() drops the rows.
class MemoryDataset : public Dataset
{
public:
    MemoryDataset() = default;

    /// Opens again on the rows of the executed statement `rows`, read as
    /// stored: each field from the result column of its name, a field
    /// without one left null, a column without one left out. No field's
    /// change handler runs and the rows are read in one go, as a query
    /// dataset reads them; the dataset's own events and listeners hear the
    /// open as any other.
    void openOn(Query &rows);

protected:
    void openCursor() override;

private:
    Query *m_source = nullptr;
};

} // namespace vexa::platform
