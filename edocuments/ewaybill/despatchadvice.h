#pragma once

#include "edocuments/einvoice/invoicexml.h"

#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

class InvoiceCodes;

/// The UBL-TR despatch advice of the waybill `fisno`, checked against the published schema.
InvoiceDocument checkedDespatchAdvice(core::Session &session, double fisno, InvoiceCodes &codes);
/// What the published rules require of a despatch advice that the waybill `fisno` lacks (the
/// carrier or the driver, the plate), as a warning's text (the key first); none when complete.
std::optional<QString> missingShipmentData(core::Session &session, double fisno);

} // namespace vexa::edocuments
