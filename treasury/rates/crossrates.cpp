/*
 * Divides one day's dollar and euro rates by each other, buying by buying and selling by selling,
 * and turns a count of past months into the chart's first and last day. It keeps no state and
 * reads no table.
 */
#include "treasury/rates/crossrates.h"

#include "treasury/rates/rates.h"

namespace vexa::treasury {

namespace {

std::optional<double> ratio(double value, double divisor)
{
    return isUsableRate(value) && isUsableRate(divisor) ? std::optional<double>(value / divisor)
                                                                    : std::nullopt;
}

} // namespace

CrossRates crossRates(const std::optional<DayRate> &dolar, const std::optional<DayRate> &euro)
{
    if (!dolar || !euro)
        return {};
    return {ratio(dolar->alis, euro->alis), ratio(dolar->satis, euro->satis), ratio(euro->alis, dolar->alis),
            ratio(euro->satis, dolar->satis)};
}

std::pair<QDate, QDate> chartPeriod(int months, const QDate &today)
{
    const QDate month(today.year(), today.month(), 1);
    const QDate last = month.addMonths(1).addDays(-1);
    if (months == AllMonths)
        return {QDate(2006, 1, 1), QDate(9999, 12, 31)};
    // Both ends are worked out from day 1, which every month has: 2 on 15/03/2024 gives 01/01/2024
    // through 31/03/2024.
    return {month.addMonths(-months), last};
}

} // namespace vexa::treasury
