/*
 * Writes text onto a fixed-width page through Yaz, whose rows and columns count from 1, and checks
 * what comes back through row and EkranaGonder. The tests take new pages from pageOf, so nothing
 * written in one reaches another. FSayfaBoyu bounds the rows Yaz accepts and the number of lines
 * EkranaGonder gives, while FSonYazilanYazi keeps the last text accepted in full, even where the
 * page holds less of it.
 */
#include "printing/page/tformyazici.h"
#include "platform/usererror.h"
#include "printing/printingmessages.h"

#include <gtest/gtest.h>

using vexa::printing::TFormYazici;
using vexa::printing::TrimRight;

namespace {

TFormYazici pageOf(int length)
{
    TFormYazici page;
    page.FSayfaBoyu = length;
    return page;
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

TEST(TextPage, WritesStopAtColumn130AndKeepTheWholeText)
{
    struct Case
    {
        int column;
        QString text;
        QString cells129To132;
    };
    // ABCD at column 129 leaves A and B in cells 129 and 130 and loses C and D. Columns 131 and
    // 132 are accepted without an error although nothing appears there; column 133 is refused.
    const Case cases[] = {
        {129, QStringLiteral("ABCD"), QStringLiteral("AB  ")},
        {130, QStringLiteral("XY"), QStringLiteral(" X  ")},
        {131, QStringLiteral("ZZ"), blanks(4)},
        {132, QStringLiteral("Z"), blanks(4)},
    };
    for (const Case &c : cases) {
        TFormYazici page = pageOf(66);
        page.Yaz(3, c.column, c.text);
        EXPECT_EQ(page.row(3).mid(128), c.cells129To132) << c.column;
        EXPECT_EQ(page.row(3).size(), TFormYazici::Columns);
        EXPECT_EQ(page.FSonYazilanYazi, c.text);
    }
}

TEST(TextPage, RefusesRowsAndColumnsOffThePageAndChangesNothing)
{
    const std::pair<int, int> outside[] = {{0, 1}, {67, 1}, {1, 0}, {1, 133}, {256, 1}};
    for (const auto &[row, column] : outside) {
        TFormYazici page = pageOf(66);
        page.Yaz(2, 1, QStringLiteral("ÖNCE"));
        try {
            page.Yaz(row, column, QStringLiteral("X"));
            ADD_FAILURE() << row << "," << column;
        } catch (const vexa::platform::UserError &e) {
            EXPECT_EQ(e.text(), vexa::printing::messages::BadPosition);
        }
        EXPECT_EQ(page.FSonYazilanYazi, QStringLiteral("ÖNCE"));
        // Trimmed blank rows are empty strings, so the joined lines equal the earlier text only if
        // the refused write left no mark on any row.
        EXPECT_EQ(page.EkranaGonder(TrimRight::Yes).join(QString()), QStringLiteral("ÖNCE"));
    }
    // A page without a length takes nothing.
    EXPECT_THROW(pageOf(0).Yaz(1, 1, QStringLiteral("X")), vexa::platform::UserError);
}

TEST(TextPage, LengthAboveTheRowsCountsAsTheLastRow)
{
    TFormYazici page = pageOf(300);
    page.Yaz(255, 1, QStringLiteral("SON"));
    EXPECT_THROW(page.Yaz(256, 1, QStringLiteral("X")), vexa::platform::UserError);
    EXPECT_EQ(page.EkranaGonder(TrimRight::Yes).size(), 255);
}

TEST(TextPage, ClearingBlanksRowsBeyondThePageLength)
{
    TFormYazici page = pageOf(255);
    page.Yaz(1, 1, QStringLiteral("BAŞ"));
    page.Yaz(200, 10, QStringLiteral("ALT"));
    // Row 200 now lies past the page length, so a Temizle that stopped at row 66 would leave ALT
    // behind.
    page.FSayfaBoyu = 66;
    page.Temizle();
    page.FSayfaBoyu = 255;
    for (int r = 1; r <= TFormYazici::Rows; ++r)
        ASSERT_EQ(page.row(r), blanks(TFormYazici::Columns)) << r;
}

TEST(TextPage, GivesItsLinesWholeOrTrimmed)
{
    TFormYazici page = pageOf(5);
    page.Yaz(2, 3, QStringLiteral("İKİ  "));
    page.Yaz(4, 1, QStringLiteral(" DÖRT"));

    const QStringList whole = page.EkranaGonder(TrimRight::No);
    ASSERT_EQ(whole.size(), 5);
    for (const QString &line : whole)
        EXPECT_EQ(line.size(), TFormYazici::Columns);

    EXPECT_EQ(page.EkranaGonder(TrimRight::Yes),
              QStringList({QString(), QStringLiteral("  İKİ"), QString(), QStringLiteral(" DÖRT"), QString()}));
}

TEST(TextPage, KeepsOnlyWhatTheTurkishWindowsCodePageHolds)
{
    TFormYazici page = pageOf(1);
    // The euro sign is in the code page, but the arrow and the check mark are not and become
    // question marks in the row.
    page.Yaz(1, 1, QStringLiteral("ğüşıöç€ → ✓"));
    EXPECT_EQ(vexa::printing::trimmedRight(page.row(1)), QStringLiteral("ğüşıöç€ ? ?"));
    EXPECT_EQ(page.FSonYazilanYazi, QStringLiteral("ğüşıöç€ → ✓"));
}
