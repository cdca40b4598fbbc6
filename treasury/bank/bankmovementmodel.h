#pragma once

#include "framework/forms/recordwriter.h"
#include "treasury/bank/bankmovements.h"

namespace vexa::treasury {

/// The bank movement the card enters (BANKAH, source "B") as its record
/// editor's writer: the checks before the transaction, the row with what
/// hangs on it inside it. The keys and values the write decides come back
/// into the record.
class BankMovementModel final : public framework::RecordWriter
{
public:
    explicit BankMovementModel(core::Session &session);

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    BankMovements m_movements;
};

} // namespace vexa::treasury
