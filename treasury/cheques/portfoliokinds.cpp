/*
 * Describes the life of a cheque or note as a table with one row per movement code, and answers
 * questions from it. portfolioKind finds the row, and titles and signs are derived through it;
 * kindMovesItem and kindCreatesItem take a row and decide whether a voucher line may move or
 * create an item. Because a row names both the states it accepts and the state it gives, the rows
 * together form the allowed paths, for example PO to CI by "52" and CI to MP by "60".
 */
#include "treasury/cheques/portfoliokinds.h"

namespace vexa::treasury {

using namespace Qt::StringLiterals;

namespace {

// These lists hold states, not movement codes. They must stay above Kinds, which copies them
// during start-up: objects in one source file are initialised from top to bottom.
const QStringList InPortfolio = {u"PO"_s, u"MP"_s, u"BP"_s};
const QStringList Returnable = {u"PO"_s, u"PK"_s, u"MP"_s, u"BP"_s, u"MK"_s, u"KA"_s};
const QStringList AtBank = {u"TK"_s, u"TM"_s};
const QStringList Endorsed = {u"CI"_s};

// A row a code: state, cheque and note titles, header code, the latest
// states it moves ("*" any; none: it only enters new items), whose items,
// the party that must match, then the account side, the bank side and kind,
// the cash side.
// clang-format off
const PortfolioKind Kinds[] = {
    {u"51"_s, u"PO"_s, u"Giriş"_s, u"Giriş"_s, VoucherHeaderCode::Account, {}, ItemOwner::Any, VoucherParty::Anyone, u"A"_s, {}, {}, {}},
    {u"52"_s, u"CI"_s, u"Cari hesaba çıkış"_s, u"Cari hesaba çıkış"_s, VoucherHeaderCode::Account, InPortfolio, ItemOwner::Any, VoucherParty::Anyone, u"B"_s, {}, {}, {}},
    {u"53"_s, u"TK"_s, u"Banka tahsile çıkış"_s, u"Banka tahsile çıkış"_s, VoucherHeaderCode::Bank, InPortfolio, ItemOwner::Any, VoucherParty::Anyone, {}, {}, {}, {}},
    {u"54"_s, u"TM"_s, u"Banka teminata çıkış"_s, u"Banka teminata çıkış"_s, VoucherHeaderCode::Bank, InPortfolio, ItemOwner::Any, VoucherParty::Anyone, {}, {}, {}, {}},
    {u"55"_s, u"MI"_s, u"Müşteriye iade"_s, u"Müşteriye iade"_s, VoucherHeaderCode::Account, Returnable, ItemOwner::Any, VoucherParty::EntryAccount, u"B"_s, {}, {}, {}},
    {u"56"_s, u"PT"_s, u"Portföyden tahsil"_s, u"Portföyden tahsil"_s, VoucherHeaderCode::Nothing, Returnable, ItemOwner::Any, VoucherParty::Anyone, {}, {}, {}, u"A"_s},
    {u"57"_s, u"BT"_s, u"Bankada tahsil"_s, u"Bankada tahsil"_s, VoucherHeaderCode::Bank, AtBank, ItemOwner::Any, VoucherParty::CurrentBank, {}, u"B"_s, u"BCHS"_s, {}},
    {u"58"_s, u"PK"_s, u"Portföyde karşılıksız"_s, u"Portföyde karşılıksız"_s, VoucherHeaderCode::Nothing, InPortfolio, ItemOwner::Any, VoucherParty::Anyone, {}, {}, {}, {}},
    {u"59"_s, u"BK"_s, u"Bankada karşılıksız"_s, u"Bankada karşılıksız"_s, VoucherHeaderCode::Bank, AtBank, ItemOwner::Any, VoucherParty::CurrentBank, {}, {}, {}, {}},
    {u"60"_s, u"MP"_s, u"Müşteriden port.iade"_s, u"Müşteriden port.iade"_s, VoucherHeaderCode::Account, Endorsed, ItemOwner::Received, VoucherParty::CurrentAccount, u"A"_s, {}, {}, {}},
    {u"61"_s, u"BP"_s, u"Bankadan port.iade"_s, u"Bankadan port.iade"_s, VoucherHeaderCode::Bank, {u"TK"_s, u"TM"_s, u"BK"_s}, ItemOwner::Any, VoucherParty::CurrentBank, {}, {}, {}, {}},
    {u"62"_s, u"MK"_s, u"Müşteriden karşıl.iade"_s, u"Müşteriden karşıl.iade"_s, VoucherHeaderCode::Account, Endorsed, ItemOwner::Received, VoucherParty::CurrentAccount, u"A"_s, {}, {}, {}},
    {u"63"_s, u"KA"_s, u"Tahsil edilemiyor"_s, u"Tahsil edilemiyor"_s, VoucherHeaderCode::Nothing, {u"PO"_s, u"PK"_s, u"MP"_s, u"BP"_s, u"MK"_s}, ItemOwner::Any, VoucherParty::Anyone, {}, {}, {}, {}},
    {u"64"_s, u"FI"_s, u"Müşteriden iade"_s, u"Müşteriden iade"_s, VoucherHeaderCode::Account, Endorsed, ItemOwner::Own, VoucherParty::CurrentAccount, u"A"_s, {}, {}, {}},
    {u"65"_s, u"FT"_s, u"Bankada.Müşteri tahsil"_s, u"Bankada.Müşteri tahsil"_s, VoucherHeaderCode::Bank, Endorsed, ItemOwner::Own, VoucherParty::Anyone, {}, u"A"_s, u"ACHS"_s, {}},
    {u"66"_s, u"KT"_s, u"Kasa çek tahsili"_s, u"Kasa senet tahsili"_s, VoucherHeaderCode::Nothing, {u"*"_s}, ItemOwner::Any, VoucherParty::Anyone, {}, {}, {}, {}},
    {u"67"_s, u"KO"_s, u"Kasa firma çeki ödemesi"_s, u"Kasa firma senedi ödemesi"_s, VoucherHeaderCode::Nothing, {u"*"_s}, ItemOwner::Any, VoucherParty::Anyone, {}, {}, {}, {}},
    {u"68"_s, u"CT"_s, u"Ciroda tahsil"_s, u"Ciroda tahsil"_s, VoucherHeaderCode::Nothing, Endorsed, ItemOwner::Received, VoucherParty::Anyone, {}, {}, {}, {}},
    {u"69"_s, u"FO"_s, {}, u"Kasadan ödeme"_s, VoucherHeaderCode::Nothing, Endorsed, ItemOwner::Own, VoucherParty::Anyone, {}, {}, {}, u"B"_s},
};
// clang-format on

bool sameCode(const QString &a, const QString &b) { return a.trimmed() == b.trimmed(); }

} // namespace

// The code must match exactly, blanks included. The pointer leads into the static table, so it
// stays valid and must not be deleted. A cheque asking for "69" gets nullptr because that row has
// no cheque title.
const PortfolioKind *portfolioKind(PortfolioFamily family, const QString &code)
{
    for (const PortfolioKind &kind : Kinds)
        if (kind.code == code)
            return family == PortfolioFamily::Cheque && kind.chequeTitle.isEmpty() ? nullptr : &kind;
    return nullptr;
}

QString IslemTurAdi(PortfolioFamily family, const QString &code)
{
    const PortfolioKind *kind = portfolioKind(family, code);
    if (!kind)
        return {};
    return family == PortfolioFamily::Cheque ? kind->chequeTitle : kind->noteTitle;
}

// Only the account and cash sides count: "57" posts "B" at the bank and still gives "A". For "69"
// a note gives "B", while a cheque finds no row and gives "A", as an unknown code does.
QString portfolioSign(PortfolioFamily family, const QString &code)
{
    const PortfolioKind *kind = portfolioKind(family, code);
    return kind && (kind->accountBA == u"B" || kind->cashBA == u"B") ? u"B"_s : u"A"_s;
}

// All tests must pass: state, ownership, then party. With "60", an item in state CI that is not
// the firm's own and whose current account is "120 " moves for account "120"; in state PO it is
// already refused at the state test.
bool kindMovesItem(const PortfolioKind &kind, const PortfolioItemFacts &item, const QString &account, const QString &bank)
{
    // This is the case of "51", which only brings in new items. It also has to precede the call to
    // first(), which needs a list that is not empty.
    if (kind.allowedStates.isEmpty())
        return false;
    // The star is looked for in first place only, as "66" and "67" have it; it lets every state
    // through.
    if (kind.allowedStates.first() != u"*" && !kind.allowedStates.contains(item.latestState.trimmed()))
        return false;
    // ItemOwner::Any matches neither half, so ownership is then ignored.
    if ((kind.owner == ItemOwner::Own && !item.own) || (kind.owner == ItemOwner::Received && item.own))
        return false;
    // Only the party the kind names is compared, so the account or bank that plays no part may be
    // left empty. Two blank codes count as equal.
    switch (kind.party) {
    case VoucherParty::Anyone: return true;
    case VoucherParty::EntryAccount: return sameCode(item.entryAccount, account);
    case VoucherParty::CurrentAccount: return sameCode(item.currentAccount, account);
    case VoucherParty::CurrentBank: return sameCode(item.currentBank, bank);
    }
    // Reached only by a value outside the enumeration, which is refused.
    return false;
}

// Looks at the code and ownership alone; whether an existing item may be moved is left to
// kindMovesItem.
bool kindCreatesItem(const PortfolioKind &kind, bool own) { return kind.code == u"51" || own; }

} // namespace vexa::treasury
