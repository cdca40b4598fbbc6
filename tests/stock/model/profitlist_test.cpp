#include "stock/costing/averagecost.h"
#include "stock/movements/stockmovement.h"
#include "stock/profit/profitlist.h"

#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"
#include "tests/stock/model/movementlines.h"
#include "tests/stock/model/stepprogress.h"
#include "treasury/rates/paracevir.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

QDateTime lineTime(int year, int month, int day, int hour = 10)
{
    return platform::civilDateTime(QDate(year, month, day), QTime(hour, 30));
}

/// One listed row's figures.
struct Listed
{
    QString CINSI, SGRUP1;
    double ALISTUTAR = 0, SATISTUTAR = 0, ALISMIKTAR = 0, SATISMIKTAR = 0, VERGI = 0, SATMALIYET = 0, KAR = 0;
};

/// A firm in TL with a dollar rate of 25 on 1 February 2024, 30 on 20 March
/// and 40 on 10 April: the period of the list runs from 1 February to 31
/// March 2024, so card prices in dollars convert at 30 (the period's start
/// and the working date, 5 March, would give 25).
class ProfitListTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        vexa::testing::insertDollarRates(db(), {{platform::civilDateTime(QDate(2024, 2, 1)), 25},
                                                {platform::civilDateTime(QDate(2024, 3, 20)), 30},
                                                {platform::civilDateTime(QDate(2024, 4, 10)), 40}});
    }

    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    /// A card; a price of NaN leaves GIRFIYAT empty.
    void card(const char *code, double price, const char *currency = "TL", const char *group = "")
    {
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1, OK1, GIRFIYAT, GIRPCNS) "
                  "VALUES (:K, :C, 'M', :G, :O, :F, :P)"_s,
                  {{u"K"_s, QLatin1String(code)},
                   {u"C"_s, QString(QLatin1String(code) + u" adı"_s)},
                   {u"G"_s, QLatin1String(group)},
                   {u"O"_s, QString(QLatin1String(group) + u"-1"_s)},
                   {u"F"_s, std::isnan(price) ? QVariant() : QVariant(price)},
                   {u"P"_s, QLatin1String(currency)}});
    }

    /// An invoice line of `kind` (KAYNAK "F"): `quantity` units of `factor`
    /// base units at net `amount` TL, VAT 20 %.
    StockMovement &line(const char *code, const QString &kind, double quantity, double amount, const QDateTime &when,
                        double factor = 1)
    {
        const bool incoming = kind == u"Alış"_s || kind == u"İade alınan"_s || kind == u"Gider Faturası"_s;
        StockMovement &m = m_movements.add(code, incoming ? "G" : "C", quantity, amount, when);
        m.FISTURU = kind;
        m.KAYNAK = u"F"_s;
        m.BCARPAN = factor;
        m.NETTUTAR = amount;
        m.KDV = 20;
        return m;
    }

    void write() { m_movements.write(db()); }

    ProfitListOptions period(CostMethod method = CostMethod::AverageAll) const
    {
        ProfitListOptions o;
        o.from = QDate(2024, 2, 1);
        o.to = QDate(2024, 3, 31);
        o.method = method;
        return o;
    }

    /// The list's rows by stock code.
    QHash<QString, Listed> list(const ProfitListOptions &options)
    {
        ProfitList profit(session());
        framework::Progress progress;
        profit.load(options, progress);
        return read(profit.rows());
    }

    static QHash<QString, Listed> read(platform::MemoryDataset &rows)
    {
        QHash<QString, Listed> listed;
        const auto number = [&rows](const char *name) { return rows.fieldByName(QLatin1String(name)).asFloat(); };
        for (rows.first(); !rows.eof(); rows.next())
            listed.insert(rows.fieldByName(u"STOKKOD"_s).asString(),
                          {rows.fieldByName(u"CINSI"_s).asString(), rows.fieldByName(u"SGRUP1"_s).asString(),
                           number("ALISTUTAR"), number("SATISTUTAR"), number("ALISMIKTAR"), number("SATISMIKTAR"),
                           number("VERGI"), number("SATMALIYET"), number("KAR")});
        return listed;
    }

    vexa::testing::MovementLines m_movements;
};

// What the grouped sums count: the six invoice kinds of the period, whole
// days, by each line's own direction and in base units; other kinds and
// other sources are left out; a code without a card still forms a row.
TEST_P(ProfitListTest, SumsTheInvoiceLinesOfThePeriodByStock)
{
    card("A", 10, "TL", "GRP");
    line("A", u"Alış"_s, 4, 400, lineTime(2024, 2, 1, 0), 2.5);
    line("A", u"İade alınan"_s, 1, 90, lineTime(2024, 2, 5));
    line("A", u"Gider Faturası"_s, 1, 10, lineTime(2024, 2, 5));
    line("A", u"Satış"_s, 3, 600, lineTime(2024, 3, 31, 23));
    line("A", u"Gelir Faturası"_s, 1, 50, lineTime(2024, 3, 1));
    line("A", u"İade verilen"_s, 1, 50, lineTime(2024, 3, 2));
    line("A", u"Satış"_s, 1, 999, lineTime(2024, 4, 1, 0));
    line("A", u"Satış"_s, 1, 999, lineTime(2024, 1, 31, 23));
    line("A", u"Konsinye çıkış"_s, 1, 999, lineTime(2024, 3, 1));
    line("A", u"Satış"_s, 1, 999, lineTime(2024, 3, 1)).KAYNAK = u"I"_s;
    line("KARTSIZ", u"Satış"_s, 2, 100, lineTime(2024, 3, 1));
    write();

    const QHash<QString, Listed> rows = list(period(CostMethod::CardPrice));
    ASSERT_EQ(rows.size(), 2);
    const Listed a = rows.value(u"A"_s);
    EXPECT_EQ(a.CINSI, u"A adı"_s);
    EXPECT_EQ(a.SGRUP1, u"GRP"_s);
    EXPECT_DOUBLE_EQ(a.ALISTUTAR, 500) << "purchases, returns received and expenses";
    EXPECT_DOUBLE_EQ(a.ALISMIKTAR, 12) << "4 × 2.5 + 1 + 1";
    EXPECT_DOUBLE_EQ(a.SATISTUTAR, 700) << "the last day whole; nothing after it or before the first";
    EXPECT_DOUBLE_EQ(a.SATISMIKTAR, 5);
    EXPECT_DOUBLE_EQ(a.VERGI, 140);
    EXPECT_DOUBLE_EQ(a.SATMALIYET, 50) << "5 at the card's 10";
    EXPECT_DOUBLE_EQ(a.KAR, 650);
    EXPECT_EQ(rows.value(u"KARTSIZ"_s).CINSI, QString());
    EXPECT_DOUBLE_EQ(rows.value(u"KARTSIZ"_s).SATISTUTAR, 100);
}

TEST_P(ProfitListTest, TheConditionsNarrowTheRows)
{
    for (const char *code : {"A", "B", "C"})
        card(code, 1, "TL", code);
    for (const char *code : {"A", "B", "C"})
        line(code, u"Satış"_s, 1, 10, lineTime(2024, 3, 1)).FOZELKOD = QLatin1String(code) + u"F"_s;
    write();

    const struct
    {
        const char *what;
        void (*set)(ProfitListOptions &);
        QStringList codes;
    } cases[] = {
        {"nothing", [](ProfitListOptions &) {}, {u"A"_s, u"B"_s, u"C"_s}},
        {"from B", [](ProfitListOptions &o) { o.stockFrom = u"B"_s; }, {u"B"_s, u"C"_s}},
        {"up to B", [](ProfitListOptions &o) { o.stockTo = u"B"_s; }, {u"A"_s, u"B"_s}},
        {"group", [](ProfitListOptions &o) { o.group = u"C"_s; }, {u"C"_s}},
        {"card code 1", [](ProfitListOptions &o) { o.code1 = u"A-1"_s; }, {u"A"_s}},
        {"invoice code", [](ProfitListOptions &o) { o.invoiceCode = u"BF"_s; }, {u"B"_s}},
    };
    for (const auto &c : cases) {
        ProfitListOptions o = period();
        c.set(o);
        QStringList codes = list(o).keys();
        codes.sort();
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

// The unit cost of each method, five units sold in the period (to 31 March):
// P has purchases of 10 at 100 before the period and 10 at 140 after it,
// and a return received at another price; N has no purchase and a card
// price of 2 dollars; Z has purchases summing to 0 and a card price of 3 TL;
// E has no purchase and no card price.
TEST_P(ProfitListTest, CostsTheQuantitySoldByTheMethod)
{
    card("P", 90);
    line("P", u"Alış"_s, 10, 1000, lineTime(2023, 12, 1));
    line("P", u"Alış"_s, 10, 1400, lineTime(2024, 6, 1));
    line("P", u"İade alınan"_s, 10, 5000, lineTime(2024, 2, 1));
    line("P", u"Satış"_s, 5, 1000, lineTime(2024, 3, 1));
    card("N", 2, "D");
    line("N", u"Satış"_s, 5, 1000, lineTime(2024, 3, 1));
    card("Z", 3);
    line("Z", u"Alış"_s, 10, 0, lineTime(2024, 2, 1));
    line("Z", u"Satış"_s, 5, 1000, lineTime(2024, 3, 1));
    card("E", std::nan(""), "D");
    line("E", u"Satış"_s, 5, 1000, lineTime(2024, 3, 1));
    write();

    const struct
    {
        CostMethod method;
        double P, N, Z, E;
    } cases[] = {
        {CostMethod::AverageAll, 5 * 120.0, 5 * 60.0, 5 * 3.0, 5 * 30.0},
        {CostMethod::AverageToDate, 5 * 100.0, 5 * 60.0, 5 * 3.0, 5 * 30.0},
        {CostMethod::CardPrice, 5 * 90.0, 5 * 60.0, 5 * 3.0, 0},
    };
    for (const auto &c : cases) {
        const QHash<QString, Listed> rows = list(period(c.method));
        const double expected[] = {c.P, c.N, c.Z, c.E};
        int i = 0;
        for (const char *code : {"P", "N", "Z", "E"}) {
            const Listed r = rows.value(QLatin1String(code));
            EXPECT_NEAR(r.SATMALIYET, expected[i], 1e-9) << code << " by method " << int(c.method);
            EXPECT_NEAR(r.KAR, 1000 - expected[i], 1e-9) << code;
            ++i;
        }
    }
}

// A cancelled listing keeps the rows of the one before.
TEST_P(ProfitListTest, ACancelKeepsTheLastList)
{
    for (const char *code : {"A", "B", "C"}) {
        card(code, 1);
        line(code, u"Satış"_s, 1, 10, lineTime(2024, 3, 1));
    }
    write();
    ProfitList profit(session());
    ProfitListOptions o = period();
    o.stockTo = u"A"_s;
    framework::Progress progress;
    profit.load(o, progress);
    ASSERT_EQ(profit.rows().recordCount(), 1);

    vexa::testing::StepProgress cancelling;
    cancelling.cancelAt = 2;
    EXPECT_THROW(profit.load(period(), cancelling), framework::WorkCancelled);
    EXPECT_EQ(read(profit.rows()).keys(), QStringList{u"A"_s});
}

VEXA_INSTANTIATE_BACKENDS(ProfitListTest);

} // namespace
