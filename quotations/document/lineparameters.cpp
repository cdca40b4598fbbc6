/*
 * Registers the line editing parameters with the declarations it is given, taking the stock text
 * columns from their array.
 */
#include "quotations/document/lineparameters.h"

namespace vexa::quotations::parameters {

void declareLineParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(StockNameDescribesLine, DtsDiscountField, DtsDiscountPercent, PaymentTermDiscountField);
    for (const core::TextParameter &column : StockTextColumns)
        declarations.declare(column);
}

} // namespace vexa::quotations::parameters
