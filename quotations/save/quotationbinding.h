#pragma once

#include <QString>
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

/// The one binding of a quotation's save, deletion and unlock to the record
/// editor of its header, for the quotation form and for what saves a
/// quotation without its window (QuotationEditor):
///
/// - bind(): the number test first inside the save's transaction, the
///   header's failure "Master fiş kaydınız işlenemedi" before the save's,
///   and the deletion's companions (removeQuotationRows) before the
///   editor's own removal (the lines), which must already be bound.
/// - checkSave(), linesWritten(), saved(): the save's places (QuotationSave).
/// - checkDeletion(): the deletion's checks under the quotation's lock, as
///   RecordEditor::remove takes and releases it: taken unless the header is
///   being edited, released on any failure when taken here.
/// - unlock(): "Teklif Kilidini Aç" (TeklifKilidiniAc), saved through the
///   caller's save without the checks and without the number test, since
///   only KAPALI changes.
/// - saveQuietly(): the same save for the approval steps, whose rows are
///   written first inside the save's transaction.
class QuotationBinding
{
public:
    QuotationBinding(core::Session &session, QuotationDocument &document);
    ~QuotationBinding();
    QuotationBinding(const QuotationBinding &) = delete;
    QuotationBinding &operator=(const QuotationBinding &) = delete;

    QuotationSave &quotationSave() const;

    void bind(framework::RecordEditor &editor);

    /// Before the save's transaction; nothing on the unlock's save.
    void checkSave();
    void linesWritten();
    void saved();

    /// Ends in platform::Abort when the lock or a check refuses.
    void checkDeletion();

    /// `save` saves the header being edited as the caller's save button
    /// does (its after-save steps included). Returns whether the quotation
    /// was reopened.
    bool unlock(const QString &module, bool linesModified, const std::function<void()> &save);

    /// Saves through `save` (as the caller's save button does) without the
    /// save's checks and its number test, `inTransaction` running first
    /// inside the save's transaction; a refusal it throws (a UserError) is
    /// told once the transaction has rolled back, as the save's are.
    void saveQuietly(const std::function<void()> &inTransaction, const std::function<void()> &save);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
