#pragma once

#include "framework/forms/liststatement.h"

#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

struct BalanceConditions;

/// The currency codes whose balances the list by currency shows in columns
/// of their own (BBAKIYEL, ABAKIYEL … BBAKIYEA, ABAKIYEA); movements in
/// any other code count in the local columns only.
const QStringList &balanceCurrencies();

/// The balance list by currency ("Bakiye Listesi (Dövizli)"): one row per
/// account the conditions select, ordered by KODU: every column of its card
/// (KART), per currency of balanceCurrencies() its debit and credit balance
/// over TUTAR (BBAKIYE<code>, ABAKIYE<code>), the sums over every currency
/// of the currencies' debit and credit balances over TUTARTL (BBAKIYETL,
/// ABAKIYETL), and BAKIYETL, credits less debits of TUTARTL. The group
/// conditions test BAKIYETL, "Borç/Alacak" strictly.
framework::SqlStatement currencyBalanceStatement(core::Session &session, const BalanceConditions &conditions);

} // namespace vexa::accounts
