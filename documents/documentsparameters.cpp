/*
 * Reads a new order's approval state by a chosen key and declares the documents' parameters to the
 * registry.
 */
#include "documents/documentsparameters.h"

namespace vexa::documents::parameters {

QString newOrderApproval(core::Session &session, const QString &key)
{
    // A copy, since the shared parameter is const; changing only the key keeps its items, trimming
    // and fallback.
    core::ChoiceParameter<QString> approval = ReceivedOrderApproval;
    approval.key = key;
    return approval.read(session);
}

void declareDocumentsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(QuotationCopyKeepsNumber, QuotationApprovalWorkflow, QuotationApproval, ServiceQuotationState,
                         ServiceQuotationTeam, ReceivedOrderApproval, GivenOrderApproval, DefaultDepot, SlipLineTakesStockName);
}

} // namespace vexa::documents::parameters
