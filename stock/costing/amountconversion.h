#pragma once

#include <QDate>
#include <QString>

#include <map>
#include <utility>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// paracevir's conversion in C++, for a report that converts many lines:
/// the amount as it stands between one code (or to a blank target), else
/// × the source's rate ÷ the target's, each the nearest usable rate of the
/// day (treasury::nearestRate), 1 for a currency without any. The rates are
/// read once per currency and day.
class AmountConversion
{
public:
    AmountConversion(core::Session &session, const QString &target);

    double operator()(const QString &source, const QDate &day, double amount);

private:
    double rate(const QString &code, const QDate &day);

    core::Session &m_session;
    QString m_target;
    std::map<std::pair<QString, qint64>, double> m_rates;
};

} // namespace vexa::stock
