/*
 * Declares the stock's firm parameters, then passes the same collector on to the counting's own
 * declarations.
 */
#include "stock/stockparameters.h"

#include "stock/costcalculator/costcalculatorparameters.h"
#include "stock/counts/countparameters.h"

namespace vexa::stock::parameters {

void declareStockParameters(core::ParameterDeclarations &declarations)
{
    // NewCardVatRate and DefaultDepot are absent because the slips and the documents declare those
    // rows.
    declarations.declare(NegativeBalanceStops, NegativeBalanceWarns, CriticalLevelWarns, BalanceNetOfReservations,
                         LotNumberCheck, FloorPriceCheck, OrderReservationCheck, DeliveryNeedsReservation, NewCardUnit,
                         NewCardScrapDepot, CostMethodOnOpening);
    declareCountParameters(declarations);
}

} // namespace vexa::stock::parameters
