/*
 * Checks the window that works out how many days a stock item takes to sell, run against a real
 * database on each backend the instantiation names. SetUp writes two items and the movements of
 * one. The single test then takes one window through its life in order: conditions, a refused
 * listing, the list, the printed report and the jump to the stock status. The steps share that
 * window and the inherited message and dialog recorders, so each one starts from the state the
 * previous one left.
 */
#include "stock/analysis/salesduration.h"
#include "stock/analysis/salesdurationmessages.h"
#include "stock/analysis/tfrapstokortsatsure.h"
#include "stock/status/tfstokbilgi.h"

#include "framework/dialogs/dialogservice.h"
#include "framework/forms/formclasses.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/stock/model/movementlines.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using vexa::testing::shownWindow;
using vexa::testing::windowsOf;

namespace {

/// VIDA bought and sold in January and February 2024 (working date 5
/// March); SOMUN never moved.
class SalesDurationWindow : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be asked for here
        // before the database is touched.
        if (IsSkipped())
            return;
        // The service is held globally as a pointer to the fixture's member; TearDown resets it so
        // that no later test reaches a destroyed object.
        framework::setDialogService(&dialogs);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI) VALUES ('VIDA', 'Vida', 'M'), ('SOMUN', 'Somun', 'M')"_s);
        vexa::testing::MovementLines lines;
        // Ten pieces come in on 1 January and four go out on 1 February, which leaves a balance of
        // 6 and a total sale of 4 for the figures below.
        lines.add("VIDA", "G", 10, 0, platform::civilDateTime(QDate(2024, 1, 1)));
        lines.add("VIDA", "C", 4, 0, platform::civilDateTime(QDate(2024, 2, 1)));
        lines.write(db());
    }

    void TearDown() override
    {
        framework::setDialogService(nullptr);
        StockWindowTest::TearDown();
    }
};

// The menu's class: the period of the working year up to the working date,
// items without balance left out by default, the fixed columns, a missing
// date staying on the conditions; "Rapor" under the title asked, none for
// an empty one; the row's stock status only with the stock cards' right.
TEST_P(SalesDurationWindow, ListsTheTimeToSellAndOpensTheStockStatus)
{
    framework::FormSinifAc(session(), u"Tfrapstokortsatsure"_s, framework::FormModality::Modeless);
    auto *form = shownWindow<Tfrapstokortsatsure>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Stokların Ortalama Satış Süresi"_s);
    framework::ConditionPage &page = form->conditionPage();
    EXPECT_EQ(page.date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    EXPECT_EQ(page.date(u"aDateEdit2"_s), QDate(2024, 3, 5));
    EXPECT_EQ(page.text(u"ComboBox2"_s), u"H"_s);
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor2"_s)->isEnabled());

    page.setDate(u"aDateEdit2"_s, QDate());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.lastText(), messages::SalesDurationPeriodMissing);
    EXPECT_TRUE(form->showsQuery());

    page.setDate(u"aDateEdit2"_s, QDate(2024, 3, 5));
    form->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form->showsQuery());
    EXPECT_TRUE(form->button(u"tbRapor2"_s)->isEnabled());
    const framework::GridLevel &level = form->level();
    QStringList captions;
    for (const char *field : {"STOKKOD", "CINSI", "XSTOKBAKIYE", "BASTAR", "BITTAR", "FTC", "FGUN", "FSURE", "FARAGUN"})
        captions << level.captionOf(level.findColumn(QLatin1String(field)));
    EXPECT_EQ(captions, (QStringList{u"Stok Kod"_s, u"Stok Adı"_s, u"Stok Bakiye"_s, u"Baş. Tar."_s, u"Bit.Tar."_s,
                                     u"Toplam Satış"_s, u"Dönem Gün"_s, u"Satış Süresi"_s, u"Stoksuz Günler"_s}));
    platform::MemoryDataset &rows = form->list().rows();
    ASSERT_EQ(rows.recordCount(), 1) << "SOMUN has no balance";
    EXPECT_EQ(rows.fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);
    // From 1 January to 5 March 2024 there are 31 + 29 + 4 = 64 days, the leap day included and
    // the first day not counted. Divided by the 4 pieces sold, that gives the 16,00 days expected
    // of FSURE.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"FGUN"_s).asFloat(), 64);
    EXPECT_EQ(level.displayText(level.findColumn(u"FSURE"_s), rows.recNo()), u"16,00"_s);
    vexa::testing::saveScreenshot(*form, u"rapstokortsatsure-liste"_s);

    dialogs.answerInput(QString());
    form->tbRapor1Click();
    EXPECT_EQ(shownWindow<framework::ReportPreview>(), nullptr);
    dialogs.answerInput(u"Ocak-Mart"_s);
    form->tbRapor1Click();
    framework::ReportPreview *preview = shownWindow<framework::ReportPreview>();
    ASSERT_NE(preview, nullptr);
    preview->close();

    // Emptying the recorder first makes the later empty check speak for the double click alone.
    messages.takeTexts();
    form->cxGrid1DBTableView1DblClick();
    EXPECT_TRUE(windowsOf<Tfstokbilgi>().isEmpty());
    EXPECT_TRUE(messages.takeTexts().isEmpty()) << "the right is asked without a message";
    // The right is written while the window stands open, so the second double click shows that it
    // is looked up at each click.
    db().exec(u"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_STOK_KARTLARI', 'E')"_s);
    form->cxGrid1DBTableView1DblClick();
    EXPECT_EQ(windowsOf<Tfstokbilgi>().size(), 1);
}

VEXA_INSTANTIATE_BACKENDS(SalesDurationWindow);

} // namespace
