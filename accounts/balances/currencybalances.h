#pragma once

#include "framework/forms/liststatement.h"

#include <QList>
#include <QString>

namespace vexa::core {
class Session;
struct Formats;
} // namespace vexa::core

namespace vexa::accounts {

struct BalanceConditions;

/// A pair of currency columns of the list by currency: the slot's letter
/// names its columns (BBAKIYE<slot>, ABAKIYE<slot>), the currency code is
/// the one whose movements it sums; a slot without a code stays 0.
struct BalanceSlot
{
    QString slot;
    QString currency;
};

/// The slots the list design names, in its order: "L", "D", "E" and "S" hold
/// the session currencies DovKod1 … DovKod4 ("L" also the movements without
/// a currency), "Y" and "A" none, as the firm has no further session
/// currency. A code that two session currencies share counts in the first.
QList<BalanceSlot> balanceSlots(const core::Formats &formats);

/// The balance list by currency ("Bakiye Listesi (Dövizli)"): one row per
/// account the conditions select, ordered by KODU: every column of its card
/// (KART), per slot of balanceSlots() its debit and credit balance over
/// TUTAR (BBAKIYE<slot>, ABAKIYE<slot>), the sums over every currency of
/// the currencies' debit and credit balances over TUTARTL (BBAKIYETL,
/// ABAKIYETL), and BAKIYETL, credits less debits of TUTARTL. Movements in a
/// currency of no slot count in the local columns only. The group
/// conditions test BAKIYETL, "Borç/Alacak" strictly.
framework::SqlStatement currencyBalanceStatement(core::Session &session, const BalanceConditions &conditions);

} // namespace vexa::accounts
