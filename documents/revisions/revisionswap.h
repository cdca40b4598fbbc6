#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::documents {

class QuotationForm;

/// Puts quotation revision `logRefNo` (a TEKLIF_LOG row of LOGTIP "R") in
/// place of the quotation it was taken from, the quotation as it stood
/// becoming a revision of its own. Refused with a warning while `quotation`
/// is being edited. Under the quotation's record lock, in one transaction:
/// the quotation stored as a revision (`quotation.RevizeOlarakKaydet`), the
/// TEKLIF row given the revision's values, its TEKHAR lines replaced by the
/// revision's (package components left out, then expanded afresh with
/// TeklifPaketAc), the revision's history rows deleted. Afterwards the form
/// reads its header again and "İşlem tamamlanmıştır" is shown. Returns
/// whether the swap was made; a database error rolls everything back,
/// releases the lock and passes to the caller.
bool MevcutTeklifleYerDegistir(core::Session &session, double logRefNo, QuotationForm &quotation);

} // namespace vexa::documents
