#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

/// What the user chose for a quotation's deletion.
struct QuotationDeletion
{
    /// "Döküman/Belge linkleri silinsin mi?" was answered Evet: its
    /// documents (BELGE) go with it.
    bool documents = false;
};

/// The checks of a quotation's deletion that may speak, on the stored
/// header, before the delete's transaction and under the quotation's lock,
/// in order: the date in the active period, a good key (RefnoKontrol), and
/// with the approval workflow on a quotation approved as stored refused
/// (onay_kont2);
/// then the question whether its documents go. A refusal ends in
/// platform::Abort.
QuotationDeletion checkQuotationDeletion(core::Session &session, const platform::Dataset &header);

/// Inside the delete's transaction, before the base deletes the header:
/// the service tickets that point to it unlinked (ARZ.TEKREFNO 0), its
/// documents when chosen, its package components (its lines are the lines
/// writer's, which deletes them after this), the history
/// rows of its revisions (TEKLIF_LOG, TEKHAR_LOG with LOGTIP "R"), its
/// optional items (TEKHAROP), its payment plan with the plan's lines, its
/// approval rows and its notes ("TEKLIF~" and the key), and the event row
/// "SERTEKLIF" ("Tarih: " date ",Müş.K: " account). Throws, shows nothing.
void removeQuotationRows(core::Session &session, const platform::Dataset &header, const QuotationDeletion &deletion);

} // namespace vexa::quotations
