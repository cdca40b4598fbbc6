/*
 * Runs the statement built by monthlyDistributionStatement against a real database and checks the
 * months, totals, balances and order it lists. A test gathers lines through line(), and listed()
 * writes them, runs the statement and returns the rows by code or group. Written lines stay in the
 * table, so a test can list the same data again with other options. The order of the rows is kept
 * apart in m_order, as the map sorts by key.
 */
#include "stock/analysis/monthlydistribution.h"

#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/movementlines.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

// The hour matters at the edge of a range: a line of 31 December at 11:00 has to count for the
// year, which a limit at the start of that day would miss.
QDateTime day(int month, int dayOfMonth, int year = 2024)
{
    return platform::civilDateTime(QDate(year, month, dayOfMonth), QTime(11, 0));
}

/// A listed row: its leading columns as text and the twelve months with the
/// total after them.
struct Row
{
    QStringList head;
    QList<double> months;
    double total = 0;
};

/// Cards A, B and C; accounts 120 and 121 of group G1, 130 without a group,
/// 140 of group G2 in region R1.
class MonthlyDistributionTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The names given here and in the next insert come back as the second column of the stock
        // and account rows.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1) VALUES ('A', 'Vida', 'M', 'G'), "
                  "('B', 'Somun', 'M', 'G'), ('C', 'Pul', 'M', 'H')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, GRKOD, BOLGEKOD) VALUES ('120', 'Bir', 'G1', NULL), "
                  "('121', 'İki', 'G1', NULL), ('130', 'Üç', NULL, NULL), ('140', 'Dört', 'G2', 'R1')"_s);
    }

    // The direction follows from the kind: purchases and returns received come in, everything else
    // goes out. The reference stays good while more lines are added, because they are held in a
    // deque, but listed() writes and clears them, so change or read a line before that.
    StockMovement &line(const char *code, const char *kind, double quantity, double amount, const QDateTime &when,
                        const char *account = "120")
    {
        const bool incoming = QString::fromUtf8(kind) == u"Alış"_s || QString::fromUtf8(kind) == u"İade alınan"_s;
        StockMovement &m = m_lines.add(code, incoming ? "G" : "C", quantity, amount, when);
        m.FISTURU = QString::fromUtf8(kind);
        // add() has filled only NETTUTARD; both amount columns have to hold the same figure.
        m.NETTUTAR = amount;
        m.KODU = QString::fromUtf8(account);
        return m;
    }

    QMap<QString, Row> listed(const MonthlyDistributionOptions &o)
    {
        // Writes just the lines gathered since the last call, so a second listing in one test adds
        // no duplicates.
        m_lines.write(db());
        const framework::SqlStatement s = monthlyDistributionStatement(o);
        platform::Query q(db(), s.sql);
        q.bind(s.params).exec();
        const int headColumns = 3;
        // Group rows are known by their third column, the others by their first.
        const int key = o.rows == MonthlyRows::AccountGroup ? 2 : 0;
        QMap<QString, Row> rows;
        m_order.clear();
        while (q.next()) {
            Row r;
            for (int i = 0; i < headColumns; ++i)
                r.head << q.value(i).toString();
            for (int month = 0; month < 12; ++month)
                r.months << q.value(headColumns + month).toDouble();
            // The total follows the three leading columns and the twelve months, at index 15.
            r.total = q.value(headColumns + 12).toDouble();
            m_order << r.head[key];
            rows.insert(r.head[key], r);
        }
        return rows;
    }

    // The date lies in the middle of the year on purpose: lines of January and December count, so
    // only its year is used.
    static MonthlyDistributionOptions year2024(MonthlyRows rows = MonthlyRows::Stock)
    {
        MonthlyDistributionOptions o;
        o.rows = rows;
        o.year = QDate(2024, 7, 15);
        return o;
    }

    vexa::testing::MovementLines m_lines;
    QStringList m_order;
};

// For A, January gives 10 - 3 = 7, February 2 - 5 = -3 and December 4, which makes 8. March stays
// 0, as its lines are an opening and one without a slip. B with returns only and C with an opening
// only form no row.
TEST_P(MonthlyDistributionTest, SalesLessReturnsPerMonthLeavingOutOpeningsAndSlipless)
{
    line("A", "Satış", 10, 100, day(1, 5));
    line("A", "İade alınan", 3, 30, day(1, 20));
    line("A", "Satış", 2, 20, day(2, 3));
    line("A", "İade alınan", 5, 50, day(2, 28, 2024));
    line("A", "Satış", 4, 40, day(12, 31));
    line("A", "Satış", 7, 70, day(1, 1, 2025));           // another year
    line("A", "Satış", 100, 1000, day(3, 1)).ACIKLAMA = u"DEVİR"_s;
    line("A", "Satış", 50, 500, day(3, 2)).FISNO = 0;   // no slip
    line("A", "Alış", 2, 24, day(1, 2)).BCARPAN = 12;   // 24 in the base unit
    line("B", "İade alınan", 1, 10, day(4, 1));         // returns only
    line("C", "Satış", 9, 90, day(5, 1)).ACIKLAMA = u"DEVİR"_s;

    const QMap<QString, Row> rows = listed(year2024());
    ASSERT_EQ(rows.keys(), QStringList{u"A"_s});
    const Row &a = rows[u"A"_s];
    EXPECT_EQ(a.head[1], u"Vida"_s);
    EXPECT_DOUBLE_EQ(a.months[0], 7);
    EXPECT_DOUBLE_EQ(a.months[1], -3);
    EXPECT_DOUBLE_EQ(a.months[2], 0);
    EXPECT_DOUBLE_EQ(a.months[11], 4);
    EXPECT_DOUBLE_EQ(a.total, 8);
    // The balance runs over every line in the base unit: 24 + 3 + 5 in,
    // 10 + 2 + 4 + 7 + 100 + 50 out.
    EXPECT_DOUBLE_EQ(a.head[2].toDouble(), 32 - 173);

    // The same lines by amount: 100 - 30 + 20 - 50 + 40 = 80.
    MonthlyDistributionOptions amounts = year2024();
    amounts.amounts = true;
    EXPECT_DOUBLE_EQ(listed(amounts)[u"A"_s].total, 80);
}

TEST_P(MonthlyDistributionTest, PurchasesQuantitiesAsEnteredAndOrder)
{
    line("A", "Alış", 2, 24, day(3, 1)).BCARPAN = 12;
    line("A", "İade verilen", 1, 12, day(3, 9)).BCARPAN = 12;
    line("B", "Alış", 5, 5, day(6, 1));
    line("C", "Satış", 9, 90, day(6, 1));

    MonthlyDistributionOptions o = year2024();
    // Purchases less returns given; C has a sale only and forms no row.
    o.kind = u"A"_s;
    const QMap<QString, Row> rows = listed(o);
    // B's 5 comes before A's 1, so the larger total leads, although A's balance of 12 is above
    // B's.
    EXPECT_EQ(m_order, (QStringList{u"B"_s, u"A"_s}));
    // The month counts the quantity as entered, 2 - 1, while the balance multiplies by 12: 24 -
    // 12.
    EXPECT_DOUBLE_EQ(rows[u"A"_s].months[2], 1);
    EXPECT_DOUBLE_EQ(rows[u"A"_s].head[2].toDouble(), 12);
    o.byCode = true;
    listed(o);
    EXPECT_EQ(m_order, (QStringList{u"A"_s, u"B"_s}));
}

TEST_P(MonthlyDistributionTest, RepresentativeIsTheSlipsAndFiltersReachTheSums)
{
    StockMovement &sold = line("A", "Satış", 10, 100, day(1, 5));
    // The line names another representative than its slip, so the two filters below show that the
    // slip's one decides.
    sold.PKODU = u"P2"_s;
    line("A", "İade alınan", 4, 40, day(1, 6), "130");
    // The slip number is read from the line while it is still held, before the first listing
    // clears it.
    db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, PKODU) VALUES (:N, 'Satış', 'P1')"_s,
              {{u"N"_s, sold.FISNO}});
    MonthlyDistributionOptions o = year2024();
    o.representative = u"P1"_s;
    EXPECT_DOUBLE_EQ(listed(o)[u"A"_s].total, 10);
    o.representative = u"P2"_s;
    EXPECT_TRUE(listed(o).isEmpty());

    // The account condition holds inside the sums too: 130's return is out.
    MonthlyDistributionOptions byAccount = year2024();
    byAccount.account = u"120"_s;
    EXPECT_DOUBLE_EQ(listed(byAccount)[u"A"_s].total, 10);
    byAccount.account.clear();
    // Without the account condition the return of 130 counts again: 10 - 4 = 6.
    EXPECT_DOUBLE_EQ(listed(byAccount)[u"A"_s].total, 6);
}

TEST_P(MonthlyDistributionTest, AccountAndGroupRows)
{
    line("A", "Satış", 1, 100, day(1, 5), "120");
    line("B", "Satış", 1, 50, day(2, 5), "121");
    line("A", "İade alınan", 1, 30, day(2, 6), "121");
    line("A", "Satış", 1, 70, day(3, 5), "130");
    line("A", "Satış", 1, 20, day(3, 5), "140");

    MonthlyDistributionOptions accounts = year2024(MonthlyRows::Account);
    accounts.amounts = true;
    // Both ends belong to the range: 121 and 130 are listed, 120 and 140 are not.
    accounts.accountFrom = u"121"_s;
    accounts.accountTo = u"130"_s;
    QMap<QString, Row> rows = listed(accounts);
    ASSERT_EQ(rows.keys(), (QStringList{u"121"_s, u"130"_s}));
    EXPECT_EQ(rows[u"121"_s].head[1], u"İki"_s);
    // 50 sold less 30 returned, both in February.
    EXPECT_DOUBLE_EQ(rows[u"121"_s].months[1], 20);
    EXPECT_DOUBLE_EQ(rows[u"130"_s].total, 70);

    // A group sums its accounts; the account range is not a group's, and an
    // account without a group forms no row.
    MonthlyDistributionOptions groups = year2024(MonthlyRows::AccountGroup);
    groups.amounts = true;
    // If this range did reach the groups, G1 would lose the 100 of account 120 and G2 would be
    // missing.
    groups.accountFrom = u"121"_s;
    groups.accountTo = u"121"_s;
    rows = listed(groups);
    EXPECT_EQ(m_order, (QStringList{u"G1"_s, u"G2"_s}));
    EXPECT_DOUBLE_EQ(rows[u"G1"_s].months[0], 100);
    EXPECT_DOUBLE_EQ(rows[u"G1"_s].months[1], 20);
    // 100 from account 120 and 50 - 30 from 121. The 70 of account 130 belongs to no group and is
    // in neither row.
    EXPECT_DOUBLE_EQ(rows[u"G1"_s].total, 120);
    // Only account 140 lies in this region, so G2 alone is left.
    groups.region = u"R1"_s;
    EXPECT_EQ(listed(groups).keys(), QStringList{u"G2"_s});
}

VEXA_INSTANTIATE_BACKENDS(MonthlyDistributionTest);

} // namespace
