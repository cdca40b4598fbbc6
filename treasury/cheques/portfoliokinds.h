#pragma once

#include <QString>
#include <QStringList>

namespace vexa::treasury {

/// The two portfolio families: one design over CEKM/CEKH/CEKB and
/// SENM/SENH/SENB.
enum class PortfolioFamily { Cheque, Note };

/// The code a voucher's header asks for (the cash desk of "56" and "69"
/// stands apart from it).
enum class VoucherHeaderCode { Account, Bank, Nothing };

/// Whose items a kind moves.
enum class ItemOwner { Any, Own, Received };

/// Which party of the item's vouchers must be this voucher's.
enum class VoucherParty {
    Anyone,
    EntryAccount,   ///< the account of the item's entry voucher (its PO movement)
    CurrentAccount, ///< the account of the item's current voucher
    CurrentBank,    ///< the bank of the item's current voucher
};

/// One movement code (CEKB.ISLEMTUR / SENB.ISLEMTUR): the state it gives its
/// items, its titles, the items it may move and what a voucher of the kind
/// posts. Account and cash sides are "A"/"B" as CARIHAR and KASAH read them,
/// the bank side as BANKAH does; empty where the kind posts nothing there.
struct PortfolioKind
{
    QString code;
    QString state;
    QString chequeTitle; ///< empty: no cheque voucher of this kind
    QString noteTitle;
    VoucherHeaderCode header;
    QStringList allowedStates; ///< empty: only new items; "*": any state
    ItemOwner owner;
    VoucherParty party;
    QString accountBA;
    QString bankBA;
    QString bankHESTUR;
    QString cashBA;
};

/// The kind of `code` in `family`, or nullptr ("69" is a note kind only).
const PortfolioKind *portfolioKind(PortfolioFamily family, const QString &code);

/// The voucher title of `code` in `family`; empty for a code the family has
/// not.
QString IslemTurAdi(PortfolioFamily family, const QString &code);

/// "B" for the kinds that take money out on the account's or the cash
/// desk's side ("52", "55", for notes also "69"), "A" for every other code.
QString portfolioSign(PortfolioFamily family, const QString &code);

/// What the state table asks of an item: its latest movement, whose item it
/// is, and the parties of its current and entry vouchers.
struct PortfolioItemFacts
{
    QString latestState;
    bool own = false; ///< FIRCEK "E"
    QString currentAccount;
    QString currentBank;
    QString entryAccount;
};

/// Whether a voucher of `kind` whose header names `account` and `bank` may
/// move an existing item with `item`'s facts. Blanks around codes do not
/// count.
bool kindMovesItem(const PortfolioKind &kind, const PortfolioItemFacts &item, const QString &account, const QString &bank);

/// Whether a line of `kind` may create a new item: any item on "51", only
/// the firm's own items on every other kind.
bool kindCreatesItem(const PortfolioKind &kind, bool own);

} // namespace vexa::treasury
