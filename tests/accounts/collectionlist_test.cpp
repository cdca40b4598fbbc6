/*
 * Checks the figures behind the collection lists without a window: a list is run with a set of
 * options, and its accounts, its open items and the pages of its report are compared with values
 * worked out by hand from the base fixture's movements. An account's balance decides whether it is
 * listed, and the same balance is then spread over its movements to find the open items. The
 * report is built from a list that has already been run.
 */
#include "accounts/collections/collectionlist.h"
#include "accounts/collections/collectionreport.h"
#include "accounts/collections/openitemsquery.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "tests/accounts/collectionstest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::BalanceSide;
using accounts::CollectionListOptions;

namespace {

/// Each record's fields as text, joined by blanks.
QStringList records(platform::Dataset &rows, const QStringList &fields)
{
    // Record numbers start at 1, so the loop includes recordCount. Dates are cut to day and month,
    // and numbers take QVariant's own text, with a point as in "0.2".
    QStringList out;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        QStringList values;
        for (const QString &name : fields) {
            const QVariant v = rows.valueAt(recNo, rows.fieldByName(name).index());
            values << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd.MM")) : v.toString());
        }
        out << values.join(QLatin1Char(' '));
    }
    return out;
}

class CollectionListTest : public vexa::testing::CollectionsTest
{
protected:
    // Sets the side, the fixture's report date and the minimum; the account filter stays empty, so
    // each test narrows it as needed.
    CollectionListOptions options(BalanceSide side, double minimum = 0) const
    {
        CollectionListOptions o;
        o.side = side;
        o.reportDate = reportDate();
        o.minimum = minimum;
        return o;
    }

    // Runs a fresh list and returns its account codes in list order, which the comparisons
    // therefore check too.
    QStringList accountsOf(const CollectionListOptions &o)
    {
        accounts::CollectionList list;
        list.run(session(), o);
        return records(list.accounts(), {"KODU"});
    }
};

// The balance is laid on the movements of its own side, newest first, until it is used up; older
// ones count as settled. A1's 450 takes all 300 of 01.03 and 150 of the 200 of 20.02, so the 100
// of 01.02 drops out. The items are then listed oldest first.
TEST_P(CollectionListTest, TheOpenItemsAreTheNewestMovementsOfTheSide)
{
    accounts::CollectionList list;
    // In the items, GUN is the due date less the report date, negative when overdue: 21.03 against
    // 31.03 gives -10. TOPVADETUT is GUN times the open part, here -10 * 300 = -3000.
    list.run(session(), options(BalanceSide::Debit));
    EXPECT_EQ(records(list.accounts(), {"KODU", "BTUTARTL", "ATUTARTL", "BBAKIYE", "ABAKIYE"}),
              QStringList({"A1 600 150 450 0", "A2 120 40 80 0", "A4 250 0 250 0", "A7 600 100 500 0", "A8 0.3 0.1 0.2 0"}))
        << "A3 is owed, A5's card is hidden, A6 is settled";
    // KODU HTARIH due date GUN open part TOPVADETUT
    EXPECT_EQ(records(list.items(), {"KODU", "HTARIH", "CVADE", "GUN", "TUTARTL", "TOPVADETUT"}),
              QStringList({
                  "A1 20.02 20.02 -40 150 -6000", // no due date: its own date; the newer 300 filled it in part
                  "A1 01.03 21.03 -10 300 -3000",
                  "A2 10.03 10.03 -21 10 -210",   // CREFNO 21: on one day the greater key is the later
                  "A2 10.03 10.03 -21 70 -1470",  // CREFNO 22
                  "A4 15.01 15.01 -76 250 -19000",
                  "A7 01.03 30.04 30 500 15000",  // not due yet, and it covers the balance
                  "A8 02.03 02.03 -29 0.2 -5.8",  // the residue leaves the 0,1 settled
              }));
}

TEST_P(CollectionListTest, EachKindListsOnlyItsSideAtTheMinimumOrAbove)
{
    // The minimum is inclusive and loses its sign: 250 keeps A4, which owes exactly that, and -450
    // works as 450, keeping A1 and A7. A3 is owed 400, so 400,01 leaves the payments empty.
    const struct
    {
        const char *name;
        BalanceSide side;
        double minimum;
        QStringList expected;
    } cases[] = {
        {"collections never list a credit balance", BalanceSide::Debit, 0, {"A1", "A2", "A4", "A7", "A8"}},
        {"payments never list a debit balance", BalanceSide::Credit, 0, {"A3"}},
        {"an account exactly at the minimum is listed", BalanceSide::Debit, 250, {"A1", "A4", "A7"}},
        {"the minimum is taken as its absolute value", BalanceSide::Debit, -450, {"A1", "A7"}},
        {"payments above the minimum only", BalanceSide::Credit, 400.01, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(accountsOf(options(c.side, c.minimum)), c.expected);
    }
}

TEST_P(CollectionListTest, TheCardConditionsNarrowTheAccounts)
{
    using Set = void (*)(accounts::AccountFilter &);
    // Each case changes only the filter, through a lambda without captures that converts to the
    // plain function pointer Set. Both ends of the code range are inclusive, and A5 and A6 stay
    // out of an open range because one is hidden from the user and the other is settled.
    const struct
    {
        const char *name;
        Set set;
        QStringList expected;
    } cases[] = {
        {"from a code on", [](accounts::AccountFilter &f) { f.codeFrom = QStringLiteral("A4"); }, {"A4", "A7", "A8"}},
        {"up to a code", [](accounts::AccountFilter &f) { f.codeTo = QStringLiteral("A2"); }, {"A1", "A2"}},
        {"one account", [](accounts::AccountFilter &f) { f.codeFrom = f.codeTo = QStringLiteral("A2"); }, {"A2"}},
        {"the card's special code", [](accounts::AccountFilter &f) { f.specialCode = QStringLiteral("O2"); }, {"A2"}},
        {"the representative", [](accounts::AccountFilter &f) { f.representative = QStringLiteral("P1"); }, {"A1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CollectionListOptions o = options(BalanceSide::Debit);
        c.set(o.accounts);
        EXPECT_EQ(accountsOf(o), c.expected);
    }
}

TEST_P(CollectionListTest, TheAdministratorSeesEveryCard)
{
    const auto admin = newSession(QStringLiteral("99"));
    // The fixture set the local currency and the decimals in its own session only, so the second
    // session needs a copy before it can list by the same rules.
    admin->slot<core::Formats>() = session().slot<core::Formats>();
    accounts::CollectionList list;
    // With a minimum of 900 only A5's 999 is left, the account that user 7 does not get to see.
    list.run(*admin, options(BalanceSide::Debit, 900));
    EXPECT_EQ(records(list.accounts(), {"KODU"}), QStringList{"A5"});
    EXPECT_EQ(records(list.items(), {"KODU", "TUTARTL"}), QStringList{"A5 999"});
}

TEST_P(CollectionListTest, TheReportShowsTheWeightedDaysAndTheAverageDueDate)
{
    // A1's weighted days are -6000 - 3000 = -9000. Divided by the balance of 450 they give -20
    // days, and 20 days before 31.03 is the average due date, 11.03.2024.
    accounts::CollectionList list;
    CollectionListOptions o = options(BalanceSide::Debit);
    o.accounts.codeFrom = o.accounts.codeTo = QStringLiteral("A1");
    list.run(session(), o);
    const platform::report::PageModel pages = accounts::collectionReportPages(list, QStringLiteral("Ayrıntılı Tahsilat Listesi"));
    EXPECT_EQ(pages.name, QStringLiteral("Ayrıntılı Tahsilat Listesi"));
    const QString text = platform::report::pageModelText(pages);
    for (const char *expected : {"Ayrıntılı Tahsilat Listesi", "Rapor Tarihi: 31.03.2024", "Sayfa No : 1",
                                 "C.H.Kodu : A1   Akın Ticaret   0212 555 01 01", "Vade Tar.", "İşlem Tarihi", "Bakiye",
                                 "20.02.2024", "21.03.2024", "-40", "Gün : -20", "Tarih : 11.03.2024", "-9.000,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The running sum: 150, then 450.
    EXPECT_GT(text.indexOf(QStringLiteral("450,00")), text.indexOf(QStringLiteral("150,00")));
    // paperPages keeps what is meant for printing: the weighted sum goes, the average stays.
    const QString paper = platform::report::pageModelText(platform::report::paperPages(pages));
    EXPECT_FALSE(paper.contains(QStringLiteral("-9.000,00"))) << "V is shown on screen, not on paper";
    EXPECT_TRUE(paper.contains(QStringLiteral("Gün : -20")));
}

// Reads the open items directly, without the list. A3 has a debit of 100 and a credit of 500, so
// 400 of the credit is open, and from 02.01 to 31.03 are 89 days.
TEST_P(CollectionListTest, PaymentsAllocateTheCredits)
{
    accounts::OpenItemsRequest request;
    request.side = BalanceSide::Credit;
    request.reportDate = reportDate();
    const std::vector<accounts::OpenItem> items = accounts::readOpenItems(session(), request);
    // The size is asserted first, because front() on an empty vector is undefined.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().CREFNO, 32) << "A3's credit of 500 holds its balance of 400";
    EXPECT_EQ(items.front().TUTARTL, 400);
    EXPECT_EQ(items.front().BA, QStringLiteral("A"));
    EXPECT_EQ(items.front().GUN, -89);
}

// Sets the backends on which the tests above are run.
VEXA_INSTANTIATE_BACKENDS(CollectionListTest);

} // namespace
