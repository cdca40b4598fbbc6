/*
 * Lays out reports with layoutReport and checks the page model it returns: which texts land on
 * which page, where their boxes lie, how lines break and what the totals say. One fixture lays out
 * a ledger and compares it with sums taken straight from its rows, one places single items without
 * a dataset, and one pages small reports over numbered rows. The dataset and the report are filled
 * first and laid out afterwards. Items are given in band units while the model holds page
 * positions, so the expectations add the margins. Two tests compare page texts with golden files.
 */
#include "platform/data/memorydataset.h"
#include "platform/logicerror.h"
#include "platform/report/fontmap.h"
#include "platform/report/pagemodeltext.h"
#include "platform/report/reportlayout.h"
#include "platform/report/textmeasure.h"
#include "tests/platform/report_ledger.h"
#include "tests/support/qtprinters.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using namespace vexa::platform;
using namespace vexa::platform::report;
using namespace vexa::testing::report;

namespace {

// The margins the expectations count with: an item at x 538 of its band is looked for at Left +
// 538 on the page.
constexpr double Left = 10 * UnitsPerMm;
constexpr double Top = 10 * UnitsPerMm;

/// The texts of one page, by what they say.
struct PageTexts
{
    // Points into the model, which must stay alive and unchanged while this view is used. Set it
    // before calling a method.
    const Page *page = nullptr;

    // Gives the first match in the order of placement, or null. Where several texts share a
    // prefix, as group totals do, allAfter gives them all.
    const PlacedText *startingWith(const QString &prefix) const
    {
        for (const PlacedText &t : page->texts) {
            if (t.text().startsWith(prefix))
                return &t;
        }
        return nullptr;
    }
    QString after(const QString &prefix) const
    {
        const PlacedText *t = startingWith(prefix);
        return t ? t->text().mid(prefix.size()) : QStringLiteral("<none>");
    }
    // The values stand in the order of placement and repeats are kept, so a total printed twice
    // shows up as a longer list.
    QStringList allAfter(const QString &prefix) const
    {
        QStringList values;
        for (const PlacedText &t : page->texts) {
            if (t.text().startsWith(prefix))
                values << t.text().mid(prefix.size());
        }
        return values;
    }
    // Returns whole texts, not captures. The pattern may match anywhere in a text, so callers
    // anchor it with ^ and $.
    QStringList matching(const QString &pattern) const
    {
        const QRegularExpression re(pattern);
        QStringList found;
        for (const PlacedText &t : page->texts) {
            if (re.match(t.text()).hasMatch())
                found << t.text();
        }
        return found;
    }
    /// The text whose box starts at `x` (band units) on the line of `row`.
    QString beside(const PlacedText &row, double x) const
    {
        // Both the left edge and the top must agree within 0.01, so a text is found only when its
        // box starts level with the top of the row's own box.
        for (const PlacedText &t : page->texts) {
            if (qAbs(t.rect.left() - (Left + x)) < 0.01 && qAbs(t.rect.top() - row.rect.top()) < 0.01)
                return t.text();
        }
        return QStringLiteral("<none>");
    }
    // Detail rows are known by their code, an R and three digits filling the whole text. The
    // pointers lead into the page's texts and last as long as the model.
    std::vector<const PlacedText *> rows() const
    {
        static const QRegularExpression code(QStringLiteral("^R\\d{3}$"));
        std::vector<const PlacedText *> found;
        for (const PlacedText &t : page->texts) {
            if (code.match(t.text()).hasMatch())
                found.push_back(&t);
        }
        return found;
    }
};

class ReportLedgerTest : public ::testing::Test
{
protected:
    // The fields are defined before the dataset opens and the rows are written after it. The model
    // is laid out last, so a test that needs another state of the dataset has to lay out again.
    void SetUp() override
    {
        defineLedgerFields(ds);
        ds.open();
        fillLedger(ds, rows);
        ds.first();
        model = layoutReport(ledgerReport(ds));
    }

    // Takes an index from zero, while the printed page numbers start at one.
    PageTexts page(int i) const { return PageTexts{&model.pages[std::size_t(i)]}; }
    // Turns a printed code into an index of rows: "R001" gives 1 and then 0. This holds because
    // the codes number the ledger rows from one in their order.
    int rowIndex(const PlacedText &t) const { return t.text().mid(1).toInt() - 1; }

    std::vector<LedgerRow> rows = ledgerRows();
    MemoryDataset ds;
    PageModel model;
};

// What a page carries in is the sum of the pages before it, and what it carries out includes the
// page itself. With page sums of 500 and 300, page two opens with 500 and would hand on 800.
TEST_F(ReportLedgerTest, CarriesEachPagesTotalForwardToTheNext)
{
    // Carrying shows only across page breaks, so a ledger that shrank to a page or two must not
    // pass.
    ASSERT_GE(model.pageCount(), 5);
    qint64 carried = 0;
    int next = 0;
    for (int p = 0; p < model.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const PageTexts texts = page(p);
        EXPECT_EQ(texts.after(QStringLiteral("Devreden: ")), money(carried));
        // Summed from the rows found on this page, so the expectation follows the page breaks
        // wherever they fall.
        qint64 pageSum = 0;
        for (const PlacedText *row : texts.rows()) {
            // Every row once, in order.
            EXPECT_EQ(rowIndex(*row), next);
            pageSum += rows[std::size_t(rowIndex(*row))].kurus;
            ++next;
        }
        // Added between the two checks on purpose: the opening line was compared without this
        // page's rows, the closing one needs them.
        carried += pageSum;
        EXPECT_EQ(texts.after(QStringLiteral("Sayfa toplamı: ")), money(pageSum));
        // Comparing with a list of one text also fails when the page number is printed twice.
        EXPECT_EQ(texts.matching(QStringLiteral("^Sayfa \\d+ / \\d+$")),
                  QStringList{QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(model.pageCount())});
        // The last page has nothing to hand on, so the carry line must be absent there, not zero.
        if (p + 1 < model.pageCount())
            EXPECT_EQ(texts.after(QStringLiteral("Nakli yekün: ")), money(carried));
        else
            EXPECT_EQ(texts.startingWith(QStringLiteral("Nakli yekün")), nullptr);
    }
    // The loop checks the order of the rows it meets; this catches rows missing at the end.
    EXPECT_EQ(next, int(rows.size()));
}

// The expected sums are built from the ledger rows alone and the printed ones gathered from the
// pages, so the two sides share no arithmetic.
TEST_F(ReportLedgerTest, SumsEveryGroupAndRunsTheBalance)
{
    std::map<QString, qint64> accountSums;
    std::map<QString, qint64> classSums;
    std::map<QString, int> accountCounts;
    for (const LedgerRow &r : rows) {
        accountSums[r.hesap] += r.kurus;
        // Accounts belong to one class when their first three characters agree.
        classSums[r.hesap.left(3)] += r.kurus;
        ++accountCounts[r.hesap];
    }
    QStringList accountTotals;
    QStringList classTotals;
    QStringList counts;
    qint64 balance = 0;
    // Totals are gathered over all pages before they are compared, because a group may end on a
    // later page than it began.
    for (int p = 0; p < model.pageCount(); ++p) {
        const PageTexts texts = page(p);
        accountTotals << texts.allAfter(QStringLiteral("Hesap toplamı: "));
        classTotals << texts.allAfter(QStringLiteral("Sınıf toplamı: "));
        counts << texts.matching(QStringLiteral("^\\d+ kayıt$"));
        // The balance runs on through groups and pages without a reset. Its box starts at x 538 of
        // the band, on the line of the row's code.
        for (const PlacedText *row : texts.rows()) {
            balance += rows[std::size_t(rowIndex(*row))].kurus;
            // Stops at the first wrong balance, since an error would run on into the rows after
            // it.
            ASSERT_EQ(texts.beside(*row, 538), money(balance)) << qPrintable(row->text());
        }
    }
    QStringList expectedAccounts;
    QStringList expectedCounts;
    // The map goes through the accounts in key order, so the comparison holds only while the
    // ledger's groups come in that order too.
    for (const auto &[hesap, sum] : accountSums) {
        expectedAccounts << money(sum);
        expectedCounts << QStringLiteral("%1 kayıt").arg(accountCounts[hesap]);
    }
    QStringList expectedClasses;
    for (const auto &[sinif, sum] : classSums)
        expectedClasses << money(sum);
    // Whole lists are compared, so a footer missing, repeated or out of place fails as well as a
    // wrong sum.
    EXPECT_EQ(accountTotals, expectedAccounts);
    EXPECT_EQ(classTotals, expectedClasses);
    EXPECT_EQ(counts, expectedCounts);
}

TEST_F(ReportLedgerTest, SummaryGathersTheWholeReport)
{
    qint64 total = 0;
    // Starts from a real row: starting at zero would give zero as the least of amounts that are
    // all positive.
    qint64 least = rows.front().kurus;
    qint64 most = least;
    for (const LedgerRow &r : rows) {
        total += r.kurus;
        least = std::min(least, r.kurus);
        most = std::max(most, r.kurus);
    }
    // The summary has to stand on the last page, so its texts are looked for there alone.
    const PageTexts last = page(model.pageCount() - 1);
    EXPECT_EQ(last.after(QStringLiteral("Genel toplam: ")), money(total));
    // The count here and the divisor of the average below are fixed numbers, so they change
    // together with the size of the ledger.
    EXPECT_EQ(last.after(QStringLiteral("Kayıt sayısı: ")), QStringLiteral("300"));
    EXPECT_EQ(last.after(QStringLiteral("En küçük: ")), money(least));
    EXPECT_EQ(last.after(QStringLiteral("En büyük: ")), money(most));
    // The sums are in hundredths: a total of 45000 is 450.00, and over 300 rows the average is
    // 1.50.
    EXPECT_EQ(last.after(QStringLiteral("Ortalama: ")),
              DisplayFormatter::formatNumber(double(total) / 100.0 / 300.0, QStringLiteral(",0.00")));
}

TEST_F(ReportLedgerTest, KeepsBandsAboveTheFooterAndHeadersWithTheirFirstRow)
{
    const double pageHeight = model.pageSize().height();
    // The footer stands on the bottom margin, which is as wide as the top one, and 34 is the
    // height taken off for its band.
    const double footerTop = pageHeight - Top - 34;
    for (int p = 0; p < model.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const PageTexts texts = page(p);
        const PlacedText *footer = texts.startingWith(QStringLiteral("Sayfa toplamı: "));
        ASSERT_NE(footer, nullptr);
        EXPECT_NEAR(footer->rect.top(), footerTop, 0.01);
        // With -1 as the start, a page without a group header passes as soon as it has a row,
        // while a page without rows fails.
        double lastHeader = -1;
        double lastRow = -1;
        for (const PlacedText &t : texts.page->texts) {
            // Texts that start at the footer's top or below belong to the footer band and are
            // passed over; those that start above must also end above.
            if (&t != footer && t.rect.top() < footerTop - 0.01) {
                EXPECT_LE(t.rect.bottom(), footerTop + 0.01) << qPrintable(t.text());
            }
            // The lowest header is kept and compared with the lowest row: a header below the last
            // row would stand there without rows.
            if (t.text().startsWith(QStringLiteral("Hesap: ")))
                lastHeader = std::max(lastHeader, t.rect.top());
        }
        for (const PlacedText *row : texts.rows())
            lastRow = std::max(lastRow, row->rect.top());
        EXPECT_LT(lastHeader, lastRow) << "a group header ends the page";
    }
    // The wrapped descriptions stretch their rows: the next row starts below.
    const PageTexts first = page(0);
    // The wrapped description belongs to the sixth row, so firstRows[6] is the row right under it;
    // the size is checked before the index is used.
    const std::vector<const PlacedText *> firstRows = first.rows();
    ASSERT_GT(firstRows.size(), 7u);
    const PlacedText *wrapped = first.startingWith(QStringLiteral("Çek tahsilatı; müşterinin 5 "));
    ASSERT_NE(wrapped, nullptr);
    // With a single line the row would not have to stretch, and the position check below would say
    // nothing about stretching.
    EXPECT_GE(wrapped->lines.size(), 2u);
    EXPECT_NEAR(firstRows[6]->rect.top(), wrapped->rect.bottom(), 0.01);
}

TEST_F(ReportLedgerTest, MatchesTheGoldenPages)
{
    // The first page and the last: the title, the bands of every kind, a
    // page break inside a group, the summary and the last footer.
    const QStringList pages = pageModelText(model).split(QRegularExpression(QStringLiteral("(?=^page )"),
                                                                             QRegularExpression::MultilineOption),
                                                         Qt::SkipEmptyParts);
    // The split looks ahead for "page " at a line start, so each piece keeps its own heading line.
    // Comparing the number of pieces with the page count catches a text line that happens to start
    // the same way.
    ASSERT_EQ(pages.size(), model.pageCount());
    // Needs at least two pages; with one, the same text would be joined twice.
    const QString actual = pages.first() + pages.last();
    const QString name = QStringLiteral("ledger-pages.txt");
    // On a difference the new text is written out and its place printed, so it can be compared
    // with the golden one and put in its stead when the change is wanted.
    if (actual != readGolden(name))
        ADD_FAILURE() << "differs from the golden " << qPrintable(name) << "; the new one is "
                      << qPrintable(writeActual(name, actual.toUtf8()));
}

TEST_F(ReportLedgerTest, LeavesTheCursorWhereItWasAndNotifiesOnce)
{
    // A row away from the first, so a cursor merely sent back to the start would be noticed.
    ds.setRecNo(17);
    int notifications = 0;
    // Subscribed after the move to row 17, so that move is not counted. Layout walks the rows, and
    // listeners may hear of it once at most, not row by row.
    const Dataset::Subscription subscription = ds.subscribe([&](const DatasetChange &) { ++notifications; });
    layoutReport(ledgerReport(ds));
    EXPECT_EQ(ds.recNo(), 17);
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_LE(notifications, 1);
}

/// A report without a dataset, with one item in its title band.
class ReportTextItemTest : public ::testing::Test
{
protected:
    // The title band ends where the item does: a box of 15 from the top makes a band of 15. The
    // reference leads into the report, so it is gone once the report is replaced.
    TextItem &item(const QRectF &rect, const QString &text)
    {
        TextItem &t = report.reportTitle.addText(rect, TextContent::literal(text));
        report.reportTitle.height = rect.bottom();
        return t;
    }
    // The model is kept in the fixture because the returned reference leads into it; the next call
    // replaces the model and ends that reference. The item under test has to be the first text of
    // the first page.
    const PlacedText &laidOut()
    {
        model = layoutReport(report);
        return model.pages.at(0).texts.at(0);
    }
    // Measures in the installed font, as the pages carry that one; the font asked for could have
    // other widths. An item must have been added before.
    double measured(const QString &text)
    {
        return TextMeasure().width(installedFont(report.reportTitle.texts.at(0).font), text);
    }

    Report report;
    PageModel model;
};

// The box runs from 100 to 500 and shrinks to the text. For a text 80 wide it becomes 84: from 100
// to 184 aligned left, 258 to 342 centred, 416 to 500 aligned right.
TEST_F(ReportTextItemTest, AutoWidthKeepsTheEdgeItsAlignmentNames)
{
    const QString text = QStringLiteral("Şirket Ünvanı");
    const struct
    {
        Qt::Alignment alignment;
        double keptEdge; // the band x that stays: left, centre or right
    } cases[] = {{Qt::AlignLeft, 100}, {Qt::AlignHCenter, 300}, {Qt::AlignRight, 500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.alignment));
        // Starts afresh, because laidOut returns the first text and a second item would go unseen.
        report = Report();
        TextItem &t = item(QRectF(100, 0, 400, 20), text);
        t.alignment = c.alignment;
        t.autoWidth = true;
        const PlacedText &placed = laidOut();
        // The 4 is the room beside the text, 2 on each side.
        EXPECT_NEAR(placed.rect.width(), measured(text) + 4, 0.01);
        const double kept = c.alignment == Qt::AlignLeft ? placed.rect.left()
                            : c.alignment == Qt::AlignRight ? placed.rect.right()
                                                            : placed.rect.center().x();
        EXPECT_NEAR(kept, Left + c.keptEdge, 0.01);
        EXPECT_FALSE(placed.clip);
    }
}

// The box of 104 leaves 100 for text after 2 on each side. Lines are joined again to show that no
// character is lost at a break.
TEST_F(ReportTextItemTest, WrapsAtSpacesAndBreaksLongWordsWithinTheBox)
{
    const struct
    {
        const char *text;
        // A break at a space drops that space, so a space joins the lines; a break inside a word
        // drops nothing.
        const char *joiner; // what the lines join with to give the text back
    } cases[] = {
        {"Bu satır kutuya sığmayacak kadar uzun bir açıklamadır ve kelime aralarından bölünür", " "},
        {"Çokuzunbirkelimekutununtamamındandahaişgenişolduğuiçinharflerdenbölünür", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        report = Report();
        TextItem &t = item(QRectF(0, 0, 104, 15), QString::fromUtf8(c.text));
        t.wordWrap = true;
        t.stretch = true;
        const PlacedText &placed = laidOut();
        ASSERT_GE(placed.lines.size(), 3u);
        QStringList lines;
        for (const TextLine &line : placed.lines) {
            // The limit is the inner width of 100 with a little slack for rounding.
            EXPECT_LE(line.width, 100.01) << qPrintable(line.text);
            lines << line.text;
        }
        EXPECT_EQ(lines.join(QString::fromUtf8(c.joiner)), QString::fromUtf8(c.text));
        EXPECT_FALSE(placed.clip);
        // The stretched box holds every line.
        const TextMeasure::LineMetrics m = TextMeasure().lineMetrics(installedFont(t.font));
        // Lines lie one line spacing apart, so the first two tell the step for the rest of the
        // box.
        EXPECT_NEAR(placed.lines[1].origin.y() - placed.lines[0].origin.y(), m.lineSpacing, 0.01);
        // The last line takes its own height instead of a full spacing, and 2 is added. Three
        // lines with a spacing of 15 and a height of 14 give 30 + 14 + 2 = 46.
        EXPECT_NEAR(placed.rect.height(), m.lineSpacing * double(placed.lines.size() - 1) + m.height + 2, 0.01);
    }
}

TEST_F(ReportTextItemTest, CutsAnItemWiderThanThePageAtTheMargin)
{
    const double printableRight = Left + report.page.printableWidth();
    // The box begins inside the printable width and would end at 1000, beyond it, so its left edge
    // stays and its right edge is cut back.
    TextItem &t = item(QRectF(600, 0, 400, 15), QStringLiteral("Sayfanın sağ kenarını aşan uzun bir metin kutusu"));
    t.alignment = Qt::AlignRight;
    const PlacedText &placed = laidOut();
    EXPECT_NEAR(placed.rect.left(), Left + 600, 0.01);
    EXPECT_NEAR(placed.rect.right(), printableRight, 0.01);
    // The text stays on one line and is longer than what is left of the box, so it has to be
    // clipped.
    EXPECT_TRUE(placed.clip);
    // Right aligned within what is left of the box.
    EXPECT_NEAR(placed.lines[0].origin.x() + placed.lines[0].width, printableRight - 2, 0.01);

    // From here on placed must not be used: the next laidOut replaces the model it leads into.
    report = Report();
    TextItem &wrapped = item(QRectF(600, 0, 400, 15), QStringLiteral("Sayfanın sağ kenarını aşan uzun bir metin"));
    wrapped.wordWrap = true;
    wrapped.stretch = true;
    const PlacedText &w = laidOut();
    // A wrapped text breaks at the cut width, not at the 400 asked for, so it fits and needs no
    // clipping.
    EXPECT_GT(w.lines.size(), 1u);
    EXPECT_FALSE(w.clip);
}

// The line breaks in the text count without wordWrap. A height of 20 has room for one of the three
// lines, and the first is kept although the text is aligned to the bottom.
TEST_F(ReportTextItemTest, ShowsOnlyTheLinesThatFitAnUnstretchedBox)
{
    TextItem &t = item(QRectF(0, 0, 200, 20), QStringLiteral("birinci\nikinci\nüçüncü"));
    t.alignment = Qt::AlignLeft | Qt::AlignBottom;
    const PlacedText &placed = laidOut();
    ASSERT_EQ(placed.lines.size(), 1u);
    EXPECT_EQ(placed.lines[0].text, QStringLiteral("birinci"));
    EXPECT_LE(placed.lines[0].origin.y(), placed.rect.bottom());
}

// A value goes into its pattern once and is not searched again: in "Rapor: %1 (%2)" the %1 is
// replaced, the %2 stays, and a %1 inside the value stays too. Brackets, quotes and backslashes
// are plain text.
TEST_F(ReportTextItemTest, PrintsVariablesAndValuesExactlyAsGiven)
{
    MemoryDataset ds;
    ds.addField(QStringLiteral("ADI"), FieldType::Text, 50);
    ds.open();
    ds.append();
    // The value holds markers and the name of its own field, so a second round of replacing would
    // change it.
    ds.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("%1 ve %2 [ADI] '"));
    ds.post();
    const QString quoted = QStringLiteral("Ali'nin \"özel\" dökümü %1 [PAGE] \\ '; DROP --");
    const struct
    {
        TextContent content;
        QString expected;
    } cases[] = {
        {TextContent::variable(QStringLiteral("BASLIK")), quoted},
        {TextContent::variable(QStringLiteral("BASLIK")).withPattern(QStringLiteral("Rapor: %1 (%2)")),
         QStringLiteral("Rapor: ") + quoted + QStringLiteral(" (%2)")},
        {TextContent::literal(QStringLiteral("%1 yüzde 100% [SUM]")), QStringLiteral("%1 yüzde 100% [SUM]")},
        {TextContent::field(QStringLiteral("ADI")).withPattern(QStringLiteral("<%1>")),
         QStringLiteral("<%1 ve %2 [ADI] '>")},
        {TextContent::variable(QStringLiteral("TUTAR")), QStringLiteral("1234,5")},
        {TextContent::variable(QStringLiteral("TUTAR"), QStringLiteral(",0.00 TL")), QStringLiteral("1.234,50 TL")},
        {TextContent::variable(QStringLiteral("ADET"), QStringLiteral(",0")), QStringLiteral("12.000")},
        {TextContent::variable(QStringLiteral("GUN")), QStringLiteral("05.03.2026")},
        {TextContent::date(vexa::platform::civilDateTime(QDate(2026, 3, 5), QTime(14, 7)),
                           QStringLiteral("dd.MM.yyyy HH:mm")),
         QStringLiteral("05.03.2026 14:07")},
    };
    // The variables and the dataset are set for each case, whichever of them its content reads.
    for (const auto &c : cases) {
        report = Report();
        report.dataset = &ds;
        report.setVariable(QStringLiteral("BASLIK"), quoted);
        // Printed as "1234,5" without a format; with ",0.00 TL" the thousands are grouped and two
        // decimals shown, "1.234,50 TL".
        report.setVariable(QStringLiteral("TUTAR"), 1234.5);
        report.setVariable(QStringLiteral("ADET"), 12000);
        report.setVariable(QStringLiteral("GUN"), QDate(2026, 3, 5));
        report.reportTitle.addText(QRectF(0, 0, 700, 15), c.content);
        report.reportTitle.height = 15;
        EXPECT_EQ(laidOut().text(), c.expected);
    }
}

TEST_F(ReportTextItemTest, MatchesTheGoldenItems)
{
    report.reportTitle.height = 20;
    TextItem &title = report.reportTitle.addText(QRectF(0, 0, 718, 20), TextContent::literal(QStringLiteral("Başlık")));
    // The box first spans 718, then shrinks around its centre to the width of the bold title.
    title.autoWidth = true;
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    title.font = QFont(QStringLiteral("Tahoma"), 12);
    title.font.setBold(true);
    title.color = Qt::blue;
    report.summary.height = 40;
    // Runs from 500 to 900 and so crosses the right margin; the golden text records the cut box
    // together with its frame.
    TextItem &wide = report.summary.addText(QRectF(500, 0, 400, 18), TextContent::literal(QStringLiteral("Sağ kenarı aşan kutu")));
    wide.frame.lines = Frame::All;
    wide.frame.color = Qt::red;
    wide.font = QFont(QStringLiteral("Courier New"), 9);
    TextItem &wrapped = report.summary.addText(
        QRectF(0, 0, 120, 18), TextContent::literal(QStringLiteral("Uzun açıklama satırları kutunun genişliğinde bölünür")));
    // Wraps at 120 and grows past the 18 it was given, which makes the band's own stretching part
    // of the golden text.
    wrapped.wordWrap = true;
    wrapped.stretch = true;
    wrapped.font = QFont(QStringLiteral("Times New Roman"), 10);
    wrapped.font.setItalic(true);
    wrapped.background = QColor(0xff, 0xff, 0xe0);
    // Lies at the lower edge of the height given to the band, under both boxes as they were asked
    // for.
    report.summary.addLine(QLineF(0, 40, 718, 40), 2, Qt::darkGreen);
    report.pageFooter.height = 20;
    report.pageFooter.addText(QRectF(0, 0, 718, 20), TextContent::pageNumber(QStringLiteral("Sayfa %1 / %2")))
        .alignment = Qt::AlignRight | Qt::AlignBottom;

    const QString actual = pageModelText(layoutReport(report));
    const QString name = QStringLiteral("text-items.txt");
    if (actual != readGolden(name))
        ADD_FAILURE() << "differs from the golden " << qPrintable(name) << "; the new one is "
                      << qPrintable(writeActual(name, actual.toUtf8()));
}

// The scale is the smaller of the two ratios between box and picture. For 400 by 50 in a box of
// 200 by 50 it is 0.5, giving 200 by 25, and the 25 left over put the top at 10 + 12.5 = 22.5.
TEST_F(ReportTextItemTest, APictureFillsItsBoxWithItsProportionsCentredAndOnEveryPageItsBandPrints)
{
    const auto image = [](int width, int height) {
        QImage i(width, height, QImage::Format_RGB32);
        i.fill(Qt::red);
        return i;
    };
    const struct
    {
        const char *what;
        QImage image;
        // Small pictures grow as well: 20 by 10 could be ten times as wide but only five times as
        // high, so it becomes 100 by 50 and starts at 100 + 50 = 150.
        QRectF placed; // band units; empty: nothing placed
    } cases[] = {
        {"as wide as the box", image(200, 50), QRectF(100, 10, 200, 50)},
        {"wider than the box", image(400, 50), QRectF(100, 22.5, 200, 25)},
        {"taller than the box", image(50, 100), QRectF(187.5, 10, 25, 50)},
        {"smaller than the box", image(20, 10), QRectF(150, 10, 100, 50)},
        {"a null image", QImage(), QRectF()},
    };
    // Two rows, each as tall as half a page: one page each.
    MemoryDataset rows;
    rows.addField(QStringLiteral("NO"), FieldType::Integer);
    rows.open();
    for (int i = 0; i < 2; ++i) {
        rows.append();
        rows.field(0).setValue(i);
        rows.post();
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        report = Report();
        report.dataset = &rows;
        report.detail.height = 600;
        // The page header prints on both pages, so its picture is expected on each of them.
        report.pageHeader.height = 70;
        report.pageHeader.addPicture(QRectF(100, 10, 200, 50), c.image);
        model = layoutReport(report);
        ASSERT_EQ(model.pageCount(), 2);
        for (const Page &page : model.pages) {
            // An empty rectangle stands for a picture that must leave no trace in the model, not
            // even an empty box.
            if (c.placed.isEmpty()) {
                EXPECT_TRUE(page.pictures.empty());
                continue;
            }
            ASSERT_EQ(page.pictures.size(), 1u);
            EXPECT_EQ(page.pictures[0].rect, c.placed.translated(Left, Top));
            // The model keeps the picture with its own pixels; the scaling lies in the rectangle
            // alone.
            EXPECT_EQ(page.pictures[0].image, c.image);
        }
    }
}

/// Paging of small reports over a list of numbered rows.
class ReportPagingTest : public ::testing::Test
{
protected:
    // The order of the fields matters: addRows writes them by position, the number first and the
    // group second.
    void SetUp() override
    {
        ds.addField(QStringLiteral("NO"), FieldType::Integer);
        ds.addField(QStringLiteral("GRUP"), FieldType::Text, 5);
        ds.open();
    }
    // Numbers start at 1, and the group changes after perGroup rows, which must not be zero. With
    // 9 rows in threes, rows 1 to 3 are G1 and 4 to 6 are G2; with 80 in groups of 67, G2 gets the
    // 13 left over.
    void addRows(int count, int perGroup)
    {
        for (int i = 0; i < count; ++i) {
            ds.append();
            ds.field(0).setValue(i + 1);
            ds.field(1).setValue(QStringLiteral("G%1").arg(i / perGroup + 1));
            ds.post();
        }
    }
    /// The texts of every page, in order.
    std::vector<QStringList> layOut()
    {
        // The model ends with this method, so the texts are copied out and no pointers into it are
        // returned.
        const PageModel model = layoutReport(report);
        std::vector<QStringList> pages;
        for (const Page &page : model.pages) {
            QStringList texts;
            for (const PlacedText &t : page.texts)
                texts << t.text();
            pages.push_back(texts);
        }
        return pages;
    }

    MemoryDataset ds;
    Report report;
};

// Over no rows a sum and a count are 0, while a minimum and an average have no value and print as
// nothing. The brackets of the pattern make that nothing visible.
TEST_F(ReportPagingTest, EmptyDatasetGivesOnePageWithTitleAndSummary)
{
    report.dataset = &ds;
    report.addAggregate(QStringLiteral("T"), AggregateKind::Sum, QStringLiteral("NO"));
    report.addAggregate(QStringLiteral("N"), AggregateKind::Count, QString());
    report.addAggregate(QStringLiteral("K"), AggregateKind::Min, QStringLiteral("NO"));
    report.addAggregate(QStringLiteral("O"), AggregateKind::Avg, QStringLiteral("NO"));
    report.reportTitle.addText(QRectF(0, 0, 100, 15), TextContent::literal(QStringLiteral("Başlık")));
    report.detail.height = 15;
    report.detail.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("NO")));
    report.summary.height = 15;
    for (const char *name : {"T", "N", "K", "O"})
        report.summary.addText(QRectF(0, 0, 100, 15), TextContent::aggregate(QString::fromLatin1(name)).withPattern(QStringLiteral("[%1]")));
    const std::vector<QStringList> pages = layOut();
    ASSERT_EQ(pages.size(), 1u);
    // The field text of the detail band is absent, as no row was there to print it.
    EXPECT_EQ(pages[0], (QStringList{QStringLiteral("Başlık"), QStringLiteral("[0]"), QStringLiteral("[0]"),
                                     QStringLiteral("[]"), QStringLiteral("[]")}));
}

TEST_F(ReportPagingTest, EachGroupOnANewPageAndTallBandsPlacedOnce)
{
    addRows(9, 3);
    report.dataset = &ds;
    Group &g = report.addGroup(GroupKey::byField(QStringLiteral("GRUP")));
    // The first group starts on the first page; a break before it as well would leave an empty
    // page in front.
    g.startOnNewPage = true;
    g.header.height = 15;
    g.header.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("GRUP")));
    report.detail.height = 15;
    report.detail.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("NO")));
    // Taller than a page: it goes to a page of its own, once.
    report.summary.height = 2000;
    report.summary.addText(QRectF(0, 0, 100, 15), TextContent::literal(QStringLiteral("Özet")));
    const std::vector<QStringList> pages = layOut();
    // Three pages for the groups and one for the summary: a band that fits nowhere must not be
    // tried on page after page.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0], (QStringList{QStringLiteral("G1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(pages[1], (QStringList{QStringLiteral("G2"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
    EXPECT_EQ(pages[2], (QStringList{QStringLiteral("G3"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}));
    EXPECT_EQ(pages[3], QStringList{QStringLiteral("Özet")});
}

// The header and 67 rows take 68 of the 69 places. The header of G2 would fit in the last one, but
// row 68 would not, so both go to page two and the place stays empty.
TEST_F(ReportPagingTest, GroupHeaderMovesToTheNextPageWithItsFirstRow)
{
    // 69 bands of 15 fit a page: the first group's header and 67 rows leave
    // room for the next header, not for it and its first row.
    addRows(80, 67);
    report.dataset = &ds;
    Group &g = report.addGroup(GroupKey::byField(QStringLiteral("GRUP")));
    g.header.height = 15;
    g.header.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("GRUP")));
    report.detail.height = 15;
    report.detail.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("NO")));
    const std::vector<QStringList> pages = layOut();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 68);
    EXPECT_EQ(pages[0].last(), QStringLiteral("67"));
    // The size of 68 above shows that the header did not stay behind, and this shows that it was
    // not lost.
    EXPECT_EQ(pages[1].mid(0, 2), (QStringList{QStringLiteral("G2"), QStringLiteral("68")}));
}

// Every other detail row is shaded across the printable width, from the
// first of each group again; a header reprinted heads the group's rows on
// the page they go on to.
TEST_F(ReportPagingTest, AlternateRowsAreShadedAndAReprintedHeaderHeadsEachPageOfItsGroup)
{
    // Makes 72 rows of G1, which cannot fit one page, and 3 of G2, so one break falls inside a
    // group and one change of group falls inside a page.
    addRows(75, 72);
    report.dataset = &ds;
    Group &g = report.addGroup(GroupKey::byField(QStringLiteral("GRUP")));
    g.reprintHeader = true;
    g.header.height = 15;
    g.header.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("GRUP")));
    report.detail.height = 15;
    report.detail.alternateShade = LightRowShade;
    report.detail.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("NO")));
    const PageModel model = layoutReport(report);
    ASSERT_EQ(model.pages.size(), 2u);
    // 69 bands a page: G1 and rows 1 to 68, then G1 again, 69 to 72, G2, 73 to 75.
    std::vector<QStringList> texts;
    for (const Page &page : model.pages) {
        QStringList t;
        for (const PlacedText &text : page.texts)
            t << text.text();
        texts.push_back(t);
    }
    EXPECT_EQ(texts[0].first(), QStringLiteral("G1"));
    EXPECT_EQ(texts[0].last(), QStringLiteral("68"));
    // The header comes again before row 69, and G2 follows row 72 on the same page.
    EXPECT_EQ(texts[1].mid(0, 6), (QStringList{QStringLiteral("G1"), QStringLiteral("69"), QStringLiteral("70"),
                                               QStringLiteral("71"), QStringLiteral("72"), QStringLiteral("G2")}));

    const double width = report.page.printableWidth();
    // The shaded rows' tops: rows 1, 3 … 67 on the first page (34), rows 69
    // and 71 of G1 and 73 and 75 of G2 on the second.
    ASSERT_EQ(model.pages[0].fills.size(), 34u);
    // Gives -1 when the number is not on the page, which no placed row has as its top, so a
    // missing row fails the comparison.
    const auto rowTop = [&](const Page &page, const QString &no) {
        for (const PlacedText &text : page.texts)
            if (text.text() == no)
                return text.rect.top();
        return -1.0;
    };
    // A shade is as wide as the printable area although the row's text box is just 100 wide, and
    // as high as the row.
    for (const PlacedFill &fill : model.pages[0].fills) {
        EXPECT_EQ(fill.color, LightRowShade);
        EXPECT_DOUBLE_EQ(fill.rect.width(), width);
        EXPECT_DOUBLE_EQ(fill.rect.height(), 15);
    }
    EXPECT_DOUBLE_EQ(model.pages[0].fills[0].rect.top(), rowTop(model.pages[0], QStringLiteral("1")));
    EXPECT_DOUBLE_EQ(model.pages[0].fills[1].rect.top(), rowTop(model.pages[0], QStringLiteral("3")));
    ASSERT_EQ(model.pages[1].fills.size(), 4u);
    // The fills stand in the order of their rows, so the fill at index i belongs to the i-th
    // number here.
    const QStringList shaded{QStringLiteral("69"), QStringLiteral("71"), QStringLiteral("73"), QStringLiteral("75")};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(model.pages[1].fills[std::size_t(i)].rect.top(), rowTop(model.pages[1], shaded[i])) << i;
}

// A band whose condition is false takes no room. The first page holds 68 rows and the footer, the
// second a header, 67 rows and the footer: 69 bands each.
TEST_F(ReportPagingTest, PrintConditionsSeeThePageAndTheEnd)
{
    addRows(200, 200);
    report.dataset = &ds;
    report.pageHeader.height = 15;
    report.pageHeader.addText(QRectF(0, 0, 100, 15), TextContent::pageNumber(QStringLiteral("devam %1")));
    // Asked for each page, so the number it sees is that of the page being laid out.
    report.pageHeader.printWhen = [](const ReportContext &c) { return c.pageNumber() > 1; };
    report.detail.height = 15;
    report.detail.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("NO")));
    report.pageFooter.height = 15;
    report.pageFooter.addText(QRectF(0, 0, 100, 15), TextContent::literal(QStringLiteral("devamı var")));
    // The end must be known by the time the last page's footer is decided, or that page would
    // still announce more to come.
    report.pageFooter.printWhen = [](const ReportContext &c) { return !c.atReportEnd(); };
    const std::vector<QStringList> pages = layOut();
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages[0].first(), QStringLiteral("1"));
    EXPECT_EQ(pages[0].last(), QStringLiteral("devamı var"));
    EXPECT_EQ(pages[1].first(), QStringLiteral("devam 2"));
    EXPECT_EQ(pages.back().first(), QStringLiteral("devam %1").arg(pages.size()));
    // The last page ends with its row, since its footer was held back.
    EXPECT_EQ(pages.back().last(), QStringLiteral("200"));
    // The header on page 1 takes no room: one row more than the others.
    EXPECT_EQ(pages[0].size(), pages[1].size());
}

// Setting up a report checks none of these names; the error comes from layoutReport, so the setup
// runs outside the expected throw.
TEST_F(ReportPagingTest, RefusesNamesTheReportDoesNotHave)
{
    addRows(2, 1);
    const struct
    {
        const char *what;
        // Gets a new report that already has the dataset; a case that needs none takes it away
        // again.
        std::function<void(Report &)> setup;
    } cases[] = {
        {"unknown field", [](Report &r) { r.detail.addText({}, TextContent::field(QStringLiteral("YOK"))); }},
        {"unknown variable", [](Report &r) { r.summary.addText({}, TextContent::variable(QStringLiteral("YOK"))); }},
        {"unknown aggregate", [](Report &r) { r.summary.addText({}, TextContent::aggregate(QStringLiteral("YOK"))); }},
        {"aggregate field", [](Report &r) { r.addAggregate(QStringLiteral("T"), AggregateKind::Sum, QStringLiteral("YOK")); }},
        {"sum of nothing", [](Report &r) { r.addAggregate(QStringLiteral("T"), AggregateKind::Sum, QString()); }},
        {"group level",
         [](Report &r) {
             // Level 0 asks for the first group, and this report has no groups.
             r.addAggregate(QStringLiteral("T"), AggregateKind::Sum, QStringLiteral("NO"), AggregateScope::Group, 0);
         }},
        {"twice the name",
         [](Report &r) {
             // Texts find an aggregate by its name, so two with one name could not be told apart.
             r.addAggregate(QStringLiteral("T"), AggregateKind::Count, QString());
             r.addAggregate(QStringLiteral("T"), AggregateKind::Count, QString());
         }},
        {"group key", [](Report &r) { r.addGroup(GroupKey::byField(QStringLiteral("YOK"))); }},
        {"field without dataset",
         [](Report &r) {
             r.dataset = nullptr;
             r.summary.addText({}, TextContent::field(QStringLiteral("NO")));
         }},
        {"callback in a text", [](Report &r) { r.summary.addText({}, TextContent::computed({})); }},
        {"callback reads a variable",
         [](Report &r) {
             // The unknown name is met only when the callback runs, and the error still has to
             // come out of layoutReport.
             r.summary.addText({}, TextContent::computed([](const ReportContext &c) {
                                   return c.variable(QStringLiteral("YOK")).toString();
                               }));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Report r;
        r.dataset = &ds;
        c.setup(r);
        EXPECT_THROW(layoutReport(r), LogicError);
    }
}

TEST_F(ReportPagingTest, AggregatesTakeCallbacksAndSkipNulls)
{
    for (int i = 1; i <= 6; ++i) {
        ds.append();
        // Rows 3 and 6 get null, one in each group.
        ds.field(0).setValue(i % 3 == 0 ? QVariant() : QVariant(i));
        ds.field(1).setValue(QStringLiteral("G%1").arg(i > 3 ? 2 : 1));
        ds.post();
    }
    report.dataset = &ds;
    // With a field the count takes the rows where it has a value, 4 here; without one it takes
    // each row, 6.
    report.addAggregate(QStringLiteral("SAYI"), AggregateKind::Count, QStringLiteral("NO"));
    report.addAggregate(QStringLiteral("SATIR"), AggregateKind::Count, QString());
    Aggregate &kare = report.addAggregate(QStringLiteral("KARE"), AggregateKind::Sum, QString());
    // The callback reads the row the dataset stands on. Returning null leaves the row out, so the
    // sum is 1 + 4 + 16 + 25 = 46.
    kare.value = [](const Dataset &d) {
        const Field &no = d.fieldByName(QStringLiteral("NO"));
        return no.isNull() ? QVariant() : QVariant(no.asFloat() * no.asFloat());
    };
    // The average divides by the values that are there: (1 + 2) / 2 = 1.5 and (4 + 5) / 2 = 4.5.
    // Counting the null rows would give 1 and 3.
    report.addAggregate(QStringLiteral("GRUPORT"), AggregateKind::Avg, QStringLiteral("NO"), AggregateScope::Group, 0);
    Group &g = report.addGroup(GroupKey::byField(QStringLiteral("GRUP")));
    // The text has an empty box and the band no height, yet the text is placed and can be read
    // from the model.
    g.footer.addText({}, TextContent::aggregate(QStringLiteral("GRUPORT"), QStringLiteral("#.##")));
    report.summary.addText({}, TextContent::computed([](const ReportContext &c) {
        return QStringLiteral("%1 %2 %3")
            .arg(c.aggregate(QStringLiteral("SAYI")).toLongLong())
            .arg(c.aggregate(QStringLiteral("SATIR")).toLongLong())
            .arg(c.aggregate(QStringLiteral("KARE")).toDouble());
    }));
    const std::vector<QStringList> pages = layOut();
    ASSERT_EQ(pages.size(), 1u);
    // Group 1: 1, 2 (3 is null); group 2: 4, 5 (6 is null).
    EXPECT_EQ(pages[0], (QStringList{QStringLiteral("1,5"), QStringLiteral("4,5"), QStringLiteral("4 6 46")}));
}

// A list prints after the summary, its header with its first row and not
// at all without rows; its fields read its own rows, whose cursor stays.
TEST_F(ReportPagingTest, ListsFollowTheSummaryOverRowsOfTheirOwn)
{
    // With the summary this fills 68 of the 69 places on the page, which leaves one for the list's
    // header and none for its first row.
    addRows(67, 67);
    MemoryDataset plan;
    plan.addField(QStringLiteral("VADE"), FieldType::Text, 10);
    plan.open();
    for (const char *due : {"Ocak", "Şubat", "Mart"}) {
        plan.append();
        plan.field(0).setValue(QString::fromUtf8(due));
        plan.post();
    }
    // Puts the cursor on the second row, a place neither the start nor the end of a walk through
    // the rows would leave it at.
    plan.first();
    plan.next();
    MemoryDataset none;
    none.addField(QStringLiteral("VADE"), FieldType::Text, 10);
    none.open();
    report.dataset = &ds;
    report.detail.height = 15;
    report.detail.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("NO")));
    report.summary.height = 15;
    report.summary.addText(QRectF(0, 0, 100, 15), TextContent::literal(QStringLiteral("Özet")));
    // The list without rows comes first, so a header printed for it would show between the summary
    // and the other list.
    for (MemoryDataset *rows : {&none, &plan}) {
        List &list = report.addList(rows);
        list.header.height = 15;
        list.header.addText(QRectF(0, 0, 100, 15), TextContent::literal(QStringLiteral("Ödeme Planı")));
        list.detail.height = 15;
        list.detail.addText(QRectF(0, 0, 100, 15), TextContent::field(QStringLiteral("VADE")));
        // Inside a list the context's dataset is the list's own; the report's main dataset has no
        // VADE field to read.
        list.detail.addText(QRectF(100, 0, 100, 15), TextContent::computed([](const ReportContext &c) {
            return c.dataset()->fieldByName(QStringLiteral("VADE")).asString().toUpper();
        }));
    }
    // 69 bands fit a page: 67 rows and the summary leave room for the
    // header, not for it and its first row.
    const std::vector<QStringList> pages = layOut();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 68);
    EXPECT_EQ(pages[0].last(), QStringLiteral("Özet"));
    // One header heads the three rows, and each row gives its field text and then its computed
    // one.
    EXPECT_EQ(pages[1], (QStringList{QStringLiteral("Ödeme Planı"), QStringLiteral("Ocak"), QStringLiteral("OCAK"),
                                     QStringLiteral("Şubat"), QStringLiteral("ŞUBAT"), QStringLiteral("Mart"),
                                     QStringLiteral("MART")}));
    // The list was read from its first row on, and the cursor is back on the second.
    EXPECT_EQ(plan.fieldByName(QStringLiteral("VADE")).asString(), QStringLiteral("Şubat"));

    Report unnamed;
    // A list without a dataset is refused when the report is laid out, not when the list is added.
    unnamed.addList(nullptr);
    EXPECT_THROW(layoutReport(unnamed), LogicError);
    Report unknown;
    // NO is a field of the numbered rows and not of plan, so the list cannot find it.
    unknown.addList(&plan).detail.addText({}, TextContent::field(QStringLiteral("NO")));
    EXPECT_THROW(layoutReport(unknown), LogicError);
}

} // namespace
