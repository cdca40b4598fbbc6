#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vexa::ledger {

/// The kinds of card a link code's record names: an account, a bank, a stock card.
enum class LinkCardKind { Account, Bank, Stock };

/// The ledger account and cost centre a card holds for one use: a bank card
/// per link module ("52": MUHKODU52, MASMERKOD52), a stock card per
/// document kind ("Satış": MUHKODUS, MASMERKODS); an account card has one
/// pair, under an empty use.
struct LinkCardColumns
{
    QString use;
    QString account;
    QString costCentre;
};

/// A card the posting lookups read before the link rows, and the save of a
/// link row checks its codes against.
struct LinkCard
{
    QString table{};
    QString key{};
    /// The card's group column, which the link rows' group column matches;
    /// empty when the card has none.
    QString group{};
    /// The code list (OKOD.FALAN) of the groups.
    QString groupList{};
    /// The card's title, for a line text's "FIRMA"; empty when it has none.
    QString title{};
    QList<LinkCardColumns> columns{};

    /// The columns of `use`, or none when the card holds none for it.
    std::optional<LinkCardColumns> columnsOf(const QString &use) const;
};

/// The cards of the link codes, a part of the application's registry that
/// the module owning each card fills (the accounts their cards, the stock
/// its cards; the ledger the treasury's banks, which build before it),
/// docs/ledger-posting.md.
class LinkCards
{
public:
    void add(LinkCardKind kind, LinkCard card);
    /// The card of `kind`, or nullptr while no module gave it.
    const LinkCard *card(LinkCardKind kind) const;

private:
    std::optional<LinkCard> m_cards[3];
};

} // namespace vexa::ledger
