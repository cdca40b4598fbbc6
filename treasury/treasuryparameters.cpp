/*
 * Declares the two treasury parameters, using the same objects that readers such as the log-in job
 * use.
 */
#include "treasury/treasuryparameters.h"

namespace vexa::treasury::parameters {

void declareTreasuryParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(RatesAtLogin, RatesToFetch);
}

} // namespace vexa::treasury::parameters
