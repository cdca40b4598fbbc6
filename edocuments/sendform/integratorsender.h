#pragma once

#include "edocuments/sendform/invoicesender.h"

namespace vexa::edocuments {

/// The program's sender: the document from the UBL-TR writer with the code
/// mappings' unit and item codes, checked by the published schema, and the
/// transfer and the registered-taxpayer question at the integrator's
/// transfer service with the installation's account, endpoint and limits.
class IntegratorSender : public InvoiceSender
{
public:
    InvoiceDocument build(core::Session &session, double fisno) override;
    services::TransferOutcome transfer(core::Session &session, const services::PackageTransfer &package) final;
    std::optional<bool> isRegisteredTaxpayer(core::Session &session, const QString &taxNumber) final;
};

/// The program's sender of e-waybills: the despatch advice with the code
/// mappings' codes, checked by the published schema, and the shipment data
/// its rules require as the last check; the transfer as the invoices'.
class IntegratorWaybillSender final : public IntegratorSender
{
public:
    InvoiceDocument build(core::Session &session, double fisno) override;
    std::optional<QString> missingData(core::Session &session, double fisno) override;
};

} // namespace vexa::edocuments
