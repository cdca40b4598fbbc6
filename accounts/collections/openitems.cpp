/*
 * Works out how much of each movement is still open, and the day counts and weighted amounts based
 * on it. OpenItems keeps a running sum between calls of take, so one object serves one account and
 * its movements must come newest first.
 */
#include "accounts/collections/openitems.h"

#include "core/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace vexa::accounts {

OpenItems::OpenItems(double balance, int decimals)
    : m_decimals(decimals)
    , m_balance(core::Yuvarla(decimals, balance))
{
}

double OpenItems::take(double amount)
{
    const double t = core::Yuvarla(m_decimals, amount);
    double open = 0;
    // Balance 100 with movements 60, 30 and 50 gives 60, 30 and 10; m_later then stands at 140 and
    // covered() is true.
    if (m_later <= 0)
        open = std::min(m_balance, t);
    else if (m_later < m_balance)
        open = core::Yuvarla(m_decimals, std::min(m_balance - m_later, t));
    m_later = core::Yuvarla(m_decimals, m_later + t);
    return std::max(open, 0.0);
}

bool hasDueDate(const QDateTime &cvade)
{
    return cvade.isValid() && cvade.date() > QDate(1899, 12, 30);
}

QDateTime dueDate(const QDateTime &cvade, const QDateTime &htarih)
{
    return hasDueDate(cvade) ? cvade : htarih;
}

int dueDays(const QDate &reportDate, const QDateTime &due)
{
    return due.isValid() ? int(reportDate.daysTo(due.date())) : 0;
}

double weightedAmount(int days, double open, int decimals)
{
    return core::Yuvarla(decimals, days * open);
}

// V -2200 over T 400 is -5.5, which gives -5.
int weightedDays(double weighted, double open)
{
    // Rounded first, so that -5,8 / 0,2 is -29 and not a binary -28,999….
    return int(std::trunc(core::Yuvarla(6, open > 0 ? weighted / open : weighted)));
}

} // namespace vexa::accounts
