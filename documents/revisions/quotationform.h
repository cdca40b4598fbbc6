#pragma once

namespace vexa::documents {

/// What putting a revision back needs of the quotation form the history
/// viewer was opened from.
class QuotationForm
{
public:
    virtual ~QuotationForm() = default;

    /// Whether the quotation's header is being edited.
    virtual bool isEditing() const = 0;
    /// Stores the quotation as it stands as a new revision, without asking
    /// anything (`RevizeOlarakKaydet`). Runs inside the caller's
    /// transaction and only writes.
    virtual void RevizeOlarakKaydet() = 0;
    /// Reads the header again once the quotation has changed beneath it.
    virtual void refreshHeader() = 0;
};

} // namespace vexa::documents
