#pragma once

#include "accounts/collections/accountfilter.h"
#include "accounts/collections/balanceside.h"

#include <QDate>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::accounts {

/// The conditions of a detailed collection or payment list.
struct CollectionListOptions
{
    BalanceSide side = BalanceSide::Debit;
    /// The date the days to each due date are counted from.
    QDate reportDate;
    AccountFilter accounts;
    /// "Min.Tutar TL" as typed (MinimumBalance, at least).
    double minimum = 0;
};

/// The detailed collection list ("Ayrıntılı Tahsilat Listesi", the
/// accounts that owe the firm) or payment list ("Ayrıntılı Ödeme
/// Listesi", those the firm owes): the accounts whose balance of the side,
/// over every movement whatever its date and rounded to the account
/// decimals, is at least the minimum, and each one's open items
/// (readOpenItems). The accounts are cards the user's authorisation codes
/// let him see. Reads only; amounts are rounded to CarDec.
class CollectionList
{
public:
    CollectionList();
    ~CollectionList();

    /// Reads the accounts and their open items anew.
    void run(core::Session &session, const CollectionListOptions &options);
    const CollectionListOptions &options() const;

    /// One row per account in code order: KODU, FIRMA, TELEFON, TEMSILCI,
    /// ADRES, SEMT, ILCE, SEHIR of the card, ATUTARTL and BTUTARTL (the
    /// local sums of its credits and debits), ABAKIYE and BBAKIYE (its
    /// credit or debit balance, the other one 0).
    platform::MemoryDataset &accounts() const;
    /// The open items of every listed account, in the accounts' order and
    /// each account's in date order: KODU, CVADE (due date), HTARIH,
    /// CEVRAK, BA, CACIKLAMA, GUN, TUTARTL (the open part), TOPVADETUT.
    platform::MemoryDataset &items() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
