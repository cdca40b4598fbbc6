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

/// A quotation saved, deleted and reopened without a window, as the
/// quotation form's base does it: the record editor on the header (TEKLIF
/// by FISNO), whose edit warns of a closed quotation and takes the lock, and
/// the lines through the quotation's line table; the rest is the binding
/// the form uses (QuotationBinding).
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
    /// "Teklif Kilidini Aç" with the rights of `module`.
    bool unlock(const QString &module);
    /// The save of an approval step (QuotationBinding::saveQuietly).
    void saveQuietly(const std::function<void()> &inTransaction);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
