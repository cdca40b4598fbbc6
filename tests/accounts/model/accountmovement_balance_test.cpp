/*
 * Verifies account balances, in local currency and per currency, under the available filters, and
 * the text that presents a balance. The fixture inserts a fixed set of movements whose sums are
 * worked out by hand in the expectations. The same filter goes through accountBalance and
 * localBalance, which must agree, and CariBakiye must give the unfiltered local figure.
 */
#include "accounts/balances/accountbalance.h"
#include "accounts/checks/accountchecks.h"
#include "tests/accounts/accountmovementtest.h"

#include <gtest/gtest.h>

using namespace vexa::accounts;
using namespace vexa::core;
using vexa::platform::SqlCondition;

namespace {

/// C1's movements: in TL, in USD on two days and special codes, one of an
/// invoice; C2's a debit of its own.
class MovementBalance : public vexa::testing::AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        if (IsSkipped())
            return;
        // TUTAR is in the movement's own currency and TUTARTL in local currency. For C1 the local
        // sum is 500 - 800 + 3000 - 960 - 10 = 1730. The row with an empty currency code counts as
        // TL, hence TL -310 and not -300.
        const struct
        {
            const char *kodu, *ba, *dovkod, *ozelkod, *ka;
            double tutar, tutartl;
            int dayOfMonth;
        } rows[] = {
            {"C1", "A", "TL", "K1", "C", 500, 500, 1},  {"C1", "B", "TL", "K2", "F", 800, 800, 2},
            {"C1", "A", "USD", "K2", "C", 100, 3000, 3}, {"C1", "B", "USD", "K3", "C", 30, 960, 9},
            {"C1", "B", "", "K1", "C", 10, 10, 9},       {"C2", "B", "TL", "K1", "C", 5000, 5000, 1},
        };
        // Incremented before use, so the rows get the keys 1 to 6.
        double key = 0;
        for (const auto &r : rows)
            db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, BA, DOVKOD, OZELKOD, KA, TUTAR, TUTARTL, HTARIH) "
                                     "VALUES (:C, :K, :BA, :D, :O, :KA, :T, :TL, :H)"),
                      {{QStringLiteral("C"), ++key},
                       {QStringLiteral("K"), QLatin1String(r.kodu)},
                       {QStringLiteral("BA"), QLatin1String(r.ba)},
                       {QStringLiteral("D"), QLatin1String(r.dovkod)},
                       {QStringLiteral("O"), QLatin1String(r.ozelkod)},
                       {QStringLiteral("KA"), QLatin1String(r.ka)},
                       {QStringLiteral("T"), r.tutar},
                       {QStringLiteral("TL"), r.tutartl},
                       {QStringLiteral("H"), vexa::platform::civilDateTime(QDate(2024, 3, r.dayOfMonth), QTime(15, 30))}});
    }
};

TEST_P(MovementBalance, CreditsLessDebitsLocallyAndPerCurrencyUnderEachFilter)
{
    // Builds a filter inside the table of cases: it starts from the defaults and changes what the
    // row is about.
    const auto filter = [](auto set) {
        BalanceFilter f;
        set(f);
        return f;
    };
    // Both ends of a range are included. Through the 3rd gives 500 - 800 + 3000 = 2700, although
    // that movement is dated 15:30 and lies after midnight of the closing day. K2 to K3 gives -800
    // + 3000 - 960 = 1240. A currency without a matching movement is absent from the map, not
    // listed as zero.
    const struct
    {
        const char *name;
        BalanceFilter filter;
        double local;
        QMap<QString, double> byCurrency;
    } cases[] = {
        {"all", {}, 1730, {{"TL", -310}, {"USD", 70}}},
        {"through the 3rd, its afternoon included", filter([](BalanceFilter &f) { f.through = QDate(2024, 3, 3); }), 2700,
         {{"TL", -300}, {"USD", 100}}},
        {"special codes K2 to K3", filter([](BalanceFilter &f) { f.specialCodeFrom = "K2"; f.specialCodeTo = "K3"; }), 1240,
         {{"TL", -800}, {"USD", 70}}},
        {"special codes from K3", filter([](BalanceFilter &f) { f.specialCodeFrom = "K3"; }), -960, {{"USD", -30}}},
        {"one currency", filter([](BalanceFilter &f) { f.currency = "USD"; }), 2040, {{"USD", 70}}},
        {"a row filter", filter([](BalanceFilter &f) { f.rows = SqlCondition::equals("KA", "F"); }), -800, {{"TL", -800}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const AccountBalance b = accountBalance(session(), QStringLiteral("C1"), c.filter);
        EXPECT_DOUBLE_EQ(b.local, c.local);
        EXPECT_EQ(b.byCurrency, c.byCurrency);
        // The shorter call has to follow the same filter rules as the full balance.
        EXPECT_DOUBLE_EQ(localBalance(session(), QStringLiteral("C1"), c.filter), c.local);
    }
    EXPECT_DOUBLE_EQ(CariBakiye(session(), QStringLiteral("C1")), 1730);
    EXPECT_DOUBLE_EQ(CariBakiye(session(), QStringLiteral("C2")), -5000);
    EXPECT_DOUBLE_EQ(CariBakiye(session(), QStringLiteral("C3")), 0);
    EXPECT_TRUE(accountBalance(session(), QStringLiteral(" ")).byCurrency.isEmpty());
}

TEST_P(MovementBalance, TheTextShowsTheAbsoluteValueAndWhoOwes)
{
    // The sign is shown as a side, not as a minus: a negative balance is (B), zero and above are
    // (A).
    EXPECT_EQ(balanceText(session(), -1250, QStringLiteral("TL")), "1.250,00 TL (B)");
    EXPECT_EQ(balanceText(session(), 70.5, QStringLiteral("USD")), "70,50 USD (A)");
    EXPECT_EQ(balanceText(session(), 0, QStringLiteral("TL")), "0,00 TL (A)");
    // The side is the rounded balance's: a residue of sums owes nothing, a kuruş does.
    EXPECT_EQ(balanceText(session(), 0.3 - (0.1 + 0.2), QStringLiteral("TL")), "0,00 TL (A)");
    // Rounds to zero at two decimals, so it takes the side of zero. The next value is about -0,01,
    // which survives the rounding and is owed.
    EXPECT_EQ(balanceText(session(), -0.004, QStringLiteral("TL")), "0,00 TL (A)");
    EXPECT_EQ(balanceText(session(), 0.29 - (0.1 + 0.2), QStringLiteral("TL")), "0,01 TL (B)");
    // Without decimals the threshold moves: -0.4 now rounds to zero and becomes (A), while -1250.4
    // keeps its side and loses its fraction.
    session().slot<Formats>().CarDec = 0;
    EXPECT_EQ(balanceText(session(), -1250.4, QStringLiteral("TL")), "1.250 TL (B)");
    EXPECT_EQ(balanceText(session(), -0.4, QStringLiteral("TL")), "0 TL (A)");
}

VEXA_INSTANTIATE_BACKENDS(MovementBalance);

} // namespace
