/*
 * Hands the accounts' own parameters to the declarations that AccountsModule::registerInto() takes
 * from the registry.
 */
#include "accounts/accountsparameters.h"

namespace vexa::accounts::parameters {

void declareAccountsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(AccountCodeLength, CardStartPage, FaxActivityChannel, FaxActivityState);
}

} // namespace vexa::accounts::parameters
