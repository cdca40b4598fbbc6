/*
 * Drives the two collection windows the way a user would: the tests open them by opener name, fill
 * in the conditions, list, use the buttons and leave with Esc, all on the accounts of the base
 * fixture. Each window switches between a conditions page and a list page, and the tests read that
 * state from the visible tabs and the enabled buttons. The steps of a test build on one another,
 * because one window is taken through the whole path. The sums hold for the fixture's fixed report
 * date, so it has to be set before listing.
 */
#include "accounts/accountsmodule.h"
#include "accounts/collections/collectionlist.h"
#include "accounts/collections/duereceivables.h"
#include "accounts/collections/tfcari_tah_sor.h"
#include "accounts/collections/tfcari_tah_sor_norm.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/memorydataset.h"
#include "tests/accounts/collectionstest.h"
#include "tests/support/fileopener.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sends one key press straight to the widget, whether or not it has the focus. sendEvent delivers
// before it returns, so the next line can check the effect, and it does not take ownership, so the
// event may live on the stack.
void press(QWidget *target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Gives the captions of the tabs a user can see, in tab order. Hidden pages stay in the QTabWidget
// and are still part of count(), hence the test for visibility. Captions are compared exactly: the
// first window's have a trailing blank, the second's do not.
QStringList visibleTabs(const QTabWidget &pages)
{
    QStringList tabs;
    for (int i = 0; i < pages.count(); ++i)
        if (pages.isTabVisible(i))
            tabs << pages.tabText(i);
    return tabs;
}

class CollectionForms : public vexa::testing::CollectionsTest
{
protected:
    // Deletes the windows before the base fixture is torn down, because they were opened on its
    // session. This also clears up after a test that an ASSERT ended halfway.
    void TearDown() override
    {
        vexa::testing::deleteWindows<accounts::Tfcari_tah_sor, accounts::Tfcari_tah_sor_norm, framework::ReportPreview>();
        CollectionsTest::TearDown();
    }

    // Registers the accounts module, whose openers open() later finds by name, and points GenelYol
    // at the temporary folder in which the export is expected. When the base fixture skipped the
    // test, none of this is done.
    void SetUp() override
    {
        CollectionsTest::SetUp();
        if (IsSkipped())
            return;
        accounts::AccountsModule().registerInto(session().registry());
        // A fatal failure here keeps GoogleTest from running the test body, so no test goes on
        // without a folder to write to.
        ASSERT_TRUE(folder.isValid());
        session().GenelYol = folder.path();
    }

    // Calls the named opener with the other members of the call empty, false or null, so the
    // extras alone tell the window what to show. The name must be Latin-1.
    void open(const char *name, QVariantHash extras)
    {
        const core::OpenerCall call{.session = session(),
                                    .lsorgu = false,
                                    .lyeni = false,
                                    .csorgu = {},
                                    .cActivePage = {},
                                    .sender = nullptr,
                                    .extras = std::move(extras)};
        session().registry().part<core::FormOpeners>().open(QLatin1String(name), call);
    }

    QTemporaryDir folder;
    vexa::testing::FileOpener files;
};

TEST_P(CollectionForms, TheCollectionListRunsFromItsOpenerAndPreviewsItsReport)
{
    open("cari_tah_sorAc", {{QStringLiteral("cLisTur"), QStringLiteral("O")}});
    auto *payments = vexa::testing::shownWindow<accounts::Tfcari_tah_sor>();
    ASSERT_NE(payments, nullptr);
    EXPECT_EQ(payments->windowTitle(), QStringLiteral("Ayrıntılı Ödeme Listesi"));
    // Closed before the next opening, because the lookup goes by class alone and both windows are
    // of the same class.
    payments->close();

    open("cari_tah_sorAc", {{QStringLiteral("cLisTur"), QStringLiteral("T")}, {QStringLiteral("cKodu"), QStringLiteral("A1")}});
    auto *form = vexa::testing::shownWindow<accounts::Tfcari_tah_sor>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ayrıntılı Tahsilat Listesi"));
    // The one code given as cKodu fills both ends of the range, so the window opens limited to
    // that account.
    EXPECT_EQ(form->conditionPage().text(u"Edit1"_s), QStringLiteral("A1"));
    EXPECT_EQ(form->conditionPage().text(u"Edit2"_s), QStringLiteral("A1"));
    EXPECT_EQ(form->conditionPage().date(u"edtRaporTar"_s), session().Bugun);
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"edtcokod1"_s).XlFilter(), QStringLiteral("FALAN='MOZELKOD1'"));
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"edtcokod2"_s).XlTable(), QStringLiteral("PERS"));
    EXPECT_EQ(visibleTabs(*form->pageControl()), QStringList{"Sorgu "});
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor2"_s)->isEnabled());

    // Empty ends lift the limit to A1, and the fixed date replaces the working date the window
    // opened with. The row count and the footer below depend on both.
    form->conditionPage().setText(u"Edit1"_s, QString());
    form->conditionPage().setText(u"Edit2"_s, QString());
    form->conditionPage().setDate(u"edtRaporTar"_s, reportDate());
    vexa::testing::saveScreenshot(*form, QStringLiteral("cari_tah_sor-sorgu"));
    // Return in the date field starts the listing, with no use of tbListe.
    press(&form->conditionPage().control<QWidget>(u"edtRaporTar"_s), Qt::Key_Return);
    EXPECT_EQ(visibleTabs(*form->pageControl()), QStringList{"Liste "});
    EXPECT_EQ(form->button(u"tbCikis"_s)->text(), QStringLiteral("Geri"));
    EXPECT_FALSE(form->button(u"tbListe"_s)->isEnabled());
    EXPECT_TRUE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_EQ(form->conditionPage().number(u"aCalcEdit1"_s), 0.01) << "no minimum is 0,01";
    QTableView *view = form->grid().view(form->level());
    ASSERT_NE(view, nullptr);
    // One row for each account with a debit balance that the user may see: A1, A2, A4, A7 and A8.
    EXPECT_EQ(view->model()->rowCount(), 5);
    // The footer sums the debit balances: 450 + 80 + 250 + 500 + 0,20 = 1.280,20.
    const int bakiyeBorc = form->level().findColumn(QStringLiteral("BBAKIYE"));
    EXPECT_EQ(form->grid().footerText(form->level(), bakiyeBorc), QStringLiteral("1.280,20"));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("cari_tah_sor-liste"));

    auto *preview = vexa::testing::shownWindow<framework::ReportPreview>();
    ASSERT_NE(preview, nullptr) << "the list shows its report at once";
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Ayrıntılı Tahsilat Listesi"));
    preview->resize(900, 1000);
    preview->fitPage();
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*preview, QStringLiteral("cari_tah_sor-rapor"));
    preview->close();

    // The export goes to GenelYol, so the workbook must turn up in the temporary folder, with its
    // path handed on for opening exactly once.
    form->button(u"tbRapor2"_s)->trigger();
    const QString sheet = folder.filePath(QStringLiteral("7Sheet1.xlsx"));
    EXPECT_EQ(files.opened, QStringList{sheet});
    EXPECT_TRUE(QFileInfo(sheet).size() > 0);

    // Esc goes one step back at a time: first from the list to the conditions, which restores the
    // button states, then out of the window.
    press(form, Qt::Key_Escape);
    EXPECT_EQ(visibleTabs(*form->pageControl()), QStringList{"Sorgu "});
    EXPECT_EQ(form->button(u"tbCikis"_s)->text(), QStringLiteral("Çı&kış"));
    EXPECT_TRUE(form->button(u"tbListe"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor2"_s)->isEnabled());
    press(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Esc on the conditions closes the window";
}

TEST_P(CollectionForms, TheReceivablesDueGroupPerAccount)
{
    open("cari_tah_sor_normAc", {});
    auto *form = vexa::testing::shownWindow<accounts::Tfcari_tah_sor_norm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vadesi Gelen Alacaklar Listesi"));
    EXPECT_EQ(visibleTabs(*form->pageControl()), QStringList{"Sorgu"});
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isVisible());
    EXPECT_FALSE(form->button(u"tbGAc"_s)->isEnabled());
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"edtFOK3"_s).XlFilter(), QStringLiteral("FALAN='MOKOD3'"));
    framework::GridLevel &level = form->level();
    // A missing grouping column must stop the test here, since the index is used to fetch the
    // column next.
    ASSERT_GE(level.groupColumn(), 0);
    EXPECT_EQ(level.column(level.groupColumn()).fieldName, QStringLiteral("XKODUFIRMA"));
    EXPECT_FALSE(level.column(level.groupColumn()).visible) << "the grouping column is hidden";

    form->conditionPage().setDate(u"edtRaporTar"_s, reportDate());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(visibleTabs(*form->pageControl()), QStringList{"Liste"});
    // Due by 31.03 are A1 with 150 and 300, A2 with 10 and 70, A4 with 250 and A8 with 0,2, which
    // makes six rows in four groups. A7's 500 falls due on 30.04 and stays out.
    QTableView *view = form->grid().view(level);
    ASSERT_NE(view, nullptr);
    // Four accounts, each a header, its rows and a footer with the sums.
    EXPECT_EQ(view->model()->rowCount(), 4 + 6 + 4);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("Cari: A1 - Akın Ticaret"))
        << "beside the hidden grouping column";
    // 450 + 80 + 250 + 0,20 = 780,20, which is the total of the other list less A7's 500.
    const int tutar = level.findColumn(QStringLiteral("XTUTARTL"));
    EXPECT_EQ(form->grid().footerText(level, tutar), QStringLiteral("780,20"));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("cari_tah_sor_norm-liste"));

    // Closing the groups takes their rows and footers out of the model, and opening them brings
    // all 14 lines back. The view is asked for again after each step, so the counts do not rest on
    // an earlier pointer.
    form->button(u"tbGKapat"_s)->trigger();
    view = form->grid().view(level);
    EXPECT_EQ(view->model()->rowCount(), 4) << "the groups' headers alone";
    form->button(u"tbGAc"_s)->trigger();
    view = form->grid().view(level);
    EXPECT_EQ(view->model()->rowCount(), 14);

    // The user has no right to the design, so the button answers with a message.
    form->button(u"tbDizayn"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{"Bu bölüm için yetkiniz yok"});

    press(form, Qt::Key_Escape);
    EXPECT_EQ(visibleTabs(*form->pageControl()), QStringList{"Sorgu"});
    press(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// GoogleTest runs the TEST_P bodies above only through an instantiation such as this one.
VEXA_INSTANTIATE_BACKENDS(CollectionForms);

} // namespace
