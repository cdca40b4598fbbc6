#pragma once

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

/// What a new quotation is opened with: its kind ("Verilen", "Alınan"),
/// the opener's project (0 none) and the default VAT rate (Fgkdv).
struct NewQuotation
{
    QString fisTuru;
    double project = 0;
    int defaultVat = 0;
};

/// The values a new quotation `header` (being inserted) starts with: its key
/// from the counter "TEKLIFFISNO", the working date and the kind, zero totals
/// and discounts, the default VAT rate and the local currency; the user's
/// personnel code as its second preparer; in follow-up (TAKIPTE "E", every
/// other flag "H"); the opener's project; the state of TEK2YENIKOD; the team
/// of TEK2SATIS (sales) or TEK2SATINALMA (purchases) when it is a positive
/// whole number; the initial approval state
/// (documents::newQuotationApproval); the day's rates of "D", "E",
/// "S", "Y" frozen; the user's first authorisation code under YETKIKODUOTM
/// "E"; the user as its creator; the preparer's discount (PERS.DISKONTO)
/// in the field PERSISKFLD names, and then the totals over `lines` when
/// they are open; the print template the user (else anyone) chose for
/// "teklif". The caller holds the handlers back.
void teklifNewRecord(core::Session &session, platform::Dataset &header, platform::Dataset &lines,
                     const NewQuotation &opening);

} // namespace vexa::quotations
