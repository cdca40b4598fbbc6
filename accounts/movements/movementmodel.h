#pragma once

#include "accounts/movements/accountmovements.h"
#include "framework/forms/recordwriter.h"

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The hand-entered account movement (CARIHAR, source "C") as a document:
/// one header, no lines. Its checks run before the transaction and refuse
/// by throwing; its write and its delete run inside the caller's
/// transaction, show nothing and throw. The movement form binds it as its
/// record editor's writer (the header is then the record being edited);
/// AccountMovements::save and erase use it without a form.
class MovementModel final : public framework::RecordWriter
{
public:
    explicit MovementModel(core::Session &session);

    /// The movement.
    AccountMovement header;
    /// Whether the table holds the header's row already.
    EntryRow row = EntryRow::New;

    /// The checks of a save, which normalise the header (checkEntry).
    void checkSave();
    /// The document number's test (under CARIHAR's numbering lock), then
    /// the row written once with its links; the header takes its key, the
    /// counter row's key and the cleared AKTAR2.
    void write(platform::Transaction &transaction);
    /// The delete's checks on the header as stored.
    void checkErase();
    /// The links, the event-log row and the row.
    void erase(platform::Transaction &transaction);

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    /// A new record has nothing stored to check.
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    /// The header from the record, new or stored by its state.
    void takeRecord(const platform::Dataset &record);

    AccountMovements m_movements;
};

} // namespace vexa::accounts
