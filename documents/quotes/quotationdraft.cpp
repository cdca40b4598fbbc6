#include "documents/quotes/quotationdraft.h"

#include "core/openers/formopeners.h"

namespace vexa::documents {

std::shared_ptr<QuotationDraftHandoff> QuotationDraftHandoff::of(const core::OpenerCall &call)
{
    return call.extras.value(QLatin1String(extraName)).value<std::shared_ptr<QuotationDraftHandoff>>();
}

} // namespace vexa::documents
