/*
 * Checks the quotation analysis, the field layout of its reports, the product rankings, the
 * activity list and the totals by currency. SetUp stores one small set of quotations and lines,
 * and the expected results are worked out from it, so a changed fixture row can shift several
 * cases at once. The helpers analysed() and ranked() run a query under given conditions and turn
 * its rows into short strings that can be compared as lists. The field layout needs no database
 * and is tested without the fixture.
 */
#include "quotations/analyses/activitylist.h"
#include "quotations/analyses/productranking.h"
#include "quotations/analyses/quotationanalysis.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::AnalysisReport;
using quotations::QuotationAnalysis;
using quotations::QuotationAnalysisConditions;
using quotations::RankingConditions;

namespace {

/// Sales quotations 1 (A1, March, following and given up: "TAKİPTE"), 2
/// (B2, May, sold and equal: "SATILDI"), 3 (C3, valid to 10 June, no mark)
/// and a purchase quotation 4 (A1); representative P1 "Ayşe Yılmaz"
/// prepared 1 and 3. Lines: VIDA 5 on 1, 8 on 2 (delivered), KUTU 3 on 3;
/// CIVI (group G2) and BOS (group G1) never quoted.
class QuotationAnalysesTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // This name reaches two results: as the preparer in the analysis rows and as the person
        // behind an activity.
        exec("INSERT INTO PERS (PKODU, ADSOYAD, SATELEMAN) VALUES ('P1', 'Ayşe Yılmaz', 'E')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1, BIRIM) VALUES ('VIDA', 'Vida', 'G1', 'ADET'), "
             "('KUTU', 'Kutu', 'G2', 'ADET'), ('CIVI', 'Çivi', 'G2', 'ADET'), ('BOS', 'Boş', 'G1', 'ADET')");
        // The six flags are following, given up, lost, sold, equal and delivered. Quotations 1 and
        // 2 carry more than one, so that the choice of a single state is tested.
        quotation(1, "Verilen", "A1", QDate(2024, 3, 4), QDate(2024, 4, 1), "P1", "E", "E", "H", "H", "H", "H", 100);
        quotation(2, "Verilen", "B2", QDate(2024, 5, 6), QDate(2024, 6, 1), "", "H", "H", "H", "E", "E", "E", 200);
        quotation(3, "Verilen", "C3", QDate(2024, 5, 20), QDate(2024, 6, 10), "P1", "H", "H", "H", "H", "H", "H", 300);
        quotation(4, "Alınan", "A1", QDate(2024, 3, 4), QDate(2024, 4, 1), "", "H", "H", "H", "H", "H", "H", 400);
        line(11, 1, "VIDA", 5, QDate(2024, 3, 4));
        line(21, 2, "VIDA", 8, QDate(2024, 5, 6));
        line(31, 3, "KUTU", 3, QDate(2024, 5, 20));
    }

    // The literals contain Turkish letters in UTF-8, so a Latin-1 conversion would store wrong
    // names.
    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    // The marks are six neighbouring arguments of one type, so the compiler does not notice two
    // that are swapped. One total fills both GENTOP and GENTOPC.
    void quotation(int key, const char *kind, const char *account, const QDate &date, const QDate &valid, const char *by,
                   const char *following, const char *givenUp, const char *lost, const char *sold, const char *equal,
                   const char *delivered, double total)
    {
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, TARIH, GECERTAR, HAZIRLAYAN, TAKIPTE, VAZGECILDI, RAKIPSAT, "
                  "TEKKABUL, ESTEKLIF, TESLIMEDILDI, GENTOP, GENTOPC, DOVKOD) "
                  "VALUES (:K, :F, :A, :T, :G, :H, :T1, :T2, :T3, :T4, :T5, :T6, :TOP, :TOP, 'TL')"_s,
                  {{u"K"_s, key},
                   {u"F"_s, QString::fromUtf8(kind)},
                   {u"A"_s, QString::fromUtf8(account)},
                   {u"T"_s, platform::civilDateTime(date)},
                   {u"G"_s, platform::civilDateTime(valid)},
                   {u"H"_s, QString::fromUtf8(by)},
                   {u"T1"_s, QString::fromUtf8(following)},
                   {u"T2"_s, QString::fromUtf8(givenUp)},
                   {u"T3"_s, QString::fromUtf8(lost)},
                   {u"T4"_s, QString::fromUtf8(sold)},
                   {u"T5"_s, QString::fromUtf8(equal)},
                   {u"T6"_s, QString::fromUtf8(delivered)},
                   {u"TOP"_s, total}});
    }

    void line(int key, int quotation, const char *stock, double quantity, const QDate &date)
    {
        db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, STOKKOD, MIKTAR, TARIH) VALUES (:R, :F, :S, :M, :T)"_s,
                  {{u"R"_s, key},
                   {u"F"_s, quotation},
                   {u"S"_s, QString::fromUtf8(stock)},
                   {u"M"_s, quantity},
                   {u"T"_s, platform::civilDateTime(date)}});
    }

    /// The analysis's rows as "key account year month state name".
    QStringList analysed(QuotationAnalysisConditions c)
    {
        // The conditions are taken by value, so the default kind can be filled in here without
        // changing the caller's. A case that names no kind therefore sees sales quotations and not
        // quotation 4.
        if (c.kind.isEmpty())
            c.kind = u"Verilen"_s;
        QuotationAnalysis analysis;
        analysis.load(session(), c);
        QStringList out;
        platform::MemoryDataset &rows = analysis.rows();
        // Reads from the dataset's current row, so its result changes as the loop below moves on.
        const auto text = [&rows](const char *name) { return rows.fieldByName(QLatin1String(name)).asString(); };
        for (rows.first(); !rows.eof(); rows.next())
            out << QStringList{text("FISNO"), text("KODU"), text("YIL"), text("AY"), text("TEKDURUM"), text("HAZADSOYAD")}
                       .join(u' ')
                       .trimmed();
        return out;
    }

    QStringList ranked(const char *mode, const RankingConditions &c)
    {
        // The mode is dereferenced without a check, so callers must pass one that rankingMode()
        // knows.
        const framework::SqlStatement s = quotations::rankingStatement(*quotations::rankingMode(QLatin1String(mode)), c);
        platform::Query q(db(), s.sql);
        q.exec(s.params);
        QStringList out;
        while (q.next())
            out << q.text(u"STOKKOD"_s)
                       + (q.indexOf(u"MIKTAR"_s) >= 0 ? u':' + QString::number(q.number(u"MIKTAR"_s)) : QString());
        return out;
    }
};

// The rows carry the year, the month's name and the first mark in its
// order; one side of a range runs from the lowest or to the highest; the
// kind, the representative and the dates narrow it; no match gives none.
TEST_P(QuotationAnalysesTest, TheAnalysisRowsUnderItsConditions)
{
    EXPECT_EQ(analysed({}), (QStringList{u"1 A1 2024 03-MART TAKİPTE Ayşe Yılmaz"_s, u"2 B2 2024 05-MAYIS SATILDI"_s,
                                        u"3 C3 2024 05-MAYIS  Ayşe Yılmaz"_s}));
    const struct
    {
        QuotationAnalysisConditions conditions;
        QStringList keys;
    } cases[] = {
        {{.accountTo = u"B2"_s}, {u"1"_s, u"2"_s}},
        {{.accountFrom = u"B2"_s}, {u"2"_s, u"3"_s}},
        {{.kind = u"Alınan"_s}, {u"4"_s}},
        {{.dateFrom = QDate(2024, 5, 6)}, {u"2"_s, u"3"_s}},
        {{.dateTo = QDate(2024, 5, 6)}, {u"1"_s, u"2"_s}},
        {{.preparedBy = u"P1"_s}, {u"1"_s, u"3"_s}},
        {{.validTo = QDate(2024, 6, 1)}, {u"1"_s, u"2"_s}},
        {{.accountFrom = u"D4"_s}, {}},
    };
    for (const auto &c : cases) {
        QStringList keys;
        // The first word of a row is the quotation's key, which is enough to tell which rows
        // passed the conditions.
        for (const QString &row : analysed(c.conditions))
            keys << row.section(u' ', 0, 0);
        EXPECT_EQ(keys, c.keys) << c.keys.join(u',').toStdString();
    }
}

TEST(QuotationAnalysisFields, TheFieldsFollowTheReportType)
{
    // Names, areas, summaries and captions are parallel lists: the position of a name gives its
    // entry in the other three.
    const quotations::AnalysisFields quantity = quotations::analysisFields(AnalysisReport::Quantity, u"Dolar"_s, u"Euro"_s);
    EXPECT_TRUE(quantity.names.contains(u"FISNO"_s));
    EXPECT_FALSE(quantity.names.contains(u"GENTOP"_s));
    const quotations::AnalysisFields amount = quotations::analysisFields(AnalysisReport::Amount, u"Dolar"_s, u"Euro"_s);
    EXPECT_FALSE(amount.names.contains(u"FISNO"_s));
    const qsizetype total = amount.names.indexOf(u"GENTOP"_s);
    // indexOf() gives -1 for a missing name, so the case stops here before that is used as an
    // index.
    ASSERT_GE(total, 0);
    EXPECT_EQ(amount.areas[total], 3);
    EXPECT_EQ(amount.summaries[total], 0);
    EXPECT_EQ(amount.captions[amount.names.indexOf(u"GENTOP2"_s)], u"D.Tutar Dolar"_s);
    const quotations::AnalysisFields both =
        quotations::analysisFields(AnalysisReport::QuantityAndAmount, u"Dolar"_s, u"Euro"_s);
    const qsizetype count = both.names.indexOf(u"FISNO"_s);
    EXPECT_EQ(both.summaries[count], 1) << "the quotations are counted";
    EXPECT_EQ(both.areas[both.names.indexOf(u"TEKDURUM"_s)], 1);
    // The two-digit number in front makes the month names sort as text in calendar order.
    EXPECT_EQ(quotations::analysisMonth(4), u"04-NİSAN"_s);
}

// The rankings: by quoted quantity, the delivered sales alone, the cards
// never quoted in the period (of the group); the limit is bound.
TEST_P(QuotationAnalysesTest, TheRankingsByMode)
{
    const RankingConditions year{.dateFrom = QDate(2024, 1, 1), .dateTo = QDate(2024, 12, 31)};
    // VIDA was quoted 5 on quotation 1 and 8 on quotation 2, together 13, and the larger quantity
    // comes first.
    EXPECT_EQ(ranked("0", year), (QStringList{u"VIDA:13"_s, u"KUTU:3"_s}));
    RankingConditions one = year;
    one.limit = 1;
    EXPECT_EQ(ranked("0", one), QStringList{u"VIDA:13"_s});
    one.limit = 20;
    one.representative = u"P1"_s;
    // P1 prepared quotations 1 and 3, so the 8 from quotation 2 drop out and VIDA falls from 13 to
    // 5.
    EXPECT_EQ(ranked("0", one), (QStringList{u"VIDA:5"_s, u"KUTU:3"_s}));
    // Of the sales, quotation 2 alone is delivered, which leaves its 8.
    EXPECT_EQ(ranked("1", year), QStringList{u"VIDA:8"_s});
    EXPECT_EQ(ranked("2", year), (QStringList{u"BOS"_s, u"CIVI"_s}));
    RankingConditions group = year;
    group.stockGroup = u"G2"_s;
    EXPECT_EQ(ranked("2", group), QStringList{u"CIVI"_s});
    RankingConditions may{.dateFrom = QDate(2024, 5, 1), .dateTo = QDate(2024, 5, 31)};
    EXPECT_EQ(ranked("2", may), (QStringList{u"BOS"_s, u"CIVI"_s})) << "VIDA was quoted in May";
    // Without an end date the period stays open. Nothing was quoted from June on, so all four
    // cards appear, in the order of their codes.
    EXPECT_EQ(ranked("2", RankingConditions{.dateFrom = QDate(2024, 6, 1)}),
              (QStringList{u"BOS"_s, u"CIVI"_s, u"KUTU"_s, u"VIDA"_s}));
    // An unknown mode gives an empty result and not a default ranking.
    EXPECT_FALSE(quotations::rankingMode(u"3"_s));
}

// A quotation's activities newest first; an activity of no quotation (0)
// never shows, not even for a key of 0. The totals go by currency.
TEST_P(QuotationAnalysesTest, TheActivitiesOfAQuotationAndTheTotalsByCurrency)
{
    // Activities 3 and 4 belong to no quotation, one stored with 0 and one with NULL, so both
    // forms are tested.
    db().exec(u"INSERT INTO GORUSMELER (GORUSNO, TEKLIFNO, KODU, TARIH, GORUSEN) VALUES (1, 1, 'A1', :D1, 'P1'), "
              "(2, 1, 'A1', :D2, 'P1'), (3, 0, 'A1', :D2, 'P1'), (4, NULL, 'A1', :D2, 'P1')"_s,
              {{u"D1"_s, platform::civilDateTime(QDate(2024, 3, 5))}, {u"D2"_s, platform::civilDateTime(QDate(2024, 3, 9))}});
    const auto keys = [this](double fisno) {
        const framework::SqlStatement s = quotations::quotationActivitiesStatement(fisno);
        platform::Query q(db(), s.sql);
        q.exec(s.params);
        QStringList out;
        while (q.next())
            out << q.text(u"GORUSNO"_s) + u' ' + q.text(u"ADSOYAD"_s);
        return out;
    };
    // Activity 2 is dated 9 March and activity 1 5 March, so the later one leads.
    EXPECT_EQ(keys(1), (QStringList{u"2 Ayşe Yılmaz"_s, u"1 Ayşe Yılmaz"_s}));
    EXPECT_TRUE(keys(0).isEmpty());
    EXPECT_TRUE(keys(2).isEmpty());

    // Moves quotation 2 to another currency, so that the totals below have two groups to keep
    // apart.
    exec("UPDATE TEKLIF SET DOVKOD = 'USD' WHERE FISNO = 2");
    platform::QueryDataset rows(db());
    const framework::SqlStatement s =
        quotations::activityQuotationsStatement(platform::SqlCondition::equals(u"FISTURU"_s, u"Verilen"_s), 0);
    rows.setSql(s.sql, s.params);
    rows.open();
    // The condition on the kind leaves out purchase quotation 4, whose 400 would otherwise be
    // added to the TL total.
    EXPECT_EQ(rows.recordCount(), 3);
    // Each sum stands at the position of its currency in this list: TL is 100 + 300 = 400, USD is
    // 200, and EUR stays 0 because no quotation uses it.
    const quotations::CurrencyTotals totals = quotations::currencyTotals(rows, {u"TL"_s, u"USD"_s, u"EUR"_s, QString()});
    EXPECT_EQ(totals.sums, (std::array<double, 4>{400, 200, 0, 0}));
}

} // namespace

// This covers the cases of the fixture. The field layout case is a plain TEST and runs once
// without it.
VEXA_INSTANTIATE_BACKENDS(QuotationAnalysesTest);
