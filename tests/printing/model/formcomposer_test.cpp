/*
 * Composes small form designs from in-memory data and checks the text of the printed pages. The
 * fixture holds a design, a dataset of document lines and a header dataset with one row; a test
 * changes these and then calls pages(), which runs a FormComposer and collects each finished page.
 * Expected pages are written with at() and page(), which count columns and lines from 1, while
 * checks on single lines index the list from 0. One test draws random layouts and checks rules
 * instead of fixed text.
 */
#include "printing/engine/formcomposer.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/page/tformyazici.h"
#include "tests/core/sessiontest.h"
#include "tests/printing/golden.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace vexa;
using platform::FieldType;
using printing::FormDesign;
using printing::FormDesignItem;

namespace {

/// A page line: texts at their columns (from 1), blanks between.
QString at(std::initializer_list<std::pair<int, QString>> parts)
{
    QString line;
    for (const auto &[column, text] : parts) {
        // Pads to the column before the text: {1, "S1"}, {20, ...} fills "S1" up to 19 characters.
        // leftJustified() does not shorten a longer line, so parts must come in ascending order
        // and must not overlap.
        line = line.leftJustified(column - 1, QLatin1Char(' '));
        line += text;
    }
    return line;
}

/// Page lines from 1, blank ones empty: `lines` maps a line number to its text.
QStringList page(int length, std::initializer_list<std::pair<int, QString>> lines)
{
    // Whole pages are compared, so the length must equal the design's XHEIGHT, and each line
    // number must lie between 1 and that length.
    QStringList p(length);
    for (const auto &[n, text] : lines)
        p[n - 1] = text;
    return p;
}

// YATAY is the line on the page, DIKEY the column and BOY the width, where 0 leaves a text uncut.
// In these tests "H" rows print for each document line, "S" rows once below the last of them, "N"
// rows carry totals from page to page, and rows with an empty DOKTIP keep their place. DOSYA names
// the dataset that the field is read from.
FormDesignItem row(const QString &doktip, const QString &saha, int yatay, int dikey, int boy, int decimals = 2,
                   const QString &dosya = QStringLiteral("satir"))
{
    FormDesignItem i;
    i.DOKTIP = doktip;
    i.SAHA = saha;
    i.YATAY = yatay;
    i.DIKEY = dikey;
    i.BOY = boy;
    i.GETDEC = decimals;
    i.DOSYA = dosya;
    return i;
}

class FormComposerTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *name : {"TUTARTL", "ISKONTO", "ISKONTO2", "ISKONTO3", "NETTUTAR", "TUTAR", "NETTUTARD"})
            lines.addField(QLatin1String(name), FieldType::Float);
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        lines.addField(QStringLiteral("SERI"), FieldType::Text, 20);
        lines.open();
        header.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 20);
        // Stays without a value, so that expressions can be tried with an empty term.
        header.addField(QStringLiteral("BOS"), FieldType::Text, 20);
        header.open();
        header.append();
        header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("A-1"));
        header.post();
        design.master.RKODU = QStringLiteral("F_SIP1");
        design.master.XHEIGHT = 30;
    }

    // One amount goes into all four amount fields. The discounts are percentages taken one after
    // the other, and the third stage is 0 throughout.
    void addLine(const QString &code, double amount, const QString &serial = QString(), double discount = 0,
                 double discount2 = 0)
    {
        lines.append();
        lines.fieldByName(QStringLiteral("STOKKOD")).setValue(code);
        lines.fieldByName(QStringLiteral("SERI")).setValue(serial);
        for (const char *name : {"TUTARTL", "NETTUTAR", "TUTAR", "NETTUTARD"})
            lines.fieldByName(QLatin1String(name)).setValue(amount);
        lines.fieldByName(QStringLiteral("ISKONTO")).setValue(discount);
        lines.fieldByName(QStringLiteral("ISKONTO2")).setValue(discount2);
        lines.fieldByName(QStringLiteral("ISKONTO3")).setValue(0.0);
        lines.post();
    }

    QList<QStringList> pages() { return pages(lines); }

    // The data holds pointers to both datasets, so they must outlive the composing. The callback
    // runs per finished page, which gives the list one entry a page; trailing blanks are trimmed,
    // as at() adds none.
    QList<QStringList> pages(platform::Dataset &detail)
    {
        printing::DocumentData data;
        data.code = design.master.RKODU;
        data.detail = &detail;
        data.master = &header;
        // These keys differ in case from the DOSYA values "satir" and "BASLIK" used by the design
        // rows, so the tests rely on names being matched without regard to case.
        data.sender = {{QStringLiteral("SATIR"), &detail}, {QStringLiteral("baslik"), &header}};
        printing::TFormYazici p;
        p.FSayfaBoyu = design.master.XHEIGHT;
        QList<QStringList> printed;
        printing::FormComposer(session(), design, data)
            .compose(p, printing::PagePrompt::Skip, [&printed](const printing::TFormYazici &done) {
                printed << done.EkranaGonder(printing::TrimRight::Yes);
            });
        return printed;
    }

    platform::MemoryDataset lines;
    platform::MemoryDataset header;
    FormDesign design;
};

TEST_P(FormComposerTest, TwoFullPagesCarryTheirTotalsOver)
{
    // At most three document lines a page, so six lines fill two pages.
    design.master.XWIDTH = 3;
    design.master.XHEIGHT = 12;
    design.items = {
        row("H", "STOKKOD", 3, 1, 10),
        row("H", "TUTARTL", 3, 20, 10),
        row("", "'Sipariş '+EVRAKNO", 1, 1, 0, 0, QStringLiteral("BASLIK")),
        row("N", "NAKLI_USTYEKUN", 2, 1, 30),
        row("N", "NAKLI_ALTYEKUN", 7, 1, 30),
        row("S", "'Genel toplam'", 4, 1, 0),
    };
    for (int i = 1; i <= 6; ++i)
        addLine(QStringLiteral("S%1").arg(i), 10.0 * i);
    const QString head = QStringLiteral("Sipariş A-1");
    const QList<QStringList> expected = {
        page(12, {{1, head},
                  {3, at({{1, "S1"}, {20, "     10,00"}})},
                  {4, at({{1, "S2"}, {20, "     20,00"}})},
                  {5, at({{1, "S3"}, {20, "     30,00"}})},
                  {7, QStringLiteral("ARA TOPLAM   : ") + QString(10, ' ') + QStringLiteral("60,00")}}),
        page(12, {{1, head},
                  {2, QStringLiteral("NAKLİ YEKÜN  : ") + QString(10, ' ') + QStringLiteral("60,00")},
                  {3, at({{1, "S4"}, {20, "     40,00"}})},
                  {4, at({{1, "S5"}, {20, "     50,00"}})},
                  {5, at({{1, "S6"}, {20, "     60,00"}})},
                  {6, QStringLiteral("Genel toplam")}}),
    };
    EXPECT_EQ(pages(), expected);

    // All lines on one page: no carry-over at all.
    design.master.XWIDTH = 0;
    design.master.XHEIGHT = 14;
    const QList<QStringList> one = pages();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0][7], at({{1, "S6"}, {20, "     60,00"}}));
    EXPECT_EQ(one[0][8], QStringLiteral("Genel toplam"));
    EXPECT_FALSE(one[0].join(QLatin1Char('|')).contains(QStringLiteral("TOPLAM   :")));
    EXPECT_FALSE(one[0].join(QLatin1Char('|')).contains(QStringLiteral("YEKÜN")));
}

TEST_P(FormComposerTest, LinesStartBelowTheTopOffsetAndTheClosingRowFollowsThem)
{
    design.master.XTOP = 5;
    design.master.XLEFT = 2;
    design.items = {row("H", "STOKKOD", 20, 1, 10), row("S", "'SON'", 21, 1, 0)};
    for (const char *code : {"A", "B", "C"})
        addLine(QLatin1String(code), 1);
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].mid(24, 4), (QStringList{"  A", "  B", "  C", "  SON"}));
}

TEST_P(FormComposerTest, AnEmptySecondLayoutLineGivesItsPlaceToTheNextLine)
{
    // A row without a field prints nothing, and takes part all the same.
    design.items = {row("H", "STOKKOD", 10, 1, 10), row("H", QString(), 11, 1, 0), row("H", "SERI", 11, 3, 10),
                    row("S", "'SON'", 12, 1, 0)};
    addLine(QStringLiteral("A"), 1);
    addLine(QStringLiteral("B"), 1, QStringLiteral("SN-2"));
    addLine(QStringLiteral("C"), 1);
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].mid(9, 5), (QStringList{"A", "B", "  SN-2", "C", "SON"}));
}

TEST_P(FormComposerTest, LineRowsOffThePageTakeNoRoom)
{
    // A field parked at line 0 prints nothing and moves nothing: the lines
    // print one below the other, the closing rows below the last of them.
    design.master.XTOP = 2;
    design.master.XHEIGHT = 10;
    design.items = {row("H", "SERI", 0, 30, 10), row("H", "STOKKOD", 1, 1, 10), row("H", "TUTARTL", 1, 12, 10),
                    row("S", "'Genel toplam'", 2, 1, 0), row("S", "'Teşekkürler'", 3, 1, 0)};
    addLine(QStringLiteral("A"), 10, QStringLiteral("SN-1"));
    addLine(QStringLiteral("B"), 20);
    addLine(QStringLiteral("C"), 30, QStringLiteral("SN-3"));
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 1);
    // join() puts no newline after the last line, so one is added here and the golden file must
    // end with one.
    EXPECT_EQ(printed[0].join(QLatin1Char('\n')) + QLatin1Char('\n'),
              QString::fromUtf8(vexa::testing::goldenFile(QStringLiteral("parkedlinerow.txt"))));
}

TEST_P(FormComposerTest, NoPrintedRowLandsOnAnother)
{
    // Random line layouts (rows parked at line 0, fields left empty, values
    // a line lacks, gaps, several rows a line) over documents of one or more
    // pages. Each value printed says where it came from: "line:YATAY:row".
    constexpr int Fields = 5;
    platform::MemoryDataset values;
    for (int f = 0; f < Fields; ++f)
        values.addField(QStringLiteral("V%1").arg(f), FieldType::Text, 20);
    design.master.RKODU = QStringLiteral("F_EMIR");
    design.master.XHEIGHT = 60;
    // The fixed seed repeats the same rounds on a given standard library. Adding or moving a
    // pick() call changes all the layouts drawn after it.
    std::mt19937 random(40);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 400; ++round) {
        design.master.XTOP = pick(1, 3);
        design.master.XWIDTH = pick(0, 4);
        const int base = pick(1, 4);
        QList<int> yatay;
        QStringList positions;
        design.items.clear();
        for (int f = 0, rows = pick(1, Fields); f < rows; ++f) {
            yatay << (pick(0, 3) == 0 ? 0 : base + pick(0, 2));
            positions << QString::number(yatay.last());
            // Columns are 12 apart and 10 wide, and a value such as "7:6:4" has five characters,
            // so values on one line stay whole and separated by blanks.
            design.items << row("H", pick(0, 7) == 0 ? QString() : QStringLiteral("V%1").arg(f), yatay.last(), 1 + 12 * f, 10);
        }
        // With all rows parked at 0 the maximum would be 0, so base sets the floor. Rows at 0 and
        // 5 give a closing line of 6 or 7.
        const int closing = std::max(base, *std::max_element(yatay.cbegin(), yatay.cend())) + pick(1, 2);
        design.items << row("S", "'SON'", closing, 1, 0);
        // The fields stay declared for all rounds, but the counts below cover this round alone, so
        // no row of an earlier round may remain.
        values.close();
        values.open();
        QMap<QString, int> expected;
        const int count = pick(1, 7);
        for (int n = 1; n <= count; ++n) {
            values.append();
            for (int f = 0; f < yatay.size(); ++f) {
                if (pick(0, 3) == 0)
                    continue;
                const QString value = QStringLiteral("%1:%2:%3").arg(n).arg(yatay[f]).arg(f);
                values.fieldByName(QStringLiteral("V%1").arg(f)).setValue(value);
                // A value for a parked row or a row without a field is stored but not expected, so
                // printing it would show up as a surplus word.
                if (yatay[f] >= 1 && !design.items[f].SAHA.isEmpty())
                    ++expected[value];
            }
            values.post();
        }

        const QList<QStringList> printed = pages(values);
        QStringList shown;
        for (QStringList p : printed) {
            while (!p.isEmpty() && p.last().isEmpty())
                p.removeLast();
            shown << p.join(QLatin1Char('\n'));
        }
        SCOPED_TRACE(qPrintable(QStringLiteral("round %1, XTOP %2, XWIDTH %3, rows at %4, closing at %5, %6 lines:\n%7")
                                    .arg(round)
                                    .arg(design.master.XTOP)
                                    .arg(design.master.XWIDTH)
                                    .arg(positions.join(QLatin1Char(',')))
                                    .arg(closing)
                                    .arg(count)
                                    .arg(shown.join(QStringLiteral("\n----\n")))));
        QMap<QString, int> seen;
        int closings = 0;
        for (int p = 0; p < printed.size(); ++p) {
            // Each page line holds one layout line of one document line, or
            // the closing row; in order, the closing row after them all.
            std::pair<int, int> previous{0, 0};
            bool closed = false;
            for (const QString &text : printed[p]) {
                std::set<std::pair<int, int>> origins;
                bool closingHere = false;
                for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    if (word == QLatin1String("SON")) {
                        closingHere = true;
                        continue;
                    }
                    ++seen[word];
                    const QStringList parts = word.split(QLatin1Char(':'));
                    // The parts are indexed below, so a word that is not a whole value has to end
                    // the test here.
                    ASSERT_EQ(parts.size(), 3) << qPrintable(text);
                    origins.insert({parts[0].toInt(), parts[1].toInt()});
                }
                // The design row is left out of the origin, so several fields on one layout line
                // count once, while two layout lines or two document lines on the same page line
                // fail.
                EXPECT_LE(origins.size() + (closingHere ? 1 : 0), 1) << qPrintable(text);
                if (closingHere) {
                    ++closings;
                    EXPECT_EQ(p, printed.size() - 1);
                    closed = true;
                }
                if (origins.empty())
                    continue;
                EXPECT_FALSE(closed) << qPrintable(text);
                const std::pair<int, int> origin = *origins.begin();
                // Pairs compare by document line, then by layout line: (1,3) < (1,4) < (2,3).
                // Equal pairs fail too, which catches one layout line spread over two page lines.
                EXPECT_LT(previous, origin) << qPrintable(text);
                previous = origin;
            }
        }
        EXPECT_EQ(closings, 1);
        // Comparing the counts finds values lost, printed twice or printed without being expected.
        EXPECT_EQ(seen, expected);
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_P(FormComposerTest, NumbersAreRightAlignedInTheirWidthAndCut)
{
    design.items = {row("H", "TUTARTL", 2, 1, 10), row("H", "TUTAR", 2, 20, 6), row("", "'ÜST'+BOS+EVRAKNO", 1, 5, 0, 0,
                                                                                                  "baslik"),
                    row("", "BOS+EVRAKNO", 4, 5, 0, 0, "BASLIK")};
    addLine(QStringLiteral("A"), 1234.56);
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0][0], at({{5, "ÜSTA-1"}}));
    // 1234.56 becomes the eight characters "1.234,56": width 10 puts two blanks in front, and
    // width 6 keeps the first six characters.
    EXPECT_EQ(printed[0][1], at({{1, "  1.234,56"}, {20, "1.234,"}}));
    // An empty first item takes no room.
    EXPECT_EQ(printed[0][3], at({{5, "A-1"}}));
}

TEST_P(FormComposerTest, DiscountTallyRestartsOnEveryPage)
{
    design.master.XWIDTH = 3;
    design.master.XHEIGHT = 8;
    design.items = {row("H", "STOKKOD", 1, 1, 5),
                    row("", "ISKY(1)+'/'+ISKT(1)+'/'+ISKY(2)+'/'+ISKT(2)+'/'+ISKY(3)", 6, 1, 0, 2, "satir")};
    // 10 % of 100 is 10, a second stage of 10 % on the remaining 90 is 9;
    // 5 % of 200 is 10.
    addLine(QStringLiteral("A"), 100, QString(), 10, 10);
    addLine(QStringLiteral("B"), 200, QString(), 5);
    addLine(QStringLiteral("C"), 50);
    addLine(QStringLiteral("D"), 300, QString(), 5);
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 2);
    // Both stages of A have the rate 10, so they share the first slot: 10 + 9 = 19,00. C has no
    // discount and takes no slot.
    EXPECT_EQ(printed[0][5], QStringLiteral("10/19,00/5/10,00/"));
    // D is alone on this page, so its rate moves up to the first slot with 5 % of 300. A tally
    // kept from the first page would show 10/19,00/5/25,00/ instead.
    EXPECT_EQ(printed[1][5], QStringLiteral("5/15,00///"));
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(FormComposerTest);
