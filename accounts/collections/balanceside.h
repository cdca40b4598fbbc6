#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::accounts {

class MinimumBalance;

/// The side of the balances a collection list follows: the collections
/// ("T") the accounts that owe the firm, over their debit movements and
/// their debit balance BBAKIYE; the payments ("O") those the firm owes, over
/// their credits and ABAKIYE.
enum class BalanceSide { Debit, Credit };

/// "O" is the payments' side; any other list kind the collections'.
BalanceSide balanceSideOf(const QString &cLisTur);
/// The movements' BA of the side: "B" or "A".
QString sideLetter(BalanceSide side);
/// The balance column of KARTDURUM_VIEW of the side.
QString balanceColumn(BalanceSide side);
/// The accounts whose balance of the side on KARTDURUM_VIEW V may reach
/// the minimum: V's column at least the minimum's server bound (MINVALUE).
platform::SqlCondition balanceCondition(BalanceSide side, const MinimumBalance &minimum);

} // namespace vexa::accounts
