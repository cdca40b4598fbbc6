/*
 * Declares the printing parameters in a single call; a parameter added to the header is declared
 * here only once it joins this list.
 */
#include "printing/printingparameters.h"

namespace vexa::printing::parameters {

void declarePrintingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(AddressAskedOnPrint, InvoiceFormLayout, WaybillFormLayout, InvoiceFormStockColumns,
                         WaybillFormStockColumns, ExcelKeepsDescriptionFormat, WordLineNumberPrefix,
                         ReportFolder, PdfA, PdfTransparency);
}

} // namespace vexa::printing::parameters
