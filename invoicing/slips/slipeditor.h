#pragma once

#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class RecordEditor;
}

namespace vexa::invoicing {

class DocumentSave;
class StockDocument;

/// A slip or a waybill saved and deleted without a window, as its form's
/// base does: the record editor on the header (the save's table by FISNO),
/// the document's checks before the transaction, the tests of the stored
/// state first inside it, the lines through the document's line table,
/// then what the save writes from them, and the header last. For what
/// fills and saves a document without its form, and for the tests.
class SlipEditor
{
public:
    /// A slip, saved by SlipSave.
    SlipEditor(core::Session &session, StockDocument &document);
    /// The document `save` saves (a waybill's WaybillSave).
    SlipEditor(core::Session &session, StockDocument &document, std::unique_ptr<DocumentSave> save);
    ~SlipEditor();
    SlipEditor(const SlipEditor &) = delete;
    SlipEditor &operator=(const SlipEditor &) = delete;

    framework::RecordEditor &editor() const;
    /// The save of the header being edited; `openerCheck` runs after the
    /// slip's own checks, as an opener's check of the form's save does.
    /// Refusals and failures, those before the transaction too (a
    /// database error of a check), are told as the form tells them
    /// (core::runTellingFailures) and end in platform::Abort.
    void save(const std::function<void()> &openerCheck = {});
    /// The deletion of the header being shown, as the form's base deletes:
    /// the record's lock, `check` (which may tell and ask; a refusal gives
    /// the lock back), then one transaction in which `removeRows` runs once
    /// the header's row is deleted. Returns whether it was deleted.
    bool remove(const std::function<void()> &check, const std::function<void()> &removeRows);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
