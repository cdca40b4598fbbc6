/*
 * Keeps one card description per kind, a later add replacing the earlier one, and finds a card's
 * account and cost centre columns by an exact match of the use.
 */
#include "ledger/posting/linkcards.h"

namespace vexa::ledger {

std::optional<LinkCardColumns> LinkCard::columnsOf(const QString &use) const
{
    for (const LinkCardColumns &pair : columns)
        if (pair.use == use)
            return pair;
    return std::nullopt;
}

void LinkCards::add(LinkCardKind kind, LinkCard card)
{
    m_cards[int(kind)] = std::move(card);
}

const LinkCard *LinkCards::card(LinkCardKind kind) const
{
    const std::optional<LinkCard> &card = m_cards[int(kind)];
    return card ? &*card : nullptr;
}

} // namespace vexa::ledger
