/*
 * Turns the typed minimum into an amount above 0 and tests balances against it, loosely for the
 * statement and exactly, after rounding, in admits.
 */
#include "accounts/collections/minimumbalance.h"

#include "core/text/rounding.h"

#include <cmath>

namespace vexa::accounts {

MinimumBalance::MinimumBalance(double typed, Rule rule, int decimals)
    : m_amount(amountOf(typed))
    , m_rule(rule)
    , m_decimals(decimals)
{
}

double MinimumBalance::amountOf(double typed)
{
    return std::abs(typed) > 0 ? std::abs(typed) : 0.01;
}

double MinimumBalance::serverBound() const
{
    // Amount 100 with 2 decimals gives 99.9949, so 99.995, which rounds to 100.00, still passes.
    return m_amount - 0.51 * std::pow(10.0, -m_decimals);
}

bool MinimumBalance::admits(double balance) const
{
    const double rounded = core::Yuvarla(m_decimals, balance);
    return m_rule == Rule::AtLeast ? rounded >= m_amount : rounded > m_amount;
}

} // namespace vexa::accounts
