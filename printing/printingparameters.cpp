#include "printing/printingparameters.h"

namespace vexa::printing::parameters {

void declarePrintingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(AddressAskedOnPrint);
}

} // namespace vexa::printing::parameters
