#pragma once

#include "edocuments/sendform/invoicesender.h"

namespace vexa::edocuments {

/// The program's sender: the document from the UBL-TR writer, and the
/// transfer and the registered-taxpayer question at the integrator's
/// transfer service with the installation's account, endpoint and limits.
class IntegratorSender : public InvoiceSender
{
public:
    BuiltInvoice build(core::Session &session, double fisno) override;
    services::TransferOutcome transfer(core::Session &session, const services::PackageTransfer &package) final;
    std::optional<bool> isRegisteredTaxpayer(core::Session &session, const QString &taxNumber) final;
};

} // namespace vexa::edocuments
