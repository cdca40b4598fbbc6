/*
 * Declares the five service parameters in one call, which ServiceModule::registerInto makes before
 * its other registrations.
 */
#include "service/serviceparameters.h"

namespace vexa::service::parameters {

void declareServiceParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(OlderDeviceLookupList, MaintenanceContractState, RentalContractState, PaidServiceState,
                         WarrantyState);
}

} // namespace vexa::service::parameters
