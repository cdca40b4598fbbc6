#include "printing/printingparameters.h"

namespace vexa::printing::parameters {

void declarePrintingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(AddressAskedOnPrint);
    declarations.declare(ExcelKeepsDescriptionFormat);
}

} // namespace vexa::printing::parameters
