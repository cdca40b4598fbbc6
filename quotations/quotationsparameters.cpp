#include "quotations/quotationsparameters.h"

namespace vexa::quotations::parameters {

void declareQuotationsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(QuotationNumberWidth, PriceRequestNumberWidth, ApprovalWorkflow);
}

} // namespace vexa::quotations::parameters
