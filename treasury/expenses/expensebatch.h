#pragma once

#include "framework/forms/recordwriter.h"

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::treasury {

/// The batch entry's writer: the batch header lives only while it is
/// entered, so the save checks it with its lines (checkExpenseBatch) and
/// stores the lines alone (storeExpenseBatch); the header's row is never
/// written. A batch is not deleted: the lines it left are single lines.
class ExpenseBatch final : public framework::RecordWriter
{
public:
    ExpenseBatch(core::Session &session, platform::Dataset &batch, platform::MemoryDataset &lines);

    /// The form was opened for a new batch: its lines take the insert's
    /// audit columns.
    bool openedNew = false;

    void checkRecord(platform::Dataset &record) override;
    /// The lines; the tracking number the batch took is decided.
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    /// Refused silently.
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    core::Session &m_session;
    platform::Dataset &m_batch;
    platform::MemoryDataset &m_lines;
};

} // namespace vexa::treasury
