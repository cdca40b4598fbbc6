/*
 * Checks the arithmetic behind the collection lists without a database: how a balance is spread
 * over movements, how due days are counted and weighted, and when a balance reaches the minimum.
 * OpenItems keeps a running sum, so movements must be given newest first and one object serves one
 * balance. The cases favour binary residues and exact limits, where comparing unrounded doubles
 * would give another answer.
 */
#include "accounts/collections/minimumbalance.h"
#include "accounts/collections/openitems.h"
#include "platform/db/civiltime.h"

#include <QList>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::MinimumBalance;
using accounts::OpenItems;

namespace {

/// The open parts of `amounts`, given newest first, against `balance`.
QList<double> openParts(double balance, const QList<double> &amounts, int decimals = 2)
{
    OpenItems items(balance, decimals);
    QList<double> parts;
    // Each take depends on the amounts taken before it, so the order of the list is part of the
    // input.
    for (double amount : amounts)
        parts << items.take(amount);
    return parts;
}

TEST(OpenItems, TheBalanceIsMadeOfTheNewestMovements)
{
    // For the negative movement: -50 is open nowhere and leaves 100 + 50 = 150 to cover, so 80
    // stays whole and 70 of the last 100 is open. Without decimals 1.4 counts as 1 and 2.6 as 3,
    // of which the balance of 3 leaves 2.
    const struct
    {
        const char *name;
        double balance;
        QList<double> amounts;
        QList<double> open;
        int decimals = 2;
    } cases[] = {
        {"the newest whole, the middle one in part, the oldest settled", 450, {300, 200, 100}, {300, 150, 0}},
        {"a balance above the movements leaves each whole", 700, {300, 200}, {300, 200}},
        {"the newest alone covers it", 250, {300, 200}, {250, 0}},
        {"exactly covered: the older one is settled", 300, {300, 200}, {300, 0}},
        {"binary residues of the sums leave no 0,00 item", 0.1 + 0.2, {0.2, 0.1, 0.3}, {0.2, 0.1, 0}},
        {"an amount rounds to the decimals before it counts", 10, {9.996, 5}, {10, 0}},
        {"a negative movement is open nowhere and lowers the later sum", 100, {-50, 80, 100}, {0, 80, 70}},
        {"no decimals", 3, {1.4, 2.6}, {1, 2}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openParts(c.balance, c.amounts, c.decimals), c.open);
    }
}

TEST(OpenItems, CoveredOnceTheLaterSumReachesTheBalance)
{
    OpenItems items(450, 2);
    EXPECT_FALSE(items.covered());
    items.take(300);
    EXPECT_FALSE(items.covered());
    items.take(200);
    // 300 + 200 = 500 has passed the balance of 450, so an older movement can have no open part.
    EXPECT_TRUE(items.covered());
    EXPECT_EQ(items.take(100), 0);
}

TEST(OpenItems, DueDatesAndWeightedDays)
{
    const QDateTime htarih = platform::civilDateTime(QDate(2024, 2, 20));
    const QDateTime cvade = platform::civilDateTime(QDate(2024, 3, 21));
    EXPECT_EQ(accounts::dueDate(cvade, htarih), cvade);
    EXPECT_EQ(accounts::dueDate(QDateTime(), htarih), htarih) << "no due date: the movement's date";
    EXPECT_EQ(accounts::dueDate(platform::civilDateTime(QDate(1899, 12, 30)), htarih), htarih)
        << "day 0 of the date system is no due date";
    const QDate report(2024, 3, 31);
    // Due date less report date: overdue days are negative, days still to come positive.
    EXPECT_EQ(accounts::dueDays(report, cvade), -10);
    EXPECT_EQ(accounts::dueDays(report, htarih), -40);
    EXPECT_EQ(accounts::dueDays(report, platform::civilDateTime(QDate(2024, 4, 30))), 30);

    // 300 at -10 and 150 at -40.
    const double weighted = accounts::weightedAmount(-10, 300, 2) + accounts::weightedAmount(-40, 150, 2);
    EXPECT_EQ(weighted, -9000);
    // -10 × 300 and -40 × 150 add up to -9000; divided by the open 450 that is -20 days.
    EXPECT_EQ(accounts::weightedDays(weighted, 450), -20);
    EXPECT_EQ(accounts::weightedDays(-29, 2), -14) << "truncated towards zero";
    EXPECT_EQ(accounts::weightedDays(29, 2), 14);
    // The quotient lies just above -29, so plain truncation would give -28.
    EXPECT_EQ(accounts::weightedDays(-5.8, 0.2), -29) << "a binary quotient just short of a whole day";
    EXPECT_EQ(accounts::weightedDays(-35.5, 0), -35) << "without an open sum, V itself";
}

TEST(MinimumBalance, TheTypedAmountAndTheRoundedComparison)
{
    EXPECT_EQ(MinimumBalance::amountOf(-250), 250);
    // A minimum of zero becomes the smallest amount, so that empty balances do not pass.
    EXPECT_EQ(MinimumBalance::amountOf(0), 0.01);
    // The two rules share the amount and differ only at the limit: 300.004 rounds to 300.00, which
    // AtLeast admits and Above does not, while 300.005 rounds to 300.01 and passes both.
    const MinimumBalance atLeast(300, MinimumBalance::Rule::AtLeast, 2);
    const MinimumBalance above(300, MinimumBalance::Rule::Above, 2);
    const struct
    {
        double balance;
        bool atLeast;
        bool above;
    } cases[] = {
        {300, true, false},
        {299.995, true, false},   // rounds to the minimum
        {299.994, false, false},
        {300.004, true, false},
        {300.005, true, true},
        {0.1 + 0.2 + 299.7, true, false}, // a residue of 300
        {-450, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.balance);
        EXPECT_EQ(atLeast.admits(c.balance), c.atLeast);
        EXPECT_EQ(above.admits(c.balance), c.above);
        // The server's bound never leaves out a balance the rounding admits.
        if (c.atLeast || c.above) {
            // The bound may let too much through, never too little: 299.995 is admitted after
            // rounding, so the bound must not lie above it.
            EXPECT_GE(c.balance, atLeast.serverBound());
        }
    }
    EXPECT_FALSE(MinimumBalance(0, MinimumBalance::Rule::AtLeast, 2).admits(0.004)) << "0,00 is no balance";
}

} // namespace
