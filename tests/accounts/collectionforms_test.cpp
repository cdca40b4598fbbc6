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
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/memorydataset.h"
#include "tests/accounts/collectionstest.h"
#include "tests/support/fileopener.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

template<typename Window>
Window *shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<Window *>(w); window && window->isVisible())
            return window;
    return nullptr;
}

void press(QWidget *target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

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
    void SetUp() override
    {
        CollectionsTest::SetUp();
        if (IsSkipped())
            return;
        accounts::AccountsModule().registerInto(session().registry());
        ASSERT_TRUE(folder.isValid());
        session().GenelYol = folder.path();
    }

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
    auto *payments = shown<accounts::Tfcari_tah_sor>();
    ASSERT_NE(payments, nullptr);
    EXPECT_EQ(payments->windowTitle(), QStringLiteral("Ayrıntılı Ödeme Listesi"));
    payments->close();

    open("cari_tah_sorAc", {{QStringLiteral("cLisTur"), QStringLiteral("T")}, {QStringLiteral("cKodu"), QStringLiteral("A1")}});
    auto *form = shown<accounts::Tfcari_tah_sor>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ayrıntılı Tahsilat Listesi"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("A1"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("A1"));
    EXPECT_EQ(form->edtRaporTar->date(), session().Bugun);
    EXPECT_EQ(form->edtcokod1->XlFilter(), QStringLiteral("FALAN='MOZELKOD1'"));
    EXPECT_EQ(form->edtcokod2->XlTable(), QStringLiteral("PERS"));
    EXPECT_EQ(visibleTabs(*form->PageControl1), QStringList{"Sorgu "});
    EXPECT_FALSE(form->tbRapor1->isEnabled());
    EXPECT_FALSE(form->tbRapor2->isEnabled());

    form->Edit1->clear();
    form->Edit2->clear();
    form->edtRaporTar->setDate(reportDate());
    vexa::testing::saveScreenshot(*form, QStringLiteral("cari_tah_sor-sorgu"));
    press(form->edtRaporTar, Qt::Key_Return);
    EXPECT_EQ(visibleTabs(*form->PageControl1), QStringList{"Liste "});
    EXPECT_EQ(form->tbCikis->text(), QStringLiteral("Geri"));
    EXPECT_FALSE(form->tbListe->isEnabled());
    EXPECT_TRUE(form->tbRapor1->isEnabled());
    EXPECT_EQ(form->aCalcEdit1->value(), 0.01) << "no minimum is 0,01";
    QTableView *view = form->cxGrid1->view(form->cxGrid1DBTableView1());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->rowCount(), 5);
    const int bakiyeBorc = form->cxGrid1DBTableView1().findColumn(QStringLiteral("BBAKIYE"));
    EXPECT_EQ(form->cxGrid1->footerText(form->cxGrid1DBTableView1(), bakiyeBorc), QStringLiteral("1.280,20"));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("cari_tah_sor-liste"));

    auto *preview = shown<framework::ReportPreview>();
    ASSERT_NE(preview, nullptr) << "the list shows its report at once";
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Ayrıntılı Tahsilat Listesi"));
    preview->resize(900, 1000);
    preview->fitPage();
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*preview, QStringLiteral("cari_tah_sor-rapor"));
    preview->close();

    form->tbRapor2->trigger();
    const QString sheet = folder.filePath(QStringLiteral("7Sheet1.xlsx"));
    EXPECT_EQ(files.opened, QStringList{sheet});
    EXPECT_TRUE(QFileInfo(sheet).size() > 0);

    press(form, Qt::Key_Escape);
    EXPECT_EQ(visibleTabs(*form->PageControl1), QStringList{"Sorgu "});
    EXPECT_EQ(form->tbCikis->text(), QStringLiteral("Çı&kış"));
    EXPECT_TRUE(form->tbListe->isEnabled());
    EXPECT_FALSE(form->tbRapor2->isEnabled());
    press(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Esc on the conditions closes the window";
}

TEST_P(CollectionForms, TheReceivablesDueGroupPerAccount)
{
    open("cari_tah_sor_normAc", {});
    auto *form = shown<accounts::Tfcari_tah_sor_norm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vadesi Gelen Alacaklar Listesi"));
    EXPECT_EQ(visibleTabs(*form->PageControl1), QStringList{"Sorgu"});
    EXPECT_FALSE(form->tbRapor1->isVisible());
    EXPECT_FALSE(form->tbGAc->isEnabled());
    EXPECT_EQ(form->edtFOK3->XlFilter(), QStringLiteral("FALAN='MOKOD3'"));
    framework::GridLevel &level = form->cxGrid1DBTableView1();
    ASSERT_GE(level.groupColumn(), 0);
    EXPECT_EQ(level.column(level.groupColumn()).fieldName, QStringLiteral("XKODUFIRMA"));
    EXPECT_FALSE(level.column(level.groupColumn()).visible) << "the grouping column is hidden";

    form->edtRaporTar->setDate(reportDate());
    form->tbListe->trigger();
    EXPECT_EQ(visibleTabs(*form->PageControl1), QStringList{"Liste"});
    QTableView *view = form->cxGrid1->view(level);
    ASSERT_NE(view, nullptr);
    // Four accounts, each a header, its rows and a footer with the sums.
    EXPECT_EQ(view->model()->rowCount(), 4 + 6 + 4);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("Cari: A1 - Akın Ticaret"))
        << "beside the hidden grouping column";
    const int tutar = level.findColumn(QStringLiteral("XTUTARTL"));
    EXPECT_EQ(form->cxGrid1->footerText(level, tutar), QStringLiteral("780,20"));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("cari_tah_sor_norm-liste"));

    form->tbGKapat->trigger();
    view = form->cxGrid1->view(level);
    EXPECT_EQ(view->model()->rowCount(), 4) << "the groups' headers alone";
    form->tbGAc->trigger();
    view = form->cxGrid1->view(level);
    EXPECT_EQ(view->model()->rowCount(), 14);

    form->tbDizayn->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{"Bu bölüm için yetkiniz yok"});

    press(form, Qt::Key_Escape);
    EXPECT_EQ(visibleTabs(*form->PageControl1), QStringList{"Sorgu"});
    press(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

VEXA_INSTANTIATE_BACKENDS(CollectionForms);

} // namespace
