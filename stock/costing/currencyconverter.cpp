/*
 * Converts many amounts into one currency, asking DovizCevir for the value of 1 unit and
 * multiplying later amounts by that kept factor.
 */
#include "stock/costing/currencyconverter.h"

#include "core/session/session.h"
#include "core/settings/formats.h"

namespace vexa::stock {

CurrencyConverter::CurrencyConverter(core::Session &session, const QString &target, bool useRateTable,
                                     const treasury::FrozenRates &rates)
    : m_session(session)
    , m_target(orLocal(target))
    , m_useRateTable(useRateTable)
    , m_rates(rates)
{
}

double CurrencyConverter::operator()(const QString &source, const QDate &day, double amount)
{
    const QString from = orLocal(source);
    if (amount == 0 || from.compare(m_target, Qt::CaseInsensitive) == 0)
        return amount;
    // The target, the rate table switch and the frozen rates are fixed per converter, so source
    // and day are enough as a key.
    const QString key = from + QLatin1Char('|') + day.toString(Qt::ISODate);
    auto found = m_factors.constFind(key);
    if (found == m_factors.cend())
        found = m_factors.insert(key, treasury::DovizCevir(m_session, from, m_target, m_useRateTable, day, 1.0, m_rates));
    return amount * *found;
}

QString CurrencyConverter::orLocal(const QString &code) const
{
    // Codes are trimmed as well, so blanks around one do not make it another currency.
    return code.trimmed().isEmpty() ? m_session.slot<core::Formats>().DovKod1 : code.trimmed();
}

} // namespace vexa::stock
