#include "stock/stockparameters.h"

namespace vexa::stock::parameters {

void declareStockParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(NegativeBalanceStops, NegativeBalanceWarns, CriticalLevelWarns, BalanceNetOfReservations,
                         LotNumberCheck, FloorPriceCheck, OrderReservationCheck, DeliveryNeedsReservation, NewCardUnit,
                         NewCardScrapDepot);
}

} // namespace vexa::stock::parameters
