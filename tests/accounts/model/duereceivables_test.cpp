/*
 * Runs the list of due receivables over the accounts prepared by CollectionsTest and compares its
 * rows, columns and visibility with fixed expectations. Options start from the fixture's report
 * date and a minimum, a test changes single conditions, and rowsOf turns the result into short
 * strings. The figures hang together: an account's balance is spread over its debits from the
 * newest back, and the rows carry the part still open. Changing the base data therefore changes
 * several expectations at once.
 */
#include "accounts/collections/duereceivables.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/accounts/collectionstest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::DueReceivablesOptions;

namespace {

class DueReceivablesTest : public vexa::testing::CollectionsTest
{
protected:
    DueReceivablesOptions options(double minimum = 0) const
    {
        DueReceivablesOptions o;
        o.reportDate = reportDate();
        o.minimum = minimum;
        return o;
    }

    /// "CREFNO due-date GUN open-part" per row.
    QStringList rowsOf(const DueReceivablesOptions &o)
    {
        // A fresh object for each call, so no rows of an earlier run can mix with these.
        accounts::DueReceivables due;
        due.run(session(), o);
        platform::MemoryDataset &rows = due.rows();
        QStringList out;
        // The rows are taken in the order the list gives them, so the comparisons check the
        // sorting too. A whole amount prints without decimals: 150, not 150.00.
        for (rows.first(); !rows.eof(); rows.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rows.fieldByName(QStringLiteral("CREFNO")).asFloat())
                       .arg(rows.fieldByName(QStringLiteral("CVADE")).asDateTime().toString(QStringLiteral("dd.MM")))
                       .arg(rows.fieldByName(QStringLiteral("GUN")).value().toInt())
                       .arg(rows.fieldByName(QStringLiteral("XTUTARTL")).asFloat());
        return out;
    }
};

TEST_P(DueReceivablesTest, ListsTheOpenDebitsThatAreDue)
{
    // Row 2 dates from 20 February: 9 days to the end of that leap month and 31 in March make -40.
    // Rows 3 and 2 together, 300 and 150, are A1's balance of 450.
    EXPECT_EQ(rowsOf(options()), QStringList({
                                     "2 20.02 -40 150", // no due date: due, its own date, its age negative
                                     "3 21.03 -10 300",
                                     "21 10.03 -21 10",
                                     "22 10.03 -21 70",
                                     "41 15.01 -76 250",
                                     "82 02.03 -29 0.2",
                                 }))
        << "A7's newest debit of 500 is not due and covers its balance, though 100 of January is overdue; "
           "A8's residue leaves nothing of 0,00";
}

TEST_P(DueReceivablesTest, TheConditionsChooseAccountsAndMovements)
{
    using Set = void (*)(DueReceivablesOptions &);
    // The setters capture nothing, so they convert to plain function pointers. In the first case
    // the minimum of 250 drops row 41, whose 250 only equals it, and the smaller sums of rows 21,
    // 22 and 82.
    const struct
    {
        const char *name;
        Set set;
        QStringList expected;
    } cases[] = {
        {"a balance exactly at the minimum is not listed", [](DueReceivablesOptions &o) { o.minimum = 250; },
         {"2 20.02 -40 150", "3 21.03 -10 300"}},
        {"one account", [](DueReceivablesOptions &o) { o.code = QStringLiteral("A2"); }, {"21 10.03 -21 10", "22 10.03 -21 70"}},
        {"the card's special code", [](DueReceivablesOptions &o) { o.specialCode = QStringLiteral("O1"); },
         {"2 20.02 -40 150", "3 21.03 -10 300"}},
        {"the representative", [](DueReceivablesOptions &o) { o.representative = QStringLiteral("P2"); },
         {"21 10.03 -21 10", "22 10.03 -21 70"}},
        {"the invoice's code picks the movement, its open part as allocated over all debits",
         [](DueReceivablesOptions &o) { o.invoiceCode1 = QStringLiteral("x"); }, {"3 21.03 -10 300"}},
        {"an invoice code no invoice has", [](DueReceivablesOptions &o) { o.invoiceCode2 = QStringLiteral("Y"); }, {}},
        {"an earlier report date: the due date of 21 March has not come",
         [](DueReceivablesOptions &o) {
             // From 20 February to 20 March is 29 days. Debit 3 is not due yet and is not listed,
             // but it still takes its 300 of the balance of 450, which is why row 2 stays at 150.
             o.reportDate = QDate(2024, 3, 20);
             o.code = QStringLiteral("A1");
         },
         {"2 20.02 -29 150"}},
        {"a later one: A7's debit falls due", [](DueReceivablesOptions &o) {
             // The report date equals the due date: 0 days already counts as due.
             o.reportDate = QDate(2024, 4, 30);
             o.code = QStringLiteral("A7");
         },
         {"72 30.04 0 500"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Options are built anew for each case, so a condition set by one case does not reach the
        // next.
        DueReceivablesOptions o = options();
        c.set(o);
        EXPECT_EQ(rowsOf(o), c.expected);
    }
}

TEST_P(DueReceivablesTest, ARowCarriesTheColumnsOfTheMovementTheBalanceTheInvoiceAndTheCard)
{
    accounts::DueReceivables due;
    DueReceivablesOptions o = options();
    o.invoiceCode1 = QStringLiteral("X");
    due.run(session(), o);
    platform::MemoryDataset &rows = due.rows();
    // text reads whichever row is current, so the count has to be known to be one before the
    // columns are compared.
    ASSERT_EQ(rows.recordCount(), 1);
    const auto text = [&rows](const char *field) { return rows.fieldByName(QLatin1String(field)).value().toString(); };
    EXPECT_EQ(text("XKODUFIRMA"), QStringLiteral("A1 - Akın Ticaret"));
    EXPECT_EQ(text("CEVRAK"), QStringLiteral("EV-3"));
    // The balance of the whole account, not the 300 open on this row.
    EXPECT_EQ(text("BBAKIYE"), QStringLiteral("450"));
    EXPECT_EQ(text("EVRAKNO"), QStringLiteral("FT-900"));
    EXPECT_EQ(text("FISTURU"), QStringLiteral("Satış Faturası"));
    EXPECT_EQ(text("TELEFON"), QStringLiteral("0212 555 01 01"));
    // The open 300 times its age of -10 days.
    EXPECT_EQ(text("XTOPVADETUT"), QStringLiteral("-3000"));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("CVADE")).label(), QStringLiteral("Vade Tarihi"));

    // A movement without an invoice leaves the invoice's columns empty.
    due.run(session(), options());
    // The second run fills the same dataset, so the reference taken above shows the new rows.
    // Movement 2 was not in the first result.
    ASSERT_TRUE(rows.locate(QStringLiteral("CREFNO"), 2.0));
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("EVRAKNO")).value().isNull());
}

TEST_P(DueReceivablesTest, AnotherUsersCardsStayHidden)
{
    // With a minimum of 900 no balance that this user may see remains.
    EXPECT_EQ(rowsOf(options(900)), QStringList());
    const auto admin = newSession(QStringLiteral("99"));
    // The formats are held per session, so the new session gets those of the first before the list
    // runs.
    admin->slot<core::Formats>() = session().slot<core::Formats>();
    accounts::DueReceivables due;
    due.run(*admin, options(900));
    EXPECT_EQ(due.rows().recordCount(), 1) << "A5's 999";
}

VEXA_INSTANTIATE_BACKENDS(DueReceivablesTest);

} // namespace
