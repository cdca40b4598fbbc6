/*
 * Composes small form designs over in-memory datasets and compares the printed text page by page,
 * so layout rules show up as exact strings. A test fills `design` with items and `lines` with
 * detail rows, then calls pages(), which runs the composer and captures a page's text whenever one
 * is finished. SetUp() has to open the datasets first, because addLine() appends to them and
 * pages() hands out pointers to them. The line numbers in `page` and in the designs count from 1,
 * while the indexes into a printed page count from 0.
 */
#include "printing/engine/formcomposer.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/page/tformyazici.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using platform::FieldType;
using printing::FormDesign;
using printing::FormDesignItem;

namespace {

/// A page line: texts at their columns (from 1), blanks between.
QString at(std::initializer_list<std::pair<int, QString>> parts)
{
    // Parts must come in ascending column order: leftJustified() pads but doesn't cut, so text
    // already past the column stays and pushes the next part right. {1, "S1"}, {20, x} pads "S1"
    // to 19 characters and starts x in column 20.
    QString line;
    for (const auto &[column, text] : parts) {
        line = line.leftJustified(column - 1, QLatin1Char(' '));
        line += text;
    }
    return line;
}

/// Page lines from 1, blank ones empty: `lines` maps a line number to its text.
QStringList page(int length, std::initializer_list<std::pair<int, QString>> lines)
{
    // Lines left out stay null strings, which compare equal to the empty lines of a printed page.
    // A line number outside 1..length would index past the list.
    QStringList p(length);
    for (const auto &[n, text] : lines)
        p[n - 1] = text;
    return p;
}

// YATAY is the line and DIKEY the column, so the two place arguments read line first. `dosya`
// names a dataset that pages() registers.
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
        // A skip raised in the base SetUp() only returns from that function, so it is checked here
        // before any dataset is built.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *name : {"TUTARTL", "ISKONTO", "ISKONTO2", "ISKONTO3", "NETTUTAR", "TUTAR", "NETTUTARD"})
            lines.addField(QLatin1String(name), FieldType::Float);
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        lines.addField(QStringLiteral("SERI"), FieldType::Text, 20);
        lines.open();
        header.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 20);
        // Stays unset in the one header record, giving the tests an empty field to join with
        // others.
        header.addField(QStringLiteral("BOS"), FieldType::Text, 20);
        header.open();
        header.append();
        header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("A-1"));
        header.post();
        design.master.RKODU = QStringLiteral("F_SIP1");
        design.master.XHEIGHT = 30;
    }

    // One amount goes into four amount fields, so a test can print or total whichever it needs
    // without setting them apart. The third discount is always zero.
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

    QList<QStringList> pages()
    {
        printing::DocumentData data;
        data.code = design.master.RKODU;
        data.detail = &lines;
        data.master = &header;
        // The names differ in case from those in the design items ("satir", "BASLIK"), so the
        // tests also depend on datasets being found regardless of case.
        data.sender = {{QStringLiteral("SATIR"), &lines}, {QStringLiteral("baslik"), &header}};
        printing::TFormYazici p;
        p.FSayfaBoyu = design.master.XHEIGHT;
        // Text is taken inside the callback, while the finished page is at hand. Trailing blanks
        // are trimmed, which is why expected lines end at their last visible character.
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
    // Three detail lines fill a page, so six lines make exactly two full pages and the closing row
    // must not open a third.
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
    // The search is for the capitals of the carry-over label, which "Genel toplam" doesn't match.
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

TEST_P(FormComposerTest, NumbersAreRightAlignedInTheirWidthAndCut)
{
    design.items = {row("H", "TUTARTL", 2, 1, 10), row("H", "TUTAR", 2, 20, 6), row("", "'ÜST'+BOS+EVRAKNO", 1, 5, 0, 0,
                                                                                                  "baslik"),
                    row("", "BOS+EVRAKNO", 4, 5, 0, 0, "BASLIK")};
    addLine(QStringLiteral("A"), 1234.56);
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0][0], at({{5, "ÜSTA-1"}}));
    // "1.234,56" has 8 characters: width 10 puts two blanks before it, width 6 keeps the first six
    // and drops the rest.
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
    // Both 10 % stages of A share slot 1, giving 10 + 9 = 19, and B's 5 % takes slot 2. C has no
    // discount and takes no slot, so the third rate is empty.
    EXPECT_EQ(printed[0][5], QStringLiteral("10/19,00/5/10,00/"));
    // Only D is on this page: 5 % of 300 is 15. Had the tally run on, slot 1 would still show the
    // 10 % rate.
    EXPECT_EQ(printed[1][5], QStringLiteral("5/15,00///"));
}

} // namespace

// TEST_P only defines the cases; without this instantiation none of them would run.
VEXA_INSTANTIATE_BACKENDS(FormComposerTest);
