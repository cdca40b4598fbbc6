// The trial balance's and the subsidiary ledger's windows and prints
// offscreen, on both backends: the trial balance's two pages and their
// buttons, its printed rows and grand totals; the subsidiary ledger's
// selection, opened on an account from the chart and from a voucher, and its
// print with the opening balances, the running balance and a page per
// account.
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/screens/conditionpage.h"
#include "ledger/chart/tfmhhesplan.h"
#include "ledger/ledgermodule.h"
#include "ledger/reports/subsidiaryledger.h"
#include "ledger/reports/subsidiaryledgerreport.h"
#include "ledger/reports/tfmhmizann.h"
#include "ledger/reports/tfmhmuavindefteri_sorgu.h"
#include "ledger/reports/trialbalance.h"
#include "ledger/vouchers/tfmhfisgririsi.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"
#include "tests/core/sessiontest.h"
#include "tests/support/reportpreviews.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::testing::pageTexts;
using vexa::testing::takePreview;

namespace {

/// A chart of three levels under 120, lines of 2024 and one of 2023, the
/// firm "Deniz Ticaret".
class TrialBalanceWindows : public vexa::testing::SessionTest
{
protected:
    // Within 2024 the lines balance on each day: 1234.5 on 1 February and 2000 on 1 March, debit
    // and credit. The 250 of 2023 has no counterpart and lies before the working period, so it may
    // show as an opening balance but not in the trial balance's totals.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().CarDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        ledger::LedgerModule().registerInto(session().registry());
        grant(u"M_MUH_FIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        grant(u"M_MUH_HPLAN"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"UPDATE SERVIS SET FIRMAADI = 'Deniz Ticaret'"_s);
        // 770 is in the chart but gets no line, so six of the seven accounts remain when those
        // without movement are left out.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF) VALUES ('100', 'KASA', 'E'), "
                  "('100.01', 'Merkez Kasa', 'E'), ('120', 'ALICILAR', 'E'), ('120.01', 'Yurt içi', 'E'), "
                  "('120.01.001', 'Ayşe Çelik', 'E'), ('600', 'SATIŞLAR', 'E'), ('770', 'GENEL YÖNETİM', 'E')"_s);
        // The second test opens this voucher in its window. The five lines below carry its number,
        // the one dated 2023 included.
        db().exec(u"INSERT INTO MHFISM (FISNO, TARIH, FISTURU, EVRAKNO) VALUES (1, :T, '54', 'Y-1')"_s,
                  {{u"T"_s, QDateTime(QDate(2024, 2, 1), QTime())}});
        line(1, u"120.01.001"_s, {2023, 12, 1}, 250, 0);
        line(1, u"120.01.001"_s, {2024, 2, 1}, 1234.5, 0);
        line(1, u"600"_s, {2024, 2, 1}, 0, 1234.5);
        line(1, u"100.01"_s, {2024, 3, 1}, 2000, 0);
        line(1, u"120.01.001"_s, {2024, 3, 1}, 0, 2000);
    }

    // Windows opened through menu entries or other windows are not owned by the tests, so what is
    // left of these four types is deleted before the base class takes down the session.
    void TearDown() override
    {
        vexa::testing::deleteWindows<ledger::Tfmhmizann, ledger::TfmhMuavinDefteri_Sorgu, ledger::TfMhHesPlan,
                                     ledger::TfmhFisGririsi>();
        SessionTest::TearDown();
    }

    // REFNO also serves as the line number, and the same amounts go into the currency columns and
    // the TL columns because the currency is TL. The counter rises before use, so the set-up's
    // lines get 1 to 5.
    void line(int voucher, const QString &account, QDate day, double borc, double alacak)
    {
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, TARIH, FISTURU, HESAPKODU, DOVKOD, BORC, ALACAK, BORCTL, ALACAKTL) "
                  "VALUES (:REFNO, :FISNO, :REFNO, :TARIH, '54', :HESAPKODU, 'TL', :BORC, :ALACAK, :BORC, :ALACAK)"_s,
                  {{u"REFNO"_s, ++m_refno},
                   {u"FISNO"_s, voucher},
                   {u"TARIH"_s, QDateTime(day, QTime(11, 0))},
                   {u"HESAPKODU"_s, account},
                   {u"BORC"_s, borc},
                   {u"ALACAK"_s, alacak}});
    }

    // Returns the first visible top-level window of the type, or nullptr. It cannot tell two
    // visible windows of one type apart, so a test deletes the first before it looks for another.
    template <typename Form>
    Form *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<Form *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    int m_refno = 0;
};

TEST_P(TrialBalanceWindows, TheTrialBalanceListsOnItsSecondPageAndPrintsItsRowsAndGrandTotals)
{
    session().registry().part<core::FormOpeners>().open(u"mhMizannAc"_s, core::OpenerCall{.session = session()});
    ledger::Tfmhmizann *form = shown<ledger::Tfmhmizann>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Mizan Raporu"_s);
    framework::ConditionPage &page = form->conditionPage();
    EXPECT_EQ(page.date(u"aDateEdit1"_s), QDate(2024, 1, 1)) << "the working year";
    EXPECT_EQ(page.date(u"aDateEdit2"_s), QDate(2024, 12, 31));
    EXPECT_EQ(page.text(u"cbSeviye"_s), u"1"_s);
    EXPECT_EQ(page.text(u"cbHareket"_s), u"Listelenecek"_s);
    // Packs the state of four buttons and the exit button's caption into one text. The digits
    // follow the order of the names: "1001 Çıkış" means that tbListe and tbListeDizayni are
    // enabled and the two between them are not.
    const auto enabled = [form]() -> QString {
        QString states;
        for (const char16_t *name : {u"tbListe", u"tbRapor", u"tbExcel", u"tbListeDizayni"})
            states += form->button(QString::fromUtf16(name))->isEnabled() ? u'1' : u'0';
        return states + u' ' + form->button(u"tbCikis"_s)->iconText();
    };
    EXPECT_EQ(enabled(), u"1001 Çıkış"_s);

    // The index counts from zero, so 2 picks the third entry, deep enough to bring 120.01.001 into
    // the list. Index 1 of the next box replaces Listelenecek and leaves out accounts without
    // movement.
    page.setIndex(u"cbSeviye"_s, 2);
    page.setIndex(u"cbHareket"_s, 1);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(enabled(), u"0110 Geri"_s);
    EXPECT_EQ(form->trialBalance().rows().recordCount(), 6) << "770 has no line";
    vexa::testing::saveScreenshot(*form, u"mizan-liste"_s);

    form->button(u"tbRapor"_s)->trigger();
    if (auto *preview = vexa::testing::shownWindow<framework::ReportPreview>())
        vexa::testing::saveScreenshot(*preview, u"mizan-rapor"_s);
    const platform::report::PageModel pages = takePreview();
    const QStringList printed = pageTexts(pages);
    ASSERT_EQ(pages.pages.size(), 1u);
    // The codes are indented by one space a level, three for 120.01.001. Its balance is 1234.50 -
    // 2000 = -765.50, printed as 765,50; the 250 of 2023 is not in it.
    for (const QString &text : {u"MİZAN"_s, u"Sayfa: 1"_s, u"01.01.2024"_s, u"31.12.2024"_s, u"   120.01.001"_s,
                                u"  120.01"_s, u" 120"_s, u"1.234,50"_s, u"765,50"_s, u"Listelenen : 6"_s})
        EXPECT_TRUE(printed.contains(text)) << qPrintable(text);
    // The grand totals of the sub-accounts: 3.234,50 on both sides, the
    // balances 2.000,00 (100.01) and 765,50 + 1.234,50 (120.01.001, 600).
    const qsizetype summary = printed.indexOf(u"Listelenen : 6"_s);
    // indexOf gives -1 when the text is not printed, and fewer than four texts before it would
    // make the slice below start outside the list.
    ASSERT_GE(summary, 4);
    // The four texts before the count are total debit, total credit, debit balances and credit
    // balances. Each total is 1234.50 + 2000; adding the upper levels too would count the lines
    // under 120 three times.
    EXPECT_EQ(printed.mid(summary - 4, 4), (QStringList{u"3.234,50"_s, u"3.234,50"_s, u"2.000,00"_s, u"2.000,00"_s}));
    // Of 6 x 4 amounts, 100, 100.01 and 600 each have two empty ones, and 120, 120.01 and
    // 120.01.001 one each: 6 + 3 = 9.
    EXPECT_EQ(printed.count(u"0,00"_s), 9) << "every empty amount of the rows shows as 0,00";

    // On the second page the same button goes back instead of closing, so the form can still be
    // asked for its state.
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_EQ(enabled(), u"1001 Çıkış"_s);
}

TEST_P(TrialBalanceWindows, TheChartAndAVoucherLineOpenTheSubsidiaryLedgerOnTheirAccount)
{
    ledger::TfMhHesPlan *chart = ledger::mhHesPlanAc(
        session(), {.csorgu = platform::SqlCondition::equals(u"HESAPKODU"_s, u"600"_s), .cActivePage = u"1"_s});
    ASSERT_NE(chart, nullptr);
    chart->findChild<QAction *>(u"HesapEkstre1"_s)->trigger();
    ledger::TfmhMuavinDefteri_Sorgu *fromChart = shown<ledger::TfmhMuavinDefteri_Sorgu>();
    ASSERT_NE(fromChart, nullptr);
    EXPECT_EQ(fromChart->conditionPage().text(u"Edit1"_s), u"600"_s);
    EXPECT_EQ(fromChart->conditionPage().text(u"Edit2"_s), u"600"_s);
    // Both fields held 600, so the 100 in the second field can only have come from this change of
    // the first.
    fromChart->conditionPage().setText(u"Edit1"_s, u"100"_s);
    EXPECT_EQ(fromChart->conditionPage().text(u"Edit2"_s), u"100"_s) << "the first field copied into the second";
    // Deleted here because shown() returns the first visible window of the type, which could
    // otherwise be this one when the voucher's window is looked up.
    delete fromChart;

    ledger::TfmhFisGririsi *voucher = ledger::mhFisGirisiAc(
        {.session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, 1), .cActivePage = u"1"_s});
    ASSERT_NE(voucher, nullptr);
    platform::Dataset &lines = voucher->mhfish();
    ASSERT_EQ(lines.recordCount(), 5);
    lines.setRecNo(3);
    // The expected account is read from the current line instead of written out, so the check does
    // not depend on how the voucher sorts its lines.
    const QString account = lines.fieldByName(u"HESAPKODU"_s).asString();
    voucher->HesapEkstre1->trigger();
    ledger::TfmhMuavinDefteri_Sorgu *fromVoucher = shown<ledger::TfmhMuavinDefteri_Sorgu>();
    ASSERT_NE(fromVoucher, nullptr);
    EXPECT_EQ(fromVoucher->conditionPage().text(u"Edit1"_s), account);
    EXPECT_EQ(fromVoucher->conditionPage().text(u"Edit2"_s), account);
    EXPECT_EQ(fromVoucher->conditionPage().date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    EXPECT_EQ(fromVoucher->conditionPage().date(u"aDateEdit2"_s), QDate(2024, 12, 31));
}

TEST_P(TrialBalanceWindows, TheSubsidiaryLedgerPrintsEachAccountFromItsOpeningBalanceOnPagesOfItsOwnWhenAsked)
{
    session().registry().part<core::FormOpeners>().open(u"mhMuavinDefteri_SorguAc"_s, core::OpenerCall{.session = session()});
    ledger::TfmhMuavinDefteri_Sorgu *form = shown<ledger::TfmhMuavinDefteri_Sorgu>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->conditionPage().text(u"Edit1"_s), QString()) << "the menu opens on no account";

    // One run of the print: the two check boxes, the page count they lead to, and a column title
    // to look for. Three accounts have lines, hence 3 pages when each starts its own.
    const struct
    {
        const char *name;
        bool pagePerAccount;
        bool currency;
        size_t pages;
        QString columnTitle;
    } cases[] = {
        {"local amounts, one page", false, false, 1, u"Bakiye"_s},
        {"a page per account", true, false, 3, u"Bakiye"_s},
        {"with currencies", false, true, 1, u"Borç TL"_s},
    };
    for (const auto &c : cases) {
        // The same window serves all three runs and keeps its selection, so both boxes are set
        // each time, the unchecked ones too.
        form->conditionPage().control<QCheckBox>(u"chkSayfa"_s).setChecked(c.pagePerAccount);
        form->conditionPage().control<QCheckBox>(u"chkDovizli"_s).setChecked(c.currency);
        form->button(u"btnTamam"_s)->trigger();
        if (auto *preview = vexa::testing::shownWindow<framework::ReportPreview>(); preview && c.pagePerAccount)
            vexa::testing::saveScreenshot(*preview, u"muavin-defter"_s);
        const platform::report::PageModel pages = takePreview();
        EXPECT_EQ(pages.pages.size(), c.pages) << c.name;
        const QStringList printed = pageTexts(pages);
        // The balance of 120.01.001 is traced by these amounts: 250,00 brought forward, plus
        // 1234.50 gives 1.484,50 on the debit side (B), minus 2000 gives 515,50 on the credit side
        // (A).
        for (const QString &text : {u"Deniz Ticaret"_s, u"MUAVİN DEFTERİ"_s, u"01.01.2024 - 31.12.2024"_s, c.columnTitle,
                                    u"120.01.001"_s, u"Ayşe Çelik"_s, u"Devir :"_s, u"250,00"_s, u"(B)"_s, u"1.484,50"_s,
                                    u"515,50"_s, u"(A)"_s, u"Toplam :"_s})
            EXPECT_TRUE(printed.contains(text)) << c.name << ": " << qPrintable(text);
        // The opening line is printed once for an account, also for 100.01 and 600, which have
        // nothing before 2024.
        EXPECT_EQ(printed.count(u"Devir :"_s), 3) << c.name << ": 100.01, 120.01.001 and 600";
        EXPECT_EQ(printed.contains(u"Borç TL"_s), c.currency) << c.name;
    }
    EXPECT_TRUE(form->isVisible()) << "the window stays on its selection";
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(TrialBalanceWindows);
