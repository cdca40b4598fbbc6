/*
 * Checks the FIFO cost pass, which works out the figures of each chosen stock in one run, against
 * the SQL function FIFO_OrtFiyat asked once for every figure, and then against sums worked out by
 * hand. SetUp fills STOKHAR_M_VIEW with a small set of lines; pass() collects what fifoPass hands
 * over into a map, and function() puts the same question to the database. The expected counts and
 * sums depend on that set, so a line added or changed there moves them. A test that needs more
 * lines inserts them itself before it runs the pass.
 */
#include "stock/costing/fifopass.h"
#include "stock/prices/fifofunction.h"

#include "core/settings/formats.h"
#include "framework/progress/progress.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"
#include "treasury/rates/paracevir.h"

#include <gtest/gtest.h>

#include <map>

using namespace vexa::stock;
using vexa::platform::civilDateTime;
using vexa::platform::SqlCondition;

namespace {

// Rates, lines and questions are all dated through this, so a bare day number in the table of
// lines can be set against one in a test.
QDateTime march(int day)
{
    return civilDateTime(QDate(2025, 3, day));
}

/// Stock VIDA bought in dollars in two depots at rates that change, sold,
/// returned and bought again on the day of an exit, some lines on a waybill
/// alone (FISNO 0), and sold beyond its purchases; SOMUN in lira only sold
/// and given back.
class FifoPass : public vexa::testing::SessionTest
{
protected:
    // One row of the table in SetUp. The net amount is not given but derived as price times
    // quantity, and the multiplier is written as 1, so these quantities are already in pieces.
    struct Line
    {
        const char *stock;
        int refno;
        const char *gc;
        int fisno;
        const char *kind;
        int day;
        double quantity;
        double price;
        const char *depot;
        const char *currency;
    };

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base only leaves the base's SetUp, so without this return the
        // inserts below would still run for a test already marked as skipped.
        if (IsSkipped())
            return;
        session().slot<vexa::core::Formats>().DovKod1 = QStringLiteral("TL");
        createTable(QStringLiteral("STOKHAR_M_VIEW"),
                    QStringLiteral("REFNO F 8, STOKKOD V 30, GC V 1, FISNO F 8, FISTURU V 30, TARIH D 8, NETFIYATD2 F 8, "
                                   "NETTUTARD2 F 8, DOVKOD V 3, MIKTAR F 8, BCARPAN F 8, DEPOKOD V 20, RAFKODU V 20"));
        // The rate changes on the 5th and the 9th, days with dollar exits of their own, so the
        // pass and the function can part if one of them takes a neighbouring day's rate.
        vexa::testing::insertDollarRates(db(), {{march(1), 30}, {march(5), 31}, {march(9), 33}});
        const Line lines[] = {
            {"VIDA", 1, "G", 1, "Alış", 2, 10, 5, "MERKEZ", "D"},
            {"VIDA", 2, "G", 1, "Alış", 3, 10, 6, "MERKEZ", "D"},
            {"VIDA", 3, "C", 1, "Satış", 4, 4, 9, "MERKEZ", "D"},
            {"VIDA", 4, "C", 1, "Satış", 5, 8, 9, "MERKEZ", "D"},
            {"VIDA", 5, "G", 1, "Alış", 5, 5, 8, "MERKEZ", "D"},
            {"VIDA", 6, "G", 1, "İade alınan", 6, 2, 6.5, "MERKEZ", "D"},
            {"VIDA", 7, "C", 1, "İade verilen", 7, 1, 5, "MERKEZ", "D"},
            {"VIDA", 8, "G", 0, "Alış", 8, 3, 9, "MERKEZ", "D"},
            {"VIDA", 9, "C", 1, "Satış", 9, 30, 10, "MERKEZ", "D"},
            {"VIDA", 10, "G", 1, "Üretim işlem", 4, 4, 7, "DEPO2", "TL"},
            {"VIDA", 11, "C", 1, "Satış", 6, 2, 9, "DEPO2", "TL"},
            {"VIDA", 12, "C", 0, "Satış", 10, 1, 9, "MERKEZ", "D"},
            {"VIDA", 13, "G", 1, "Alış", 10, 6, 2, "DEPO2", "TL"},
            {"VIDA", 14, "C", 1, "Satış", 10, 7, 9, "DEPO2", "TL"},
            {"SOMUN", 15, "C", 1, "Satış", 3, 5, 2, "MERKEZ", "TL"},
            {"SOMUN", 16, "G", 1, "İade alınan", 4, 2, 2, "MERKEZ", "TL"},
        };
        for (const Line &l : lines)
            db().exec(QStringLiteral("INSERT INTO STOKHAR_M_VIEW VALUES (:R, :S, :GC, :F, :K, :T, :P, :A, :DOV, :M, 1, :DEPO, '')"),
                      {{QStringLiteral("R"), l.refno},
                       {QStringLiteral("S"), QLatin1String(l.stock)},
                       {QStringLiteral("GC"), QLatin1String(l.gc)},
                       {QStringLiteral("F"), l.fisno},
                       {QStringLiteral("K"), QString::fromUtf8(l.kind)},
                       {QStringLiteral("T"), march(l.day)},
                       {QStringLiteral("P"), l.price},
                       {QStringLiteral("A"), l.price * l.quantity},
                       {QStringLiteral("DOV"), QLatin1String(l.currency)},
                       {QStringLiteral("M"), l.quantity},
                       {QStringLiteral("DEPO"), QLatin1String(l.depot)}});
    }

    void addSqlFunctions(vexa::core::SqlFunctions &functions) override
    {
        // function() calls FIFO_OrtFiyat by name inside a query, so the database has to know the
        // SQL functions before a test asks.
        functions.add(vexa::treasury::paracevirFunction());
        functions.add(fifoFunction());
    }

    /// The stocks of one pass by code.
    std::map<QString, FifoStock> pass(const FifoRun &run)
    {
        std::map<QString, FifoStock> stocks;
        vexa::framework::Progress progress;
        // The stock is copied into the map, so the result outlives the callback. A code handed
        // over twice would keep only its last entry.
        fifoPass(session(), run, [&](const FifoStock &s) { stocks[s.STOKKOD] = s; }, progress);
        return stocks;
    }

    // `devir` picks the question: "D" asks for the value on hand, "C" for the cost of the exits
    // between `from` and `to`. When a single line's cost is asked for, `fisno` carries the line's
    // REFNO, not its FISNO. Depot, shelf and currency come from the run, so both sides answer for
    // the same choice.
    double function(const QString &stock, const QDateTime &day, double fisno, const char *devir, const QDateTime &from,
                    const QDateTime &to, const FifoRun &run)
    {
        // A null answer turns into 0 here, so it counts as equal to a cost of 0 from the pass.
        return db()
            .scalar(QStringLiteral("SELECT FIFO_OrtFiyat(:S, :T, 'F', '', :FISNO, :DEVIR, :BAS, :BIT, :DEPO, :RAF, :DOV)"),
                    {{QStringLiteral("S"), stock},
                     {QStringLiteral("T"), day},
                     {QStringLiteral("FISNO"), fisno},
                     {QStringLiteral("DEVIR"), QLatin1String(devir)},
                     {QStringLiteral("BAS"), from},
                     {QStringLiteral("BIT"), to},
                     {QStringLiteral("DEPO"), run.depot},
                     {QStringLiteral("RAF"), run.shelf},
                     {QStringLiteral("DOV"), run.currency}})
            .toDouble();
    }
};

TEST_P(FifoPass, EveryAnswerIsTheFunctionsForTheSameRun)
{
    int compared = 0;
    for (const char *depot : {"", "MERKEZ", "DEPO2"}) {
        for (const char *currency : {"", "TL", "D"}) {
            const FifoRun run{QLatin1String(depot), QString(), QLatin1String(currency), {}, {}};
            const std::map<QString, FifoStock> stocks = pass(run);
            // DEPO2 has lines of VIDA alone, so its runs give one stock; the others give VIDA and
            // SOMUN.
            ASSERT_EQ(stocks.size(), *depot == 'D' ? 1u : 2u) << depot;
            for (const auto &[code, stock] : stocks) {
                const std::string what = code.toStdString() + ' ' + depot + ' ' + currency;
                // The days run from the one before the first purchase to the one after the last
                // line, so the empty start and the oversold end are compared too.
                for (int day = 1; day <= 11; ++day) {
                    EXPECT_NEAR(stock.valueOnHand(march(day)), function(code, march(day), 0, "D", {}, {}, run), 1e-9)
                        << what << " D on " << day;
                    // On days 1 to 3 the period ends before it begins on the 4th; the two sides
                    // have to agree there as well.
                    EXPECT_NEAR(stock.periodExitCost(march(day), march(4), march(day)),
                                function(code, march(day), 0, "C", march(4), march(day), run), 1e-9)
                        << what << " C to " << day;
                }
                const std::vector<FifoLineFigures> figures = stock.lineFigures();
                // Figures stand in the order of the lines, one for one, and the shared index below
                // relies on it.
                ASSERT_EQ(figures.size(), stock.lines.size());
                for (std::size_t i = 0; i < stock.lines.size(); ++i) {
                    const FifoLine &line = stock.lines[i];
                    const QDateTime day = vexa::platform::civilFromMsecs(line.day);
                    const double expected = function(code, day, line.refno, "", {}, {}, run);
                    EXPECT_NEAR(stock.lineCost(day, line.refno), expected, 1e-9) << what << " line " << line.refno;
                    EXPECT_NEAR(figures[i].cost, expected, 1e-9) << what << " walked line " << line.refno;
                    ++compared;
                }
            }
        }
    }
    // Guards against loops that compare nothing. Each of the three currencies sees 14 VIDA and 2
    // SOMUN lines over both depots, 10 and 2 in MERKEZ, and 4 of VIDA in DEPO2.
    EXPECT_EQ(compared, 3 * (14 + 2) + 3 * (10 + 2) + 3 * 4);
}

// The layers in MERKEZ are 10 at 5, 10 at 6, 5 at 8 and 3 at 9, and exits use them up from the
// oldest. The 2 pieces taken back on the 6th form no layer.
TEST_P(FifoPass, TheWalkCostsWhatTheLayersHoldAndNoMore)
{
    const std::map<QString, FifoStock> stocks = pass({QStringLiteral("MERKEZ"), QString(), QString(), {}, {}});
    const FifoStock &vida = stocks.at(QStringLiteral("VIDA"));
    const std::vector<FifoLineFigures> figures = vida.lineFigures();
    // Finds a figure through the position of its line, so `refno` has to be one of VIDA's lines in
    // MERKEZ.
    const auto at = [&](int refno) {
        const auto found = std::find_if(vida.lines.begin(), vida.lines.end(), [&](const FifoLine &l) { return l.refno == refno; });
        return figures[std::size_t(found - vida.lines.begin())];
    };
    EXPECT_DOUBLE_EQ(at(3).cost, 4 * 5.0);
    EXPECT_DOUBLE_EQ(at(4).cost, 6 * 5 + 2 * 6.0) << "the exit takes the rest of the first layer, then the second";
    EXPECT_DOUBLE_EQ(at(7).cost, 6.0) << "a return given is an exit";
    // 13 issued of 28 in the layers (the waybill's 3 among them): 17 left
    // of 30, and the exit of 30 costs only those.
    EXPECT_DOUBLE_EQ(at(9).cost, 7 * 6 + 5 * 8 + 3 * 9.0);
    EXPECT_DOUBLE_EQ(at(12).cost, 0) << "nothing left in the layers";
    EXPECT_DOUBLE_EQ(at(5).cost, 0) << "an entry";
    // After the exit of the 5th, what is on hand: 20 bought, 12 gone.
    EXPECT_DOUBLE_EQ(at(4).valueAfter, 110 - (10 * 5 + 2 * 6.0));
    // 150 for 25 pieces makes 6; the 2 pieces taken back at 6.5 stay out of both the sum and the
    // divisor.
    EXPECT_DOUBLE_EQ(at(6).averageCost, (50 + 60 + 40) / 25.0) << "a return received is no purchase";
    EXPECT_DOUBLE_EQ(figures.front().averageCost, 5);
}

// A purchase of two boxes of 12 and an exit of 6 pieces: every figure is
// by the piece, the unit every quantity is multiplied by.
TEST_P(FifoPass, APurchaseInBoxesIsAveragedByThePiece)
{
    // Two boxes of 12 are 24 pieces for 240, so 10 a piece; dividing by the quantity as entered
    // would give 120. The exit's own price of 15 must not reach the averages.
    db().exec(QStringLiteral("INSERT INTO STOKHAR_M_VIEW VALUES (21, 'KUTU', 'G', 1, 'Alış', :T1, 10, 240, 'TL', 2, 12, 'MERKEZ', ''), "
                             "(22, 'KUTU', 'C', 1, 'Satış', :T2, 15, 90, 'TL', 6, 1, 'MERKEZ', '')"),
              {{QStringLiteral("T1"), march(2)}, {QStringLiteral("T2"), march(3)}});
    FifoRun run;
    // The lines of SetUp are in the table as well, so the run is limited to the stock added here.
    run.stocks = SqlCondition::equals(QStringLiteral("H.STOKKOD"), QStringLiteral("KUTU"));
    const std::vector<FifoLineFigures> figures = pass(run).at(QStringLiteral("KUTU")).lineFigures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_DOUBLE_EQ(figures[0].averageCost, 10);
    EXPECT_DOUBLE_EQ(figures[0].averageValue, 240);
    EXPECT_DOUBLE_EQ(figures[1].averageCost, 10);
    EXPECT_DOUBLE_EQ(figures[1].averageValue, 18 * 10.0);
    EXPECT_DOUBLE_EQ(figures[1].cost, 6 * 10.0);
    EXPECT_DOUBLE_EQ(figures[1].valueAfter, 18 * 10.0);
}

TEST_P(FifoPass, TheRunChoosesItsStocksAndMarksTheLinesItCounts)
{
    FifoRun run;
    run.stocks = SqlCondition::equals(QStringLiteral("H.STOKKOD"), QStringLiteral("somun"));
    // This condition marks lines and drops none: the exit of the 3rd stays in the stock with
    // `counted` false. Both conditions name their columns through the alias H, which the pass's
    // query has to provide.
    run.counted = SqlCondition(QStringLiteral("H.TARIH >= :BAS"), {{QStringLiteral("BAS"), march(4)}});
    const std::map<QString, FifoStock> stocks = pass(run);
    ASSERT_EQ(stocks.size(), 1u);
    const FifoStock &somun = stocks.begin()->second;
    EXPECT_EQ(somun.STOKKOD, QStringLiteral("SOMUN")) << "the code is found as the database compares it";
    ASSERT_EQ(somun.lines.size(), 2u);
    EXPECT_FALSE(somun.lines[0].counted);
    EXPECT_TRUE(somun.lines[1].counted);

    vexa::framework::Progress cancelled;
    // Cancelled before it begins, the pass has to leave by the exception and not return as if it
    // had finished.
    cancelled.cancel();
    EXPECT_THROW(fifoPass(session(), {}, [](const FifoStock &) {}, cancelled), vexa::framework::WorkCancelled);
}

VEXA_INSTANTIATE_BACKENDS(FifoPass);

} // namespace
