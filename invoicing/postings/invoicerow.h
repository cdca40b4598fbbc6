#pragma once

#include "accounts/movements/accountmovements.h"

#include <QString>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The account row of a slip's invoice as its postings share it: the slip's
/// date (without the time), account, totals (TUTAR in the slip's currency,
/// TUTARTL local), currency, document number, special code and due date,
/// ICINSI "F", and the description `prefix` + the trimmed kind + ") " + the
/// trimmed text, cut to 255 characters. BA stays for the caller, and so do
/// the key and the links.
accounts::AccountMovement invoiceRow(core::Session &session, const platform::Dataset &header, const QString &prefix);

/// The slip's trimmed currency, the local DovKod1 when it has none.
QString slipCurrency(core::Session &session, const platform::Dataset &header);

/// "B" (debit) for goods out, GC "C"; "A" otherwise.
QString invoiceSide(const platform::Dataset &header);
/// The side opposite it.
QString settlingSide(const platform::Dataset &header);

} // namespace vexa::invoicing
