#include "core/text/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace vexa::core;

TEST(Yuvarla, DecimalHalvesRoundAwayFromZeroOnBothSides)
{
    const struct { int n; double x; double expected; } cases[] = {
        {2, 2.675, 2.68},   {2, -2.675, -2.68}, // the double lies below the half
        {0, 2.5, 3},        {0, -2.5, -3},      // exact halves: the allowance decides, not the even digit
        {0, 3.5, 4},        {0, -3.5, -4},
        {2, 0.125, 0.13},   {2, -0.125, -0.13},
        {2, 1.005, 1.01},   {2, -1.005, -1.01},
        {2, 2.665, 2.67},   {1, 0.25, 0.3},
        {4, 1.23455, 1.2346}, {3, -0.0005, -0.001},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Yuvarla(c.n, c.x), c.expected) << c.x << " at " << c.n << " decimals";
}

TEST(Yuvarla, ValuesOffTheHalfRoundToTheNearest)
{
    const struct { int n; double x; double expected; } cases[] = {
        {2, 2.674, 2.67},      {2, 2.6749, 2.67},   {2, -2.6749, -2.67}, {2, 2.676, 2.68},
        {2, 2.674999999999, 2.68}, // within 10^-12 of the half: taken for it
        {0, 0.49, 0},          {0, -0.51, -1},      {2, 12.0, 12.0},      {2, 0.0, 0.0},
        {-2, 1250, 1300},      {-2, -1250, -1300},  {-2, 1249.99, 1200},  {-3, 1234567, 1235000},
        {12, 1.0, 1.0},        {11, 1.0, 1.0},      // the allowance never reaches the rounded digit
        {20, 0.1, 0.1},        {2, 1e17, 1e17},     // nothing left to round
    };
    for (const auto &c : cases)
        EXPECT_EQ(Yuvarla(c.n, c.x), c.expected) << c.x << " at " << c.n << " decimals";
}

TEST(Yuvarla, HalvesOfLargeAmountsAndComputedAmountsStillRoundUp)
{
    // Above about 16384 an allowance of 10^-12 alone is lost in the sum.
    const struct { double x; double expected; } cases[] = {
        {16384.005, 16384.01}, {25000.125, 25000.13}, {50000.005, 50000.01},
        {99999.995, 100000.0}, {123456.785, 123456.79}, {-50000.005, -50000.01},
        {16384.85 * 0.3, 4915.46}, // the product lands a little below the half
    };
    for (const auto &c : cases)
        EXPECT_EQ(Yuvarla(2, c.x), c.expected) << c.x;
}

TEST(Yuvarla, EveryTypedHalfCentUpToTenMillionRoundsUp)
{
    // Strided sweep: each value is a half, just below a half or just above it.
    for (qint64 cents = 0; cents < 1'000'000'000; cents += 997) {
        const double up = double(cents + 1) / 100;
        const double down = double(cents) / 100;
        const double half = double(cents * 10 + 5) / 1000;
        ASSERT_EQ(Yuvarla(2, half), up) << cents;
        ASSERT_EQ(Yuvarla(2, -half), -up) << cents;
        ASSERT_EQ(Yuvarla(2, double(cents * 10 + 4) / 1000), down) << cents;
        ASSERT_EQ(Yuvarla(2, double(cents * 10 + 6) / 1000), up) << cents;
    }
}

TEST(Yuvarla, ZeroHasNoSignAndNonFiniteValuesPassThrough)
{
    EXPECT_FALSE(std::signbit(Yuvarla(2, -0.004)));
    EXPECT_FALSE(std::signbit(Yuvarla(2, -0.0)));
    EXPECT_TRUE(std::isnan(Yuvarla(2, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(Yuvarla(2, -std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
    EXPECT_THROW(Yuvarla(21, 1.0), std::out_of_range);
    EXPECT_THROW(Yuvarla(-21, 1.0), std::out_of_range);
    EXPECT_EQ(Yuvarla(-20, 5e19), 1e20);
}

TEST(RoundedSign, IsTheSignOfTheAmountAsItRounds)
{
    const struct { int n; double x; int expected; } cases[] = {
        {2, 0.1 + 0.2 - 0.3, 0},   {2, 0.3 - (0.1 + 0.2), 0}, // residues of sums, either side
        {2, -5.55e-17, 0},          {2, 0.0, 0},          {2, -0.0, 0},
        {2, 0.01, 1},               {2, -0.01, -1},       // a true kuruş keeps its sign
        {2, -0.004, 0},             {2, -0.005, -1},      {2, 0.005, 1}, // a half rounds away from zero
        {0, -0.4, 0},               {0, -0.5, -1},        {3, -0.0004, 0}, {3, -0.004, -1},
        {2, -1250, -1},             {2, 70.5, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundedSign(c.n, c.x), c.expected) << c.x << " at " << c.n << " decimals";
    EXPECT_EQ(roundedSign(2, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(roundedSign(2, -std::numeric_limits<double>::infinity()), -1);
}

TEST(TamYuvarla, ExactHalvesGoTowardsZero)
{
    const struct { double x; qint64 expected; } cases[] = {
        {2.5, 2},   {3.5, 3},   {-2.5, -2},  {-3.5, -3}, {0.5, 0},   {-0.5, 0},
        {2.51, 3},  {-2.6, -3}, {2.675, 3},  {-2.675, -3}, {2.49, 2}, {-2.4, -2},
        {0.0, 0},   {7.0, 7},   {1e15 + 0.5, qint64(1e15)}, {-9e18, qint64(-9e18)},
        {std::nextafter(2.5, 3.0), 2},  // 2.5 plus binary noise is still the half
        {std::nextafter(-2.5, -3.0), -2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TamYuvarla(c.x), c.expected) << c.x;
}

TEST(TamYuvarla, RefusesWhatNoWholeNumberHolds)
{
    EXPECT_THROW(TamYuvarla(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    EXPECT_THROW(TamYuvarla(std::numeric_limits<double>::infinity()), std::out_of_range);
    EXPECT_THROW(TamYuvarla(9223372036854775808.0), std::out_of_range);
}
