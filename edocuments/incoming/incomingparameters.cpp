/*
 * Registers the VAT rate parameter of received waybills with the declarations it is given.
 */
#include "edocuments/incoming/incomingparameters.h"

namespace vexa::edocuments::parameters {

void declareIncomingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ReceivedWaybillVatRate);
}

} // namespace vexa::edocuments::parameters
