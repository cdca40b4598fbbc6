/*
 * Registers the switch, the address list and the SMTP flag together, in one declare call.
 */
#include "orders/approval/approvalparameters.h"

namespace vexa::orders::parameters {

void declareOrderApprovalParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ApprovalMailOff, ApprovedOrderAddresses, ApprovalMailBySmtp);
}

} // namespace vexa::orders::parameters
