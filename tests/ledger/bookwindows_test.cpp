// The query windows of the general-ledger book and the cash book, opened by
// their menu openers: what they open on, and what "Liste" shows or refuses.
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/books/tfmhkasadefteri_sorgu.h"
#include "ledger/books/tfmhkebirdefteri_sorgu.h"
#include "ledger/ledgermodule.h"
#include "tests/ledger/booklines.h"
#include "tests/support/reportpreviews.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

class BookWindows : public vexa::testing::BookLinesTest
{
protected:
    void SetUp() override
    {
        BookLinesTest::SetUp();
        // A skip in the base class only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        // open() finds the windows' openers by name in this registry, so the module is registered
        // before a test runs.
        ledger::LedgerModule().registerInto(session().registry());
        // The parameter names a sub-account, yet the cash book's window is expected to start on
        // 100, the main account above it.
        setParameter(u"MUH_KASAKODU"_s, u"100.01"_s);
        account(u"100"_s, u"KASA"_s);
        account(u"100.01"_s, u"Merkez kasa"_s);
        account(u"600"_s, u"SATIŞLAR"_s);
        // The first line's kind 52 also becomes the header's and is printed as "Tahsil fişi"; the
        // second line keeps the default 54.
        voucher(u"T1"_s, 1, {{QDate(2024, 2, 3), u"100.01"_s, 75, 0, u"Tahsilat"_s, u"52"_s}, {QDate(2024, 2, 3), u"600"_s, 0, 75}});
    }

    void TearDown() override
    {
        // The windows were opened on this fixture's session, so they go before the base class
        // tears down.
        vexa::testing::deleteWindows<framework::ReportPreview>();
        vexa::testing::deleteWindows<ledger::TfmhKebirDefteri_Sorgu>();
        vexa::testing::deleteWindows<ledger::TfmhKasaDefteri_Sorgu>();
        BookLinesTest::TearDown();
    }

    // The form is looked up among the shown windows after the opener has run, so a test has to
    // check it for null before using it.
    template<class Form>
    Form *open(const QString &opener)
    {
        session().registry().part<core::FormOpeners>().open(opener, {.session = session()});
        return vexa::testing::shownWindow<Form>();
    }
};

TEST_P(BookWindows, TheGeneralLedgerBookOpensOnTheWorkingYearAndShowsItsPreview)
{
    auto *form = open<ledger::TfmhKebirDefteri_Sorgu>(u"mhKebirDefteri_SorguAc"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Defter-i Kebir"_s);
    EXPECT_EQ(form->dtTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(form->dtTarih2->date(), QDate(2024, 12, 31));
    EXPECT_FALSE(form->chkSayfa->isChecked());
    vexa::testing::saveScreenshot(*form, u"kebirdefteri-query"_s);
    // Ticked before listing, so the page count below covers the ticked state; unticked is checked
    // only as the opening default.
    form->chkSayfa->setChecked(true);
    form->btnListe->trigger();
    if (auto *preview = vexa::testing::shownWindow<framework::ReportPreview>())
        vexa::testing::saveScreenshot(*preview, u"kebirdefteri-preview"_s);
    const platform::report::PageModel pages = vexa::testing::takePreview();
    EXPECT_EQ(pages.name, u"Defter-i Kebir"_s);
    // A page for each of the two main accounts.
    EXPECT_EQ(pages.pages.size(), 2u);
    // Joining the texts with bars checks neighbouring cells in their order, and the bars at both
    // ends pin whole cells: "175,00 B" would not match here.
    EXPECT_TRUE(vexa::testing::pageTexts(pages).join(u'|').contains(u"|03.02.2024|Tahsil fişi|T1|1|Tahsilat|75,00|0,00|75,00 B|"_s));
    form->btnCikis->trigger();
    // Lets whatever the click left to the event loop finish before the window is looked for again.
    QApplication::processEvents();
    EXPECT_EQ(vexa::testing::shownWindow<ledger::TfmhKebirDefteri_Sorgu>(), nullptr);
}

TEST_P(BookWindows, TheCashBookStartsOnTheCashMainAccountAndRefusesAnyOther)
{
    auto *form = open<ledger::TfmhKasaDefteri_Sorgu>(u"mhKasaDefteri_SorguAc"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Kasa Defteri"_s);
    EXPECT_EQ(form->edHesapKodu->text(), u"100"_s);
    vexa::testing::saveScreenshot(*form, u"kasadefteri-query"_s);

    // 600 is in the chart, so the refusal is about its not being a cash account and not about a
    // missing code.
    form->edHesapKodu->setText(u"600"_s);
    messages.clear();
    form->btnListe->trigger();
    EXPECT_EQ(messages.lastText(), u"Lütfen kasa hesabı seçiniz"_s);
    EXPECT_EQ(vexa::testing::shownWindow<framework::ReportPreview>(), nullptr);

    // Enter runs the window.
    form->edHesapKodu->setText(u"100"_s);
    QTest::keyClick(form, Qt::Key_Return);
    if (auto *preview = vexa::testing::shownWindow<framework::ReportPreview>())
        vexa::testing::saveScreenshot(*preview, u"kasadefteri-preview"_s);
    const platform::report::PageModel pages = vexa::testing::takePreview();
    EXPECT_EQ(pages.name, u"Kasa Defteri"_s);
    // The amounts stand twice, first in the line's currency and then in TL. The empty cell after
    // them is the currency code, which this line does not have.
    EXPECT_TRUE(vexa::testing::pageTexts(pages).join(u'|').contains(u"|03.02.2024|Tahsil fişi|T1|Tahsilat|75,00|0,00|75,00|0,00||75,00 (B)|"_s));
}

VEXA_INSTANTIATE_BACKENDS(BookWindows);

} // namespace
