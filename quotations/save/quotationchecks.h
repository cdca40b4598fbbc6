#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;

/// TeklifKayitKontrol's checks of the quotation before its save, in order:
/// the date in the active period, the authorisation code, the account
/// (given, "Eksik bilgi girdiniz (CARI KOD)", and existing), the long
/// description's 5000 characters, the discount limit MAXISKONTO (not under
/// the approval workflow); with the workflow on a closed quotation, a user
/// without a personnel card, and a stored quotation whose approval rows are
/// none of the user's are refused; the device SISNO, the project, at least
/// one line ("Hareket girilmemiş"), a document number another quotation (and,
/// with TEKEVRTEKRARREV "E", a saved revision) carries, asked under
/// TEKEVRTEKRAR "E" and refused otherwise; each line's stock code (required
/// under TEKSTKODNOTNULL "E", existing) and project. The closed quotation is
/// the one stored (storedApprovalState); the caller holds its lock. Runs before the save's transaction: a refusal has
/// told its message and ends in platform::Abort, a question answered other
/// than Evet too; nothing is written. Returns whether the user accepted a
/// document number already stored.
bool checkQuotationBeforeSave(core::Session &session, QuotationDocument &document);

/// The risk of a sales quotation's account (accounts::RiskKontrol, kind
/// Quotation) at its GENTOP, which the save has totalled from its lines; a
/// refusal ends in platform::Abort.
void checkQuotationRisk(core::Session &session, const QuotationDocument &document);

/// The floor price of every line (stock::DipFiyatKontrol), outgoing for a
/// sales quotation ("C") and incoming for a purchase quotation ("G"), at its
/// net prices and the header's date; a refusal ends in platform::Abort.
void checkFloorPrices(core::Session &session, QuotationDocument &document);

} // namespace vexa::quotations
