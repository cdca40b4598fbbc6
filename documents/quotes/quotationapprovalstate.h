#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// The approval state (ONAYKODU) a quotation starts in: a new one of the
/// form, a copy, one made from another document and a new revision. TEKONAY
/// when it is set; blank, the firm's approval workflow decides: under it
/// "Onaylanmadı", which its "Onayla" step takes on; without it "Onaylandı",
/// since no step would ever approve it and its outputs and conversions ask
/// for an approved quotation.
QString newQuotationApproval(core::Session &session);

} // namespace vexa::documents
