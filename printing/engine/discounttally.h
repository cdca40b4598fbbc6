#pragma once

#include <QList>

namespace vexa::printing {

/// The discounts of a page's lines by rate, in the order the rates first
/// appear: what "ISKY(" and "ISKT(" print.
class DiscountTally
{
public:
    struct Entry
    {
        double rate = 0;
        double amount = 0;
    };

    /// Adds `amount` to the entry of exactly `rate`, a new one at the end
    /// when there is none.
    void ToplamEkle(double rate, double amount);
    void clear() { m_entries.clear(); }
    /// Entry `n` counted from 1, or nullptr outside the tally.
    const Entry *entry(int n) const;

private:
    QList<Entry> m_entries;
};

} // namespace vexa::printing
