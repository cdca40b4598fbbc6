/*
 * Checks purchase costing against a small set of stock cards, movement lines and dollar rates. The
 * fixture writes that data before each database test, and the tests compare an amount and the
 * quantity it covers with figures worked out by hand. A single-stock call, a list call and a
 * per-day call are all exercised; the per-day results are held against list calls made one day at
 * a time. The expected figures depend on the fixture's rows, so changing a rate, a price or a line
 * there moves them in several tests. The last test needs no database and covers the method names
 * alone.
 */
#include "stock/costing/averagecost.h"

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"

#include <gtest/gtest.h>

using namespace vexa::stock;

namespace {

/// Dollars at 30 from January and 40 from March 2025. VIDA bought 10 in
/// dollars in January and 5 boxes of 2 in lira in March, besides lines the
/// averages leave out; SOMUN never bought; PUL bought for 0; CIVI has no
/// card.
class AverageCost : public vexa::testing::SessionTest
{
protected:
    // The base set-up runs first because the rest writes through its session and database. A skip
    // raised there ends only the base function, so this one has to test for it and return before
    // touching either.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The expected figures take TL amounts, and amounts with a blank currency, at face value;
        // dollar amounts go through the rates inserted next.
        session().slot<vexa::core::Formats>().DovKod1 = QStringLiteral("TL");
        vexa::testing::insertDollarRates(db(), {{vexa::platform::civilDateTime(QDate(2025, 1, 1)), 30},
                                                {vexa::platform::civilDateTime(QDate(2025, 3, 1)), 40}});
        db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS) VALUES ('VIDA', 'Vida', 2, 'D'), ('SOMUN', 'Somun', 3, 'D'), "
             "('PUL', 'Pul', NULL, 'TL')"));
        // The first two VIDA rows are the ones its averages count. The next three each break one
        // condition: an outgoing line, a return, and a purchase numbered 0. Their 999 would show
        // at once in a total. The two PUL rows cancel out, leaving 6 units bought for 0.
        const struct
        {
            const char *stock, *gc, *kind;
            int fisno, month;
            // A line's units are quantity times factor: VIDA's March row is 5 times 2, so 10
            // units, which with January's 10 makes the 20 expected below.
            double quantity, factor, amount, net;
            const char *currency, *source;
        } lines[] = {
            {"VIDA", "G", "Alış", 1, 1, 10, 1, 100, 90, "D", "F"},
            {"VIDA", "G", "Alış", 2, 3, 5, 2, 500, 450, "", "I"},
            {"VIDA", "C", "Satış", 3, 2, 4, 1, 999, 999, "", "F"},
            {"VIDA", "G", "İade alınan", 4, 2, 7, 1, 999, 999, "", "F"},
            {"VIDA", "G", "Alış", 0, 2, 7, 1, 999, 999, "", "F"},
            {"PUL", "G", "Alış", 5, 1, 3, 1, 50, 50, "", "F"},
            {"PUL", "G", "Alış", 6, 1, 3, 1, -50, -50, "", "F"},
        };
        // Numbers the rows 1 to 7; the letter case test adds its own lines as 101 and 102, clear
        // of these.
        int refno = 0;
        for (const auto &l : lines)
            db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, FISTURU, FISNO, TARIH, MIKTAR, BCARPAN, TUTAR, "
                                     "NETTUTAR, DOVKOD, KAYNAK) VALUES (:R, :S, :GC, :K, :F, :T, :M, :B, :A, :N, :D, :KY)"),
                      {{QStringLiteral("R"), ++refno},
                       {QStringLiteral("S"), QString::fromUtf8(l.stock)},
                       {QStringLiteral("GC"), QString::fromUtf8(l.gc)},
                       {QStringLiteral("K"), QString::fromUtf8(l.kind)},
                       {QStringLiteral("F"), l.fisno},
                       {QStringLiteral("T"), vexa::platform::civilDateTime(QDate(2025, l.month, 10))},
                       {QStringLiteral("M"), l.quantity},
                       {QStringLiteral("B"), l.factor},
                       {QStringLiteral("A"), l.amount},
                       {QStringLiteral("N"), l.net},
                       {QStringLiteral("D"), QString::fromUtf8(l.currency)},
                       {QStringLiteral("KY"), QString::fromUtf8(l.source)}});
    }
};

// Runs the same data through each method, amount kind, currency and date limit, then through the
// fallbacks. An average without a usable purchase total falls back to the card price for one unit,
// and to 1 where the card gives none, while the card method itself yields 0 there.
TEST_P(AverageCost, CostsEachStockByTheMethod)
{
    const QDate february(2025, 2, 15);
    const QDate april(2025, 4, 1);
    const struct
    {
        const char *what;
        // In the rows below, the first date limits the purchases and the second picks the rate for
        // the card price. SOMUN's 3 dollars become 3 x 40 = 120 on the April day, and VIDA's 2
        // dollars become 2 x 30 = 60 on the February one.
        CostBasis basis;
        const char *stock;
        // The amount is the total for the whole quantity, not a unit price: 100 x 30 + 500 = 3500
        // for 20 units. Net local amounts are summed unconverted, 90 + 450 = 540, even though the
        // first line is in dollars.
        double amount, quantity;
    } cases[] = {
        // 100 $ at January's 30 and 500 TL for 10 units.
        {"all purchases, each at its own date", {CostMethod::AverageAll, PurchaseAmount::Gross, false, "TL", {}, april}, "VIDA",
         3500, 20},
        {"in dollars", {CostMethod::AverageAll, PurchaseAmount::Gross, false, "D", {}, april}, "VIDA", 100 + 500.0 / 40, 20},
        {"up to a date", {CostMethod::AverageToDate, PurchaseAmount::Gross, false, "TL", february, april}, "VIDA", 3000, 10},
        {"net local amounts", {CostMethod::AverageAll, PurchaseAmount::NetLocal, false, "", {}, april}, "VIDA", 540, 20},
        {"invoices only", {CostMethod::AverageAll, PurchaseAmount::NetLocal, true, "", {}, april}, "VIDA", 90, 10},
        {"the card price", {CostMethod::CardPrice, PurchaseAmount::Gross, false, "TL", {}, february}, "VIDA", 60, 1},
        {"no purchases: the card price", {CostMethod::AverageToDate, PurchaseAmount::Gross, false, "TL", february, april},
         "SOMUN", 120, 1},
        {"purchases of 0: the card price, 1 when empty", {CostMethod::AverageAll, PurchaseAmount::Gross, false, "TL", {}, april},
         "PUL", 1, 1},
        {"an empty card price under the card method", {CostMethod::CardPrice, PurchaseAmount::Gross, false, "TL", {}, april},
         "PUL", 0, 1},
        {"no card under an average", {CostMethod::AverageAll, PurchaseAmount::Gross, false, "TL", {}, april}, "CIVI", 1, 1},
        {"no card under the card method", {CostMethod::CardPrice, PurchaseAmount::Gross, false, "TL", {}, april}, "CIVI", 0, 1},
        {"a blank code", {CostMethod::AverageAll, PurchaseAmount::Gross, false, "TL", {}, april}, " ", 0, 0},
    };
    for (const auto &c : cases) {
        const PurchaseCost cost = purchaseCost(session(), QString::fromUtf8(c.stock), c.basis);
        EXPECT_NEAR(cost.amount, c.amount, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(cost.quantity, c.quantity) << c.what;
    }
}

TEST_P(AverageCost, OneCallCostsAListInChunks)
{
    // One stock with purchases, one with only a card, and an empty code, followed by 1200 codes
    // that have neither card nor purchases.
    QStringList stocks{QStringLiteral("VIDA"), QStringLiteral("SOMUN"), QStringLiteral("")};
    for (int i = 0; i < 1200; ++i)
        stocks << QStringLiteral("X%1").arg(i);
    stocks << QStringLiteral("VIDA");
    const CostBasis basis{CostMethod::AverageAll, PurchaseAmount::Gross, false, QStringLiteral("TL"), {}, QDate(2025, 4, 1)};
    const auto costs = purchaseCosts(session(), stocks, basis);
    // The list holds 1204 entries, but the repeated VIDA shares one result; the empty code still
    // gets its own.
    EXPECT_EQ(costs.size(), 1203);
    // 3500 for 20 units is 175 each, so 4 units cost 700.
    EXPECT_DOUBLE_EQ(costs.value(QStringLiteral("VIDA")).costOf(4), 700);
    EXPECT_DOUBLE_EQ(costs.value(QStringLiteral("SOMUN")).costOf(2), 240);
    // The last generated code falls back to 1 a unit, which shows the end of the long list is
    // costed too.
    EXPECT_DOUBLE_EQ(costs.value(QStringLiteral("X1199")).costOf(3), 3);
    // The empty code's quantity is 0, and asking it for 3 units must still give 0.
    EXPECT_DOUBLE_EQ(costs.value(QString()).costOf(3), 0);
}

// A code meets its purchases and its card in the letter case the database
// compares codes in, the Turkish dotted and dotless i included.
TEST_P(AverageCost, ACodeFindsItsPurchasesInAnyLetterCase)
{
    // The card prices differ from the purchase averages of 25 and 10, so a code that missed its
    // purchases would show up as 9 for one unit. SİLGİ has no purchases and is meant to reach its
    // card price of 7.
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS) VALUES ('KAPI', 'Kapı', 9, 'TL'), "
                             "('iğne', 'İğne', 9, 'TL'), ('SİLGİ', 'Silgi', 7, 'TL')"));
    db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, FISTURU, FISNO, TARIH, MIKTAR, BCARPAN, TUTAR, DOVKOD) "
                             "VALUES (101, 'KAPI', 'G', 'Alış', 11, :T, 4, 1, 100, 'TL'), "
                             "(102, 'iğne', 'G', 'Alış', 12, :T, 5, 1, 50, 'TL')"),
              {{QStringLiteral("T"), vexa::platform::civilDateTime(QDate(2025, 1, 10))}});
    const struct
    {
        const char *stock;
        double amount, quantity;
    } cases[] = {{"kapı", 100, 4}, {"Kapı", 100, 4}, {"İĞNE", 50, 5}, {"silgi", 7, 1}};
    QStringList stocks;
    for (const auto &c : cases)
        stocks << QString::fromUtf8(c.stock);
    const CostBasis basis{CostMethod::AverageAll, PurchaseAmount::Gross, false, QStringLiteral("TL"), {}, QDate(2025, 4, 1)};
    // Two spellings of KAPI go into one call, and each must come back with the full 100 for 4
    // units under the spelling that was asked for.
    const auto costs = purchaseCosts(session(), stocks, basis);
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(costs.value(QString::fromUtf8(c.stock)).amount, c.amount) << c.stock;
        EXPECT_DOUBLE_EQ(costs.value(QString::fromUtf8(c.stock)).quantity, c.quantity) << c.stock;
    }
}

// Each day's stocks cost as one call per day would cost them.
TEST_P(AverageCost, CostsByDayAsEachDayAlone)
{
    const QDate february(2025, 2, 15);
    const QDate april(2025, 4, 1);
    const QMap<QDate, QStringList> stocksOf{{february, {QStringLiteral("VIDA"), QStringLiteral("SOMUN")}},
                                            {april, {QStringLiteral("VIDA"), QStringLiteral("SOMUN"), QStringLiteral("PUL")}}};
    for (const CostMethod method : {CostMethod::AverageAll, CostMethod::AverageToDate, CostMethod::CardPrice}) {
        // Both dates stay empty for the per-day call, since the map's keys supply them; the loop
        // below fills them in for the single-day calls.
        CostBasis basis{method, PurchaseAmount::Gross, false, QStringLiteral("D"), {}, {}};
        const auto byDay = purchaseCostsByDay(session(), stocksOf, basis);
        ASSERT_EQ(byDay.size(), 2);
        for (auto it = stocksOf.cbegin(); it != stocksOf.cend(); ++it) {
            // The day serves both as the purchase limit and as the card price's rate day.
            basis.upTo = basis.cardDay = it.key();
            const auto alone = purchaseCosts(session(), it.value(), basis);
            for (const QString &stock : it.value()) {
                SCOPED_TRACE(QString(costMethodText(method) + QLatin1Char(' ') + it.key().toString(Qt::ISODate) + QLatin1Char(' ') + stock)
                                 .toStdString());
                EXPECT_NEAR(byDay.value(it.key()).value(stock).amount, alone.value(stock).amount, 1e-9);
                EXPECT_DOUBLE_EQ(byDay.value(it.key()).value(stock).quantity, alone.value(stock).quantity);
            }
        }
    }
    // SOMUN's card of 3 $ stays 3 $ whatever the day; VIDA's 500 TL of March
    // counts only in April's average up to the date.
    const CostBasis dated{CostMethod::AverageToDate, PurchaseAmount::Gross, false, QStringLiteral("D"), {}, {}};
    const auto byDay = purchaseCostsByDay(session(), stocksOf, dated);
    EXPECT_NEAR(byDay.value(february).value(QStringLiteral("VIDA")).amount, 100, 1e-9);
    EXPECT_NEAR(byDay.value(april).value(QStringLiteral("VIDA")).amount, 100 + 500.0 / 40, 1e-9);
}

// Without the rate table a currency without a frozen rate converts at 1.
TEST_P(AverageCost, WithoutTheRateTableAmountsConvertAtOne)
{
    CostBasis basis{CostMethod::AverageAll, PurchaseAmount::Gross, false, QStringLiteral("TL"), {}, QDate(2025, 4, 1)};
    basis.useRateTable = false;
    // 100 dollars at 1 plus 500 lira gives 600, against 3500 with the table.
    EXPECT_NEAR(purchaseCost(session(), QStringLiteral("VIDA"), basis).amount, 600, 1e-9);
    EXPECT_NEAR(purchaseCost(session(), QStringLiteral("SOMUN"), basis).amount, 3, 1e-9);
}

VEXA_INSTANTIATE_BACKENDS(AverageCost);

TEST(CostMethodText, MatchesWithoutCaseButWithTheTrailingBlank)
{
    // The blank at the end belongs to the method's text: letter case may differ, but the same
    // words without the blank match nothing.
    EXPECT_EQ(costMethodOf(QStringLiteral("ortalama (tarih kontrol) ")), CostMethod::AverageToDate);
    EXPECT_EQ(costMethodOf(QStringLiteral("Ortalama (Tarih Kontrol)")), std::nullopt);
    EXPECT_EQ(costMethodOf(QString()), std::nullopt);
    for (CostMethod m : {CostMethod::AverageAll, CostMethod::AverageToDate, CostMethod::CardPrice})
        EXPECT_EQ(costMethodOf(costMethodText(m)), m);
}

} // namespace
