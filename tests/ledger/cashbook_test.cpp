// The cash book on both backends: which accounts it lists, the day rows
// with the balance their account carries in, and the balance row of a
// period without movement, as the laid-out pages print them.
#include "ledger/books/cashbook.h"
#include "ledger/books/cashbookpages.h"
#include "platform/report/pagemodel.h"
#include "tests/ledger/booklines.h"
#include "tests/support/reportpreviews.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

class CashBook : public vexa::testing::BookLinesTest
{
protected:
    void SetUp() override
    {
        BookLinesTest::SetUp();
        if (IsSkipped())
            return;
        // A third-level code, while the tests also list 100.02: what counts as cash goes by the
        // main account 100.
        setParameter(u"MUH_KASAKODU"_s, u"100.01.001"_s);
        for (const auto &[code, name] : {std::pair{u"100"_s, u"KASA"_s}, {u"100.01"_s, u"TL kasalar"_s},
                                         {u"100.01.001"_s, u"Merkez"_s}, {u"100.01.002"_s, u"Şube"_s},
                                         {u"100.02"_s, u"Döviz kasası"_s}, {u"600"_s, u"SATIŞLAR"_s}})
            account(code, name);
        // Dated before the listed periods, so these lines show up only as carried balances: 200
        // debit on 100.01.001 and 30 credit on 100.01.002.
        voucher(u"A1"_s, 1, {{QDate(2023, 12, 30), u"100.01.001"_s, 200, 0}, {QDate(2023, 12, 30), u"100.01.002"_s, 0, 30},
                             {QDate(2023, 12, 30), u"600"_s, 0, 170}});
        // The header gets kind 53 from the first line, but the second line has 52. The pages are
        // expected to name each line by its own kind, "Tediye fişi" and "Tahsil fişi".
        voucher(u"T1"_s, 2, {{QDate(2024, 1, 3), u"100.01.001"_s, 0, 50, u"Ödeme"_s, u"53"_s},
                             {QDate(2024, 1, 3), u"100.01.002"_s, 20, 0, u"Tahsilat"_s, u"52"_s},
                             {QDate(2024, 1, 3), u"600"_s, 30, 0}});
        voucher(u"T2"_s, 3, {{QDate(2024, 1, 4), u"100.01.001"_s, 10, 0, u"Tahsilat"_s, u"52"_s},
                             {QDate(2024, 1, 4), u"100.02"_s, 340, 0, u"Döviz"_s, u"52"_s, u"USD"_s, 10},
                             {QDate(2024, 1, 4), u"600"_s, 0, 350}});
        // The amount 777 appears nowhere else, so its absence from the pages shows that kind 55
        // was left out.
        voucher(u"O1"_s, 4, {{.date = QDate(2024, 1, 4), .account = u"100.01.001"_s, .debit = 777, .kind = u"55"_s}});
    }

    // Reads and lays out the book in one go, without a new page for each day, and returns the
    // printed texts for comparison.
    QStringList texts(const QString &account, const QDate &from, const QDate &to)
    {
        const ledger::CashBook book = ledger::readCashBook(db(), account, from, to);
        return vexa::testing::pageTexts(ledger::cashBookPages(book, false, printedAt()));
    }
};

TEST_P(CashBook, OnlyACodeUnderTheCashMainAccountIsListed)
{
    const struct
    {
        QString account;
        // Empty where the code is accepted.
        QString refusal;
    } cases[] = {
        {u"  "_s, u"Lütfen hesap kodu seçiniz"_s}, {u"600"_s, u"Lütfen kasa hesabı seçiniz"_s},
        {u"10"_s, u"Lütfen kasa hesabı seçiniz"_s}, {u"100"_s, QString()}, {u" 100.02"_s, QString()},
    };
    // No refusal becomes an empty string, so accepted and refused codes go through one comparison.
    // Blanks alone count as no code, a leading blank before 100.02 does no harm, and "10" is
    // refused although 100 begins with it.
    for (const auto &c : cases)
        EXPECT_EQ(ledger::cashBookRefusal(session(), c.account).value_or(QString()), c.refusal) << qPrintable(c.account);
}

// The intermediate account lists the accounts of its whole tree, each day
// of each opening with what that account carried in before it; the
// special voucher is left out of lines and balances.
TEST_P(CashBook, AnIntermediateAccountListsItsSubtreeDayByDay)
{
    const ledger::CashBook book = ledger::readCashBook(db(), u"100.01"_s, QDate(2024, 1, 1), QDate(2024, 1, 31));
    QStringList days;
    // Each day row becomes date, account, carried debit/credit and the number of its lines.
    for (const ledger::CashBookDay &day : book.days)
        days << u"%1 %2 %3/%4 %5"_s.arg(day.day.toString(u"dd.MM"_s), day.HESAPKODU).arg(day.BAKB).arg(day.BAKA).arg(day.lines.size());
    // 100.01.001 carries in 200/0 on 3 January, and that day's credit of 50 makes it 200/50 on the
    // 4th. Its one line on the 4th is the debit of 10; the 777 on the same day would have made
    // two.
    EXPECT_EQ(days, (QStringList{u"03.01 100.01.001 200/0 1"_s, u"03.01 100.01.002 0/30 1"_s, u"04.01 100.01.001 200/50 1"_s}));
    // "Her gün ayrı sayfadan başlasın": a page for each day row.
    EXPECT_EQ(ledger::cashBookPages(book, false, printedAt()).pages.size(), 1u);
    EXPECT_EQ(ledger::cashBookPages(book, true, printedAt()).pages.size(), 3u);

    const QString all = texts(u"100.01"_s, QDate(2024, 1, 1), QDate(2024, 1, 31)).join(u'|');
    EXPECT_TRUE(all.contains(u"Hesap Kodu :|100.01.001|Hesap Adı    :|Merkez|Başlangıç Tarihi :|01.01.2024|"
                             "Bitiş Tarihi          :|31.01.2024|Devreden Tutar|200,00|0,00|200,00 (B)|"_s)) << qPrintable(all);
    // 200 carried in less the credit of 50 leaves 150,00 (B), and the closing row repeats it after
    // the line count and the totals.
    EXPECT_TRUE(all.contains(u"|03.01.2024|Tediye fişi|T1|Ödeme|0,00|50,00|0,00|50,00||150,00 (B)|"
                             "Listelenen kayıt :|1|200,00|50,00|150,00 (B)|"_s)) << qPrintable(all);
    EXPECT_TRUE(all.contains(u"|Devreden Tutar|0,00|30,00|30,00 (A)|"_s)) << qPrintable(all);
    // A carried credit of 30 less a debit of 20 leaves 10 on the credit side, which is marked (A)
    // instead of (B).
    EXPECT_TRUE(all.contains(u"|03.01.2024|Tahsil fişi|T1|Tahsilat|20,00|0,00|20,00|0,00||10,00 (A)|"_s)) << qPrintable(all);
    EXPECT_TRUE(all.contains(u"|Devreden Tutar|200,00|50,00|150,00 (B)|"_s)) << qPrintable(all);
    EXPECT_FALSE(all.contains(u"777"_s));
    // 100.02 is a sibling of 100.01 and not below it, so its movement on 4 January must stay out.
    EXPECT_FALSE(all.contains(u"100.02"_s));

    // A posting account lists itself, with its lines in their currency.
    const QString foreign = texts(u"100.02"_s, QDate(2024, 1, 1), QDate(2024, 1, 31)).join(u'|');
    // The line's own 10 USD fills the first two amount columns and 340 TL the next two; the
    // balance is in TL.
    EXPECT_TRUE(foreign.contains(u"|04.01.2024|Tahsil fişi|T2|Döviz|10,00|0,00|340,00|0,00|USD|340,00 (B)|"_s)) << qPrintable(foreign);
}

TEST_P(CashBook, APeriodWithoutMovementPrintsTheBalanceBeforeItsEnd)
{
    const ledger::CashBook book = ledger::readCashBook(db(), u"100.01"_s, QDate(2024, 2, 1), QDate(2024, 2, 29));
    // The book still has one day row in this case, so an empty period is told by hasLines and not
    // by an empty `days`.
    EXPECT_FALSE(book.hasLines);
    ASSERT_EQ(book.days.size(), 1);
    // The single row stands for the code that was asked for and not for the accounts below it.
    EXPECT_EQ(book.days[0].HESAPKODU, u"100.01"_s);
    // Debits below 100.01 are 200 + 20 + 10 = 230 and credits 30 + 50 = 80, again without the 777.
    // The page prints the difference, 150,00 (B).
    EXPECT_EQ(book.days[0].BAKB, 230);
    EXPECT_EQ(book.days[0].BAKA, 80);

    const QString all = texts(u"100.01"_s, QDate(2024, 2, 1), QDate(2024, 2, 29)).join(u'|');
    EXPECT_TRUE(all.contains(u"Hesap Kodu :|100.01|Hesap Adı    :|TL kasalar|Başlangıç Tarihi :|01.02.2024|"
                             "Bitiş Tarihi          :|29.02.2024|Devreden Tutar|230,00|80,00|150,00 (B)"_s)) << qPrintable(all);
    // Without lines, neither the line count nor the column heading is printed.
    EXPECT_FALSE(all.contains(u"Listelenen kayıt :"_s));
    EXPECT_FALSE(all.contains(u"Borç (TL)"_s));

    // Before its first line a code has no balance to print.
    EXPECT_FALSE(texts(u"100.01"_s, QDate(2023, 1, 1), QDate(2023, 12, 1)).contains(u"Hesap Kodu :"_s));
}

VEXA_INSTANTIATE_BACKENDS(CashBook);

} // namespace
