/*
 * Runs the profit list from its opener to the report and the card behind a row, with amounts small
 * enough to check by hand. The fixture stores one purchase and two sales through `line`. The test
 * then goes through the window in order: conditions, a refused listing, the list, its printed
 * pages and a double click. The later steps depend on the row that the last `locate` left current.
 */
#include "stock/cards/tfstok.h"
#include "stock/profit/profitlist.h"
#include "stock/profit/profitmessages.h"
#include "stock/profit/tfstok_karzarar.h"

#include "core/openers/formopeners.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/gridreport.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using vexa::testing::windowsOf;

namespace {

/// Two cards sold in March 2024 (working date 5 March), VIDA bought at 4
/// in January, SOMUN never bought with a card price of 2.
class ProfitListWindow : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped())
            return;
        // VIDA's card price of 8 differs from the 4 it was really bought at, so the expected cost
        // reveals which of the two was used. SOMUN has only its card price.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1, GIRFIYAT, GIRPCNS) VALUES "
                  "('VIDA', 'Vida', 'M', 'BAĞLANTI', 8, 'TL'), ('SOMUN', 'Somun', 'M', 'BAĞLANTI', 2, 'TL')"_s);
        // 400 for 100 pieces makes the purchase price 4.
        line(1, "VIDA", "Alış", "G", 100, 400, QDate(2024, 1, 10));
        line(2, "VIDA", "Satış", "C", 30, 300, QDate(2024, 3, 1));
        line(3, "SOMUN", "Satış", "C", 50, 250, QDate(2024, 3, 2));
    }

    // Writes one stock movement; purchases use "G" and sales "C" in GC. `amount` is the total of
    // the line, not a unit price, and goes into both NETTUTAR and NETTUTARD. `kind` is decoded as
    // UTF-8 because of its Turkish letters, while `code` has to stay within Latin-1. `key` must be
    // unique within a test, and FISNO follows from it.
    void line(double key, const char *code, const char *kind, const char *gc, double quantity, double amount, const QDate &day)
    {
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, KAYNAK, STOKKOD, FISTURU, GC, MIKTAR, BCARPAN, TARIH, DOVKOD, "
                  "NETTUTAR, NETTUTARD, KDV) VALUES (:R, :F, 'F', :S, :K, :GC, :M, 1, :T, 'TL', :N, :N, 20)"_s,
                  {{u"R"_s, key},
                   {u"F"_s, key + 100},
                   {u"S"_s, QLatin1String(code)},
                   {u"K"_s, QString::fromUtf8(kind)},
                   {u"GC"_s, QLatin1String(gc)},
                   {u"M"_s, quantity},
                   {u"T"_s, platform::civilDateTime(day)},
                   {u"N"_s, amount}});
    }

    // Opens the window through the registered opener's name, so a renamed or unregistered opener
    // fails here too.
    Tfstok_karzarar *open()
    {
        session().registry().part<core::FormOpeners>().open(u"stok_karzararAc"_s, core::OpenerCall{.session = session()});
        return vexa::testing::shownWindow<Tfstok_karzarar>();
    }
};

// The menu's opener: the conditions with the period of the working year up
// to the working date and the three methods, the first chosen; a list by
// the average of all purchases; a missing date stays on the conditions.
TEST_P(ProfitListWindow, ListsTheProfitOfThePeriod)
{
    Tfstok_karzarar *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Stok Kar Zarar Listesi"_s);
    framework::ConditionPage &page = form->conditionPage();
    EXPECT_EQ(page.date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    EXPECT_EQ(page.date(u"aDateEdit2"_s), QDate(2024, 3, 5));
    auto &methods = page.control<QComboBox>(u"cmbMaliyet"_s);
    QStringList items;
    for (int i = 0; i < methods.count(); ++i)
        items << methods.itemText(i);
    EXPECT_EQ(items, (QStringList{u"Ortalama (Tamamı)"_s, u"Ortalama (Tarih Kontrol) "_s, u"Stok Kart Alış Fiyatı"_s}));
    EXPECT_EQ(methods.currentIndex(), 0);
    // There is nothing to print until a list has been made, so both reports start disabled.
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor2"_s)->isEnabled());

    // An invalid QDate empties the field. The listing is then refused with a message and the
    // conditions stay in view.
    page.setDate(u"aDateEdit1"_s, QDate());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.lastText(), messages::ProfitPeriodMissing);
    EXPECT_TRUE(form->showsQuery());

    page.setDate(u"aDateEdit1"_s, QDate(2024, 1, 1));
    form->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form->showsQuery());
    EXPECT_TRUE(form->button(u"tbRapor1"_s)->isEnabled());
    // On the list the exit button leads back to the conditions, and its text changes to say so.
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), u"Geri"_s);
    const framework::GridLevel &level = form->level();
    EXPECT_EQ(level.captionOf(level.findColumn(u"SATMALIYET"_s)), u"Satış Maliyeti"_s);
    platform::MemoryDataset &rows = form->list().rows();
    ASSERT_EQ(rows.recordCount(), 2);
    ASSERT_TRUE(rows.locate(u"STOKKOD"_s, u"SOMUN"_s));
    // 50 sold at the card's 2 make 100.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"SATMALIYET"_s).asFloat(), 100) << "no purchase: the card's 2";
    // VIDA is located last on purpose: the display text and the double click below both use the
    // current row.
    ASSERT_TRUE(rows.locate(u"STOKKOD"_s, u"VIDA"_s));
    // 30 × (400 / 100) = 120; the card's price of 8 would have given 240.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"SATMALIYET"_s).asFloat(), 120) << "30 at the purchases' 4";
    // The sale of 300 less the cost of 120.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"KAR"_s).asFloat(), 180);
    EXPECT_EQ(level.displayText(level.findColumn(u"KAR"_s), rows.recNo()), u"180,00"_s);
    vexa::testing::saveScreenshot(*form, u"stok_karzarar-liste"_s);

    // "Rapor" prints every column of the design on its page: the last
    // column's title keeps its whole box (the layout cuts a box at the
    // page's edge).
    const platform::report::PageModel pages = framework::cxGridReportPages(level, form->windowTitle(), QString());
    ASSERT_FALSE(pages.pages.empty());
    const platform::report::PlacedText *profitTitle = nullptr;
    // The search keeps a pointer into `pages`, which therefore has to outlive the checks below. It
    // stays null if the title was not printed on the first page.
    for (const platform::report::PlacedText &text : pages.pages.front().texts)
        if (text.text() == u"Kar/Zarar"_s)
            profitTitle = &text;
    ASSERT_NE(profitTitle, nullptr);
    EXPECT_GE(profitTitle->rect.width(), 90);

    // The row's card opens on its entry page.
    grant(u"M_STOK_KARTLARI"_s, {u"INS"_s, u"UPD"_s});
    // The double click acts on the current row, still VIDA, and exactly one card window may open.
    form->cxGrid1DBTableView1DblClick();
    const QList<Tfstok *> cards = windowsOf<Tfstok>();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first()->stok().fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);
}

VEXA_INSTANTIATE_BACKENDS(ProfitListWindow);

} // namespace
