#pragma once

namespace vexa::quotations {

/// What a quotation form reads again for the windows it opened from its
/// side pages: the activity card (Aktivite_Refresh) and the optional
/// item's form (Tekharop_Refresh) call it on closing, finding it on their
/// sending form.
class QuotationSideRefresh
{
public:
    virtual void Aktivite_Refresh() = 0;
    virtual void Tekharop_Refresh() = 0;

protected:
    ~QuotationSideRefresh() = default;
};

} // namespace vexa::quotations
