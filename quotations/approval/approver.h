#pragma once

#include "documents/approvals/approvalrights.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// The current user's personnel card (PERS) as a quotation's approval reads
/// it; empty when the user has none.
struct Approver
{
    QString PKODU{};
    QString ADSOYAD{};
    /// The superior an approval beyond the limit goes on to.
    QString USTYETKILI{};
    /// The discount rights in percent towards dealers and other customers.
    double DISKONTO = 0;
    double DISKONTOMUS = 0;
    /// "H" no upper bound, "E" bounded by MAXISKONTO.
    QString MAXISKSINIRI{};
    bool finance = false;
    bool overridesShippingBlock = false;

    documents::ApprovalActor actor() const { return {PKODU, finance, overridesShippingBlock}; }
};

/// The card of the user's personnel code (PersKoduAl).
Approver currentApprover(core::Session &session);

} // namespace vexa::quotations
