#include "documents/documentsparameters.h"

namespace vexa::documents::parameters {

void declareDocumentsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(QuotationCopyKeepsNumber, QuotationApprovalWorkflow, QuotationApproval, ServiceQuotationState,
                         ServiceQuotationTeam, ReceivedOrderApproval, GivenOrderApproval, DefaultDepot, SlipLineTakesStockName);
}

} // namespace vexa::documents::parameters
