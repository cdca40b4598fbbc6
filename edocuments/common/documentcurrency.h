#pragma once

#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// The local currency's code in a UBL-TR document.
inline const QString LocalCurrency = QStringLiteral("TRY");

/// The currency an e-invoice is written in: the invoice's `EFDOVKOD` when
/// it is one the documents name ("USD", "EUR", "GBP", "JPY", "AZN", the
/// older "AZM" read as "AZN"), else the local "TRY" (also when blank).
QString documentCurrency(const QString &efdovkod);

/// The session currency (1 to 4) whose stored totals a document in `cur`
/// carries: for "USD" the first whose code is "D", for "EUR" "E", for
/// "GBP" "S"; none for another currency, or when no session currency has
/// the code.
std::optional<int> sessionCurrencyOf(const core::Session &session, const QString &cur);

} // namespace vexa::edocuments
