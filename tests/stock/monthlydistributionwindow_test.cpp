/*
 * Opens the monthly purchase and sales windows through their registered openers and takes them
 * from the conditions to the list and to the printed pages. The fixture writes three movements of
 * one item on one account, so every expected figure comes from the same few numbers: 40 bought in
 * January, 30 sold and 5 returned by the customer in February. The tests press the windows' own
 * buttons by name and ask showsQuery whether the conditions or the list is in front, because that
 * decides which buttons work and what can be read next.
 */
#include "stock/analysis/tfstok_ayliksatrap.h"

#include "core/openers/formopeners.h"
#include "core/settings/formats.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/gridreport.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/band.h"
#include "platform/report/pagemodel.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/reportpreviews.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using vexa::testing::pageTexts;
using vexa::testing::takePreview;

namespace {

/// VIDA bought and sold in 2024 by account 120 of group G1 (working date 5
/// March 2024).
class MonthlyDistributionWindow : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // The base SetUp may skip the test, and a return there does not end this method, so the
        // inserts need their own check.
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI) VALUES ('VIDA', 'Vida', 'M')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, GRKOD) VALUES ('120', 'Müşteri', 'G1')"_s);
        line(1, "Alış", "G", 40, 400, QDate(2024, 1, 10));
        line(2, "Satış", "C", 30, 300, QDate(2024, 2, 1));
        // A customer's return is incoming stock, yet the sales reports subtract it: February's
        // sales are 30 - 5 = 25 in quantity and 300 - 50 = 250 in amount.
        line(3, "İade alınan", "G", 5, 50, QDate(2024, 2, 9));
    }

    // Writes one movement of VIDA on account 120. The slip number is the key plus 100, so each
    // line is a slip of its own, and the factor of 1 keeps the quantity as given.
    void line(double key, const char *kind, const char *gc, double quantity, double amount, const QDate &day)
    {
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, FISTURU, GC, MIKTAR, BCARPAN, TARIH, KODU, NETTUTAR) "
                  "VALUES (:R, :F, 'VIDA', :K, :GC, :M, 1, :T, '120', :N)"_s,
                  {{u"R"_s, key},
                   {u"F"_s, key + 100},
                   {u"K"_s, QString::fromUtf8(kind)},
                   {u"GC"_s, QLatin1String(gc)},
                   {u"M"_s, quantity},
                   {u"T"_s, platform::civilDateTime(day)},
                   {u"N"_s, amount}});
    }

    // Calls an opener by its registered name, as the menu does, with the kind in cTur: A for
    // purchases, S for sales. The window is then looked up by its type, so callers check the
    // pointer before they use it.
    template <class Window>
    Window *open(const char *opener, const char *kind)
    {
        session().registry().part<core::FormOpeners>().open(
            QLatin1String(opener), core::OpenerCall{.session = session(), .extras = {{u"cTur"_s, QLatin1String(kind)}}});
        return vexa::testing::shownWindow<Window>();
    }
};

// The menu's openers: the caption by the kind, the working year, and a list
// of the design's month columns.
TEST_P(MonthlyDistributionWindow, PerItemAndPerAccount)
{
    auto *items = open<Tfstok_ayliksatrap>("stok_ayliksatrapAc", "A");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->windowTitle(), u"Aylık Alım Raporu"_s);
    // The first date is derived from the working date: 5 March 2024 gives 1 January 2024.
    EXPECT_EQ(items->conditionPage().date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    items->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(items->showsQuery());
    EXPECT_EQ(items->level().captionOf(items->level().findColumn(u"SUBAT"_s)), u"Şubat"_s);
    platform::QueryDataset &rows = items->query();
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"OCAK"_s).asFloat(), 40);
    // The balance counts all three movements, not just the purchases the report lists: 40 - 30 + 5
    // = 15.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"XSTOKBAKIYE"_s).asFloat(), 15);
    vexa::testing::saveScreenshot(*items, u"stok_ayliksatrap-liste"_s);
    // "Rapor" prints every column of the design on its page: the total's
    // title keeps its whole box (the layout cuts a box at the page's edge).
    const platform::report::PageModel pages =
        framework::cxGridReportPages(items->level(), items->windowTitle(), QString());
    // Stops here on an empty report, since the loop below takes the first page without asking.
    ASSERT_FALSE(pages.pages.empty());
    const platform::report::PlacedText *totalTitle = nullptr;
    for (const platform::report::PlacedText &text : pages.pages.front().texts)
        if (text.text() == u"Toplam"_s)
            totalTitle = &text;
    ASSERT_NE(totalTitle, nullptr);
    EXPECT_GE(totalTitle->rect.width(), 50);

    auto *accounts = open<Tfstok_aylikrap_cari>("stok_aylikrap_cariAc", "S");
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(accounts->windowTitle(), u"Cari Bazlı Aylık Satış Raporu"_s);
    framework::ConditionPage &page = accounts->conditionPage();
    // An account is typed in first, so that choosing the group list has something to clear as well
    // as a box to disable.
    page.setText(u"Edit3"_s, u"999"_s);
    page.control<QComboBox>(u"ComboBox1"_s).setCurrentText(u"Cari Grup Kod Bazlı"_s);
    EXPECT_FALSE(page.control<QWidget>(u"Edit3"_s).isEnabled());
    EXPECT_TRUE(page.text(u"Edit3"_s).isEmpty()) << "a group's list has no account range";
    accounts->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(accounts->showsQuery());
    platform::QueryDataset &groups = accounts->query();
    // One row, because the list is now grouped by the account's group code G1 and no longer by
    // account.
    ASSERT_EQ(groups.recordCount(), 1);
    EXPECT_EQ(groups.fieldByName(u"GRKOD"_s).asString(), u"G1"_s);
    EXPECT_DOUBLE_EQ(groups.fieldByName(u"SUBAT"_s).asFloat(), 250) << "net amounts: 300 sold less 50 returned";
    // Leaves the list but keeps the window: its condition page is used again on the next line,
    // where going back to accounts must enable the range once more.
    accounts->button(u"tbCikis"_s)->trigger();
    page.control<QComboBox>(u"ComboBox1"_s).setCurrentText(u"Cari Kod Bazlı"_s);
    EXPECT_TRUE(page.control<QWidget>(u"Edit3"_s).isEnabled());
}

// "Rapor" of the conditions prints the rows in the layout of what a row is,
// under the title and the year, and stays on the conditions; the list shows
// quantities in the quantity decimals and amounts in theirs, and counts its
// rows.
TEST_P(MonthlyDistributionWindow, ConditionsReportAndFormats)
{
    // The decimals are set in the session before a window is opened. With 3 for quantities and 2
    // for amounts, 25 reads 25,000 and 250 reads 250,00, so the text alone tells which format was
    // applied.
    session().slot<core::Formats>().StkMikDec = 3;
    session().slot<core::Formats>().CarDec = 2;
    auto *items = open<Tfstok_ayliksatrap>("stok_ayliksatrapAc", "S");
    ASSERT_NE(items, nullptr);
    QAction *printConditions = items->button(u"tbRapor3"_s);
    EXPECT_TRUE(printConditions->isEnabled());
    // The two report buttons belong to different pages: tbRapor1 is off while the conditions show,
    // and tbRapor3 goes off once the list is up.
    EXPECT_FALSE(items->button(u"tbRapor1"_s)->isEnabled());
    printConditions->trigger();
    EXPECT_TRUE(items->showsQuery());
    // Takes the preview that the button has just opened. The pages are kept in a variable because
    // both their texts and their fills are checked.
    const platform::report::PageModel byStockPages = takePreview();
    const QStringList byStock = pageTexts(byStockPages);
    // The one row is the first, shaded.
    ASSERT_EQ(byStockPages.pages.size(), 1u);
    ASSERT_EQ(byStockPages.pages[0].fills.size(), 1u);
    EXPECT_EQ(byStockPages.pages[0].fills[0].color, platform::report::LightRowShade);
    for (const QString &text : {u"Aylık Satış Raporu"_s, u"Yıl : 2024"_s, u"Stokkod"_s, u"Stok Adı"_s, u"Şubat"_s,
                                u"Toplam"_s, u"VIDA"_s, u"25,000"_s, u"Listelenen Kayıt : 1"_s})
        EXPECT_TRUE(byStock.contains(text)) << text.toStdString();
    EXPECT_EQ(byStock.count(u"25,000"_s), 4) << "February and the year, each in the row and in the sum";

    items->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(items->showsQuery());
    EXPECT_FALSE(printConditions->isEnabled());
    framework::GridLevel &shown = items->level();
    // The list has a single row, numbered 1 here.
    EXPECT_EQ(shown.displayText(shown.findColumn(u"SUBAT"_s), 1), u"25,000"_s);
    EXPECT_EQ(items->lblKayitsay().text(), u"Kayıt Sayısı : 1"_s);
    items->button(u"tbCikis"_s)->trigger();
    // The same window lists again by amount: 300 - 50 = 250, now in the amount decimals. The level
    // taken before is read again after the second listing, so it has to stay the same object.
    items->conditionPage().control<QComboBox>(u"ComboBox1"_s).setCurrentText(u"Tutar Bazlı"_s);
    items->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(shown.displayText(shown.findColumn(u"SUBAT"_s), 1), u"250,00"_s);

    auto *accounts = open<Tfstok_aylikrap_cari>("stok_aylikrap_cariAc", "S");
    ASSERT_NE(accounts, nullptr);
    // Each case names the choice of rows, the texts its layout must print and one text that
    // belongs to the other layout alone, which shows that the layout really changed.
    const struct
    {
        const char *rows;
        QStringList printed;
        QString absent;
    } cases[] = {
        {"Cari Kod Bazlı", {u"Aylık Satış Raporu"_s, u"Cari Kod"_s, u"Firma"_s, u"120"_s, u"Müşteri"_s, u"250,00"_s},
         u"C.H. Grup Kod"_s},
        {"Cari Grup Kod Bazlı", {u"Aylık Satış Raporu (Cari Bazlı)"_s, u"C.H. Grup Kod"_s, u"G1"_s, u"250,00"_s},
         u"Müşteri"_s},
    };
    for (const auto &c : cases) {
        accounts->conditionPage().control<QComboBox>(u"ComboBox1"_s).setCurrentText(QString::fromUtf8(c.rows));
        // Printing leaves the window on its conditions, so the next case can change the choice
        // without going back first.
        accounts->button(u"tbRapor3"_s)->trigger();
        const QStringList printed = pageTexts(takePreview());
        for (const QString &text : c.printed)
            EXPECT_TRUE(printed.contains(text)) << c.rows << ": " << text.toStdString();
        EXPECT_FALSE(printed.contains(c.absent)) << c.rows;
    }
}

VEXA_INSTANTIATE_BACKENDS(MonthlyDistributionWindow);

} // namespace
