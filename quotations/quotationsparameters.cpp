#include "quotations/quotationsparameters.h"

#include "quotations/import/importparameters.h"

namespace vexa::quotations::parameters {

void declareQuotationsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(QuotationNumberWidth, PriceRequestNumberWidth, ApprovalWorkflow);
    declarations.declare(ImportLayout, ImportMissingCards, ImportUpdatesCards, ImportStoresWorkbook);
    for (const core::TextParameter &caption : DiscountCaptions)
        declarations.declare(caption);
}

} // namespace vexa::quotations::parameters
