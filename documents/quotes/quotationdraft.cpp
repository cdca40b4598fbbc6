/*
 * Fetches the quotation handoff here because the header only forward-declares the opener call.
 */
#include "documents/quotes/quotationdraft.h"

#include "core/openers/formopeners.h"

namespace vexa::documents {

std::shared_ptr<QuotationDraftHandoff> QuotationDraftHandoff::of(const core::OpenerCall &call)
{
    return ofExtras(call.extras);
}

} // namespace vexa::documents
