/*
 * Registers the save's six parameters with the declarations passed in, through a single declare
 * call.
 */
#include "quotations/save/saveparameters.h"

namespace vexa::quotations::parameters {

void declareSaveParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(PurchaseQuotationTeam, PersonnelDiscountField, MaxDiscount, NumberAmongRevisions,
                         LinesNeedStockCode, PurchasePriceFromStock);
}

} // namespace vexa::quotations::parameters
