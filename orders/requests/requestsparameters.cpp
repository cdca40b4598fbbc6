/*
 * Declares the approval state of new requests to the parameter registry at registration.
 */
#include "orders/requests/requestsparameters.h"

namespace vexa::orders::requests::parameters {

void declareRequestParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(NewRequestApproval);
}

} // namespace vexa::orders::requests::parameters
