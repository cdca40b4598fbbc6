/*
 * Joins the send form's steps to the document writers and the transfer service. Each build makes a
 * code mapping object for that call and returns the checked document; the transfer and the
 * taxpayer question go out with the session's installation settings. The waybill sender replaces
 * build, adds missingData and inherits the rest.
 */
#include "edocuments/sendform/integratorsender.h"

#include "core/session/session.h"
#include "edocuments/einvoice/invoicecodes.h"
#include "edocuments/ewaybill/despatchadvice.h"

namespace vexa::edocuments {

InvoiceDocument IntegratorSender::build(core::Session &session, double fisno)
{
    MappedInvoiceCodes codes(session);
    return checkedInvoiceDocument(session, fisno, codes);
}

services::TransferOutcome IntegratorSender::transfer(core::Session &session, const services::PackageTransfer &package)
{
    return services::transferPackage(session.installation(), package);
}

std::optional<bool> IntegratorSender::isRegisteredTaxpayer(core::Session &session, const QString &taxNumber)
{
    return services::isRegisteredTaxpayer(session.installation(), taxNumber);
}

InvoiceDocument IntegratorWaybillSender::build(core::Session &session, double fisno)
{
    MappedInvoiceCodes codes(session);
    return checkedDespatchAdvice(session, fisno, codes);
}

std::optional<QString> IntegratorWaybillSender::missingData(core::Session &session, double fisno)
{
    return missingShipmentData(session, fisno);
}

} // namespace vexa::edocuments
