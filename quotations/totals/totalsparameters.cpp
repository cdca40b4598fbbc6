/*
 * Hands the five parameter objects defined in the header to the registry in a single declare call.
 */
#include "quotations/totals/totalsparameters.h"

namespace vexa::quotations::parameters {

void declareTotalsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(CumulativeDiscounts, BulkDiscountField, BulkDiscountPercent, CardDiscountField, LastVatRate);
}

} // namespace vexa::quotations::parameters
