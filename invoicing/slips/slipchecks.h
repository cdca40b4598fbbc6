#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

class StockDocument;

/// The checks of a slip before its save, in their order, on the header and
/// the lines as entered: a message, or a question answered other than Yes,
/// ends in platform::Abort, and the save is cancelled before its
/// transaction opens.
void checkSlipBeforeSave(core::Session &session, StockDocument &document);

} // namespace vexa::invoicing
