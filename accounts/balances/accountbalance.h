#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

// An account's balance over its movements CARIHAR: credits ("A") less
// debits ("B"), so a positive balance means the account is owed and a
// negative one that it owes.

/// Which movements count; an empty member adds no condition.
struct BalanceFilter
{
    /// Movements dated up to the end of this day (a balance carried forward
    /// to a period starting the next day).
    QDate through;
    /// OZELKOD from … to, bounds included.
    QString specialCodeFrom;
    QString specialCodeTo;
    /// Only the movements in this DOVKOD.
    QString currency;
    /// Any further condition on the movements' columns.
    platform::SqlCondition rows;
};

/// The balance in the local currency and in each currency moved.
struct AccountBalance
{
    /// Over TUTARTL.
    double local = 0;
    /// Over TUTAR, by DOVKOD; a movement without a currency counts in DovKod1.
    QMap<QString, double> byCurrency;
};

/// The balance in the local currency alone (one sum of TUTARTL). 0 for a
/// blank code, without reading.
double localBalance(core::Session &session, const QString &accountCode, const BalanceFilter &filter = {});

/// The local balance and the balance of each currency. Empty for a blank code.
AccountBalance accountBalance(core::Session &session, const QString &accountCode, const BalanceFilter &filter = {});

/// A balance as the account texts show it, rounded to `decimals` (Yuvarla):
/// its magnitude in Turkish digits with thousands grouped, and its side. The
/// side is that of the rounded balance (roundedSign), so a balance that
/// rounds to 0, a residue of floating-point sums included, owes nothing and
/// shows on the credit side, and the side always belongs to the digits
/// shown beside it.
struct ShownBalance
{
    /// "1.250,00"; "0,00" for a balance that rounds to 0.
    QString amount;
    /// Below 0 once rounded: the account owes ("B", "(B)", "borcunuz").
    bool owes = false;
};

/// `decimals` from 0 to 20.
ShownBalance shownBalance(double balance, int decimals);

/// A balance as the lists show it: shownBalance in `decimals`, the currency
/// and "(B)" when the account owes, "(A)" otherwise, 0 included:
/// "1.250,00 TL (B)".
QString balanceText(double balance, int decimals, const QString &currency);
/// The same in the firm's account decimals (CarDec).
QString balanceText(core::Session &session, double balance, const QString &currency);

} // namespace vexa::accounts
