#include "printing/printingparameters.h"

namespace vexa::printing::parameters {

void declarePrintingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(AddressAskedOnPrint, InvoiceFormLayout, WaybillFormLayout, InvoiceFormStockColumns,
                         WaybillFormStockColumns);
}

} // namespace vexa::printing::parameters
