#include "invoicing/invoicingparameters.h"

namespace vexa::invoicing::parameters {

void declareInvoicingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(DefaultVatRate, PricesIncludeVat, ExpensesIncludeVat, ConsumptionAtAverageCost, EInvoiceCheckOnPrint,
                         PurchasePriceToCard, SalesPriceFromPurchase, ProductionCostToProduct, DeviceCards);
}

} // namespace vexa::invoicing::parameters
