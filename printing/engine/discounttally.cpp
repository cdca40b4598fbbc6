/*
 * Sums discounts by rate in a plain list, so that an entry's position stays the order in which its
 * rate first came.
 */
#include "printing/engine/discounttally.h"

namespace vexa::printing {

void DiscountTally::ToplamEkle(double rate, double amount)
{
    for (Entry &e : m_entries) {
        // Adding 5 at rate 10, 2 at rate 18 and 3 at rate 10 leaves two entries, with 8 and 2.
        if (e.rate == rate) {
            e.amount += amount;
            return;
        }
    }
    m_entries.append({rate, amount});
}

const DiscountTally::Entry *DiscountTally::entry(int n) const
{
    return n >= 1 && n <= m_entries.size() ? &m_entries[n - 1] : nullptr;
}

} // namespace vexa::printing
