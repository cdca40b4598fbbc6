/*
 * Posts slip headers and reads back the account, cash and bank rows they leave. Most tests build a
 * header with slip(), call post() one or more times and compare the stored rows. cariharupd() also
 * writes KAPCREFNO and KAPBREFNO into the header, and a later save uses the same header, so
 * repeated posts must act on one object. Between saves a test changes how the invoice is closed
 * and expects the old payment to be replaced, with no second one beside it. The last test calls
 * bankaharupd() directly.
 */
#include "invoicing/postings/accountposting.h"
#include "invoicing/postings/bankposting.h"

#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/invoicing/model/slipfixture.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vexa;
using invoicing::bankaharupd;
using invoicing::cariharupd;

namespace {

/// One stored CARIHAR row as the tests compare it.
struct Row
{
    // Keys and amounts are doubles, as the query's number() returns them; whole values like these
    // compare exactly.
    double CREFNO;
    QString BA;
    double TUTAR;
    double TUTARTL;
    QString DOVKOD;
    QString ICINSI;
    QString KA;
    QString CACIKLAMA;
    double FISNO;
    double BREFNO;
    QDateTime HTARIH;
};

class SlipPostingTest : public vexa::testing::SlipFixture
{
protected:
    // Ordered by key, so the invoice's own row, written first, is at index 0 and the payment row
    // at index 1. The tests rely on these positions.
    QList<Row> accountRows()
    {
        QList<Row> list;
        platform::Query q(db(), QStringLiteral("SELECT CREFNO, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CACIKLAMA, FISNO, "
                                               "BREFNO, HTARIH FROM CARIHAR ORDER BY CREFNO"));
        q.exec();
        while (q.next())
            list.append({q.number("CREFNO"), q.text("BA"), q.number("TUTAR"), q.number("TUTARTL"), q.text("DOVKOD"),
                         q.text("ICINSI"), q.text("KA"), q.text("CACIKLAMA"), q.number("FISNO"), q.number("BREFNO"),
                         q.dateTime("HTARIH")});
        return list;
    }

    /// Saves the slip's posting as the save does, in one transaction.
    void post(platform::Dataset &header)
    {
        platform::Transaction tx(session().DBConn);
        cariharupd(session(), header);
        tx.commit();
    }
};

// Outgoing invoices are expected on side 'B' and incoming ones on 'A'. TUTAR keeps the slip's
// currency and TUTARTL is converted: 1000 EUR at 38 is stored as 1000 and 38000. A blank currency
// is stored as the local TL. A null side marks a kind that must leave no row.
TEST_P(SlipPostingTest, AnInvoicePostsOneRowOnItsSideInItsCurrencyAndOtherKindsPostNothing)
{
    const struct
    {
        const char *kind;
        const char *gc;
        const char *currency;
        double rate;
        const char *side;
        const char *storedCurrency;
    } cases[] = {
        {"Satış", "C", "TL", 1, "B", "TL"},
        {"Alış", "G", "EUR", 38, "A", "EUR"},
        {"İade alınan", "G", "", 1, "A", "TL"},
        {"Konsinye çıkış", "C", "USD", 36, "B", "USD"},
        {"Gider Faturası", "G", "TL", 1, "A", "TL"},
        {"Depo Transferi", "C", "TL", 1, nullptr, nullptr},
        {"Sayım", "G", "TL", 1, nullptr, nullptr},
    };
    double fisno = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case starts with an empty table, because the checks expect its row to be the only
        // one.
        exec("DELETE FROM CARIHAR");
        const auto h = slip(++fisno, c.kind, c.gc, "120", 1000, c.currency, c.rate);
        post(*h);
        const QList<Row> stored = accountRows();
        // Leaves the case before the null side and currency could be read as strings.
        if (!c.side) {
            EXPECT_TRUE(stored.isEmpty());
            continue;
        }
        ASSERT_EQ(stored.size(), 1);
        const Row &r = stored.first();
        EXPECT_EQ(r.BA, QLatin1String(c.side));
        EXPECT_EQ(r.TUTAR, 1000);
        EXPECT_EQ(r.TUTARTL, 1000 * c.rate);
        EXPECT_EQ(r.DOVKOD, QLatin1String(c.storedCurrency));
        EXPECT_EQ(r.ICINSI, QStringLiteral("F"));
        EXPECT_EQ(r.KA, QStringLiteral("F"));
        EXPECT_EQ(r.FISNO, fisno);
        EXPECT_EQ(r.CACIKLAMA, QStringLiteral("(%1) Mart teslimi").arg(QString::fromUtf8(c.kind)));
        EXPECT_EQ(r.HTARIH.date(), QDate(2025, 3, 10));
        EXPECT_EQ(r.HTARIH.time(), QTime(0, 0)) << "the slip's date without its time";
    }
    // A slip without an account posts nothing.
    exec("DELETE FROM CARIHAR");
    // An invoice kind with a total, so the blank account is the only reason for posting nothing.
    const auto unnamed = slip(++fisno, "Satış", "C", "", 1000);
    post(*unnamed);
    EXPECT_TRUE(accountRows().isEmpty());
}

// Closed without a bank code, a sale is paid in cash: the invoice's row on 'B', a closing row on
// 'A' and a cash line tied to the closing row by CREFNO. KAPCREFNO in the header holds the same
// key.
TEST_P(SlipPostingTest, AClosedCashInvoiceKeepsTwoRowsAndOneCashLineOverSaves)
{
    const auto h = slip(200, "Satış", "C", "120", 1180);
    set(*h, "KAPALIFAT", QStringLiteral("E"));
    post(*h);
    // The second save must find the first one's rows and not add to them; the counts below are
    // taken after both.
    post(*h);

    const QList<Row> stored = accountRows();
    ASSERT_EQ(stored.size(), 2);
    // The references point into the local copy, so the keys stay readable after the next post()
    // has changed the table.
    const Row &invoice = stored.at(0);
    const Row &closing = stored.at(1);
    EXPECT_EQ(invoice.BA, QStringLiteral("B"));
    EXPECT_EQ(invoice.ICINSI, QStringLiteral("F"));
    EXPECT_EQ(closing.BA, QStringLiteral("A"));
    EXPECT_EQ(closing.ICINSI, QStringLiteral("N"));
    EXPECT_EQ(closing.TUTARTL, 1180);
    EXPECT_EQ(closing.CACIKLAMA, QStringLiteral("(Kapalı Fatura - Satış) Mart teslimi"));
    EXPECT_EQ(number(*h, "KAPCREFNO"), closing.CREFNO);
    EXPECT_EQ(number(*h, "KAPBREFNO"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH WHERE CREFNO = :C AND KASAKOD = 'K1' AND BA = 'A' AND TUTARTL = 1180",
                   {{QStringLiteral("C"), closing.CREFNO}}),
              1);

    // Opened again, the payment goes with its cash line at the next save.
    set(*h, "KAPALIFAT", QStringLiteral("H"));
    set(*h, "BKODU", QStringLiteral("B1"));
    // The bank code is set on purpose: on an open invoice it has no effect, and the save clears it
    // from the header.
    post(*h);
    const QList<Row> open = accountRows();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.first().CREFNO, invoice.CREFNO) << "the invoice's row keeps its key";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 0);
    EXPECT_EQ(number(*h, "KAPCREFNO"), 0);
    EXPECT_TRUE(text(*h, "BKODU").isEmpty());
}

// The bank movement is on the invoice's side and the settling account row on the opposite one, so
// a sale gives 'B' and 'A' and a purchase 'A' and 'B'. The settling row refers to the movement
// through BREFNO.
TEST_P(SlipPostingTest, AClosedInvoicePaidByBankWritesTheMovementAndItsSettlingRow)
{
    const struct
    {
        const char *kind;
        const char *gc;
        const char *currency;
        double rate;
        const char *islemtur;
        const char *hestur;
        const char *bankSide;
        const char *settlingSide;
    } cases[] = {
        {"Satış", "C", "TL", 1, "35", "BCHS", "B", "A"},
        {"Alış", "G", "USD", 36, "36", "ACHS", "A", "B"},
    };
    double fisno = 300;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Both tables are emptied for each case, since the counts below cover whole tables.
        exec("DELETE FROM CARIHAR");
        exec("DELETE FROM BANKAH");
        const auto h = slip(++fisno, c.kind, c.gc, "120", 1180, c.currency, c.rate);
        set(*h, "KAPALIFAT", QStringLiteral("E"));
        set(*h, "BKODU", QStringLiteral("B1"));
        post(*h);
        // The key of the first save is kept to show that the second one replaces the movement: the
        // key grows, yet only one movement remains.
        const double first = number(*h, "KAPBREFNO");
        post(*h);
        const double brefno = number(*h, "KAPBREFNO");
        EXPECT_GT(brefno, first) << "saving again writes the pair anew";
        EXPECT_EQ(number(*h, "KAPCREFNO"), 0);

        platform::Query bank(db(), QStringLiteral("SELECT BREFNO, ISLEMTUR, HESTUR, BA, KA, TUTAR, TUTARTL, DOVKOD, BKODU, "
                                                  "EVRAK, ACIKLAMA, TARIH FROM BANKAH"));
        bank.exec();
        ASSERT_TRUE(bank.next());
        EXPECT_EQ(bank.number("BREFNO"), brefno);
        EXPECT_EQ(bank.text("ISLEMTUR"), QLatin1String(c.islemtur));
        EXPECT_EQ(bank.text("HESTUR"), QLatin1String(c.hestur));
        EXPECT_EQ(bank.text("BA"), QLatin1String(c.bankSide));
        EXPECT_EQ(bank.text("KA"), QStringLiteral("F"));
        EXPECT_EQ(bank.number("TUTAR"), 1180);
        // For the purchase in USD this is 1180 * 36 = 42480, while TUTAR stays 1180.
        EXPECT_EQ(bank.number("TUTARTL"), 1180 * c.rate);
        EXPECT_EQ(bank.text("DOVKOD"), QLatin1String(c.currency));
        EXPECT_EQ(bank.text("BKODU"), QStringLiteral("B1"));
        EXPECT_EQ(bank.text("EVRAK"), QStringLiteral("A-1"));
        EXPECT_EQ(bank.dateTime("TARIH").date(), QDate(2025, 3, 10));
        EXPECT_EQ(bank.dateTime("TARIH").time(), QTime(0, 0));
        EXPECT_FALSE(bank.next()) << "one bank movement";

        const QList<Row> stored = accountRows();
        // Two rows after two saves: the settling row of the first save went away with its
        // movement.
        ASSERT_EQ(stored.size(), 2);
        const Row &settling = stored.at(1);
        EXPECT_EQ(stored.at(0).KA, QStringLiteral("F"));
        EXPECT_EQ(settling.KA, QStringLiteral("B"));
        EXPECT_EQ(settling.BREFNO, brefno);
        EXPECT_EQ(settling.BA, QLatin1String(c.settlingSide));
        EXPECT_EQ(settling.ICINSI, QStringLiteral("F"));
        EXPECT_EQ(settling.TUTAR, 1180);
        EXPECT_EQ(settling.DOVKOD, QLatin1String(c.currency));
        EXPECT_EQ(settling.CACIKLAMA, QStringLiteral("(%1) Mart teslimi").arg(QString::fromUtf8(c.kind)));
        EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 0);
    }
}

// Takes one header from bank to cash, back to bank and then to a kind that is not posted. At each
// step the former payment must disappear from its tables and its key in the header must return to
// 0, as a key left behind would point to a deleted row.
TEST_P(SlipPostingTest, ThePaymentFollowsTheWayTheInvoiceIsClosed)
{
    const auto h = slip(400, "Satış", "C", "120", 1180);
    set(*h, "KAPALIFAT", QStringLiteral("E"));
    set(*h, "BKODU", QStringLiteral("B1"));
    post(*h);
    // From bank to cash: the bank pair goes, the cash row and line come.
    set(*h, "BKODU", QString());
    post(*h);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BANKAH"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR WHERE KA = 'B'"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 1);
    EXPECT_EQ(number(*h, "KAPBREFNO"), 0);
    EXPECT_GT(number(*h, "KAPCREFNO"), 0);
    // And back to the bank.
    set(*h, "BKODU", QStringLiteral("B1"));
    post(*h);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR WHERE ICINSI = 'N'"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BANKAH"), 1);
    EXPECT_EQ(number(*h, "KAPCREFNO"), 0);
    // A kind that posts nothing keeps no payment either.
    set(*h, "FISTURU", QStringLiteral("Depo Transferi"));
    post(*h);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BANKAH"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR"), 0);
    EXPECT_EQ(number(*h, "KAPBREFNO"), 0);
}

// The second save changes two things at once: the payment moves from cash to bank and the total
// cannot be stored. When it fails, the cash payment must still be there and no half of the bank
// payment may remain.
TEST_P(SlipPostingTest, APostingThatFailsLeavesThePreviousPostingsWhole)
{
    const auto h = slip(500, "Satış", "C", "120", 1180);
    set(*h, "KAPALIFAT", QStringLiteral("E"));
    post(*h);
    const QList<Row> before = accountRows();

    set(*h, "GENTOP", 1e300);
    set(*h, "BKODU", QStringLiteral("B1"));
    // The exception leaves post() before its commit, so whatever the save had already changed is
    // rolled back.
    EXPECT_THROW(post(*h), platform::UserError);

    const QList<Row> after = accountRows();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        // Equal keys show that the old rows themselves survived and were not deleted and written
        // again.
        EXPECT_EQ(after.at(i).CREFNO, before.at(i).CREFNO);
        EXPECT_EQ(after.at(i).TUTARTL, 1180);
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KASAH"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BANKAH"), 0);
}

TEST_P(SlipPostingTest, WithoutABankThereIsNoBankMovement)
{
    const auto h = slip(600, "Satış", "C", "120", 1180);
    platform::Transaction tx(session().DBConn);
    // The header from slip() has no bank code, and the result 0 stands for no movement. The call
    // gets its transaction from the test, as it does not go through post().
    EXPECT_EQ(bankaharupd(session(), *h), 0);
    tx.commit();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BANKAH"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CARIHAR"), 0);
}

VEXA_INSTANTIATE_BACKENDS(SlipPostingTest);

} // namespace
