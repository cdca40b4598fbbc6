/*
 * Fills an in-memory dataset from an executed statement by lending the query to openCursor() while
 * open() runs.
 */
#include "platform/data/memorydataset.h"

#include "platform/db/query.h"

#include <QScopedValueRollback>

namespace vexa::platform {

void MemoryDataset::openOn(Query &rows)
{
    close();
    // Put back even when open() throws, so no later open() reads a query that is gone.
    const QScopedValueRollback<Query *> source(m_source, &rows);
    open();
}

void MemoryDataset::openCursor()
{
    if (!m_source)
        return;
    std::vector<int> columns(static_cast<std::size_t>(fieldCount()));
    for (int i = 0; i < fieldCount(); ++i)
        columns[std::size_t(i)] = m_source->indexOf(field(i).name());
    addLoadedRows(*m_source, columns);
}

} // namespace vexa::platform
