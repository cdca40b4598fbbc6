/*
 * Passes the order parameters to the declarations.
 */
#include "orders/ordersparameters.h"

namespace vexa::orders::parameters {

void declareOrdersParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(DocumentNumberFormat, NewOrderStatus, NewOrderState, ReceivedOrderTeam, GivenOrderTeam,
                         NewLinesReserve, RequiredLineFields, ClosedColour, PartlyDeliveredColour, CancelledColour,
                         LineTakesStockName);
    // Walks the array instead of naming its elements, so a longer array needs no change here.
    for (const core::TextParameter &column : LineDescriptionColumns)
        declarations.declare(column);
}

} // namespace vexa::orders::parameters
