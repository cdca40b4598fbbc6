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

} // namespace vexa::invoicing
