/*
 * Drives the order cross-tab window and the step card against a small seeded database, through the
 * same openers the program uses. Each case gets a fresh session from the fixture, whose rows
 * decide every expected column and balance: stock in hand, one order going out and one coming in.
 * The cross-tab case alternates between the condition page and the result grid of one window, so
 * its later checks depend on the earlier clicks. The openers leave their windows on the session,
 * and the fixture deletes them before the session is torn down.
 */
#include "orders/crosstab/ordercrosstab.h"
#include "orders/crosstab/tfsiptakip.h"
#include "orders/crosstab/tfsiptislem.h"
#include "orders/ordersmodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::Tfsiptakip;
using orders::Tfsiptislem;

namespace {

/// One depot, one customer order of 2 VIDA due in April 2024 and a
/// supplier order of 3 due in May; the working date 15 March 2024.
class OrderCrossTabWindow : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // A skip raised in the base method leaves only that method, so the test for it must follow
        // at once; otherwise the inserts below would run without a prepared session.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().Bugun = QDate(2024, 3, 15);
        grant(u"M_SIPTISLEM"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Müşteri', 'K'), ('S1', 'Tedarikçi', 'T')"_s);
        db().exec(u"INSERT INTO DEPO (DEPOKOD) VALUES ('MRK')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, OK2) VALUES ('VIDA', 'Vida', 'X')"_s);
        // The movement of 10 is the opening stock from which the month balances in the cross-tab
        // are counted.
        db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN) VALUES (1, 'VIDA', 'MRK', 'G', 10, 1)"_s);
        db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, KODU, KAPALI) VALUES (1, 'Alınan', 'C1', 'H'), (2, 'Verilen', 'S1', 'H')"_s);
        // Both lines share the order date :D and differ in their due dates, :A in April and :M in
        // May. The due dates, not the order dates in March, give the month columns NISAN and
        // MAYIS.
        db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, KODU, STOKKOD, MIKTAR, BCARPAN, TESLIMEDILEN, KAPALI, TARIH, "
                  "TERMINTAR) VALUES (1, 1, 'Alınan', 'C1', 'VIDA', 2, 1, 0, 'H', :D, :A), "
                  "(2, 2, 'Verilen', 'S1', 'VIDA', 3, 1, 0, 'H', :D, :M)"_s,
                  {{u"D"_s, platform::civilDateTime(QDate(2024, 3, 20))},
                   {u"A"_s, platform::civilDateTime(QDate(2024, 4, 2))},
                   {u"M"_s, platform::civilDateTime(QDate(2024, 5, 2))}});
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The tests hold plain pointers to their windows, so these are deleted here, while the
        // session they were opened on still exists.
        vexa::testing::deleteWindows<Tfsiptakip, Tfsiptislem>();
        SessionTest::TearDown();
    }
};

// By class, as "151603" opens it: the conditions with the legend and the
// report date on the month's first day; "Ayrıntılı" builds the columns,
// each captioned without its tag, coloured by it, the card's codes hidden
// until asked and the given orders hidden when not wanted; "Geri" returns.
TEST_P(OrderCrossTabWindow, TheDetailedCrossTabByItsTags)
{
    framework::FormSinifAc(session(), u"Tfsiptakip"_s, framework::FormModality::Modeless);
    Tfsiptakip *window = vexa::testing::windowsOf<Tfsiptakip>().value(0);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), u"Müşteri ve Ürün Bazlı Sipariş Takibi"_s);
    framework::ConditionPage &page = window->conditionPage();
    EXPECT_EQ(page.date(u"aDateEdit1"_s), QDate(2024, 3, 1));
    EXPECT_EQ(page.control<QLabel>(u"Memo4"_s).text(), u"3- Mor renk ile listelenen sütun o ay sonundaki stok bakiyesidir."_s);
    EXPECT_FALSE(window->button(u"tbExcel"_s)->isEnabled());

    page.setIndex(u"cmbraportur"_s, 1);
    // Unticking this box is what hides the supplier order's VES column, checked further down; the
    // column still exists in the grid and only its visible flag is off.
    page.control<QCheckBox>(u"CheckBox2"_s).setChecked(false);
    window->listClick();
    ASSERT_FALSE(window->showsQuery());
    EXPECT_TRUE(window->button(u"tbExcel"_s)->isEnabled());
    EXPECT_EQ(window->button(u"tbCikis"_s)->text(), u"Geri"_s);

    framework::GridLevel &level = window->level();
    // Collects captions in grid order, so the comparison checks order as well as visibility.
    // Captions lack the tag that findColumn needs: DEPMRK shows as MRK, and ~~~MAYIS as MAYIS.
    QStringList shown;
    for (int i = 0; i < level.columnCount(); ++i)
        if (level.column(i).visible)
            shown << level.captionOf(i);
    EXPECT_EQ(shown, (QStringList{u"STOKKOD"_s, u"CINSI"_s, u"UYERI"_s, u"MRK"_s, u"C1-N0=1"_s, u"NISAN"_s, u"MAYIS"_s}));
    EXPECT_EQ(level.column(level.findColumn(u"DEPMRK"_s)).background, QColor(Qt::red));
    EXPECT_EQ(level.column(level.findColumn(u"ALSC1-N0=1"_s)).background, QColor(Qt::yellow));
    EXPECT_FALSE(level.column(level.findColumn(u"VESS1-N0=2"_s)).visible);
    // The balance runs on from month to month: 10 - 2 = 8 at the end of April, then 8 + 3 = 11 at
    // the end of May. The hidden supplier order still counts.
    EXPECT_EQ(level.displayText(level.findColumn(u"~~~MAYIS"_s), 1), u"11"_s) << "10 held, 2 to deliver, 3 to come";

    window->exitClick();
    EXPECT_TRUE(window->showsQuery());
    page.control<QCheckBox>(u"CheckBox4"_s).setChecked(true);
    // The changed condition takes effect only when the list is built again. Columns are looked up
    // by name afresh, since an index from the first listing need not hold for the second.
    window->listClick();
    EXPECT_TRUE(level.column(level.findColumn(u"ok2ÖKod2"_s)).visible);
    EXPECT_EQ(level.displayText(level.findColumn(u"ok2ÖKod2"_s), 1), u"X"_s);
}

// The step codes through "331722"'s opener: a default product group starts
// a new step of that group on the entry page.
TEST_P(OrderCrossTabWindow, TheStepCodesStartANewStepOfTheDefaultGroup)
{
    Tfsiptislem *card = orders::siptislemAc(session(), {.DefDeger = u"KAZAN"_s});
    ASSERT_TRUE(card);
    // Insert state shows that the card opened on a new, unsaved record and not on an existing
    // step.
    EXPECT_EQ(card->record().state(), platform::Dataset::State::Insert);
    EXPECT_EQ(card->record().fieldByName(u"ISLEMTIPI"_s).asString(), u"KAZAN"_s);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(OrderCrossTabWindow);
