#include "stock/priceincrease/priceincrease.h"
#include "stock/priceincrease/priceincreasemessages.h"

#include "core/dictionary/fielddictionary.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "treasury/rates/paracevir.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

PriceIncreaseRule percentage(double rate, BasePrice base = BasePrice::Purchase)
{
    PriceIncreaseRule rule;
    rule.zamorani = rate;
    rule.tabanfiyat = base;
    return rule;
}

PriceIncreaseRule fixedAmount(double amount, BasePrice base = BasePrice::Purchase)
{
    PriceIncreaseRule rule;
    rule.sabittutar = amount;
    rule.tabanfiyat = base;
    return rule;
}

// A percentage raises the price by its share, a fixed amount adds to it;
// the result is rounded to the money decimals; one of the two is needed.
TEST(PriceIncreaseRule, APercentageOrAFixedAmountRaisesThePriceRounded)
{
    const struct
    {
        PriceIncreaseRule rule;
        double price;
        double raised;
    } cases[] = {
        {percentage(10), 50, 55},
        {percentage(3.333), 10, 10.33},
        {percentage(-20), 80, 64},
        {fixedAmount(7.5), 100, 107.5},
        {fixedAmount(0.005), 1, 1.01},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_TRUE(hasOneIncrease(c.rule));
        EXPECT_EQ(increasedPrice(c.rule, c.price, 2), c.raised);
    }
    PriceIncreaseRule both = percentage(10);
    both.sabittutar = 5;
    EXPECT_FALSE(hasOneIncrease(both));
    EXPECT_FALSE(hasOneIncrease(PriceIncreaseRule{}));
}

/// Material cards M1–M4 in two groups and brands, a service card and a
/// package card; the dollar at 30 until the 2nd of March, 40 from then.
class PriceIncreaseBatch : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        auto &formats = session().slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDec = 2;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA, STOKTIPI, SGRUP1, MARKA, OK1, OK2, SAPKODU, "
                  "GIRFIYAT, GIRPCNS, SATFIYAT, SATPCNS, MFIYAT) VALUES "
                  "('M1', 'Vida', 'Çelik', 'M', 'G1', 'B1', 'X', 'Y', 'SAP1', 50, 'TL', 80, 'TL', 5), "
                  "('M2', 'Somun', '', 'M', 'G2', 'B1', 'X', '', '', 20, 'TL', 30, 'TL', 0), "
                  "('M3', 'Pul', '', 'M', 'G1', 'B2', '', '', '', 100, 'usd', 4, 'USD', 0), "
                  "('M4', 'Rondela', '', 'M', 'G2', 'B2', '', '', '', 0, 'TL', 0, 'TL', 0), "
                  "('H1', 'Montaj', '', 'H', 'G1', 'B1', 'X', '', '', 50, 'TL', 80, 'TL', 0), "
                  "('P1', 'Set', '', 'P', 'G1', 'B1', 'X', '', '', 50, 'TL', 80, 'TL', 0)"_s);
        for (const auto &[day, rate] : {std::pair{QDate(2024, 1, 1), 30.0}, std::pair{QDate(2024, 3, 2), 40.0}})
            db().exec(u"INSERT INTO KUR (TARIH, DOVKOD, ALIS, SATIS) VALUES (:T, 'USD', :S, :S)"_s,
                      {{u"T"_s, platform::civilDateTime(day)}, {u"S"_s, rate}});
    }

    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    /// The lines a rule makes, as stock code and new price.
    QStringList linesOf(const PriceIncreaseRule &rule)
    {
        platform::MemoryDataset lines;
        core::AlanlariOlusturConn(session(), u"FGUNCELLEH"_s, lines, db());
        lines.open();
        fillBatchLines(session(), 7, rule, lines);
        QStringList made;
        for (lines.first(); !lines.eof(); lines.next())
            made << lines.fieldByName(u"STOKKOD"_s).asString() + u'='
                        + QString::number(lines.fieldByName(u"SATFIYAT"_s).asFloat());
        return made;
    }

    void purchaseLine(double refno, const char *stock, double fisno, const char *gc, double quantity, double factor,
                      const QVariant &expense, const QDate &day)
    {
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, MIKTAR, BCARPAN, MASRAFNETTUTAR, TARIH) "
                  "VALUES (:R, :F, :S, :G, :M, :B, :E, :T)"_s,
                  {{u"R"_s, refno},
                   {u"F"_s, fisno},
                   {u"S"_s, QString::fromLatin1(stock)},
                   {u"G"_s, QString::fromLatin1(gc)},
                   {u"M"_s, quantity},
                   {u"B"_s, factor},
                   {u"E"_s, expense},
                   {u"T"_s, platform::civilDateTime(day)}});
    }
};

// Only material cards, each code of the rule when given, in code order;
// the increase starts from the purchase or the sales price.
TEST_P(PriceIncreaseBatch, TheRuleRaisesTheMaterialCardsItSelects)
{
    const auto withCodes = [](PriceIncreaseRule rule, const char *stock, const char *ok1, const char *group,
                              const char *brand) {
        rule.cStokKod = QString::fromLatin1(stock);
        rule.cok1 = QString::fromLatin1(ok1);
        rule.cgrupkod = QString::fromLatin1(group);
        rule.cmarka = QString::fromLatin1(brand);
        return rule;
    };
    const struct
    {
        PriceIncreaseRule rule;
        QStringList lines;
    } cases[] = {
        {percentage(10), {u"M1=55"_s, u"M2=22"_s, u"M3=110"_s, u"M4=0"_s}},
        {fixedAmount(5, BasePrice::Sales), {u"M1=85"_s, u"M2=35"_s, u"M3=9"_s, u"M4=5"_s}},
        {withCodes(percentage(10), "", "", "G1", ""), {u"M1=55"_s, u"M3=110"_s}},
        {withCodes(percentage(10), "", "X", "", "B1"), {u"M1=55"_s, u"M2=22"_s}},
        {withCodes(fixedAmount(1), " M2 ", "", "", ""), {u"M2=21"_s}},
        {withCodes(fixedAmount(1), "M2", "", "G1", ""), {}},
        {withCodes(fixedAmount(1), "M1' OR '1'='1", "", "", ""), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(u' ').toStdString());
        EXPECT_EQ(linesOf(c.rule), c.lines);
    }
}

// A line carries the card's names, codes, currencies and prices as they
// stand.
TEST_P(PriceIncreaseBatch, ALineCarriesTheCardAsItStands)
{
    platform::MemoryDataset lines;
    core::AlanlariOlusturConn(session(), u"FGUNCELLEH"_s, lines, db());
    lines.open();
    PriceIncreaseRule rule = percentage(10);
    rule.cStokKod = u"M1"_s;
    fillBatchLines(session(), 7, rule, lines);
    ASSERT_EQ(lines.recordCount(), 1);
    const auto text = [&](const char *name) { return lines.fieldByName(QLatin1String(name)).asString(); };
    const auto number = [&](const char *name) { return lines.fieldByName(QLatin1String(name)).asFloat(); };
    EXPECT_EQ(number("REFNO"), 7);
    EXPECT_EQ(QStringList({text("CINSI"), text("ACIKLAMA"), text("SGRUP1"), text("MARKA"), text("OK1"), text("OK2"),
                           text("SAPKODU"), text("GIRPCNS"), text("SATPCNS")}),
              QStringList({u"Vida"_s, u"Çelik"_s, u"G1"_s, u"B1"_s, u"X"_s, u"Y"_s, u"SAP1"_s, u"TL"_s, u"TL"_s}));
    EXPECT_EQ(number("ESKIALIS"), 50);
    EXPECT_EQ(number("ESKISATIS"), 80);
    EXPECT_EQ(number("MONTAJ"), 5);
    EXPECT_EQ(number("SATFIYAT"), 55);
}

// "İthalat Mas.Dahil": the purchase lines' import expenses per base unit,
// each converted from the local currency into the card's purchase currency
// at its own date and rounded to 2 decimals, go on the base price; exits,
// lines of no slip and lines without an expense count for nothing, and a
// card without such lines starts from its price alone.
TEST_P(PriceIncreaseBatch, ImportExpensesPerUnitAreAddedToTheBasePrice)
{
    // 100 TL at 30 is 3.33, at 40 2.50: 5.83 over half a unit.
    purchaseLine(1, "M3", 1, "G", 0.25, 1, 100, QDate(2024, 2, 1));
    purchaseLine(2, "M3", 2, "G", 0.5, 0.5, 100, QDate(2024, 3, 4));
    purchaseLine(3, "M3", 3, "C", 5, 1, 100, QDate(2024, 3, 4));
    purchaseLine(4, "M3", 0, "G", 5, 1, 100, QDate(2024, 3, 4));
    purchaseLine(5, "M3", 4, "G", 5, 1, QVariant(), QDate(2024, 3, 4));
    purchaseLine(6, "M3", 5, "G", 5, 1, 0, QDate(2024, 3, 4));
    purchaseLine(7, "M1", 6, "G", 5, 1, QVariant(), QDate(2024, 3, 4));
    PriceIncreaseRule rule = fixedAmount(1);
    rule.lIthalat = true;
    EXPECT_EQ(linesOf(rule), (QStringList{u"M1=51"_s, u"M2=21"_s, u"M3=112.66"_s, u"M4=1"_s}));
    rule.lIthalat = false;
    EXPECT_EQ(linesOf(rule).at(2), u"M3=101"_s);
}

/// A stored batch of M1 (88), M3 (a new price of 0) and M2 (22); M1 and M2
/// in a TL package, M1 in a dollar package, and a package of a free item.
class PriceIncreaseApply : public PriceIncreaseBatch
{
protected:
    void SetUp() override
    {
        PriceIncreaseBatch::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"UPDATE STOK SET SATPCNS = 'USD', GIRPCNS = 'USD', SATFIYAT = 10, GIRFIYAT = 8, MFIYAT = 2 "
                  "WHERE STOKKOD = 'M2'"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, GIRFIYAT, GIRPCNS, SATFIYAT, SATPCNS, MFIYAT) VALUES "
                  "('K1', 'Set', 'P', 1, 'TL', 1, 'TL', 1), ('K2', 'Dolar set', 'P', 1, 'TL', 1, 'USD', 1), "
                  "('K0', 'Bedava set', 'P', 777, 'TL', 999, 'TL', 55), ('Z', 'Bedava', 'M', 0, 'TL', 0, 'TL', 0)"_s);
        db().exec(u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, ORAN, ALISFIYAT, ALISORAN, SIRANO) VALUES "
                  "('K1', 'M1', 2, 0, 0, 0, 0, 1), ('K1', 'M2', 1, 0, 0, 0, 0, 2), ('K2', 'M1', 1, 0, 0, 0, 0, 3), "
                  "('K0', 'Z', 3, 5, 0.5, 5, 0.5, 4)"_s);
        db().exec(u"INSERT INTO FGUNCELLEM (REFNO, TARIH, UYGULANDI) VALUES (1, :T, 'H')"_s,
                  {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
        db().exec(u"INSERT INTO FGUNCELLEH (REFNO, STOKKOD, ESKIALIS, ESKISATIS, SATFIYAT) VALUES "
                  "(1, 'M1', 50, 80, 88), (1, 'M3', 100, 40, 0), (1, 'M2', 8, 10, 11)"_s);
        // The card's price has moved since the batch was made.
        db().exec(u"UPDATE STOK SET SATFIYAT = 45 WHERE STOKKOD = 'M3'"_s);
    }

    QStringList cards()
    {
        QStringList rows;
        platform::Query q(db(), u"SELECT STOKKOD, SATFIYAT, GIRFIYAT, MFIYAT FROM STOK ORDER BY STOKKOD"_s);
        q.exec();
        while (q.next())
            rows << u"%1 %2 %3 %4"_s.arg(q.text(u"STOKKOD"_s))
                        .arg(q.number(u"SATFIYAT"_s), 0, 'f', 4)
                        .arg(q.number(u"GIRFIYAT"_s), 0, 'f', 4)
                        .arg(q.number(u"MFIYAT"_s), 0, 'f', 4);
        return rows;
    }

    QStringList packageRows()
    {
        QStringList rows;
        platform::Query q(db(), u"SELECT STOKKOD, ALTSTOKKOD, FIYAT, ORAN, ALISFIYAT, ALISORAN FROM STOKPAKET "
                                "ORDER BY STOKKOD, ALTSTOKKOD"_s);
        q.exec();
        while (q.next())
            rows << u"%1/%2 %3 %4 %5 %6"_s.arg(q.text(u"STOKKOD"_s), q.text(u"ALTSTOKKOD"_s))
                        .arg(q.number(u"FIYAT"_s), 0, 'f', 4)
                        .arg(q.number(u"ORAN"_s), 0, 'f', 4)
                        .arg(q.number(u"ALISFIYAT"_s), 0, 'f', 4)
                        .arg(q.number(u"ALISORAN"_s), 0, 'f', 4);
        return rows;
    }

    QString header() { return text(u"SELECT UYGULANDI FROM FGUNCELLEM WHERE REFNO = 1"_s); }
};

// The cards take the lines' prices (a price of 0 the one the card had
// when the batch was made); every package row is priced from its card in
// the package's sales currency at the working date (the dollar at 40) with
// its shares; a package card takes the totals, in its purchase currency
// for the purchase price, unless its sales total is 0; the batch is marked
// applied on the working date, and a second apply is refused untouched.
TEST_P(PriceIncreaseApply, TheCardsThePackagesAndTheBatchAreWritten)
{
    applyBatch(session(), 1);
    EXPECT_EQ(cards(), (QStringList{
                           u"H1 80.0000 50.0000 0.0000"_s,
                           u"K0 999.0000 777.0000 55.0000"_s,
                           // 2 × 88 + 11 × 40; 2 × 50 + 8 × 40; 2 × 5 + 2.
                           u"K1 616.0000 420.0000 12.0000"_s,
                           // 88 / 40 dollars; 50 TL.
                           u"K2 2.2000 50.0000 5.0000"_s,
                           u"M1 88.0000 50.0000 5.0000"_s,
                           u"M2 11.0000 8.0000 2.0000"_s,
                           u"M3 40.0000 100.0000 0.0000"_s,
                           u"M4 0.0000 0.0000 0.0000"_s,
                           u"P1 80.0000 50.0000 0.0000"_s,
                           u"Z 0.0000 0.0000 0.0000"_s,
                       }));
    EXPECT_EQ(packageRows(), (QStringList{
                                 u"K0/Z 0.0000 0.0000 0.0000 0.0000"_s,
                                 u"K1/M1 88.0000 0.2857 50.0000 0.2381"_s,
                                 u"K1/M2 440.0000 0.7143 320.0000 0.7619"_s,
                                 u"K2/M1 2.2000 1.0000 1.2500 1.0000"_s,
                             }));
    EXPECT_EQ(header(), u"E"_s);
    EXPECT_EQ(db().scalar(u"SELECT TARIH FROM FGUNCELLEM WHERE REFNO = 1"_s).toDateTime().date(), QDate(2024, 3, 5));
    EXPECT_TRUE(isApplied(db(), 1));

    const QStringList before = cards();
    db().exec(u"UPDATE FGUNCELLEH SET SATFIYAT = 1 WHERE REFNO = 1"_s);
    try {
        applyBatch(session(), 1);
        ADD_FAILURE() << "applied twice";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), messages::PriceBatchApplied);
    }
    EXPECT_EQ(cards(), before);
}

// A failure in the last writes leaves the cards, the package rows and the
// batch as they were.
TEST_P(PriceIncreaseApply, AFailureLeavesEverythingAsItWas)
{
    if (isPostgres()) {
        db().exec(u"CREATE FUNCTION STOK_ARIZA() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN IF NEW.STOKTIPI = 'P' THEN RAISE EXCEPTION 'ariza'; END IF; RETURN NEW; END $$"_s);
        db().exec(u"CREATE TRIGGER STOK_ARIZA BEFORE UPDATE ON STOK FOR EACH ROW EXECUTE FUNCTION STOK_ARIZA()"_s);
    } else {
        db().exec(u"CREATE TRIGGER STOK_ARIZA BEFORE UPDATE ON STOK WHEN NEW.STOKTIPI = 'P' "
                  "BEGIN SELECT RAISE(ABORT, 'ariza'); END"_s);
    }
    const QStringList cardsBefore = cards();
    const QStringList rowsBefore = packageRows();
    EXPECT_ANY_THROW(applyBatch(session(), 1));
    EXPECT_EQ(cards(), cardsBefore);
    EXPECT_EQ(packageRows(), rowsBefore);
    EXPECT_EQ(header(), u"H"_s);
}

// The label of a batch shows the date of the first applied batch after
// it, by date and then key; applying a batch dates it anew, which moves it.
TEST_P(PriceIncreaseApply, TheEndDateIsTheNextAppliedBatchs)
{
    const auto batch = [&](double refno, const QDate &day, const char *applied) {
        db().exec(u"INSERT INTO FGUNCELLEM (REFNO, TARIH, UYGULANDI) VALUES (:R, :T, :U)"_s,
                  {{u"R"_s, refno}, {u"T"_s, platform::civilDateTime(day)}, {u"U"_s, QString::fromLatin1(applied)}});
    };
    db().exec(u"UPDATE FGUNCELLEM SET TARIH = :T WHERE REFNO = 1"_s, {{u"T"_s, platform::civilDateTime(QDate(2024, 2, 1))}});
    batch(2, QDate(2024, 2, 1), "H");
    batch(3, QDate(2024, 3, 3), "E");
    batch(4, QDate(2024, 3, 3), "E");
    batch(5, QDate(2024, 2, 10), "E");
    const auto endOf = [&](double refno) {
        const QDateTime day = db().scalar(u"SELECT TARIH FROM FGUNCELLEM WHERE REFNO = :R"_s, {{u"R"_s, refno}}).toDateTime();
        return batchEndDate(db(), refno, platform::civilDateTime(day.date()));
    };
    EXPECT_EQ(endOf(1), u"10.02.2024"_s);
    EXPECT_EQ(endOf(5), u"03.03.2024"_s);
    EXPECT_EQ(endOf(3), u"03.03.2024"_s);
    EXPECT_EQ(endOf(4), u"---"_s);
    applyBatch(session(), 1);
    EXPECT_EQ(endOf(4), u"05.03.2024"_s);
    EXPECT_EQ(endOf(2), u"10.02.2024"_s);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(PriceIncreaseBatch);
VEXA_INSTANTIATE_BACKENDS(PriceIncreaseApply);
