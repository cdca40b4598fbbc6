#pragma once

#include "treasury/rates/rates.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// DovizCevir into one currency for many amounts: each currency's factor of
/// a day is looked up once. A blank currency is the local one; an amount of
/// 0, or one already in the target currency (letter case ignored), stands as
/// it is without a look-up.
class CurrencyConverter
{
public:
    CurrencyConverter(core::Session &session, const QString &target, bool useRateTable = true,
                      const treasury::FrozenRates &rates = {});

    double operator()(const QString &source, const QDate &day, double amount);

private:
    QString orLocal(const QString &code) const;

    core::Session &m_session;
    QString m_target;
    bool m_useRateTable;
    treasury::FrozenRates m_rates;
    QHash<QString, double> m_factors;
};

} // namespace vexa::stock
