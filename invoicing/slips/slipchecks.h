#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// Everything a slip must pass before it is saved, run before the save's
/// transaction (the checks tell and ask): the header, then each line whole
/// before the next, then the waybill question and the risk of a sale
/// (docs/slip-form.md, "Checks before the save"). A refused check has told
/// its message, and a question answered other than Evet ends the save too:
/// both end in the silent platform::Abort, and the slip stays as entered.
/// The one value written is the header's direction GC, set again from the
/// kind; the lines' cursor stays on a refused line.
void checkSlipBeforeSave(core::Session &session, StockDocument &document);

/// The same for a waybill (an IRSM header), in the waybill's order: the
/// shipment block of a new sale's account; the period; the authorisation
/// code; the e-waybill question on sales and given returns; GC from the
/// kind; the key, kind, date and account ("Eksik bilgi girdiniz"); the
/// account; a depot equal to the target depot ("Depo kodları aynı
/// olamaz"); both depots; the number within the kind; the kind in
/// STKFISTIP; at least one line. Then each line as a slip's (without the
/// invoice's commission, import file, expense and ledger columns), the
/// fields of IRSHNOTNULL required; then a sale's risk with its whole total.
void checkWaybillBeforeSave(core::Session &session, StockDocument &document);

} // namespace vexa::invoicing
