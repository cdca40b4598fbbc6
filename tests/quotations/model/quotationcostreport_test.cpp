#include "quotations/tools/costreport/quotationcostreport.h"

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "treasury/rates/paracevir.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::QuotationCostOptions;

namespace quotationcostreport {

/// The euro at 30 TL from January 2024 and at 40 TL from June; a pump
/// bought at 10 euros with a 10 % expense share and a screw at 2 TL
/// without one. Sales quotation 1 (March, following up, account 120) sells
/// two boxes of three pumps for 50 euros, a line without a card for 100
/// TL, and carries a package component line; quotation 2 (July, accepted,
/// account 130) gives five screws away at a subtotal of 0; quotation 3 is
/// dated in 2023 and quotation 4 is a purchase quotation.
class QuotationCostReport : public vexa::testing::SessionTest
{
protected:
    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('E', :T1, 30, 30), ('E', :T2, 40, 40)"_s,
                  {{u"T1"_s, day(2024, 1, 1)}, {u"T2"_s, day(2024, 6, 1)}});
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS, MASRAFYUZDE) VALUES "
                  "('POMPA', 'Pompa', 10, 'E', 10), ('VIDA', 'Vida', 2, 'TL', NULL)"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri'), ('130', 'Diğer')"_s);
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, KODU, TARIH, EVRAKNO, HAZIRLAYAN, OK1, TOPTUTAR, ISKTUTAR, ARATUTAR, "
                  "GENTOP, TAKIPTE, TEKKABUL) VALUES "
                  "(1, 'Verilen', '120', :T1, 'T-1', 'P1', 'K1', 1200, 200, 1000, 1200, 'E', 'H'), "
                  "(2, 'Verilen', '130', :T2, 'T-2', 'P2', '', 0, 0, 0, 0, 'H', 'E'), "
                  "(3, 'Verilen', '120', :T3, 'T-3', '', '', 500, 0, 500, 600, 'E', 'H'), "
                  "(4, 'Alınan', '120', :T1, 'A-1', '', '', 500, 0, 500, 600, 'E', 'H')"_s,
                  {{u"T1"_s, day(2024, 3, 1)}, {u"T2"_s, day(2024, 7, 1)}, {u"T3"_s, day(2023, 12, 31)}});
        db().exec(u"INSERT INTO TEKHAR (REFNO, FISNO, FISTURU, TARIH, STOKKOD, MIKTAR, BCARPAN, DOVKOD, NETTUTARD, REFNOK) VALUES "
                  "(11, 1, 'Verilen', :T1, 'POMPA', 2, 3, 'E', 50, 0), "
                  "(12, 1, 'Verilen', :T1, 'KARTSIZ', 1, 1, 'TL', 100, NULL), "
                  "(13, 1, 'Verilen', :T1, 'POMPA', 6, 1, 'E', 999, 11), "
                  "(21, 2, 'Verilen', :T2, 'VIDA', 5, 1, 'TL', 0, 0), "
                  "(31, 3, 'Verilen', :T3, 'VIDA', 1, 1, 'TL', 500, 0), "
                  "(41, 4, 'Alınan', :T1, 'VIDA', 1, 1, 'TL', 500, 0)"_s,
                  {{u"T1"_s, day(2024, 3, 1, 15)}, {u"T2"_s, day(2024, 7, 1)}, {u"T3"_s, day(2023, 12, 31)}});
    }

    static QVariant day(int y, int m, int d, int hour = 0)
    {
        return platform::civilDateTime(QDate(y, m, d), QTime(hour, 0));
    }

    static QuotationCostOptions year2024(const QString &currency = u"TL"_s)
    {
        QuotationCostOptions o;
        o.from = QDate(2024, 1, 1);
        o.to = QDate(2024, 12, 31);
        o.currency = currency;
        return o;
    }

    /// The report's rows by quotation: each column's value.
    QMap<int, QVariantMap> rows(const QuotationCostOptions &options)
    {
        const framework::SqlStatement statement = quotations::quotationCostStatement(session(), options);
        platform::Query q(session().DBConn, statement.sql);
        q.exec(statement.params);
        QMap<int, QVariantMap> found;
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.fieldName(i).toUpper(), q.value(i));
            found.insert(row.value(u"FISNO"_s).toInt(), row);
        }
        return found;
    }
};

// In the local currency: the header totals as stored, the lines' nets
// converted at their dates, the card's cost of every line with a card (the
// package component left out), its expense share; a subtotal of 0 gives
// KARY and KARNORM 100 and KAR minus the cost.
TEST_P(QuotationCostReport, TheProfitOfEachSalesQuotationOfThePeriod)
{
    const QMap<int, QVariantMap> r = rows(year2024());
    ASSERT_EQ(r.keys(), (QList<int>{1, 2}));
    const QVariantMap &first = r[1];
    EXPECT_EQ(first[u"FIRMA"_s].toString(), u"Müşteri"_s);
    EXPECT_EQ(first[u"EVRAKNO"_s].toString(), u"T-1"_s);
    EXPECT_EQ(first[u"HAZIRLAYAN"_s].toString(), u"P1"_s);
    EXPECT_EQ(first[u"OK1"_s].toString(), u"K1"_s);
    const struct
    {
        int fisno;
        const char *column;
        double value;
    } expected[] = {
        {1, "TOPTUTAR", 1200},  {1, "ISKTUTAR", 200},    {1, "ARATUTAR", 1000}, {1, "GENTOP", 1200},
        {1, "NETTUTAR", 1600},  {1, "GIRFIYAT", 1800},   {1, "ALISMASRAF", 180}, {1, "ALISNET", 1980},
        {1, "KAR", -980},       {1, "KARY", -98},        {1, "KARNORM", -0.98},
        {2, "ARATUTAR", 0},     {2, "NETTUTAR", 0},      {2, "GIRFIYAT", 10},   {2, "ALISMASRAF", 0},
        {2, "ALISNET", 10},     {2, "KAR", -10},         {2, "KARY", 100},      {2, "KARNORM", 100},
    };
    for (const auto &e : expected)
        EXPECT_NEAR(r[e.fisno][QLatin1String(e.column)].toDouble(), e.value, 1e-9) << e.fisno << " " << e.column;
}

// In euros: the header totals at the quotation's date, each line at its own.
TEST_P(QuotationCostReport, AnotherReportCurrencyConvertsAtTheDates)
{
    const QMap<int, QVariantMap> r = rows(year2024(u"E"_s));
    ASSERT_EQ(r.size(), 2);
    EXPECT_NEAR(r[1][u"ARATUTAR"_s].toDouble(), 1000.0 / 30, 1e-9);
    EXPECT_NEAR(r[1][u"NETTUTAR"_s].toDouble(), 50 + 100.0 / 30, 1e-9);
    EXPECT_NEAR(r[1][u"GIRFIYAT"_s].toDouble(), 60, 1e-9);
    EXPECT_NEAR(r[1][u"ALISMASRAF"_s].toDouble(), 6, 1e-9);
    EXPECT_NEAR(r[2][u"GIRFIYAT"_s].toDouble(), 10.0 / 40, 1e-9);
}

// The state filter keeps the quotations whose flag is "E", the account the
// given one's, the period the lines dated in it, both days whole.
TEST_P(QuotationCostReport, TheConditionsAreBound)
{
    QuotationCostOptions o = year2024();
    o.stateFlag = u"TAKIPTE"_s;
    EXPECT_EQ(rows(o).keys(), QList<int>{1});
    o.stateFlag = u"TEKKABUL"_s;
    EXPECT_EQ(rows(o).keys(), QList<int>{2});
    o.stateFlag = u"GENTOP = GENTOP OR 1"_s;
    EXPECT_EQ(rows(o).keys(), (QList<int>{1, 2})) << "a text that is no entry's flag filters nothing";
    o = year2024();
    o.account = u"130"_s;
    EXPECT_EQ(rows(o).keys(), QList<int>{2});
    o.account = u"' OR 1=1 --"_s;
    EXPECT_TRUE(rows(o).isEmpty());
    o = year2024();
    o.from = QDate(2024, 3, 1);
    o.to = QDate(2024, 3, 1);
    EXPECT_EQ(rows(o).keys(), QList<int>{1}) << "the line of 15:00 on the last day counts";
    o.from = QDate(2023, 1, 1);
    o.to = QDate(2023, 12, 31);
    EXPECT_EQ(rows(o).keys(), QList<int>{3});
}

TEST(QuotationCostStates, TheEntriesInTheirOrderWithTheirFlags)
{
    QStringList texts, flags;
    for (const quotations::QuotationCostState &s : quotations::quotationCostStates()) {
        texts << s.text;
        flags << s.flag;
    }
    EXPECT_EQ(texts, (QStringList{u"Tamamı"_s, u"Takipte"_s, u"Vazgeçildi"_s, u"Rakip Sattı"_s, u"Kabul Edildi"_s,
                                  u"Eş Teklif"_s}));
    EXPECT_EQ(flags, (QStringList{QString(), u"TAKIPTE"_s, u"VAZGECILDI"_s, u"RAKIPSAT"_s, u"TEKKABUL"_s, u"ESTEKLIF"_s}));
}

VEXA_INSTANTIATE_BACKENDS(QuotationCostReport);

} // namespace quotationcostreport
