// The import files without a window, on both backends: the completion of a
// typed code, the delete guard, the expense's local amount, the expense
// distribution with its coefficient, its refusals, its cancel and a failure
// part-way, and the import order list.

#include "core/locks/recordkeylock.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "orders/imports/importdistribution.h"
#include "orders/imports/importfiles.h"
#include "orders/imports/importorderlist.h"
#include "orders/imports/importsmessages.h"
#include "platform/abort.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::ImportOrderListOptions;

namespace {

// Tests run against real tables: the helpers insert import files, invoices, stock lines and
// expenses as bare rows, the orders functions work on them, and plain queries read shares, invoice
// states and the coefficient back. Apply spreads a file's expenses over its purchase lines, closes
// their invoices and sets the coefficient; cancel undoes this. The list tests reuse the fixture
// with orders and purchases, while the two plain arithmetic tests need no database.
class ImportFiles : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the session is touched.
        if (IsSkipped())
            return;
        core::Formats &formats = session().slot<core::Formats>();
        // The expected amounts assume two decimals, as in 333.33 for a third of 1000.
        formats.CarDec = 2;
        formats.StkMikDec = 2;
        formats.DovKod1 = u"TL"_s;
        formats.DovAd1 = u"Türk Lirası"_s;
    }

    // MKATSAYI starts at 0, the value a cancelled distribution returns to. The defaults describe a
    // file in the local currency with no order amount.
    void file(const QString &code, double order = 0, const QString &currency = u"TL"_s, double rate = 1)
    {
        db().exec(u"INSERT INTO ITHM (ITHKODU, ITHSIPTUTAR, DOVKOD, DOVKUR, MKATSAYI, AKTIF) "
                  "VALUES (:K, :T, :D, :R, 0, 'E')"_s,
                  {{u"K"_s, code}, {u"T"_s, order}, {u"D"_s, currency}, {u"R"_s, rate}});
    }

    // An invoice is open with "H" and closed with "E". ITHKAPATAN is not set, so one inserted as
    // closed belongs to no file.
    void invoice(double fisno, const QString &closed = u"H"_s)
    {
        db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, KAPALI) VALUES (:F, 'Alış', :K)"_s,
                  {{u"F"_s, fisno}, {u"K"_s, closed}});
    }

    // A line takes part in the distribution only as "Alış" with `refnok` 0 and the right file
    // code; the defaults meet all three. The share, MASRAFNETTUTAR, starts at 0.
    void line(double refno, double fisno, double net, const QString &kind = u"Alış"_s, double refnok = 0,
              const QString &code = u"F1"_s)
    {
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, REFNOK, ITHKODU, FISTURU, STOKKOD, NETTUTAR, MASRAFNETTUTAR) "
                  "VALUES (:R, :F, :N, :I, :T, 'VIDA', :NET, 0)"_s,
                  {{u"R"_s, refno}, {u"F"_s, fisno}, {u"N"_s, refnok}, {u"I"_s, code}, {u"T"_s, kind}, {u"NET"_s, net}});
    }

    // One value fills both TUTAR and TUTARTL, which agrees with the currency TL at rate 1.
    void expense(double refno, double tl, const QString &code = u"F1"_s)
    {
        db().exec(u"INSERT INTO ITHMS (REFNO, ITHKODU, TUTAR, TUTARTL, DOVKOD, DOVKUR) VALUES (:R, :I, :T, :T, 'TL', 1)"_s,
                  {{u"R"_s, refno}, {u"I"_s, code}, {u"T"_s, tl}});
    }

    /// The shares of the lines, by REFNO.
    QList<double> shares()
    {
        QList<double> found;
        // The lines of all files are read, so a test also sees that foreign lines kept their 0;
        // the order by REFNO gives each share a fixed place.
        platform::Query q(db(), u"SELECT MASRAFNETTUTAR FROM STOKHAR ORDER BY REFNO"_s);
        q.exec();
        while (q.next())
            found << q.number(u"MASRAFNETTUTAR"_s);
        return found;
    }

    /// Each invoice's KAPALI and the file that closed it.
    QStringList invoices()
    {
        QStringList found;
        platform::Query q(db(), u"SELECT FISNO, KAPALI, ITHKAPATAN FROM STKFIS ORDER BY FISNO"_s);
        q.exec();
        // Trimming drops the blank left by an empty ITHKAPATAN, so an invoice closed by no file
        // reads "2 E".
        while (q.next())
            found << u"%1 %2 %3"_s.arg(q.integer(u"FISNO"_s)).arg(q.text(u"KAPALI"_s), q.text(u"ITHKAPATAN"_s)).trimmed();
        return found;
    }

    double coefficient(const QString &code = u"F1"_s)
    {
        return db().scalar(u"SELECT MKATSAYI FROM ITHM WHERE ITHKODU = :K"_s, {{u"K"_s, code}}).toDouble();
    }

    /// Every update of `table` fails.
    void failOnUpdate(const QString &table)
    {
        // PostgreSQL needs a separate function for the trigger to call, while SQLite takes the
        // body inline. Both triggers fire per row, so an update that matches no row still passes.
        if (isPostgres()) {
            // OR REPLACE lets a test call this twice: dropping the trigger leaves the function
            // behind.
            db().exec(u"CREATE OR REPLACE FUNCTION ARIZA() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN RAISE EXCEPTION 'ariza'; END $$"_s);
            // A table name cannot be a bound parameter, so it is put into the text.
            db().exec(u"CREATE TRIGGER ARIZA BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION ARIZA()"_s.arg(table));
        } else {
            db().exec(u"CREATE TRIGGER ARIZA BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'ariza'); END"_s.arg(table));
        }
    }

    void dropFailure(const QString &table)
    {
        // PostgreSQL names a trigger together with its table; in SQLite the name alone identifies
        // it, so there the first trigger must go before a second ARIZA is made.
        db().exec(isPostgres() ? u"DROP TRIGGER ARIZA ON %1"_s.arg(table) : u"DROP TRIGGER ARIZA"_s);
    }
};

// A lone "-" numbers the first file 1; with A-7 and B-12 stored a typed
// prefix takes 13, a lone "-" the bare 13; a code without a final dash,
// or as long as the field, stays as typed.
TEST_P(ImportFiles, ATypedPrefixTakesTheNextRunningNumber)
{
    EXPECT_EQ(orders::completedImportFileCode(session(), u"-"_s, 30), u"1"_s);
    file(u"A-7"_s);
    file(u"B-12"_s);
    EXPECT_EQ(orders::completedImportFileCode(session(), u"C-"_s, 30), u"C-13"_s);
    // Blanks around the dash are dropped before the code is completed.
    EXPECT_EQ(orders::completedImportFileCode(session(), u" - "_s, 30), u"13"_s);
    EXPECT_EQ(orders::completedImportFileCode(session(), u"C"_s, 30), std::nullopt);
    // The last argument is the field's length: "CC-" already fills all 3 characters, leaving no
    // room for a digit.
    EXPECT_EQ(orders::completedImportFileCode(session(), u"CC-"_s, 3), std::nullopt);
}

// The guard names the first kind of row that still refers to the file.
TEST_P(ImportFiles, AFileStillReferredToIsNotDeleted)
{
    file(u"F1"_s);
    EXPECT_EQ(orders::importFileDeleteRefusal(db(), u"F1"_s), std::nullopt);
    // Each step adds a row that the guard reports ahead of those already there, so the answers fix
    // its order: order lines, invoice lines, expenses, payment plan.
    db().exec(u"INSERT INTO ITHMO (REFNO, ITHKODU) VALUES (1, 'F1')"_s);
    EXPECT_EQ(orders::importFileDeleteRefusal(db(), u"F1"_s), orders::messages::FileHasPaymentPlan);
    expense(1, 10);
    EXPECT_EQ(orders::importFileDeleteRefusal(db(), u"F1"_s), orders::messages::FileHasExpenses);
    // A sales line blocks the deletion too, although it would take no share of the expenses.
    line(1, 1, 10, u"Satış"_s);
    EXPECT_EQ(orders::importFileDeleteRefusal(db(), u"F1"_s), orders::messages::FileHasInvoiceLines);
    db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, ITHKODU) VALUES (1, 1, 'F1')"_s);
    EXPECT_EQ(orders::importFileDeleteRefusal(db(), u"F1"_s), orders::messages::FileHasOrderLines);
    EXPECT_EQ(orders::importFileDeleteRefusal(db(), u"F2"_s), std::nullopt);
}

// 100 USD at 38.5 give 3850. The local currency ignores its rate, so 100 TL at 2 stay 100, and a
// foreign rate of 0 gives 0 instead of the bare amount.
TEST(ImportExpense, TheLocalAmountIsTheAmountTimesTheRateOfAForeignCurrency)
{
    EXPECT_EQ(orders::expenseAmountTl(u"USD"_s, 100, 38.5, u"TL"_s), 3850);
    EXPECT_EQ(orders::expenseAmountTl(u"TL"_s, 100, 2, u"TL"_s), 100);
    EXPECT_EQ(orders::expenseAmountTl(u"USD"_s, 100, 0, u"TL"_s), 0);
}

// 60000 over 10000 USD at 30 is 60000 / 300000 + 1 = 1.2. A rate of 0 counts as 1 here, giving
// 60000 / 10000 + 1 = 7, and so does any rate of the local currency. Without an order amount, or
// with expenses of 0 or less, the result is 0, not 1. The result is rounded: 100 / 300 + 1 becomes
// 1.33.
TEST(ImportExpense, TheCoefficientIsOnePlusTheExpensesOverTheLocalOrderAmount)
{
    core::Formats formats;
    formats.CarDec = 2;
    formats.DovKod1 = u"TL"_s;
    const struct
    {
        double expenses, order;
        const char *currency;
        double rate, coefficient;
    } cases[] = {
        {60000, 10000, "USD", 30, 1.2}, {60000, 10000, "USD", 0, 7},   {60000, 10000, "TL", 30, 7},
        {60000, 0, "USD", 30, 0},       {0, 10000, "USD", 30, 0},      {100, 300, "TL", 1, 1.33},
        {-5, 100, "TL", 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(orders::expenseCoefficient(c.expenses, c.order, QString::fromLatin1(c.currency), c.rate, formats),
                  c.coefficient)
            << c.expenses << " " << c.order << " " << c.currency << " " << c.rate;
}

// Only the file's own purchase lines share, by their net amounts, each
// share rounded and not adjusted; their open invoices close in the file's
// name, one closed before stays as it was; the coefficient follows.
TEST_P(ImportFiles, TheExpensesSpreadOverTheFilesPurchaseLines)
{
    file(u"F1"_s, 10000, u"USD"_s, 30);
    invoice(1);
    invoice(2, u"E"_s);
    invoice(3);
    line(1, 1, 300);
    line(2, 2, 700);
    // This line and the next two each miss one condition: a sale, a line with a REFNOK, and a line
    // of another file.
    line(3, 1, 500, u"Satış"_s);
    line(4, 1, 500, u"Alış"_s, 2);
    line(5, 3, 500, u"Alış"_s, 0, u"F2"_s);
    expense(1, 400);
    expense(2, 600);
    orders::applyExpenseDistribution(session(), u"F1"_s);
    EXPECT_EQ(shares(), (QList<double>{300, 700, 0, 0, 0}));
    EXPECT_EQ(invoices(), (QStringList{u"1 E F1"_s, u"2 E"_s, u"3 H"_s}));
    // 1 + 1000 / (10000 × 30) is 1.0033, rounded to 1; the file still counts as distributed.
    EXPECT_EQ(coefficient(), 1);
    EXPECT_TRUE(orders::expensesDistributed(db(), u"F1"_s));
    EXPECT_EQ(orders::invoiceExpenseTotal(db(), 1), 300);
    EXPECT_EQ(orders::invoiceExpenseTotal(db(), 3), 0);

    // The cancel reopens only what it closed.
    orders::cancelExpenseDistribution(session(), u"F1"_s);
    EXPECT_EQ(shares(), (QList<double>{0, 0, 0, 0, 0}));
    // Invoice 2 stays closed because its ITHKAPATAN does not name F1.
    EXPECT_EQ(invoices(), (QStringList{u"1 H"_s, u"2 E"_s, u"3 H"_s}));
    EXPECT_EQ(coefficient(), 0);
    EXPECT_FALSE(orders::expensesDistributed(db(), u"F1"_s));
}

TEST_P(ImportFiles, SharesAreRoundedOneByOneAndTheCoefficientKeepsItsRule)
{
    file(u"F1"_s, 10000, u"USD"_s, 30);
    invoice(1);
    for (int n = 1; n <= 3; ++n)
        line(n, 1, 1);
    expense(1, 1000);
    expense(2, 59000);
    orders::applyExpenseDistribution(session(), u"F1"_s);
    // 1000 + 59000 spread over three equal lines gives 20000 each, and 60000 / 300000 + 1 gives
    // the 1.2.
    EXPECT_EQ(shares(), (QList<double>{20000, 20000, 20000}));
    EXPECT_EQ(coefficient(), 1.2);

    db().exec(u"DELETE FROM ITHMS"_s);
    expense(3, 1000);
    db().exec(u"UPDATE ITHM SET DOVKUR = 0, ITHSIPTUTAR = 0"_s);
    // Applying again without a cancel replaces the earlier shares; it does not add to them.
    orders::applyExpenseDistribution(session(), u"F1"_s);
    // The shares sum to 999.99: the missing 0.01 of the 1000 is not put on any line.
    EXPECT_EQ(shares(), (QList<double>{333.33, 333.33, 333.33}));
    // The order amount is now 0, so the coefficient falls to 0 although the shares were written.
    EXPECT_EQ(coefficient(), 0);
}

// Net amounts summing to 0 (or no lines at all) are refused before
// anything is written.
TEST_P(ImportFiles, AFileWhoseNetAmountsSumToZeroIsRefused)
{
    file(u"F1"_s, 100);
    invoice(1);
    expense(1, 50);
    EXPECT_THROW(orders::applyExpenseDistribution(session(), u"F1"_s), platform::UserError);
    line(1, 1, 300);
    line(2, 1, -300);
    // A value no calculation here would give: finding 9 afterwards shows that the file's row was
    // not written, which the initial 0 could not tell apart from a reset.
    db().exec(u"UPDATE ITHM SET MKATSAYI = 9"_s);
    try {
        orders::applyExpenseDistribution(session(), u"F1"_s);
        ADD_FAILURE() << "applied";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), orders::messages::NoNetAmount);
    }
    EXPECT_EQ(shares(), (QList<double>{0, 0}));
    EXPECT_EQ(invoices(), QStringList{u"1 H"_s});
    EXPECT_EQ(coefficient(), 9);
}

// A failure part-way, on the invoices in the apply or on the file's row in
// the cancel, leaves every share, invoice and coefficient as it was.
TEST_P(ImportFiles, AFailurePartWayChangesNothing)
{
    file(u"F1"_s, 100);
    invoice(1);
    line(1, 1, 300);
    expense(1, 50);
    // The share and the coefficient must come back unchanged although the statement that fails is
    // the one on the invoices.
    failOnUpdate(u"STKFIS"_s);
    EXPECT_ANY_THROW(orders::applyExpenseDistribution(session(), u"F1"_s));
    EXPECT_EQ(shares(), QList<double>{0});
    EXPECT_EQ(invoices(), QStringList{u"1 H"_s});
    EXPECT_EQ(coefficient(), 0);

    dropFailure(u"STKFIS"_s);
    orders::applyExpenseDistribution(session(), u"F1"_s);
    // Set only after the apply, which has to write the coefficient to ITHM itself. That apply
    // leaves the state the cancel must preserve: a share of 50 and 1 + 50 / 100 = 1.5.
    failOnUpdate(u"ITHM"_s);
    EXPECT_ANY_THROW(orders::cancelExpenseDistribution(session(), u"F1"_s));
    EXPECT_EQ(shares(), QList<double>{50});
    EXPECT_EQ(invoices(), QStringList{u"1 E F1"_s});
    EXPECT_EQ(coefficient(), 1.5);
}

// Another workstation holding the file's record lock stops both, before
// anything is written.
TEST_P(ImportFiles, TheFilesLockHeldElsewhereStopsTheDistribution)
{
    file(u"F1"_s, 100);
    invoice(1);
    line(1, 1, 300);
    expense(1, 50);
    // The lock must belong to a second session, here of user 8, to stand in for another
    // workstation.
    const std::unique_ptr<core::Session> other = newSession(u"8"_s);
    {
        const core::RecordKeyLock held(*other, u"ITHM"_s, u"ITHKODU"_s, u"F1"_s);
        ASSERT_TRUE(held.held());
        EXPECT_THROW(orders::applyExpenseDistribution(session(), u"F1"_s), platform::Abort);
        EXPECT_EQ(shares(), QList<double>{0});
        EXPECT_EQ(coefficient(), 0);
    }
    orders::applyExpenseDistribution(session(), u"F1"_s);
    {
        const core::RecordKeyLock held(*other, u"ITHM"_s, u"ITHKODU"_s, u"F1"_s);
        EXPECT_THROW(orders::cancelExpenseDistribution(session(), u"F1"_s), platform::Abort);
    }
    // The refused cancel leaves the result of the successful apply in place.
    EXPECT_EQ(shares(), QList<double>{50});
    EXPECT_EQ(invoices(), QStringList{u"1 E F1"_s});
}

// The cancel of a file whose invoice carries another file's shares too
// keeps it closed, in that file's name.
TEST_P(ImportFiles, AnInvoiceSharedByTwoFilesStaysClosedUntilBothAreCancelled)
{
    file(u"F1"_s);
    file(u"F2"_s);
    invoice(1);
    line(1, 1, 300);
    line(2, 1, 300, u"Alış"_s, 0, u"F2"_s);
    expense(1, 30);
    expense(2, 60, u"F2"_s);
    orders::applyExpenseDistribution(session(), u"F1"_s);
    orders::applyExpenseDistribution(session(), u"F2"_s);
    // F2's apply finds the invoice already closed and does not take it over from F1.
    EXPECT_EQ(invoices(), QStringList{u"1 E F1"_s});
    orders::cancelExpenseDistribution(session(), u"F1"_s);
    EXPECT_EQ(invoices(), QStringList{u"1 E F2"_s});
    EXPECT_EQ(shares(), (QList<double>{0, 60}));
    orders::cancelExpenseDistribution(session(), u"F2"_s);
    EXPECT_EQ(invoices(), QStringList{u"1 H"_s});
}

// Adds order and purchase rows to the fixture and runs the list's statement as SQL, so the tests
// check the rows it returns and not its text.
class ImportOrderList : public ImportFiles
{
protected:
    // Only a FISTURU2 of "T" marks an import order. An empty `kind2` is stored as NULL, so the
    // list is also tried on a missing mark.
    void order(double sipno, const QString &account, const QString &kind2)
    {
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, FISTURU2, KODU) VALUES (:S, 'Verilen', :T, :K)"_s,
                  {{u"S"_s, sipno}, {u"T"_s, kind2.isEmpty() ? QVariant() : QVariant(kind2)}, {u"K"_s, account}});
    }

    void orderLine(double siphno, double sipno, const QString &item, const QString &unit, double quantity,
                   double delivered = 0, const QDate &day = QDate(2024, 3, 1))
    {
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, STOKKOD, BIRIM, MIKTAR, TESLIMEDILEN, TARIH) "
                  "VALUES (:H, :S, 'Verilen', :K, :B, :M, :T, :D)"_s,
                  {{u"H"_s, siphno},
                   {u"S"_s, sipno},
                   {u"K"_s, item},
                   {u"B"_s, unit},
                   {u"M"_s, quantity},
                   {u"T"_s, delivered},
                   {u"D"_s, platform::civilDateTime(day)}});
    }

    // The purchase carries no account and no unit, so its price can only be matched by item and
    // day.
    void purchase(double refno, const QString &item, double price, const QDate &day = QDate(2024, 3, 2))
    {
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISTURU, STOKKOD, NETFIYAT, TARIH) VALUES (:R, 'Alış', :K, :P, :D)"_s,
                  {{u"R"_s, refno}, {u"K"_s, item}, {u"P"_s, price}, {u"D"_s, platform::civilDateTime(day)}});
    }

    QStringList rows(const ImportOrderListOptions &options = {})
    {
        // The builder returns text and parameters separately; both must reach the query, since the
        // bounds travel as parameters.
        const framework::SqlStatement statement = orders::importOrderListStatement(options);
        platform::Query q(db(), statement.sql);
        q.exec(statement.params);
        QStringList found;
        while (q.next())
            found << u"%1 %2 %3 %4 %5 %6"_s.arg(q.text(u"STOKKOD"_s), q.text(u"CINSI"_s), q.text(u"BIRIM"_s))
                         .arg(q.number(u"MIKTAR"_s))
                         .arg(q.number(u"TESLIMEDILEN"_s))
                         .arg(q.number(u"XNETFIYAT"_s));
        return found;
    }
};

// Two units give two rows, an item never bought a price of 0, an order
// without the import mark never shows; the days bound the lines and the
// prices; an empty upper bound leaves its side open.
TEST_P(ImportOrderList, ImportOrdersSumPerItemAndUnit)
{
    // The code with an apostrophe, doubled here for the SQL literal, later serves as a range bound
    // and would break a statement that pasted its values in.
    db().exec(u"INSERT INTO STOK (STOKKOD, CINSI) VALUES ('VIDA', 'Vida'), ('SOMUN', 'Somun'), ('O''RING', 'Conta')"_s);
    order(1, u"S1"_s, u"T"_s);
    order(2, u"S2"_s, u"T"_s);
    order(3, u"S1"_s, QString());
    order(4, u"S1"_s, u"X"_s);
    orderLine(1, 1, u"VIDA"_s, u"ADET"_s, 10, 4);
    orderLine(2, 2, u"VIDA"_s, u"ADET"_s, 5);
    orderLine(3, 1, u"VIDA"_s, u"KOLI"_s, 2);
    orderLine(4, 2, u"SOMUN"_s, u"ADET"_s, 7, 0, QDate(2024, 4, 1));
    orderLine(5, 3, u"VIDA"_s, u"ADET"_s, 100);
    orderLine(6, 4, u"VIDA"_s, u"ADET"_s, 100);
    orderLine(7, 1, u"O'RING"_s, u"ADET"_s, 3);
    purchase(1, u"VIDA"_s, 12);
    purchase(2, u"VIDA"_s, 9, QDate(2024, 5, 1));
    purchase(3, u"VIDA"_s, 11);

    // VIDA in ADET sums 10 + 5 with 4 delivered; the two orders of 100 without the mark "T" stay
    // out. The price belongs to the item, so both units show 9.
    EXPECT_EQ(rows(), (QStringList{u"O'RING Conta ADET 3 0 0"_s, u"SOMUN Somun ADET 7 0 0"_s,
                                   u"VIDA Vida ADET 15 4 9"_s, u"VIDA Vida KOLI 2 0 9"_s}));
    // March drops the SOMUN line of 1 April and also the purchase at 9 of 1 May, which leaves 11
    // as VIDA's price.
    EXPECT_EQ(rows({.from = QDate(2024, 3, 1), .to = QDate(2024, 3, 31)}),
              (QStringList{u"O'RING Conta ADET 3 0 0"_s, u"VIDA Vida ADET 15 4 11"_s, u"VIDA Vida KOLI 2 0 11"_s}));
    EXPECT_EQ(rows({.stockFrom = u"SOMUN"_s}), (QStringList{u"SOMUN Somun ADET 7 0 0"_s, u"VIDA Vida ADET 15 4 9"_s,
                                                            u"VIDA Vida KOLI 2 0 9"_s}));
    EXPECT_EQ(rows({.stockFrom = u"O'RING"_s, .stockTo = u"O'RING"_s}), QStringList{u"O'RING Conta ADET 3 0 0"_s});
    // Only order 2 remains, so VIDA falls to 5 with nothing delivered, while its price stays 9:
    // the account range does not narrow the purchases.
    EXPECT_EQ(rows({.accountFrom = u"S2"_s}), (QStringList{u"SOMUN Somun ADET 7 0 0"_s, u"VIDA Vida ADET 5 0 9"_s}));
    EXPECT_EQ(rows({.accountTo = u"S1"_s}),
              (QStringList{u"O'RING Conta ADET 3 0 0"_s, u"VIDA Vida ADET 10 4 9"_s, u"VIDA Vida KOLI 2 0 9"_s}));
}

VEXA_INSTANTIATE_BACKENDS(ImportFiles);
// A derived fixture is a suite of its own and needs its own instantiation; the tests of
// ImportFiles are not repeated under it.
VEXA_INSTANTIATE_BACKENDS(ImportOrderList);

} // namespace
