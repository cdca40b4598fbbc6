#include "orders/crosstab/ordercrosstab.h"
#include "tests/orders/model/ordertest.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::CrossTabConditions;
using orders::CrossTabReport;
using orders::OrderCrossTab;

namespace {

/// Depots D1 and D2; VIDA holds 7 in D1 and 5 in D2 (12 in all), KUTU
/// nothing; BOS has a card and no order line. C1 (group G1) ordered 3 VIDA
/// due 10 March and a box of 12 due 5 April on order 1; C2 ordered 5 KUTU
/// due in March on order 2, whose VIDA line is closed; supplier S1 is to
/// deliver 4 VIDA in April on order 3 and 7 KUTU on a line without a due
/// date, dated 2 May. Report date 1 March 2024.
class OrderCrossTabTest : public vexa::testing::OrderTest
{
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (IsSkipped())
            return;
        exec("INSERT INTO DEPO (DEPOKOD) VALUES ('D1'), ('D2')");
        exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('BOS', 'Boş')");
        exec("UPDATE KART SET GRKOD = 'G1' WHERE KODU = 'C1'");
        exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN) VALUES (1, 'VIDA', 'D1', 'G', 10, 1), "
             "(2, 'VIDA', 'D1', 'C', 3, 1), (3, 'VIDA', 'D2', 'G', 5, 1)");
        exec("INSERT INTO SIPM (SIPNO, FISTURU, KODU, KAPALI) VALUES (1, 'Alınan', 'C1', 'H'), (2, 'Alınan', 'C2', 'H'), "
             "(3, 'Verilen', 'S1', 'H')");
        line(11, 1, "Alınan", "C1", "VIDA", 4, 1, 1, "H", QDate(2024, 3, 1), QDate(2024, 3, 10));
        line(12, 1, "Alınan", "C1", "VIDA", 1, 12, 0, "H", QDate(2024, 3, 1), QDate(2024, 4, 5));
        line(21, 2, "Alınan", "C2", "KUTU", 5, 1, 0, "H", QDate(2024, 3, 2), QDate(2024, 3, 20));
        line(22, 2, "Alınan", "C2", "VIDA", 2, 1, 0, "E", QDate(2024, 3, 2), QDate(2024, 3, 20));
        line(31, 3, "Verilen", "S1", "VIDA", 6, 1, 2, "H", QDate(2024, 3, 3), QDate(2024, 4, 15));
        line(32, 3, "Verilen", "S1", "KUTU", 7, 1, 0, "H", QDate(2024, 5, 2), QDate());
    }

    void line(int key, int order, const char *kind, const char *account, const char *stock, double quantity, double factor,
              double delivered, const char *closed, const QDate &date, const QDate &due)
    {
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, KODU, STOKKOD, MIKTAR, BCARPAN, TESLIMEDILEN, KAPALI, TARIH, "
                  "TERMINTAR) VALUES (:K, :S, :F, :A, :C, :M, :B, :T, :KAPALI, :D, :DUE)"_s,
                  {{u"K"_s, key},
                   {u"S"_s, order},
                   {u"F"_s, QString::fromUtf8(kind)},
                   {u"A"_s, QString::fromUtf8(account)},
                   {u"C"_s, QString::fromUtf8(stock)},
                   {u"M"_s, quantity},
                   {u"B"_s, factor},
                   {u"T"_s, delivered},
                   {u"KAPALI"_s, QString::fromUtf8(closed)},
                   {u"D"_s, platform::civilDateTime(date)},
                   {u"DUE"_s, due.isValid() ? QVariant(platform::civilDateTime(due)) : QVariant(QMetaType(QMetaType::QDateTime))}});
    }

    CrossTabConditions detailed() const
    {
        return {.reportDate = QDate(2024, 3, 1), .report = CrossTabReport::Detailed};
    }

    /// The value columns after the card's, as "caption=value" for `stock`
    /// ("-" for null), the columns' field names in `names`.
    static QStringList figures(OrderCrossTab &crossTab, const QString &stock, QStringList *names = nullptr)
    {
        platform::Dataset &rows = crossTab.rows();
        QStringList out;
        if (names)
            names->clear();
        if (!rows.locate(u"aaaSTOKKOD"_s, stock))
            return {u"no row"_s};
        for (int i = 10; i < rows.fieldCount(); ++i) {
            const platform::Field &f = rows.field(i);
            out << f.label() + u'=' + (f.isNull() ? u"-"_s : QString::number(f.asFloat()));
            if (names)
                *names << f.name();
        }
        return out;
    }

    QStringList figures(const CrossTabConditions &c, const QString &stock, QStringList *names = nullptr)
    {
        OrderCrossTab crossTab(session());
        crossTab.run(c);
        return figures(crossTab, stock, names);
    }
};

// One column per depot, then per month of the lines (a line without a due
// date gives its month by its date): the received orders, the given ones
// and the projected balance, which carries every earlier open line. Order 1
// due in two months has a column in each, told apart by its field name; a
// closed line leaves its order's cell empty; the line without a due date
// counts in no order column and in no projected balance.
TEST_P(OrderCrossTabTest, TheDetailedReportByDepotOrderAndMonth)
{
    QStringList names;
    EXPECT_EQ(figures(detailed(), u"VIDA"_s, &names),
              (QStringList{u"D1=7"_s, u"D2=5"_s, u"C1-N0=1=3"_s, u"C2-N0=2=-"_s, u"MART=9"_s, u"C1-N0=1=12"_s,
                           u"S1-N0=3=4"_s, u"NISAN=1"_s, u"MAYIS=1"_s}));
    EXPECT_EQ(names, (QStringList{u"DEPD1"_s, u"DEPD2"_s, u"ALSC1-N0=1"_s, u"ALSC2-N0=2"_s, u"~~~MART"_s,
                                  u"ALSC1-N0=1@2024-04"_s, u"VESS1-N0=3"_s, u"~~~NISAN"_s, u"~~~MAYIS"_s}));
    EXPECT_EQ(figures(detailed(), u"KUTU"_s),
              (QStringList{u"D1=0"_s, u"D2=0"_s, u"C1-N0=1=-"_s, u"C2-N0=2=5"_s, u"MART=-5"_s, u"C1-N0=1=-"_s,
                           u"S1-N0=3=-"_s, u"NISAN=-5"_s, u"MAYIS=-5"_s}));

    // From April on only the line dated in May makes a month (the months
    // follow the lines dated from the report date on); its projected
    // balance still counts every earlier open line.
    CrossTabConditions april = detailed();
    april.reportDate = QDate(2024, 4, 1);
    EXPECT_EQ(figures(april, u"VIDA"_s), (QStringList{u"D1=7"_s, u"D2=5"_s, u"MAYIS=1"_s}));
    // After the last line only the stock and depot columns stay.
    april.reportDate = QDate(2024, 6, 1);
    EXPECT_EQ(figures(april, u"VIDA"_s), (QStringList{u"D1=7"_s, u"D2=5"_s}));
}

// The account and its group narrow the order columns and their figures;
// the depot and projected columns stay as they were.
TEST_P(OrderCrossTabTest, AccountFiltersChangeOnlyTheOrderColumns)
{
    const QStringList unfiltered = {u"D1=7"_s, u"D2=5"_s, u"C1-N0=1=3"_s, u"MART=9"_s, u"C1-N0=1=12"_s,
                                    u"NISAN=1"_s, u"MAYIS=1"_s};
    CrossTabConditions c = detailed();
    c.account = u"C1"_s;
    EXPECT_EQ(figures(c, u"VIDA"_s), unfiltered);
    c = detailed();
    c.accountGroup = u"G1"_s;
    EXPECT_EQ(figures(c, u"VIDA"_s), unfiltered);

    c = {.reportDate = QDate(2024, 3, 1), .account = u"C1"_s};
    EXPECT_EQ(figures(c, u"VIDA"_s), (QStringList{u"D1=7"_s, u"D2=5"_s, u"Alınan Sipariş=15"_s, u"Verilen Siprariş=0"_s,
                                                  u"Bakiye=1"_s}));
}

// The general report: the open quantities from the report date on (a line
// without a due date only without one), the balance with every open line
// that has a due date; only the stocks with order lines unless asked.
TEST_P(OrderCrossTabTest, TheGeneralReportAndItsRows)
{
    CrossTabConditions c{.reportDate = QDate(2024, 3, 1)};
    EXPECT_EQ(figures(c, u"VIDA"_s), (QStringList{u"D1=7"_s, u"D2=5"_s, u"Alınan Sipariş=15"_s, u"Verilen Siprariş=4"_s,
                                                  u"Bakiye=1"_s}));
    EXPECT_EQ(figures(c, u"KUTU"_s), (QStringList{u"D1=0"_s, u"D2=0"_s, u"Alınan Sipariş=5"_s, u"Verilen Siprariş=0"_s,
                                                  u"Bakiye=-5"_s}));
    EXPECT_EQ(figures(c, u"BOS"_s), QStringList{u"no row"_s});
    c.reportDate = {};
    c.orderedOnly = false;
    EXPECT_EQ(figures(c, u"KUTU"_s), (QStringList{u"D1=0"_s, u"D2=0"_s, u"Alınan Sipariş=5"_s, u"Verilen Siprariş=7"_s,
                                                  u"Bakiye=-5"_s}));
    EXPECT_EQ(figures(c, u"BOS"_s).size(), 5);
    c.stock = u"KUTU"_s;
    OrderCrossTab crossTab(session());
    crossTab.run(c);
    EXPECT_EQ(crossTab.rows().recordCount(), 1);

    // A depot added shows on the next run.
    exec("INSERT INTO DEPO (DEPOKOD) VALUES ('D3')");
    EXPECT_EQ(figures(c, u"KUTU"_s).first(3).last(), u"D3=0"_s);
}

TEST(OrderCrossTabTags, TagsAndMonthNames)
{
    using orders::CrossTabTag;
    EXPECT_EQ(orders::crossTabTag(u"aaaSTOKKOD"_s), CrossTabTag::Stock);
    EXPECT_EQ(orders::crossTabTag(u"tg1TGrup1"_s), CrossTabTag::CardCode);
    EXPECT_EQ(orders::crossTabTag(u"DEPMERKEZ"_s), CrossTabTag::Depot);
    EXPECT_EQ(orders::crossTabTag(u"ALSC1-N0=4"_s), CrossTabTag::Received);
    EXPECT_EQ(orders::crossTabTag(u"VESS1-N0=4"_s), CrossTabTag::Given);
    EXPECT_EQ(orders::crossTabTag(u"~~~OCAK"_s), CrossTabTag::Projected);
    EXPECT_EQ(orders::crossTabTag(u"alsC1"_s), CrossTabTag::Other) << "the tags are case-sensitive";
    EXPECT_EQ(orders::crossTabTag(u"xALS"_s), CrossTabTag::Other) << "and anchored at the first character";
    EXPECT_EQ(orders::projectedColumnName(2), u"~~~ŞUBAT"_s);
    EXPECT_EQ(orders::projectedColumnName(12), u"~~~ARALIK"_s);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(OrderCrossTabTest);
