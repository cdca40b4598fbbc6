/*
 * Hands the nine approval parameters defined in the header to the declarations in one call; a new
 * one belongs in that list too.
 */
#include "quotations/approval/approvalparameters.h"

namespace vexa::quotations::parameters {

void declareApprovalParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(OrderRequiredFields, AlwaysEditableFields1, AlwaysEditableFields2, AlwaysEditableLineFields,
                         ApprovalMail, ApprovalSms, ApprovalMailCustomer, ApprovalSmsCustomer, ApprovalActivity);
}

} // namespace vexa::quotations::parameters
