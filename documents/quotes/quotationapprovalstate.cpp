/*
 * Chooses a new quotation's approval state, a set code winning over the workflow flag.
 */
#include "documents/quotes/quotationapprovalstate.h"

#include "documents/documentsmessages.h"
#include "documents/documentsparameters.h"

namespace vexa::documents {

QString newQuotationApproval(core::Session &session)
{
    // Trimmed here, as the parameter is not declared Trimmed; spaces alone count as blank.
    const QString given = parameters::QuotationApproval.read(session).trimmed();
    if (!given.isEmpty())
        return given;
    return parameters::QuotationApprovalWorkflow.read(session) ? messages::QuotationNotApproved : messages::QuotationApproved;
}

} // namespace vexa::documents
