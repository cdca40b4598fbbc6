/*
 * Tests the stock balance window in its three modes: plain list, detailed list and inventory. The
 * fixture writes purchases and sales whose averages and first-in-first-out costs can be worked out
 * by hand, and registers the SQL functions for currency conversion and FIFO. Each test opens a
 * window through the registered opener with a flag for the mode, sets conditions, lists, and reads
 * both the grid and the pages of the printed report. Going back to the conditions keeps the
 * window, so one test can compare several methods on the same data.
 */
#include "stock/stockmessages.h"
#include "stock/balancelist/stockbalancelist.h"
#include "stock/balancelist/tfstokbakiyesor.h"
#include "stock/stockmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/gridlevel.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "stock/prices/fifofunction.h"
#include "tests/core/sessiontest.h"
#include "tests/support/reportpreviews.h"
#include "tests/support/screenshot.h"
#include "treasury/rates/paracevir.h"
#include "treasury/treasurymessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using vexa::testing::pageTexts;
using vexa::testing::takePreview;

namespace {

/// Two cards in TL: VIDA bought 10 at 8 and 10 at 12 and sold 15, SOMUN
/// bought 5 at 4 and sold 5.
class StockBalanceWindow : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        StockModule().registerInto(session().registry());
        // With the table emptied first, TL is the one currency known, so any other code is certain
        // to be missing.
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')"_s);
        // VIDA's card price of 9 differs from its average cost of 10 and its last purchase price
        // of 12, so a result taken from the card instead of the movements would show.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, GIRFIYAT, GIRPCNS, KDV) VALUES "
                  "('VIDA', 'Vida', 'ADET', 'M', 9, 'TL', 20), ('SOMUN', 'Somun', 'ADET', 'M', 4, 'TL', 20)"_s);
        // The fourth argument is the amount of the whole line, not a unit price: 80 for 10 pieces
        // is 8 each, and 120 for 10 is 12 each.
        line("VIDA", "G", 10, 80, 1);
        line("VIDA", "G", 10, 120, 2);
        line("VIDA", "C", 15, 300, 3);
        line("SOMUN", "G", 5, 20, 1);
        line("SOMUN", "C", 5, 40, 2);
    }

    void TearDown() override
    {
        // The window is deleted before the session it was opened with is taken down. The pointer
        // is null if a test has already deleted the window, and deleting null does nothing.
        delete m_form.data();
        SessionTest::TearDown();
    }

    // The window's queries run inside the database engine, so the functions they call are added
    // through this hook of the session fixture.
    void addSqlFunctions(core::SqlFunctions &functions) override
    {
        functions.add(treasury::paracevirFunction());
        functions.add(fifoFunction());
    }

    // Writes one movement in TL at depot MERKEZ, in February 2024. The running key serves as the
    // reference and, raised by 100, as the slip number, so every line has a slip of its own.
    void line(const char *code, const char *gc, double quantity, double amount, int day)
    {
        ++m_key;
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, FISTURU, TARIH, MIKTAR, BCARPAN, DOVKOD, NETTUTARD, "
                  "DEPOKOD) VALUES (:R, :F, :K, :GC, :T, :D, :M, 1, 'TL', :N, 'MERKEZ')"_s,
                  {{u"R"_s, m_key},
                   {u"F"_s, 100 + m_key},
                   {u"K"_s, QString::fromLatin1(code)},
                   {u"GC"_s, QString::fromLatin1(gc)},
                   {u"T"_s, QString::fromUtf8(*gc == 'G' ? "Alış" : "Satış")},
                   {u"D"_s, platform::civilDateTime(QDate(2024, 2, day), QTime(9, 0))},
                   {u"M"_s, quantity},
                   {u"N"_s, amount}});
    }

    TfStokBakiyeSor &open(const char *flag)
    {
        // Without a flag the arguments stay empty, which selects the plain list.
        QVariantHash arguments;
        if (flag)
            arguments.insert(QLatin1String(flag), true);
        session().registry().part<core::FormOpeners>().open(u"StokBakiyeSorAc"_s,
                                                            core::OpenerCall{.session = session(), .extras = arguments});
        // The opener hands back no pointer here, so the window is found among the visible
        // top-level ones. A test that opens several has to delete the previous one first.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<TfStokBakiyeSor *>(w); f && f->isVisible())
                m_form = f;
        EXPECT_TRUE(m_form);
        // Otherwise closing the window could destroy it while the test still holds the returned
        // reference.
        m_form->setAttribute(Qt::WA_DeleteOnClose, false);
        return *m_form;
    }

    // Becomes null by itself when the window is deleted, so the loop over the modes and TearDown
    // may both delete through it.
    QPointer<TfStokBakiyeSor> m_form;
    double m_key = 0;
};

TEST_P(StockBalanceWindow, EachMenuEntryOpensItsModeWithItsMethods)
{
    // A null flag stands for the plain list. `inventory` decides which controls are usable:
    // ComboBox3 belongs to the two lists, while the radio group and the two check boxes belong to
    // the inventory.
    const struct
    {
        const char *flag;
        const char *caption;
        const char *design;
        QStringList methods;
        bool inventory;
    } cases[] = {
        {nullptr, "Stok Bakiye Listesi", "L_STOKB2", {u"Stok Kart Alış/Satış"_s, u"Stok Hareket"_s}, false},
        {"lDetay", "Stok Bakiye Listesi", "L_STOKB3", {u"Stok Kart Alış/Satış"_s, u"Stok Hareket"_s}, false},
        {"lEnvanter", "Stok Envanter", "L_STOKB1",
         {u"Stok Kart Alış/Satış"_s, u"Stok Hareket(Ortalama)"_s, u"Stok Hareket(FIFO)"_s}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.design);
        TfStokBakiyeSor &form = open(c.flag);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form.cListe, QLatin1String(c.design));
        framework::ConditionPage &page = form.conditionPage();
        auto &methods = page.control<QComboBox>(u"ComboBox4"_s);
        QStringList items;
        for (int i = 0; i < methods.count(); ++i)
            items << methods.itemText(i);
        EXPECT_EQ(items, c.methods);
        EXPECT_EQ(methods.currentIndex(), 0);
        EXPECT_EQ(page.text(u"Edit13"_s), u"TL"_s);
        EXPECT_EQ(page.text(u"ComboBox2"_s), u"H"_s);
        EXPECT_EQ(page.control<QComboBox>(u"ComboBox3"_s).isEnabled(), !c.inventory);
        EXPECT_EQ(page.control<QGroupBox>(u"RadioGroup1"_s).isEnabled(), c.inventory);
        // isVisibleTo asks whether the box would show if the form did, so the answer does not
        // depend on the state of the form itself.
        EXPECT_EQ(page.control<QCheckBox>(u"chkKDVHar"_s).isVisibleTo(&form), c.inventory);
        EXPECT_EQ(page.control<QCheckBox>(u"CheckBox1"_s).isVisibleTo(&form), c.inventory);
        EXPECT_FALSE(form.button(u"tbRapor1"_s)->isEnabled());
        EXPECT_FALSE(form.button(u"tbdizayn"_s)->isEnabled());
        // Leaves no older window for the next open() to find.
        delete m_form.data();
    }
}

TEST_P(StockBalanceWindow, TheInventoryListsCountsAndPrintsByTheChosenMethod)
{
    TfStokBakiyeSor &form = open("lEnvanter");
    framework::ConditionPage &page = form.conditionPage();
    page.setIndex(u"ComboBox4"_s, 1);
    // Typed in small letters on purpose; the listing must both find the currency and write its
    // code back in capitals.
    page.setText(u"Edit13"_s, u"tl"_s);
    form.button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form.showsQuery());
    EXPECT_EQ(page.text(u"Edit13"_s), u"TL"_s) << "upper-cased in the edit";
    EXPECT_EQ(form.cDovAdi(), u"Türk Lirası"_s);
    EXPECT_EQ(form.lblKayitSay->text(), u"Kayıt Sayısı : 1"_s) << "SOMUN's balance is 0";
    // The column's index is kept and used again after the second listing, where the same column
    // must have become visible.
    const int sold = form.level().findColumn(u"SMMALIYET"_s);
    ASSERT_GE(sold, 0);
    EXPECT_FALSE(form.level().column(sold).visible) << "the sold cost without its check box";
    platform::MemoryDataset &rows = form.list().rows();
    // The average method: (80 + 120) / 20 = 10 a piece, and the 20 - 15 = 5 left are worth 50.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"BFIYAT"_s).asFloat(), 10);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"BTUTAR"_s).asFloat(), 50);
    vexa::testing::saveScreenshot(form, u"stokenvanter-liste"_s);

    form.button(u"tbRapor1"_s)->trigger();
    const QStringList report = pageTexts(takePreview());
    EXPECT_TRUE(report.contains(u"Stok Envanter (Türk Lirası)"_s));
    EXPECT_TRUE(report.contains(u"Bakiye Tutar"_s));
    // The report follows the grid, so a column hidden there must not be printed either.
    EXPECT_FALSE(report.contains(u"Sat. Mal. Maliyeti"_s));
    EXPECT_TRUE(report.contains(u"50,00"_s));
    EXPECT_TRUE(report.contains(u"Listelenen Kayıt Sayısı : 1"_s));

    // Back, with the sold cost and the zero balances.
    form.button(u"tbCikis"_s)->trigger();
    ASSERT_TRUE(form.showsQuery());
    page.control<QCheckBox>(u"CheckBox1"_s).setChecked(true);
    // Index 0 lets items without a balance in, so SOMUN joins VIDA and the count goes from 1 to 2.
    page.setIndex(u"ComboBox2"_s, 0);
    form.button(u"tbListe"_s)->trigger();
    EXPECT_TRUE(form.level().column(sold).visible);
    EXPECT_EQ(form.lblKayitSay->text(), u"Kayıt Sayısı : 2"_s);
    form.button(u"tbRapor1"_s)->trigger();
    const QStringList withSold = pageTexts(takePreview());
    EXPECT_TRUE(withSold.contains(u"Sat. Mal. Maliyeti"_s));
    EXPECT_TRUE(withSold.contains(u"170,00"_s)) << "VIDA's 15 at 10 and SOMUN's 5 at 4";

    // FIFO: VIDA's 15 took the 10 at 8 and 5 of the 10 at 12.
    form.button(u"tbCikis"_s)->trigger();
    page.setIndex(u"ComboBox4"_s, 2);
    form.button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form.showsQuery());
    // The zero balances are still switched on, so the list has two rows and VIDA's has to be
    // looked up before its fields are read.
    ASSERT_TRUE(rows.locate(u"STOKKOD"_s, u"VIDA"_s));
    // The 5 pieces left all come from the second purchase: 5 x 12 = 60. Those sold cost 10 x 8 + 5
    // x 12 = 140, and together the two make the 200 paid.
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"BFIYAT"_s).asFloat(), 12);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"BTUTAR"_s).asFloat(), 60);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"SMMALIYET"_s).asFloat(), 140);
    vexa::testing::saveScreenshot(form, u"stokenvanter-fifo"_s);
    form.button(u"tbRapor1"_s)->trigger();
    const QStringList fifo = pageTexts(takePreview());
    EXPECT_TRUE(fifo.contains(u"60,00"_s));
    EXPECT_TRUE(fifo.contains(u"160,00"_s)) << "the sold cost's sum: VIDA's 140 and SOMUN's 20";
}

// A refused currency must leave the window usable: the same form lists and prints once the code is
// corrected, without being opened again.
TEST_P(StockBalanceWindow, AnUnknownCurrencyStaysOnTheConditions)
{
    TfStokBakiyeSor &form = open(nullptr);
    form.conditionPage().setText(u"Edit13"_s, u"XX"_s);
    form.button(u"tbListe"_s)->trigger();
    EXPECT_TRUE(form.showsQuery());
    EXPECT_EQ(messages.takeTexts(), QStringList{vexa::treasury::messages::ReportCurrencyNotFound});

    form.conditionPage().setText(u"Edit13"_s, u"TL"_s);
    form.button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form.showsQuery());
    form.button(u"tbRapor1"_s)->trigger();
    const QStringList report = pageTexts(takePreview());
    EXPECT_TRUE(report.contains(u"Stok Bakiye Listesi (Türk Lirası)"_s));
    EXPECT_TRUE(report.contains(u"Giriş Tutar"_s));
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(StockBalanceWindow);
