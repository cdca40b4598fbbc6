/*
 * Checks the dollar and euro cross rates derived from two day rates, and the date range a chart
 * covers for a number of months. Both are pure calculations: today's date is passed in, so the
 * results do not depend on the clock.
 */
#include "treasury/rates/crossrates.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vexa::treasury;

namespace {

TEST(CrossRates, ARatioNeedsBothRowsAndBothRates)
{
    const DayRate dolar{30, 32};
    const DayRate euro{33, 0};
    const CrossRates both = crossRates(dolar, DayRate{33, 35});
    EXPECT_EQ(both.dolarEuroAlis, 30.0 / 33);
    EXPECT_EQ(both.dolarEuroSatis, 32.0 / 35);
    EXPECT_EQ(both.euroDolarAlis, 33.0 / 30);
    EXPECT_EQ(both.euroDolarSatis, 35.0 / 32);

    const CrossRates noEuroSelling = crossRates(dolar, euro);
    EXPECT_EQ(noEuroSelling.dolarEuroSatis, std::nullopt);
    EXPECT_EQ(noEuroSelling.euroDolarSatis, std::nullopt) << "a rate of 0 is none, also above the line";
    EXPECT_EQ(noEuroSelling.dolarEuroAlis, 30.0 / 33);
    // Here the zero would be the divisor, 33 / 0; in the case above it was the dividend, 0 / 32.
    EXPECT_EQ(crossRates(DayRate{0, 32}, DayRate{33, 35}).euroDolarAlis, std::nullopt);
    const CrossRates notFinite =
        crossRates(DayRate{std::numeric_limits<double>::infinity(), std::nan("")}, DayRate{33, 35});
    // The optionals are tested for presence, not value. Checking only the quotient would not be
    // enough, since 33 divided by infinity is 0, a finite number.
    EXPECT_FALSE(notFinite.dolarEuroAlis || notFinite.dolarEuroSatis || notFinite.euroDolarAlis
                 || notFinite.euroDolarSatis);

    for (const CrossRates &none : {crossRates(dolar, std::nullopt), crossRates(std::nullopt, euro)}) {
        EXPECT_FALSE(none.dolarEuroAlis || none.dolarEuroSatis || none.euroDolarAlis || none.euroDolarSatis);
    }
}

TEST(ChartPeriod, CountsWholeCalendarMonths)
{
    // The current month comes on top of the count: 2 months on 15 March span 1 January to 31
    // March, and 0 gives the current month alone. AllMonths yields fixed outer limits instead.
    const struct
    {
        int months;
        QDate today;
        QDate from;
        QDate to;
    } cases[] = {
        {2, QDate(2025, 3, 15), QDate(2025, 1, 1), QDate(2025, 3, 31)},
        {11, QDate(2025, 3, 15), QDate(2024, 4, 1), QDate(2025, 3, 31)},
        {2, QDate(2024, 2, 1), QDate(2023, 12, 1), QDate(2024, 2, 29)},
        {0, QDate(2025, 1, 31), QDate(2025, 1, 1), QDate(2025, 1, 31)},
        {AllMonths, QDate(2025, 3, 15), QDate(2006, 1, 1), QDate(9999, 12, 31)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.months) + " " + c.today.toString(Qt::ISODate).toStdString());
        const auto [from, to] = chartPeriod(c.months, c.today);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

} // namespace
