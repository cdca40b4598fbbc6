// The general-ledger book on both backends: every main account with what
// its whole tree carries in, its lines with the running balance, and the
// totals, as the laid-out pages print them.
#include "ledger/books/generalledgerbook.h"
#include "ledger/books/generalledgerbookpages.h"
#include "platform/report/pagemodel.h"
#include "tests/ledger/booklines.h"
#include "tests/support/reportpreviews.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// Three main accounts with postings before and inside 2024. In each of the two spans one voucher
// of kind "55" carries an amount that has to stay out of the book.
class GeneralLedgerBook : public vexa::testing::BookLinesTest
{
protected:
    void SetUp() override
    {
        BookLinesTest::SetUp();
        if (IsSkipped())
            return;
        // The codes without a dot are the main accounts, and the dotted ones belong to the tree of
        // the code before the first dot. "120" goes two levels deep, so its sums have to reach
        // beyond its direct children.
        account(u"100"_s, u"KASA"_s);
        account(u"100.01"_s, u"Merkez kasa"_s);
        account(u"120"_s, u"ALICILAR"_s);
        account(u"120.01"_s, u"Yurt içi"_s);
        account(u"120.01.001"_s, u"Bayi"_s);
        account(u"120.02"_s, u"Yurt dışı"_s);
        account(u"600"_s, u"SATIŞLAR"_s);
        // Before the period: 120's tree carries 150 debit and 50 credit in,
        // the special voucher nothing.
        voucher(u"A1"_s, 1, {{QDate(2023, 12, 20), u"120.01.001"_s, 100, 0}, {QDate(2023, 12, 20), u"600"_s, 0, 100}});
        voucher(u"A2"_s, 2, {{QDate(2023, 12, 28), u"120.02"_s, 50, 0}, {QDate(2023, 12, 28), u"120.01.001"_s, 0, 50},
                             {QDate(2023, 12, 28), u"600"_s, 0, 0}});
        // One-sided, with an amount that occurs nowhere else, so a single search of the printed
        // text shows whether it slipped in. O2 below does the same inside the period.
        voucher(u"O1"_s, 3, {{.date = QDate(2023, 12, 29), .account = u"120.02"_s, .debit = 999, .kind = u"55"_s}});
        // In the period 120 goes from 100 debit to 25 credit.
        voucher(u"M1"_s, 4, {{.date = QDate(2024, 1, 10), .account = u"120.01.001"_s, .credit = 60, .text = u"Tahsilat"_s},
                             {.date = QDate(2024, 1, 10), .account = u"100.01"_s, .debit = 60, .text = u"Tahsilat"_s}});
        // Together with M1 this puts 60 + 65 = 125 on the debit of "100", and takes "120" from 100
        // through 40 to -25.
        voucher(u"M2"_s, 5, {{.date = QDate(2024, 2, 1), .account = u"120.02"_s, .credit = 65, .text = u"Havale"_s},
                             {.date = QDate(2024, 2, 1), .account = u"100.01"_s, .debit = 65, .text = u"Havale"_s}});
        voucher(u"O2"_s, 6, {{.date = QDate(2024, 1, 15), .account = u"120.02"_s, .credit = 500, .kind = u"55"_s}});
    }

    QStringList texts(bool newPagePerAccount = false)
    {
        const ledger::GeneralLedgerBook book = ledger::readGeneralLedgerBook(db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
        return vexa::testing::pageTexts(ledger::generalLedgerBookPages(book, newPagePerAccount, printedAt()));
    }
};

TEST_P(GeneralLedgerBook, EveryMainAccountPrintsWithItsTreesCarriedAmountsLinesAndTotals)
{
    // Joined into one string so that a single search covers neighbouring cells and their order,
    // with the bars marking where a cell ends.
    const QString all = texts().join(u'|');
    // 100 carries nothing in; 600 has no line in the period either.
    EXPECT_TRUE(all.contains(u"Hesap Kodu :|100|Hesap Adı :|KASA|Devir|0,00|0,00|0,00|"_s)) << qPrintable(all);
    // A balance prints without a sign and with its side: B for debit, A for credit, and no letter
    // at zero.
    EXPECT_TRUE(all.contains(u"Hesap Kodu :|600|Hesap Adı :|SATIŞLAR|Devir|0,00|100,00|100,00 A|"_s)) << qPrintable(all);
    EXPECT_TRUE(all.contains(u"|Toplam|0,00|100,00|100,00 A|"_s)) << qPrintable(all);
    // 120's running balance turns from debit to credit.
    EXPECT_TRUE(all.contains(u"Hesap Kodu :|120|Hesap Adı :|ALICILAR|Devir|150,00|50,00|100,00 B|"_s)) << qPrintable(all);
    EXPECT_TRUE(all.contains(u"|10.01.2024|Mahsup fişi|M1|4|Tahsilat|0,00|60,00|40,00 B|"_s)) << qPrintable(all);
    EXPECT_TRUE(all.contains(u"|01.02.2024|Mahsup fişi|M2|5|Havale|0,00|65,00|25,00 A|"_s)) << qPrintable(all);
    // The totals include what was carried in: debit 150 + 0, credit 50 + 60 + 65 = 175, which
    // leaves 25 on the credit side.
    EXPECT_TRUE(all.contains(u"|Toplam|150,00|175,00|25,00 A|"_s)) << qPrintable(all);
    EXPECT_TRUE(all.contains(u"|Toplam|125,00|0,00|125,00 B|"_s)) << qPrintable(all);
    // The special vouchers are in no line and no sum.
    EXPECT_FALSE(all.contains(u"999"_s));
    EXPECT_FALSE(all.contains(u"500,00"_s));
    // Debit 125 + 150 + 0 and credit 0 + 175 + 100 both give 275. The count of 4 is the two lines
    // of M1 and the two of M2; carried amounts are not counted.
    EXPECT_TRUE(all.contains(u"DEFTER-İ KEBİR GENEL TOPLAM|275,00|275,00|0,00|Listelenen Kayıt : 4"_s)) << qPrintable(all);
}

TEST_P(GeneralLedgerBook, EachAccountStartsAPageOfItsOwnOnlyWhenAsked)
{
    const ledger::GeneralLedgerBook book = ledger::readGeneralLedgerBook(db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
    // All three accounts fit on one page, so the three pages below come from the option alone.
    EXPECT_EQ(ledger::generalLedgerBookPages(book, false, printedAt()).pages.size(), 1u);
    const platform::report::PageModel pages = ledger::generalLedgerBookPages(book, true, printedAt());
    ASSERT_EQ(pages.pages.size(), 3u);
    const QStringList codes{u"100"_s, u"120"_s, u"600"_s};
    for (int p = 0; p < 3; ++p) {
        QStringList page;
        for (const platform::report::PlacedText &t : pages.pages[p].texts)
            page << t.text();
        // Exactly one heading on a page means that no account shares its page with another.
        EXPECT_EQ(page.count(u"Hesap Kodu :"_s), 1) << p;
        EXPECT_EQ(page.at(page.indexOf(u"Hesap Kodu :"_s) + 1), codes[p]);
        EXPECT_TRUE(page.contains(u"Sayfa : %1 / 3"_s.arg(p + 1))) << qPrintable(page.join(u'|'));
    }
}

// Runs both tests on each backend.
VEXA_INSTANTIATE_BACKENDS(GeneralLedgerBook);

} // namespace
