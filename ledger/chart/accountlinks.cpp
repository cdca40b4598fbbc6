/*
 * Keeps the account links sorted as they are added, so a reader can walk them in order without
 * sorting.
 */
#include "ledger/chart/accountlinks.h"

#include <algorithm>

namespace vexa::ledger {

void AccountLinks::add(AccountLink link)
{
    // upper_bound finds the spot after equal places: a link of place 20 added to 10, 20, 30 goes
    // in at index 2, behind the earlier 20.
    const auto at = std::upper_bound(m_links.begin(), m_links.end(), link.place,
                                     [](int place, const AccountLink &other) { return place < other.place; });
    m_links.insert(at, std::move(link));
}

} // namespace vexa::ledger
