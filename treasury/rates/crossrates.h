#pragma once

#include <QDate>
#include <optional>
#include <utility>

namespace vexa::treasury {

/// A day's buying and selling rate of one currency.
struct DayRate
{
    double alis = 0;
    double satis = 0;
};

/// The rate window's cross rates of dollar and euro; a ratio of which either
/// rate is none (not isUsableRate: 0, negative, not finite) stays
/// empty, and all stay empty without both rows.
struct CrossRates
{
    std::optional<double> dolarEuroAlis;
    std::optional<double> dolarEuroSatis;
    std::optional<double> euroDolarAlis;
    std::optional<double> euroDolarSatis;
};

CrossRates crossRates(const std::optional<DayRate> &dolar, const std::optional<DayRate> &euro);

/// The chart's period in past calendar months (the current one is 0).
enum : int { AllMonths = 99999 };

/// The days the chart shows for `months` past months on `today`: from the
/// first day of the month `months` before today's through the last day of
/// today's month; AllMonths: everything after 2005.
std::pair<QDate, QDate> chartPeriod(int months, const QDate &today);

} // namespace vexa::treasury
