/*
 * Runs cost calculations over a small in-memory dataset against a test database and compares the
 * computed purchase cost, net amounts and profit with figures worked out by hand. The fixture
 * seeds exchange rates, stock cards and two purchases, then opens an empty source dataset that
 * each test fills line by line. The compute helper copies those lines into the calculation and
 * runs it, and the results are read back from its rows by record number and field name. The last
 * test needs no database and checks the list of method texts.
 */
#include "stock/costcalculator/costcalculation.h"

#include "core/settings/formats.h"
#include "framework/progress/progress.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/logicerror.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using platform::FieldType;

namespace {

/// A line of the caller's dataset.
struct SoldLine
{
    const char *stock;
    // Tests fill these by position, so the order matters: quantity, amount in TL, discount, floor
    // amount.
    double miktar, tutarTl, indirim, dipTutar;
    QDate tarih{2025, 2, 15};
    double girFiyat = 0;
    double alisKatsayi = 0;
};

/// Dollars at 30 from January, 40 from March 2025. VIDA (card 2 $, 10 %
/// expense) was bought 10 for 100 $ in January and 10 for 5,000 TL in
/// March; KATSAYILI (card 5 TL, coefficient 1.5) and SOMUN (card 3 TL)
/// never.
class CostCalculationTest : public vexa::testing::SessionTest
{
protected:
    // The base fixture must run first because the session and database used below come from it.
    // When it has skipped the test, nothing may touch them, hence the early return.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The local currency has to be set before any calculation, since "TL" in the cards,
        // purchases and reports is recognised by this code.
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        vexa::testing::insertDollarRates(db(), {{platform::civilDateTime(QDate(2025, 1, 1)), 30},
                                                {platform::civilDateTime(QDate(2025, 3, 1)), 40}});
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS, ALISKATSAYI, MASRAFYUZDE) VALUES "
                  "('VIDA', 'Vida', 2, 'D', 0, 10), ('KATSAYILI', 'Katsayılı', 5, 'TL', 1.5, 0), "
                  "('SOMUN', 'Somun', 3, 'TL', 0, 0)"_s);
        const struct
        {
            int refno, month;
            double amount;
            const char *currency;
        } purchases[] = {{1, 1, 100, "D"}, {2, 3, 5000, "TL"}};
        // :R fills both REFNO and FISNO, so each purchase is its own document. Dated the 10th, the
        // January one falls under the rate of 30 (3,000 TL) and the March one after the change to
        // 40.
        for (const auto &p : purchases)
            db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, GC, FISTURU, FISNO, TARIH, MIKTAR, BCARPAN, TUTAR, DOVKOD) "
                      "VALUES (:R, 'VIDA', 'G', 'Alış', :R, :T, 10, 1, :A, :D)"_s,
                      {{u"R"_s, p.refno},
                       {u"T"_s, platform::civilDateTime(QDate(2025, p.month, 10))},
                       {u"A"_s, p.amount},
                       {u"D"_s, QString::fromLatin1(p.currency)}});
        // BCARPAN and GIRISKONTO are left out on purpose: most tests run without them, and the
        // derived-unit test adds them itself.
        for (const char *name : {"STOKKOD", "DOVKOD", "GIRPCNS"})
            source.addField(QLatin1String(name), FieldType::Text, 30);
        for (const char *name : {"MIKTAR", "TUTARTL", "TUTAR", "INDIRIM", "NETFIYAT", "DIPFIYAT", "DIPTUTAR", "GIRFIYAT",
                                 "ALISKATSAYI"})
            source.addField(QLatin1String(name), FieldType::Float);
        source.addField(u"TARIH"_s, FieldType::DateTime);
        source.open();
    }

    // Leaves TUTAR, DOVKOD and any field added later unset; a test that needs them edits the line
    // afterwards. The unit prices are derived here, with 0 for a line of no quantity to avoid
    // dividing by zero.
    void add(const SoldLine &line)
    {
        source.append();
        const auto set = [this](const char *name, const QVariant &value) {
            source.fieldByName(QLatin1String(name)).setValue(value);
        };
        set("STOKKOD", QString::fromUtf8(line.stock));
        set("MIKTAR", line.miktar);
        set("TUTARTL", line.tutarTl);
        set("INDIRIM", line.indirim);
        set("NETFIYAT", line.miktar != 0 ? line.tutarTl / line.miktar : 0);
        set("DIPTUTAR", line.dipTutar);
        set("DIPFIYAT", line.miktar != 0 ? line.dipTutar / line.miktar : 0);
        set("GIRFIYAT", line.girFiyat);
        set("GIRPCNS", u"TL"_s);
        set("ALISKATSAYI", line.alisKatsayi);
        set("TARIH", platform::civilDateTime(line.tarih));
        source.post();
    }

    // Takes the lines anew on every call, so lines added or edited since the last run are seen. A
    // test that must keep the earlier copy calls the calculation directly instead.
    void compute(std::optional<CalculatorMethod> method, const CostCalculatorTerms &terms = {}, const QString &currency = u"TL"_s)
    {
        calculation.takeLines(source);
        CostCalculatorTerms t = terms;
        // Mid-February lies between the two purchases, so by default a dated average sees only
        // January's.
        if (!t.dTarih.isValid())
            t.dTarih = QDate(2025, 2, 15);
        framework::Progress progress;
        calculation.compute(session(), t, method, currency, progress);
    }

    // Record numbers start at 1, in the order the lines were added.
    double at(int recNo, const char *field) const
    {
        platform::MemoryDataset &rows = calculation.rows();
        return rows.floatAt(recNo, rows.fieldByName(QLatin1String(field)).index());
    }

    platform::MemoryDataset source;
    CostCalculation calculation;
};

TEST_P(CostCalculationTest, CostsALineByEachMethod)
{
    // 4 sold for 2,000 less 200; the card's 10 % expense on the purchase.
    add({"VIDA", 4, 2000, 200, 1500, {2025, 2, 15}, 50});
    // January's 100 $ at 30 is 3,000 TL for 10, or 300 each; with March's 5,000 TL it is 8,000 for
    // 20, or 400 each.
    const struct
    {
        const char *what;
        std::optional<CalculatorMethod> method;
        double alisTutar;
    } cases[] = {
        {"all purchases: 3,000 and 5,000 TL for 20", CalculatorMethod::AverageAll, 4 * 400},
        {"those up to the document date: 3,000 for 10", CalculatorMethod::AverageToDate, 4 * 300},
        {"the card's 2 $ at February's 30", CalculatorMethod::CardPrice, 4 * 60},
        {"the line's own 50 TL", CalculatorMethod::LinePrice, 4 * 50},
        {"no method", std::nullopt, 0},
    };
    // The same calculation object serves all cases, so the single row also shows that a run
    // replaces the earlier rows rather than adding to them.
    for (const auto &c : cases) {
        compute(c.method);
        ASSERT_EQ(calculation.rows().recordCount(), 1) << c.what;
        const double net = c.method ? c.alisTutar * 1.1 : 0;
        EXPECT_NEAR(at(1, "ALISTUTAR"), c.alisTutar, 1e-9) << c.what;
        EXPECT_NEAR(at(1, "ALISNET"), net, 1e-9) << c.what;
        EXPECT_NEAR(at(1, "NETFIYAT"), 1800, 1e-9) << c.what;
        EXPECT_NEAR(at(1, "KAR"), 1800 - net, 1e-9) << c.what;
        // With the line's own price the cost is 200 × 1.1 = 220, the profit 1,580 and the
        // percentage about 718. With no cost there is nothing to divide by, and 100 is expected.
        EXPECT_NEAR(at(1, "KARY"), net > 0 ? (1800 - net) / net * 100 : 100, 1e-9) << c.what;
        EXPECT_NEAR(at(1, "SAT_DIP"), 1800.0 / 1500, 1e-9) << c.what;
        EXPECT_NEAR(at(1, "BIRIMAFIYAT"), c.alisTutar / 4, 1e-9) << c.what;
    }
    EXPECT_EQ(calculation.rows().fieldByName(u"CINSI"_s).asString(), u"Vida"_s);
}

TEST_P(CostCalculationTest, DealerCoefficientAndTheOverallPercentage)
{
    // Costs 10 × 3 = 30 at the card price, against a net amount of 100 - 10 = 90, which gives the
    // 60 of profit used in the overall percentage below.
    add({"SOMUN", 10, 100, 10, 0});
    add({"KATSAYILI", 2, 50, 0, 40});
    // A line of no quantity has no unit prices, and the lines after it count.
    add({"SOMUN", 0, 20, 0, 0});
    add({"", 1, 30, 0, 0});
    // The percentage is taken off by division: 100 / 1.25 = 80 and 10 / 1.25 = 8, not 100 less 25
    // %.
    compute(CalculatorMethod::CardPrice, {.nBayiYuzde = 25});

    // The dealer's 25 % leaves 80 % of the amount and the discount; NETFIYAT stays whole.
    EXPECT_NEAR(at(1, "TUTAR"), 80, 1e-9);
    EXPECT_NEAR(at(1, "INDIRIM"), 8, 1e-9);
    EXPECT_NEAR(at(1, "NETFIYAT"), 90, 1e-9);
    EXPECT_NEAR(at(1, "ALISNET"), 30, 1e-9) << "a stock never bought costs its card price";
    // A purchase coefficient: no profit shown, its cost still counts overall.
    EXPECT_NEAR(at(2, "ALISKATSAYI"), 3, 1e-9);
    // 2 at the card's 5 TL; the coefficient of 1.5 does not raise the cost.
    EXPECT_NEAR(at(2, "ALISNET"), 10, 1e-9);
    EXPECT_EQ(at(2, "KAR"), 0);
    EXPECT_EQ(at(2, "KARY"), 0);
    EXPECT_EQ(at(3, "BIRIMSFIYAT"), 0);
    EXPECT_EQ(at(3, "BIRIMAFIYAT"), 0);
    EXPECT_NEAR(at(3, "KAR"), 20, 1e-9);
    // A blank code costs nothing and its profit is the whole net amount.
    EXPECT_EQ(at(4, "ALISNET"), 0);
    EXPECT_EQ(at(4, "KARY"), 100);
    // The costs are 30 + 10 + 0 + 0 = 40 and the profits shown add up to 110, so 275 %. The second
    // line brings its cost of 10 but no profit.
    EXPECT_NEAR(calculation.tnKary(), (60 + 0 + 20 + 30) / 40.0 * 100, 1e-9);
    // Only the second line has a floor amount, so its 50 is set against 40 and the other lines'
    // amounts stay out of the ratio.
    EXPECT_NEAR(calculation.satDip({1, 2, 3, 4}), 50.0 / 40, 1e-9) << "only lines with a floor amount";

    compute(std::nullopt);
    EXPECT_EQ(calculation.tnKary(), 100) << "no purchase cost at all";
}

TEST_P(CostCalculationTest, TheCostListCostsEachLineAtItsOwnDateInTheReportCurrency)
{
    add({"VIDA", 1, 1200, 0, 0, {2025, 2, 1}});
    add({"VIDA", 1, 1200, 0, 0, {2025, 4, 1}});
    // This cGelYer value makes each line use its own date, both for choosing purchases and for the
    // rate. March's 5,000 TL becomes 5,000 / 40 = 125 $.
    compute(CalculatorMethod::AverageToDate, {.cGelYer = u"StokMaliyetLst"_s}, u"D"_s);
    // February: 100 $ for 10; April: 100 $ and 5,000 TL at March's 40 for 20.
    EXPECT_NEAR(at(1, "ALISTUTAR"), 10, 1e-9);
    EXPECT_NEAR(at(2, "ALISTUTAR"), (100 + 125) / 20.0, 1e-9);
    EXPECT_NEAR(at(1, "TUTAR"), 1200.0 / 30, 1e-9);
    EXPECT_NEAR(at(2, "TUTAR"), 1200.0 / 40, 1e-9);

    // With another cGelYer the April line also falls back to the document date of 15 February, so
    // March's purchase drops out and 100 $ / 10 remains.
    compute(CalculatorMethod::AverageToDate, {.cGelYer = u"furetimhar"_s}, u"D"_s);
    EXPECT_NEAR(at(2, "ALISTUTAR"), 10, 1e-9) << "another caller's lines share the document date";

    // The undated average is the same at each date, a card's price of a
    // stock never bought converts at the line's own date.
    db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS) VALUES ('KAPAK', 'Kapak', 2, 'D')"_s);
    add({"KAPAK", 1, 100, 0, 0, {2025, 2, 1}});
    add({"KAPAK", 1, 100, 0, 0, {2025, 4, 1}});
    // The two earlier lines are still in the source, so four rows come back: VIDA at 8,000 / 20 =
    // 400 twice, then the new card's 2 $ at 30 and at 40.
    compute(CalculatorMethod::AverageAll, {.cGelYer = u"StokMaliyetLst"_s}, u"TL"_s);
    ASSERT_EQ(calculation.rows().recordCount(), 4);
    const double expected[] = {400, 400, 60, 80};
    for (int recNo = 1; recNo <= 4; ++recNo)
        EXPECT_NEAR(at(recNo, "ALISTUTAR"), expected[recNo - 1], 1e-9) << recNo;
}

// The averages and the card's price are per base unit: a line of 2 boxes of
// 12 costs 24 units by them, and by its own price 2 boxes.
TEST_P(CostCalculationTest, ALineInADerivedUnitCostsItsBaseUnits)
{
    // The fields are added before the first line, so both lines below have them.
    source.close();
    source.addField(u"BCARPAN"_s, FieldType::Float);
    source.addField(u"GIRISKONTO"_s, FieldType::Float);
    source.open();
    add({"VIDA", 2, 20000, 0, 0, {2025, 2, 15}, 50});
    // The cursor is still on the line just posted, so the edit reaches it without a search.
    source.edit();
    source.fieldByName(u"BCARPAN"_s).setValue(12);
    source.fieldByName(u"GIRISKONTO"_s).setValue(10);
    source.post();
    // No factor on the line: its quantity is in base units.
    add({"SOMUN", 3, 90, 0, 0});
    // The discount applies to the card's and the line's price but not to the averages. For the
    // card: 24 × 60 = 1,440, less 144, plus 10 % expense makes 1,425.6. SOMUN has no price of its
    // own on the line, so the last method gives 0.
    const struct
    {
        const char *what;
        CalculatorMethod method;
        double alisTutar, discount, somun;
    } cases[] = {
        {"all purchases: 400 a unit", CalculatorMethod::AverageAll, 24 * 400, 0, 9},
        {"those up to the date: 300 a unit", CalculatorMethod::AverageToDate, 24 * 300, 0, 9},
        {"the card's 60 a unit, its 10 % discount", CalculatorMethod::CardPrice, 24 * 60, 24 * 60 / 10.0, 9},
        {"the line's 50 a box", CalculatorMethod::LinePrice, 2 * 50, 2 * 50 / 10.0, 0},
    };
    for (const auto &c : cases) {
        compute(c.method);
        ASSERT_EQ(calculation.rows().recordCount(), 2) << c.what;
        EXPECT_NEAR(at(1, "ALISTUTAR"), c.alisTutar, 1e-9) << c.what;
        EXPECT_NEAR(at(1, "ALISINDIRIM"), c.discount, 1e-9) << c.what;
        EXPECT_NEAR(at(1, "ALISNET"), (c.alisTutar - c.discount) * 1.1, 1e-9) << c.what;
        // The unit cost is per sold unit, here a box: 9,600 / 2 = 4,800 with the average of all
        // purchases.
        EXPECT_NEAR(at(1, "BIRIMAFIYAT"), c.alisTutar / 2, 1e-9) << c.what;
        EXPECT_NEAR(at(2, "ALISTUTAR"), c.somun, 1e-9) << c.what;
    }
}

// The document's frozen rates convert its sales side only; a quotation's
// amount is taken in its own currency.
TEST_P(CostCalculationTest, FrozenRatesConvertTheSalesSideOnly)
{
    add({"VIDA", 1, 700, 70, 0});
    source.first();
    source.edit();
    // 10 $ disagrees with the line's 700 TL on purpose, so the result shows which of the two
    // amounts was read.
    source.fieldByName(u"TUTAR"_s).setValue(10);
    source.fieldByName(u"DOVKOD"_s).setValue(u"D"_s);
    source.post();
    const CostCalculatorTerms frozen{.rates = {.dolar = 35}};
    compute(CalculatorMethod::AverageToDate, frozen, u"D"_s);
    EXPECT_NEAR(at(1, "TUTAR"), 20, 1e-9) << "700 TL at the frozen 35";
    EXPECT_NEAR(at(1, "INDIRIM"), 2, 1e-9);
    EXPECT_NEAR(at(1, "ALISTUTAR"), 10, 1e-9) << "the purchase at its own date's 30, in dollars as bought";

    CostCalculatorTerms quotation = frozen;
    quotation.cGelYer = u"TeklifMaliyet"_s;
    compute(CalculatorMethod::AverageToDate, quotation, u"TL"_s);
    EXPECT_NEAR(at(1, "TUTAR"), 350, 1e-9) << "10 $ at the frozen 35";
    // The discount of 70 is taken as TL already; only the amount is converted.
    EXPECT_NEAR(at(1, "NETFIYAT"), 350 - 70, 1e-9);
    // 10 $ at January's 30; the frozen 35 would have given 350.
    EXPECT_NEAR(at(1, "ALISTUTAR"), 300, 1e-9);

    // Without the rate table the purchase's dollars count at 1 too.
    CostCalculatorTerms noTable = frozen;
    noTable.lKurAl = false;
    // The purchase's 100 $ are read as 100 TL for 10 units, while the sales amount was in TL
    // already and does not change.
    compute(CalculatorMethod::AverageToDate, noTable, u"TL"_s);
    EXPECT_NEAR(at(1, "ALISTUTAR"), 10, 1e-9);
    EXPECT_NEAR(at(1, "TUTAR"), 700, 1e-9);
}

TEST_P(CostCalculationTest, KeepsItsCopyAndItsRowsWhenARunFails)
{
    add({"VIDA", 4, 2000, 200, 1500});
    compute(CalculatorMethod::AverageAll);
    source.first();
    source.edit();
    source.fieldByName(u"MIKTAR"_s).setValue(8);
    source.post();
    framework::Progress progress;
    // Called directly, because the helper would take the lines again and pick up the 8.
    calculation.compute(session(), {.dTarih = QDate(2025, 2, 15)}, CalculatorMethod::AverageAll, u"TL"_s, progress);
    EXPECT_EQ(at(1, "MIKTAR"), 4) << "the lines as they were when it opened";

    // The cancel is requested before the run starts, and a different method is asked for: 4 × 60 =
    // 240 in place of 1,600 would show that the result had been overwritten.
    progress.cancel();
    EXPECT_THROW(calculation.compute(session(), {.dTarih = QDate(2025, 2, 15)}, CalculatorMethod::CardPrice, u"TL"_s, progress),
                 framework::WorkCancelled);
    EXPECT_NEAR(at(1, "ALISTUTAR"), 1600, 1e-9) << "a cancel keeps the previous result";

    platform::MemoryDataset bare;
    bare.addField(u"STOKKOD"_s, FieldType::Text, 30);
    bare.addField(u"MIKTAR"_s, FieldType::Float);
    bare.open();
    bare.append();
    bare.fieldByName(u"STOKKOD"_s).setValue(u"VIDA"_s);
    bare.post();
    // Taking lines that lack fields succeeds; the error comes only from compute, and the earlier
    // rows outlive the new copy too.
    calculation.takeLines(bare);
    // A new progress is needed, since the cancelled one would end the run with WorkCancelled
    // before the missing field could be reported.
    framework::Progress fresh;
    EXPECT_THROW(calculation.compute(session(), {}, CalculatorMethod::AverageAll, u"TL"_s, fresh), platform::LogicError);
    EXPECT_EQ(calculation.rows().recordCount(), 1);
    EXPECT_NEAR(at(1, "ALISTUTAR"), 1600, 1e-9) << "a field the lines lack keeps the previous result";
}

VEXA_INSTANTIATE_BACKENDS(CostCalculationTest);

TEST(CalculatorMethods, ListTheFourTextsAndFindThemBack)
{
    // A text's position in the list equals the numeric value of its method, so reordering either
    // one breaks the lookup.
    const QStringList texts = calculatorMethodTexts();
    ASSERT_EQ(texts.size(), 4);
    // The trailing space belongs to the text: the lookup ignores case but not the space, and the
    // trimmed form below finds no method.
    EXPECT_EQ(texts.at(1), u"Ortalama (Tarih Kontrol) "_s);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(int(*calculatorMethodOf(texts.at(i).toLower())), i);
    EXPECT_EQ(calculatorMethodOf(u"Ortalama (Tarih Kontrol)"_s), std::nullopt);
}

} // namespace
