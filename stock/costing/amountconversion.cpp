/*
 * Converts amounts into one target currency by the quotient of two day rates, and keeps the rates
 * it has looked up for later calls.
 */
#include "stock/costing/amountconversion.h"

#include "treasury/rates/rates.h"

namespace vexa::stock {

AmountConversion::AmountConversion(core::Session &session, const QString &target)
    : m_session(session)
    , m_target(target)
{
}

double AmountConversion::operator()(const QString &source, const QDate &day, double amount)
{
    if (m_target.isEmpty() || source == m_target)
        return amount;
    // With a source rate of 30 and a target rate of 40, 100 becomes 75.
    return amount * rate(source, day) / rate(m_target, day);
}

double AmountConversion::rate(const QString &code, const QDate &day)
{
    const auto key = std::make_pair(code, day.toJulianDay());
    const auto found = m_rates.find(key);
    if (found != m_rates.end())
        return found->second;
    const double rate = treasury::nearestRate(m_session, code, day);
    // A rate of 0 or below is stored as 1, which also keeps the target's rate from dividing by 0.
    return m_rates[key] = rate > 0 ? rate : 1;
}

} // namespace vexa::stock
