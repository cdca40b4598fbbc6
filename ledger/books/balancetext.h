#pragma once

#include <QString>

namespace vexa::ledger {

/// How a book marks the side of a balance: "B" and "A", or "(B)" and "(A)".
enum class BalanceSide { Letter, Bracketed };

/// The side of a balance (debit minus credit) as `side` marks it: "B" or
/// "(B)" for debit, "A" or "(A)" for credit, empty for one that is 0,00.
QString balanceSide(double balance, BalanceSide side = BalanceSide::Letter);

/// A balance (debit minus credit) as the books print it: its amount with
/// two decimals, the decimal comma and thousands separators, then the side,
/// "B" for debit and "A" for credit; a balance of 0,00 prints "0,00".
QString balanceText(double balance, BalanceSide side = BalanceSide::Letter);

/// The books' amount format.
inline const QString BookAmountFormat = QStringLiteral(",0.00");

} // namespace vexa::ledger
