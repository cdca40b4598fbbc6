// The journal on both backends: its vouchers and rows with and without the
// main-account rows, the carried totals from page to page over a long
// range, and the first page's number.
#include "ledger/books/journalbook.h"
#include "ledger/books/journalreport.h"

#include "platform/data/displayformatter.h"
#include "platform/report/pagemodel.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

#include <utility>

using namespace vexa;
using namespace Qt::StringLiterals;
namespace rpt = platform::report;

namespace {

// Formats an expected number with a fixed pattern, so tests can compare it with printed text: 1000
// becomes "1.000,00".
QString amount(double value)
{
    return platform::DisplayFormatter::formatNumber(value, u",0.00"_s);
}

/// The texts of `page` on the row of the text `caption`, to its right, in
/// their order.
QStringList besides(const rpt::Page &page, const QString &caption)
{
    // Takes the first text equal to the caption. A missing caption gives an empty list, which
    // callers have to tell apart from a real row.
    const auto label = std::find_if(page.texts.begin(), page.texts.end(), [&](const rpt::PlacedText &t) { return t.text() == caption; });
    if (label == page.texts.end())
        return {};
    std::vector<const rpt::PlacedText *> row;
    // Tops less than one unit apart count as the same row, and the caption itself is excluded by
    // its address.
    for (const rpt::PlacedText &t : page.texts)
        if (&t != &*label && qAbs(t.rect.top() - label->rect.top()) < 1 && t.rect.left() > label->rect.left())
            row.push_back(&t);
    // The order in which a page holds its texts need not follow their position, so sorting by the
    // left edge puts them in reading order.
    std::sort(row.begin(), row.end(), [](const rpt::PlacedText *a, const rpt::PlacedText *b) { return a->rect.left() < b->rect.left(); });
    QStringList texts;
    for (const rpt::PlacedText *t : row)
        texts << t->text();
    return texts;
}

// Compares whole texts, leading blanks included: "999,00" does not match "1.999,00", and an
// indented "  600.01" differs from "600.01".
bool hasText(const rpt::Page &page, const QString &text)
{
    return std::any_of(page.texts.begin(), page.texts.end(), [&](const rpt::PlacedText &t) { return t.text() == text; });
}

// Stores vouchers straight in the tables and reads them back as a journal of the year 2024, so a
// voucher dated 2023 can show up only as a carried amount.
class JournalBook : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // Main accounts have rows of their own here because the journal prints their names on the
        // main-account rows.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES ('100', 'KASA'), ('100.01', 'Merkez Kasa'), "
                  "('120', 'ALICILAR'), ('120.01', 'Alıcı A'), ('120.02', 'Alıcı B'), ('320', 'SATICILAR'), "
                  "('320.01', 'Satıcı A'), ('600', 'YURT İÇİ SATIŞLAR'), ('600.01', 'Satışlar')"_s);
    }

    /// A voucher of `kind` with its lines: account, debit and credit.
    void voucher(double fisNo, const QDate &date, qint64 number, const QList<std::tuple<QString, double, double>> &lines,
                 const QString &kind = u"54"_s)
    {
        // Date and kind are written on the header and again on each line, so the two tables agree
        // whichever one a query filters on.
        db().exec(u"INSERT INTO MHFISM (FISNO, TARIH, FISTURU, YEVMIYENO, EVRAKNO) VALUES (:FISNO, :TARIH, :FISTURU, :NO, :EVRAK)"_s,
                  {{u"FISNO"_s, fisNo},
                   {u"TARIH"_s, QDateTime(date, QTime())},
                   {u"FISTURU"_s, kind},
                   {u"NO"_s, double(number)},
                   {u"EVRAK"_s, u"E-%1"_s.arg(fisNo)}});
        int line = 0;
        for (const auto &[account, debit, credit] : lines) {
            ++line;
            db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, TARIH, FISTURU, HESAPKODU, ACIKLAMA, BA, BORC, ALACAK, BORCTL, ALACAKTL) "
                      "VALUES (:REFNO, :FISNO, :SATIRNO, :TARIH, :FISTURU, :HESAPKODU, :ACIKLAMA, :BA, :B, :A, :B, :A)"_s,
                      {{u"REFNO"_s, fisNo * 1000 + line},
                       {u"FISNO"_s, fisNo},
                       {u"SATIRNO"_s, line},
                       {u"TARIH"_s, QDateTime(date, QTime())},
                       {u"FISTURU"_s, kind},
                       {u"HESAPKODU"_s, account},
                       {u"ACIKLAMA"_s, u"Satır %1"_s.arg(line)},
                       {u"BA"_s, debit != 0 ? u"0"_s : u"1"_s},
                       {u"B"_s, debit},
                       {u"A"_s, credit}});
        }
    }

    ledger::Journal journal(bool mainAccounts, int firstPage = 1)
    {
        ledger::JournalOptions o;
        o.from = QDate(2024, 1, 1);
        o.to = QDate(2024, 12, 31);
        o.mainAccounts = mainAccounts;
        o.firstPage = firstPage;
        // A fixed moment, so the printed time can be compared as text.
        o.printedAt = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
        o.firm = u"Deneme A.Ş."_s;
        return ledger::readJournal(db(), o);
    }
};

// Of the five vouchers one is carried in, two are listed, and the two of kind "55" count nowhere,
// neither before the range nor inside it.
TEST_P(JournalBook, MainAccountRowsSumTheirSideAndOnlyTheyAddToThePageTotals)
{
    voucher(1, QDate(2023, 12, 31), 9, {{u"100.01"_s, 1000, 0}, {u"320.01"_s, 0, 1000}});
    voucher(2, QDate(2024, 1, 10), 1, {{u"120.01"_s, 100, 0}, {u"600.01"_s, 0, 150}, {u"120.02"_s, 50, 0}});
    voucher(3, QDate(2023, 6, 1), 3, {{u"100.01"_s, 5555, 0}, {u"320.01"_s, 0, 5555}}, u"55"_s);
    voucher(4, QDate(2024, 1, 11), 2, {{u"120.01"_s, 999, 0}, {u"600.01"_s, 0, 999}}, u"55"_s);
    voucher(5, QDate(2024, 1, 12), 0, {{u"100.01"_s, 7, 0}, {u"600.01"_s, 0, 7}});

    const struct
    {
        bool mainAccounts;
        // Code, name, debit and credit, with the unused side left blank. The main-account row
        // stands before the first line of its account and sums the whole voucher: "120" shows 100
        // + 50 = 150 although "120.02" follows only after the credit rows.
        QStringList rows;
    } cases[] = {
        {true,
         {u"100|KASA|7,00|"_s, u"100.01|Merkez Kasa|7,00|"_s, u"  600|YURT İÇİ SATIŞLAR||7,00"_s, u"  600.01|Satışlar||7,00"_s,
          u"120|ALICILAR|150,00|"_s, u"120.01|Alıcı A|100,00|"_s, u"  600|YURT İÇİ SATIŞLAR||150,00"_s,
          u"  600.01|Satışlar||150,00"_s, u"120.02|Alıcı B|50,00|"_s}},
        {false,
         {u"100.01|Merkez Kasa|7,00|"_s, u"  600.01|Satışlar||7,00"_s, u"120.01|Alıcı A|100,00|"_s,
          u"  600.01|Satışlar||150,00"_s, u"120.02|Alıcı B|50,00|"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mainAccounts ? "with main-account rows" : "without them");
        const ledger::Journal j = journal(c.mainAccounts);
        EXPECT_EQ(j.carriedDebit, 1000) << "the special voucher before the range is not carried";
        EXPECT_EQ(j.carriedCredit, 1000);
        ASSERT_EQ(j.entries.size(), 2) << "the special voucher is left out; the unnumbered one comes first";
        // The voucher without a number is dated two days later and still comes first, so the order
        // goes by number and not by date.
        EXPECT_EQ(j.entries.at(0).number, 0);
        EXPECT_EQ(j.entries.at(1).number, 1);
        QStringList rows;
        for (const ledger::JournalEntry &e : j.entries)
            for (const ledger::JournalRow &r : e.rows)
                rows << QStringList{r.code, r.name, r.credit ? QString() : amount(r.debit), r.credit ? amount(r.creditAmount) : QString()}.join(u'|');
        EXPECT_EQ(rows, c.rows);

        const rpt::PageModel pages = ledger::journalPages(j);
        ASSERT_EQ(pages.pages.size(), 1u);
        const rpt::Page &page = pages.pages.front();
        EXPECT_EQ(besides(page, u"Devir :"_s), (QStringList{u"1.000,00"_s, u"1.000,00"_s}));
        // 1000 carried + 7 + 150 = 1157 in both cases. Adding the main-account rows and their
        // lines together would give 1314.
        EXPECT_EQ(besides(page, u"Toplam :"_s), (QStringList{u"1.157,00"_s, u"1.157,00"_s}));
        EXPECT_TRUE(hasText(page, u"YEVMİYE DEFTERİ"_s));
        EXPECT_TRUE(hasText(page, u"  600.01"_s)) << "credit rows print indented";
        EXPECT_FALSE(hasText(page, u"999,00"_s));
        EXPECT_FALSE(hasText(page, u"E-2"_s)) << "no document number unless asked for";
        EXPECT_TRUE(hasText(page, u"05.03.2024 10:30"_s));
    }
    // These two options are changed after the journal has been read, so they take effect when the
    // pages are laid out.
    ledger::Journal asked = journal(true);
    asked.options.documentNumbers = true;
    asked.options.printTime = false;
    const rpt::PageModel pages = ledger::journalPages(asked);
    EXPECT_TRUE(hasText(pages.pages.front(), u"E-2"_s));
    EXPECT_FALSE(hasText(pages.pages.front(), u"05.03.2024 10:30"_s));
}

TEST_P(JournalBook, EveryPageCarriesItsTotalsToTheNextOverThreeHundredLines)
{
    // The carried credit comes from two lines, 1200.25 + 1300.25, and matches the debit of 2500.5.
    voucher(1, QDate(2023, 12, 31), 0, {{u"100.01"_s, 2500.5, 0}, {u"320.01"_s, 0, 1200.25}, {u"600.01"_s, 0, 1300.25}});
    double debit = 2500.5;
    double credit = 2500.5;
    // 110 vouchers of three lines make 330 lines, one voucher a day from 1 January, so the last
    // still falls within the year.
    for (int v = 0; v < 110; ++v) {
        // The amounts grow with each voucher and have uneven fractions, so a row lost or counted
        // twice at a page break would change the totals.
        const double a = 10 + v * 1.37;
        const double b = 3 + v * 0.11;
        voucher(10 + v, QDate(2024, 1, 1).addDays(v), v + 1, {{u"120.01"_s, a, 0}, {u"120.02"_s, b, 0}, {u"600.01"_s, 0, a + b}});
    }
    // The expected sums come from the stored lines. The date bound leaves out the voucher of 2023,
    // which `debit` and `credit` already hold.
    platform::Query sums(db(), u"SELECT SUM(BORCTL), SUM(ALACAKTL) FROM MHFISH WHERE TARIH >= :FROM"_s);
    sums.exec({{u"FROM"_s, QDateTime(QDate(2024, 1, 1), QTime())}});
    ASSERT_TRUE(sums.next());
    debit += sums.value(0).toDouble();
    credit += sums.value(1).toDouble();

    // The extra rows move the page breaks but may not change a total.
    for (bool mainAccounts : {true, false}) {
        SCOPED_TRACE(mainAccounts ? "with main-account rows" : "without them");
        const rpt::PageModel pages = ledger::journalPages(journal(mainAccounts));
        // Three pages at least, so that one of them both receives a carried total and passes one
        // on.
        ASSERT_GE(pages.pages.size(), 3u);
        EXPECT_EQ(besides(pages.pages.front(), u"Devir :"_s), (QStringList{u"2.500,50"_s, u"2.500,50"_s}));
        for (size_t p = 0; p + 1 < pages.pages.size(); ++p) {
            const QStringList carried = besides(pages.pages[p], u"Toplam :"_s);
            // Without this check a caption missing from both pages would give two empty lists,
            // which compare as equal.
            EXPECT_EQ(carried.size(), 2);
            EXPECT_EQ(carried, besides(pages.pages[p + 1], u"Devir :"_s)) << "page " << p + 1;
        }
        EXPECT_EQ(besides(pages.pages.back(), u"Toplam :"_s), (QStringList{amount(debit), amount(credit)}));
    }
}

TEST_P(JournalBook, PagesAreNumberedFromTheFirstPageAskedFor)
{
    // 180 lines are enough to fill more than one page, which the check of the second number needs.
    for (int v = 0; v < 60; ++v)
        voucher(10 + v, QDate(2024, 2, 1), v + 1, {{u"120.01"_s, 10, 0}, {u"120.02"_s, 5, 0}, {u"600.01"_s, 0, 15}});
    const struct
    {
        int asked;
        int first;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}};
    // Zero and negative numbers fall back to 1. Asking for 5 numbers the first two pages 5 and 6.
    for (const auto &c : cases) {
        const rpt::PageModel pages = ledger::journalPages(journal(true, c.asked));
        ASSERT_GE(pages.pages.size(), 2u);
        EXPECT_TRUE(hasText(pages.pages[0], u"Sayfa : %1"_s.arg(c.first))) << c.asked;
        EXPECT_TRUE(hasText(pages.pages[1], u"Sayfa : %1"_s.arg(c.first + 1))) << c.asked;
    }
}

} // namespace

// Runs the three journal tests on each backend.
VEXA_INSTANTIATE_BACKENDS(JournalBook);
