#include "invoicing/invoicingparameters.h"

namespace vexa::invoicing::parameters {

void declareInvoicingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(DefaultVatRate, PricesIncludeVat, ExpensesIncludeVat, ConsumptionAtAverageCost, EInvoiceCheckOnPrint,
                         PurchasePriceToCard, SalesPriceFromPurchase, ProductionCostToProduct, DeviceCards,
                         WarrantyYears);
    declarations.declare(MaxVatDifference, RequiredPurchaseLineFields, RequiredSalesLineFields, RequiredOtherLineFields);
    declarations.declare(WaybillLineTakesStockName, RequiredWaybillLineFields, WaybillPurchasePriceToCard,
                         InvoicedWaybillColour);
    declarations.declare(WaybillExcelNaming);
}

} // namespace vexa::invoicing::parameters
