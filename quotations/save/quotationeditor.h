#pragma once

#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class RecordEditor;
}

namespace vexa::quotations {

class QuotationDocument;
class QuotationSave;

/// A quotation saved and deleted without a window, as the quotation form's
/// base does it: the record editor on the header (TEKLIF by FISNO), whose
/// edit warns of a closed quotation and takes the lock; the save's checks
/// and line preparation before the transaction, the document number tested
/// first inside it, the lines through the quotation's line table and what
/// the save writes after them, the header last; a failed write told
/// "Master fiş kaydınız işlenemedi" before the failure; the deletion's
/// checks under the lock and its companions removed in its transaction.
class QuotationEditor
{
public:
    QuotationEditor(core::Session &session, QuotationDocument &document);
    ~QuotationEditor();
    QuotationEditor(const QuotationEditor &) = delete;
    QuotationEditor &operator=(const QuotationEditor &) = delete;

    framework::RecordEditor &editor() const;
    QuotationSave &quotationSave() const;
    /// The save of the header being edited; `openerCheck` runs after the
    /// quotation's own checks. Refusals and failures are told and end in
    /// platform::Abort.
    void save(const std::function<void()> &openerCheck = {});
    /// Deletes the stored quotation being shown; false when a check or the
    /// lock refused it or the delete failed (told).
    bool remove();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
