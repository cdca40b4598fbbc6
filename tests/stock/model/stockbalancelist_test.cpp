/*
 * Loads StockBalanceList from a small set of movements with hand-computed results and checks which
 * cards are listed, how entries and exits are summed and how the balance is priced by card,
 * average or FIFO. The fixture enters cards and movements through card() and line(). A test then
 * fills a StockBalanceOptions, calls load() and reads the rows back by stock code with codes() and
 * value(). One list is often loaded several times: a load that succeeds replaces the rows, one
 * that throws leaves them. FIFO figures are also held against the SQL function FIFO_OrtFiyat.
 */
#include "stock/balancelist/stockbalancelist.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "stock/prices/fifofunction.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"
#include "tests/stock/model/stepprogress.h"
#include "treasury/rates/paracevir.h"
#include "treasury/treasurymessages.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

// Ten in the morning rather than midnight, so that a movement on the last day of a range is found
// only when that day counts whole.
QDateTime movementTime(int month, int day)
{
    return platform::civilDateTime(QDate(2024, month, day), QTime(10, 0));
}

/// Cards of every kind of balance (none, below the critical level, plenty,
/// negative, only received returns, boxes of 12) and one without movements,
/// in TL; the dollar at 30 from 1 January and 40 from 1 March.
class StockBalanceListing : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        // Emptied first so that TL and D are the only currencies and "XYZ" is certain to be
        // unknown in the refusal test.
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('D', 'Dolar')"_s);
        vexa::testing::insertDollarRates(db(), {{platform::civilDateTime(QDate(2024, 1, 1)), 30},
                                                {platform::civilDateTime(QDate(2024, 3, 1)), 40}});
        card("SIFIR", 0);
        card("KRITIK", 5);
        card("BOL", 5);
        // An empty QVariant is stored as NULL. The critical listing takes such a level as 0, which
        // puts EKSI with its balance of -2 below it.
        card("EKSI", QVariant());
        card("IADE", QVariant());
        card("KUTU", 0);
        card("HAREKETSIZ", 0);
        line("SIFIR", "G", 10, 100, movementTime(1, 5));
        line("SIFIR", "C", 10, 150, movementTime(1, 6));
        // Ten pieces for 10 dollars, one dollar each. This line and the next fall before March, so
        // their own days give the rate of 30.
        line("KRITIK", "G", 10, 10, movementTime(1, 5), "Alış", "D");
        line("KRITIK", "C", 7, 7, movementTime(2, 5), "Satış", "D");
        line("BOL", "G", 20, 240, movementTime(1, 10));
        line("EKSI", "C", 2, 30, movementTime(2, 1));
        // An entry that raises the balance to 4 but does not count as a purchase, so IADE has no
        // average price.
        line("IADE", "G", 4, 40, movementTime(2, 1), "İade alınan");
        // The next line is in boxes of 12: 2 boxes are 24 pieces, and 240 for them makes 10 a
        // piece. The factor goes back to 1 afterwards because line() reads it on each call.
        m_factor = 12;
        line("KUTU", "G", 2, 240, movementTime(2, 2));
        m_factor = 1;
    }

    // The FIFO tests call FIFO_OrtFiyat in SQL of their own, so it has to be registered with the
    // connection.
    void addSqlFunctions(core::SqlFunctions &functions) override
    {
        functions.add(treasury::paracevirFunction());
        functions.add(fifoFunction());
    }

    /// A card with a purchase price of 12 TL, a sales price of 15 TL and
    /// VAT 20.
    void card(const char *code, const QVariant &critical)
    {
        // The price of 12 is taken as including VAT: without it the inventory shows 12 / 1.2 = 10.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, GIRFIYAT, GIRPCNS, SATFIYAT, SATPCNS, KDV, KRTSTOK) "
                  "VALUES (:K, :C, 'ADET', 'M', 12, 'TL', 15, 'TL', 20, :R)"_s,
                  {{u"K"_s, QString::fromUtf8(code)}, {u"C"_s, QString(QString::fromUtf8(code) + u" adı"_s)}, {u"R"_s, critical}});
    }

    /// A line of `quantity` (in units of m_factor) for `amount` net, VAT 20,
    /// at depot MERKEZ.
    void line(const char *code, const char *gc, double quantity, double amount, const QDateTime &when,
              const char *kind = nullptr, const char *currency = "TL")
    {
        // One counter gives both REFNO and, with 100 added, FISNO, so each line is a slip of its
        // own.
        ++m_key;
        // TUTAR is 1.2 times NETTUTARD, 288 beside 240 for BOL, so an expected sum of 240 cannot
        // come from the wrong column. Without a given kind, the kind of slip follows from the
        // direction.
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, FISTURU, TARIH, MIKTAR, BCARPAN, DOVKOD, NETTUTARD, "
                  "TUTAR, KDV, DEPOKOD) VALUES (:R, :F, :K, :GC, :T, :D, :M, :B, :DOV, :N, :TU, 20, :DEPO)"_s,
                  {{u"R"_s, m_key},
                   {u"F"_s, 100 + m_key},
                   {u"K"_s, QString::fromUtf8(code)},
                   {u"GC"_s, QString::fromLatin1(gc)},
                   {u"T"_s, kind ? QString::fromUtf8(kind) : QString::fromUtf8(*gc == 'G' ? "Alış" : "Satış")},
                   {u"D"_s, when},
                   {u"M"_s, quantity},
                   {u"B"_s, m_factor},
                   {u"DOV"_s, QString::fromLatin1(currency)},
                   {u"N"_s, amount},
                   {u"TU"_s, amount * 1.2},
                   {u"DEPO"_s, m_depot}});
    }

    // Leaves withZeroBalances alone, so SIFIR stays out and the set-up's movements give five rows.
    StockBalanceOptions inventory(BalanceMethod method)
    {
        StockBalanceOptions o;
        o.inventory = true;
        o.currency = u"TL"_s;
        o.method = method;
        return o;
    }

    /// The listing's STOKKOD column.
    QStringList codes(StockBalanceList &list)
    {
        // Keeps the order of the listing, so comparing with a QStringList checks the sorting by
        // code as well. Record numbers run from 1.
        QStringList all;
        platform::MemoryDataset &rows = list.rows();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            all << rows.valueAt(recNo, rows.fieldByName(u"STOKKOD"_s).index()).toString();
        return all;
    }

    /// `field` of the row of `code`.
    double value(StockBalanceList &list, const char *code, const char *field)
    {
        platform::MemoryDataset &rows = list.rows();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            if (rows.valueAt(recNo, rows.fieldByName(u"STOKKOD"_s).index()).toString() == QString::fromUtf8(code))
                return rows.valueAt(recNo, rows.fieldByName(QLatin1String(field)).index()).toDouble();
        // Fails the test here because the 0 returned next is also an expected figure in several
        // cases and would pass unnoticed.
        ADD_FAILURE() << code << " is not listed";
        return 0;
    }

    framework::Progress progress;
    double m_key = 0;
    // Read by line() along with m_depot; a test changes them before it enters a line, and they
    // hold until changed again.
    double m_factor = 1;
    QString m_depot = u"MERKEZ"_s;
};

// The balances are SIFIR 0, KRITIK 3, BOL 20, EKSI -2, IADE 4 and KUTU 24; HAREKETSIZ has no
// movement and is never listed. Critical means strictly below the level: KRITIK has 3 under 5,
// while SIFIR's 0 is not under 0. Both code bounds include the bound itself, and an empty one sets
// no limit.
TEST_P(StockBalanceListing, ZeroBalancesCriticalLevelsAndRangesChooseTheCards)
{
    const struct
    {
        const char *what;
        bool withZeros;
        bool critical;
        const char *from;
        const char *to;
        QStringList listed;
    } cases[] = {
        {"every card with a movement", true, false, "", "", {u"BOL"_s, u"EKSI"_s, u"IADE"_s, u"KRITIK"_s, u"KUTU"_s, u"SIFIR"_s}},
        {"an exact zero balance left out", false, false, "", "", {u"BOL"_s, u"EKSI"_s, u"IADE"_s, u"KRITIK"_s, u"KUTU"_s}},
        {"critical: a level above the balance, an empty level 0", false, true, "", "", {u"EKSI"_s, u"KRITIK"_s}},
        {"critical with zeros: a zero balance under a level of 0 stays out", true, true, "", "", {u"EKSI"_s, u"KRITIK"_s}},
        {"only the upper bound", false, false, "", "IADE", {u"BOL"_s, u"EKSI"_s, u"IADE"_s}},
        {"only the lower bound", true, false, "KR", "", {u"KRITIK"_s, u"KUTU"_s, u"SIFIR"_s}},
    };
    StockBalanceList list(session(), false);
    for (const auto &c : cases) {
        // Built anew for each case so that no bound or switch carries over, while the list itself
        // is shared and must drop the rows of the case before.
        StockBalanceOptions o;
        o.currency = u"TL"_s;
        o.withZeroBalances = c.withZeros;
        o.criticalOnly = c.critical;
        o.stockFrom = QLatin1String(c.from);
        o.stockTo = QLatin1String(c.to);
        list.load(o, progress);
        EXPECT_EQ(codes(list), c.listed) << c.what;
    }
    // The inventory has no critical level to ask.
    StockBalanceList stock(session(), true);
    StockBalanceOptions o = inventory(BalanceMethod::CardPrice);
    o.criticalOnly = true;
    stock.load(o, progress);
    // The six cards with movements less SIFIR. Had the critical switch been obeyed, only EKSI and
    // KRITIK would be left.
    EXPECT_EQ(codes(stock).size(), 5);
}

TEST_P(StockBalanceListing, TheBalanceListSumsCardPricesOrTheMovementsInTheReportCurrency)
{
    StockBalanceList list(session(), false);
    StockBalanceOptions o;
    o.currency = u"d"_s;
    // The same code as lower and upper bound picks out a single card.
    o.stockFrom = o.stockTo = u"KRITIK"_s;
    list.load(o, progress);
    EXPECT_EQ(list.currencyName(), u"Dolar"_s);
    EXPECT_EQ(list.options().currency, u"D"_s) << "upper-cased";
    // Card prices in TL, at the dollar's rate of each movement's day.
    EXPECT_DOUBLE_EQ(value(list, "KRITIK", "GIRTOP"), 10 * 12 / 30.0);
    EXPECT_DOUBLE_EQ(value(list, "KRITIK", "CIKTOP"), 7 * 15 / 30.0);
    // Exits less entries: 3.5 - 4 = -0.5 dollars. BAKIYE runs the other way, entries less exits,
    // 10 - 7 = 3.
    EXPECT_DOUBLE_EQ(value(list, "KRITIK", "GCFARK"), 7 * 15 / 30.0 - 10 * 12 / 30.0);
    EXPECT_DOUBLE_EQ(value(list, "KRITIK", "BAKIYE"), 3);

    // Now the amounts of the lines count and no longer the card prices: SIFIR was bought for 100
    // and sold for 150, where its card would give 120 and 150.
    o.method = BalanceMethod::Movements;
    o.currency = u"TL"_s;
    o.stockFrom = QString();
    o.stockTo = u"SIFIR"_s;
    // SIFIR has a balance of 0 and would otherwise not be there for value() to find.
    o.withZeroBalances = true;
    list.load(o, progress);
    EXPECT_DOUBLE_EQ(value(list, "KRITIK", "GIRTOP"), 10 * 30.0) << "the line's dollars at its day";
    EXPECT_DOUBLE_EQ(value(list, "SIFIR", "GIRTOP"), 100);
    EXPECT_DOUBLE_EQ(value(list, "SIFIR", "CIKTOP"), 150);
    EXPECT_DOUBLE_EQ(value(list, "SIFIR", "GCFARK"), 50);
    // A unit of 12 counts in base units.
    EXPECT_DOUBLE_EQ(value(list, "KUTU", "GMIKTAR"), 24);
}

// The average divides the amounts of the purchases by their pieces: BOL 240 / 20 = 12, KUTU 240 /
// 24 = 10, KRITIK 10 dollars at 30 over 10 pieces = 30. BTUTAR is that price times the balance, 30
// * 3 = 90 for KRITIK. IADE has received returns alone, so both its price and its value are 0.
TEST_P(StockBalanceListing, TheInventoryPricesByCardOrAverageWithOrWithoutVat)
{
    StockBalanceList list(session(), true);
    const struct
    {
        const char *what;
        BalanceMethod method;
        bool withoutVat;
        const char *code;
        double price;
        double balanceValue;
    } cases[] = {
        {"card price", BalanceMethod::CardPrice, false, "BOL", 12, 240},
        {"card price without VAT", BalanceMethod::CardPrice, true, "BOL", 10, 200},
        {"average", BalanceMethod::Average, false, "BOL", 12, 240},
        {"average without VAT", BalanceMethod::Average, true, "BOL", 10, 200},
        {"average of boxes of 12, per piece", BalanceMethod::Average, false, "KUTU", 10, 240},
        {"average of received returns only", BalanceMethod::Average, false, "IADE", 0, 0},
        {"average in dollars: sold at 30", BalanceMethod::Average, false, "KRITIK", 30, 90},
    };
    for (const auto &c : cases) {
        StockBalanceOptions o = inventory(c.method);
        o.withoutVat = c.withoutVat;
        list.load(o, progress);
        EXPECT_NEAR(value(list, c.code, "BFIYAT"), c.price, 1e-9) << c.what;
        EXPECT_NEAR(value(list, c.code, "BTUTAR"), c.balanceValue, 1e-9) << c.what;
        // The cost of what was sold is the unit price times the exits, 30 * 7 = 210 for KRITIK and
        // 0 for BOL, which sold nothing.
        EXPECT_NEAR(value(list, c.code, "SMMALIYET"), c.price * value(list, c.code, "CMIKTAR"), 1e-9) << c.what;
    }
    StockBalanceOptions o = inventory(BalanceMethod::CardPrice);
    o.withoutVat = true;
    list.load(o, progress);
    EXPECT_DOUBLE_EQ(value(list, "BOL", "GIRFIYAT"), 10) << "the card's price shown without VAT";
    // BAKMIK leaves received returns out, and IADE's 4 pieces are nothing else.
    EXPECT_DOUBLE_EQ(value(list, "IADE", "BAKMIK"), 0);

    // Today's rate in place of each line's own: the dollar purchase at 40.
    o = inventory(BalanceMethod::Average);
    // The last rate entered holds from 1 March 2024 onwards, so the result does not depend on the
    // day the test runs.
    o.rateDate = RateDate::Today;
    list.load(o, progress);
    EXPECT_DOUBLE_EQ(value(list, "KRITIK", "BFIYAT"), 40);
}

TEST_P(StockBalanceListing, AFailedOrCancelledListingKeepsThePreviousRows)
{
    StockBalanceList list(session(), true);
    // Sets the state that has to survive: five rows, priced by card.
    list.load(inventory(BalanceMethod::CardPrice), progress);
    ASSERT_EQ(list.rows().recordCount(), 5);

    const struct
    {
        const char *currency;
        QString warning;
    } refused[] = {{" ", vexa::treasury::messages::NoReportCurrency}, {"XYZ", vexa::treasury::messages::ReportCurrencyNotFound}};
    for (const auto &c : refused) {
        StockBalanceOptions o = inventory(BalanceMethod::CardPrice);
        o.currency = QLatin1String(c.currency);
        // With zero balances a completed load would have six rows, so a count of 5 shows that the
        // earlier ones are still there.
        o.withZeroBalances = true;
        try {
            list.load(o, progress);
            // Reached only when load() did not throw.
            ADD_FAILURE() << c.currency << " listed";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), c.warning);
        }
        EXPECT_EQ(list.rows().recordCount(), 5) << c.currency;
    }

    vexa::testing::StepProgress cancelling;
    // StepProgress cancels at the first poll that finds two steps done, which stops the load after
    // it has begun.
    cancelling.cancelAt = 2;
    StockBalanceOptions o = inventory(BalanceMethod::Average);
    o.withZeroBalances = true;
    EXPECT_THROW(list.load(o, cancelling), framework::WorkCancelled);
    EXPECT_EQ(list.rows().recordCount(), 5);
    // The options are kept along with the rows; the cancelled load had asked for Average.
    EXPECT_EQ(list.options().method, BalanceMethod::CardPrice);
}

TEST_P(StockBalanceListing, MovementConditionsRestrictTheSumsAndTheAverages)
{
    // A second depot's purchase of BOL at 20 a piece.
    m_depot = u"YAN"_s;
    line("BOL", "G", 10, 200, movementTime(3, 2));
    StockBalanceList list(session(), true);
    StockBalanceOptions o = inventory(BalanceMethod::Average);
    EXPECT_NO_THROW(list.load(o, progress));
    EXPECT_DOUBLE_EQ(value(list, "BOL", "BAKIYE"), 30);
    // Both depots together: (240 + 200) / (20 + 10). With the depot set to YAN only 200 / 10 = 20
    // remains, and the other cards drop out for want of a movement there.
    EXPECT_DOUBLE_EQ(value(list, "BOL", "BFIYAT"), 440.0 / 30);

    o.depot = u"YAN"_s;
    list.load(o, progress);
    EXPECT_EQ(codes(list), QStringList{u"BOL"_s});
    EXPECT_DOUBLE_EQ(value(list, "BOL", "BFIYAT"), 20);

    o.depot = QString();
    o.from = QDate(2024, 3, 1);
    // The purchase was at 10:00 on this day, so a limit at its midnight would miss it. The balance
    // is then 10, since BOL's 20 of January lie before the start.
    o.to = QDate(2024, 3, 2);
    list.load(o, progress);
    EXPECT_EQ(codes(list), QStringList{u"BOL"_s}) << "the last day counts whole";
    EXPECT_DOUBLE_EQ(value(list, "BOL", "BAKIYE"), 10);
}

// FIFO: the value on hand at V and the cost of the exits from S to V, as
// FIFO_OrtFiyat gives them for the same depot, shelf and currency.
TEST_P(StockBalanceListing, FifoValuesTheBalanceAsTheFunctionDoes)
{
    // The exit of 15 uses up the 10 bought at 8 and then 5 of those at 12, a cost of 80 + 60 =
    // 140. The 5 left are worth 60.
    card("FIFO", 0);
    line("FIFO", "G", 10, 80, movementTime(1, 5));
    line("FIFO", "G", 10, 120, movementTime(1, 10));
    line("FIFO", "C", 15, 300, movementTime(1, 20));
    // More went out than was bought: what came back unbought stays as value.
    card("ARTI", 0);
    // The sale of 10 uses up the 5 purchased for 50 and finds no more purchases, so the cost stays
    // at 50 and the 30 of the returned goods is left as value with a balance of 0.
    line("ARTI", "G", 5, 50, movementTime(1, 5));
    line("ARTI", "G", 5, 30, movementTime(1, 6), "İade alınan");
    line("ARTI", "C", 10, 100, movementTime(1, 7));

    // Asks FIFO_OrtFiyat for one figure: "D" gives the value on hand at the day, "C" the cost of
    // the exits since `from`. A query without a row gives -1, as 0 is a figure a sold-out card can
    // have.
    const auto function = [this](const char *code, const char *devir, const QDate &day, const QDate &from,
                                 const char *currency) {
        platform::Query q(db(), u"SELECT FIFO_OrtFiyat(:K, :V, 'F', '', 0, :DEVIR, :S, :E, '', '', :DOV) AS X"_s);
        q.exec({{u"K"_s, QString::fromLatin1(code)},
                {u"V"_s, platform::civilDateTime(day)},
                {u"DEVIR"_s, QString::fromLatin1(devir)},
                {u"S"_s, platform::civilDateTime(from)},
                {u"E"_s, platform::civilDateTime(day)},
                {u"DOV"_s, QString::fromLatin1(currency)}});
        return q.next() ? q.number(u"X"_s) : -1;
    };

    // Taken over the whole listing and not per card: the last movement is KRITIK's sale of 5
    // February, although FIFO's own last is on 20 January. A later line in the set-up would move
    // this day.
    const QDate dayAfterTheLast(2024, 2, 6), first(2024, 1, 5);
    // A value at 15 January comes before the sale of the 20th, so all 20 pieces are on hand for
    // 200 and nothing is sold. In dollars the figures are divided by 30, the rate in January.
    const struct
    {
        const char *what;
        QDate from, to;
        const char *currency;
        QDate valuation, start;
        double fifoValue, fifoSold;
    } cases[] = {
        {"no dates: the day after the last movement, from the first", {}, {}, "TL", dayAfterTheLast, first, 60, 140},
        {"only the start: still the day after the last", QDate(2024, 1, 8), {}, "TL", dayAfterTheLast, QDate(2024, 1, 8), 60, 140},
        {"the end: its day", {}, QDate(2024, 1, 15), "TL", QDate(2024, 1, 15), first, 200, 0},
        {"in dollars", {}, {}, "D", dayAfterTheLast, first, 2, 140 / 30.0},
    };
    StockBalanceList list(session(), true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StockBalanceOptions o = inventory(BalanceMethod::Fifo);
        o.from = c.from;
        o.to = c.to;
        o.currency = QLatin1String(c.currency);
        o.withZeroBalances = true;
        list.load(o, progress);
        EXPECT_NEAR(value(list, "FIFO", "BIRIMFIYAT"), c.fifoValue, 1e-9);
        EXPECT_NEAR(value(list, "FIFO", "SMMALIYET"), c.fifoSold, 1e-9);
        // The value on hand spread over the listed balance, 60 / 5 = 12 when no dates are given.
        EXPECT_NEAR(value(list, "FIFO", "BFIYAT"), c.fifoValue / value(list, "FIFO", "BAKIYE"), 1e-9);
        EXPECT_NEAR(value(list, "FIFO", "BTUTAR"), c.fifoValue, 1e-9);
        // Goes through the other cards too, so the list and the function must also agree where the
        // table has no figure.
        for (const QString &code : codes(list)) {
            // Kept in a variable because constData() points into it; a temporary would be gone
            // before `stock` is used.
            const QByteArray bytes = code.toLatin1();
            const char *stock = bytes.constData();
            EXPECT_NEAR(value(list, stock, "BIRIMFIYAT"), function(stock, "D", c.valuation, c.start, c.currency), 1e-9) << stock;
            EXPECT_NEAR(value(list, stock, "BIRIMFIYATCIK"), function(stock, "C", c.valuation, c.start, c.currency), 1e-9) << stock;
        }
    }
    // A balance of 0: the unit price is the value left, the balance worth 0.
    StockBalanceOptions o = inventory(BalanceMethod::Fifo);
    // ARTI is looked up below and its balance is 0.
    o.withZeroBalances = true;
    list.load(o, progress);
    EXPECT_DOUBLE_EQ(value(list, "ARTI", "BAKIYE"), 0);
    EXPECT_DOUBLE_EQ(value(list, "ARTI", "BFIYAT"), 30);
    EXPECT_DOUBLE_EQ(value(list, "ARTI", "BTUTAR"), 0);
    EXPECT_DOUBLE_EQ(value(list, "ARTI", "SMMALIYET"), 50) << "the units beyond the purchases cost nothing";
    EXPECT_DOUBLE_EQ(value(list, "ARTI", "BAKMIK"), 5) << "the entries but the received returns";
}

// Codes equal by the firm's Turkish case rules are one stock on both
// servers: the lines of "kırmızı" and "Kırmızı" are valued with the card
// KIRMIZI's, the first of them in its own spelling. "vida" is "VİDA" by those
// rules, no line of VIDA.
TEST_P(StockBalanceListing, FifoValuesTheLinesWhoseCodeDiffersOnlyInCase)
{
    // KIRMIZI gathers three spellings: 10 at 8 and 10 at 12 came in, 15 went out, leaving 5 worth
    // 60. VIDA keeps its own 4 for 40; had "vida" been counted in, it would have 10 for 640.
    card("KIRMIZI", 0);
    line("kırmızı", "G", 10, 80, movementTime(1, 5));
    line("KIRMIZI", "G", 10, 120, movementTime(1, 10));
    line("Kırmızı", "C", 15, 300, movementTime(1, 20));
    card("VIDA", 0);
    line("VIDA", "G", 4, 40, movementTime(1, 5));
    line("vida", "G", 6, 600, movementTime(1, 6));

    StockBalanceOptions o = inventory(BalanceMethod::Fifo);
    // Fixes the valuation day, so that the list and the function call below look at the same
    // moment.
    o.to = QDate(2024, 3, 1);
    o.from = QDate(2024, 1, 1);
    StockBalanceList list(session(), true);
    list.load(o, progress);
    const struct
    {
        const char *code;
        double balance, onHand, sold;
    } cases[] = {{"KIRMIZI", 5, 60, 10 * 8 + 5 * 12.0}, {"VIDA", 4, 40, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_DOUBLE_EQ(value(list, c.code, "BAKIYE"), c.balance);
        EXPECT_NEAR(value(list, c.code, "BIRIMFIYAT"), c.onHand, 1e-9);
        EXPECT_NEAR(value(list, c.code, "SMMALIYET"), c.sold, 1e-9);
        // Start and end are NULL here, and the value on hand has to match without them.
        const double function = db().scalar(u"SELECT FIFO_OrtFiyat(:K, :V, 'F', '', 0, 'D', NULL, NULL, '', '', 'TL')"_s,
                                            {{u"K"_s, QLatin1String(c.code)}, {u"V"_s, platform::civilDateTime(o.to)}})
                                    .toDouble();
        EXPECT_NEAR(function, c.onHand, 1e-9) << "the function counts the same lines";
    }
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(StockBalanceListing);
