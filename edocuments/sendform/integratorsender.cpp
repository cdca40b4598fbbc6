#include "edocuments/sendform/integratorsender.h"

#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "platform/usererror.h"

namespace vexa::edocuments {

BuiltInvoice IntegratorSender::build(core::Session &, double)
{
    // The UBL-TR writer is still to come.
    throw platform::UserError(core::notYetAvailableText());
}

services::TransferOutcome IntegratorSender::transfer(core::Session &session, const services::PackageTransfer &package)
{
    return services::transferPackage(session.installation(), package);
}

std::optional<bool> IntegratorSender::isRegisteredTaxpayer(core::Session &session, const QString &taxNumber)
{
    return services::isRegisteredTaxpayer(session.installation(), taxNumber);
}

} // namespace vexa::edocuments
