/*
 * Appends the core's parameters to the declarations, 19 in all, since each currency array adds
 * four. A second call would list them twice.
 */
#include "core/parameters/coreparameters.h"

namespace vexa::core::parameters {

void declareCoreParameters(ParameterDeclarations &declarations)
{
    declarations.declare(AmountDecimals, UnitPriceDecimals, RateDecimals, QuotationAmountDecimals,
                         QuotationUnitPriceDecimals, QuantityDecimals, CurrencyCodes, CurrencyNames, PhoneFormat,
                         DepotRights, ShelfRights, NewAccountKind, CardTakesUserRightCode);
}

} // namespace vexa::core::parameters
