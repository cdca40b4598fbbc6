#include "documents/documentsparameters.h"

namespace vexa::documents::parameters {

QString newOrderApproval(core::Session &session, const QString &key)
{
    const QString approval = core::parameterText(session, key, core::StoredText::AsStored);
    return approval.trimmed().isEmpty() ? u"Yeni Kayıt"_s : approval;
}

void declareDocumentsParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(QuotationCopyKeepsNumber, QuotationApproval, ServiceQuotationState, ServiceQuotationTeam,
                         ReceivedOrderApproval, GivenOrderApproval, DefaultDepot, SlipLineTakesStockName);
}

} // namespace vexa::documents::parameters
