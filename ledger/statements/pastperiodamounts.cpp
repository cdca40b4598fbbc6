/*
 * Answers a statement row's amount from balances that the constructor loads once, so each request
 * only sums a stretch of the sorted map.
 */
#include "ledger/statements/pastperiodamounts.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

PastPeriodAmounts::PastPeriodAmounts(platform::Database &db, double fisNo)
    : m_balances(pastPeriodBalances(db, fisNo))
{
}

std::optional<double> PastPeriodAmounts::amount(const QString &first, const QString &last, const QString &character,
                                                const QString &)
{
    PastPeriodBalance total;
    // An end at or before the start, an empty one included, narrows the range to `first`: 120 to
    // 100 sums 120 alone.
    const QString end = last <= first ? first : last;
    for (auto it = m_balances.lowerBound(first); it != m_balances.constEnd() && it.key() <= end; ++it) {
        total.BORC += it->BORC;
        total.ALACAK += it->ALACAK;
    }
    return signedBalance(character, total.BORC, total.ALACAK);
}

} // namespace vexa::ledger::statements
