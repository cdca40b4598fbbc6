#include "stock/analysis/depotlists.h"
#include "stock/analysis/depotlistsmessages.h"
#include "stock/analysis/tfsordepodurum2.h"
#include "stock/analysis/tfstok_hareketsiz_rap.h"

#include "core/openers/formopeners.h"
#include "core/settings/formats.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/groupbybox.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/band.h"
#include "platform/report/pagemodel.h"
#include "tests/stock/model/movementlines.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/reportpreviews.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using vexa::testing::pageTexts;
using vexa::testing::takePreview;

namespace {

class DepotLists : public vexa::testing::StockWindowTest
{
protected:
    /// The rows of `statement`, each as its columns `names` joined by "|".
    QStringList rowsOf(const framework::SqlStatement &statement, const QStringList &names)
    {
        platform::QueryDataset rows(session().DBConn);
        rows.setSql(statement.sql, statement.params);
        rows.open();
        QStringList list;
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList values;
            for (const QString &name : names)
                values << rows.fieldByName(name).asString();
            list << values.join(u'|');
        }
        return list;
    }

    template <class Window>
    Window *open(const QString &opener)
    {
        session().registry().part<core::FormOpeners>().open(opener, core::OpenerCall{.session = session()});
        return vexa::testing::shownWindow<Window>();
    }

    vexa::testing::MovementLines lines;
};

/// Cards with a sale on the reference day (ONGUN), a sale on the window's
/// first day late in the evening (ILKGUN), a sale the day before it
/// (ONCE), a purchase only (ALIS), no movement (HIC) and a card of another
/// group (BASKA); a line without a stock code in the window.
class NonMovingStock : public DepotLists
{
protected:
    void SetUp() override
    {
        DepotLists::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1) VALUES ('ALIS', 'a', 'M', 'G1'), "
                  "('BASKA', 'b', 'M', 'G2'), ('HIC', 'h', 'M', 'G1'), ('ILKGUN', 'i', 'M', 'G1'), "
                  "('ONCE', 'o', 'M', 'G1'), ('ONGUN', 'g', 'M', 'G1')"_s);
        lines.add("ONGUN", "C", 1, 10, at(31, 23));
        lines.add("ILKGUN", "C", 1, 10, at(21, 23));
        lines.add("ONCE", "C", 1, 10, at(20, 23));
        lines.add("ALIS", "G", 1, 10, at(25));
        lines.add("BASKA", "G", 1, 10, at(25));
        lines.write(db());
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, GC, MIKTAR, BCARPAN, TARIH) "
                  "VALUES (99, 99, 'Satış', 'C', 1, 1, :T)"_s,
                  {{u"T"_s, platform::civil(at(25))}});
    }

    QStringList listed(NonMovingKind kind, const QString &group = {})
    {
        NonMovingStockOptions o;
        o.reference = QDate(2024, 3, 31);
        o.days = 10;
        o.kind = kind;
        o.group = group;
        QStringList codes = rowsOf(nonMovingStockStatement(o, u"STOKKOD, CINSI"_s), {u"STOKKOD"_s});
        codes.sort();
        return codes;
    }
};

// Both ends of the window count as moved, whatever the hour; a card never
// moved is listed; a kind counts only its own lines; a line without a
// stock code hides no card.
TEST_P(NonMovingStock, ListsTheCardsWithoutMovementsInTheWindow)
{
    const struct
    {
        NonMovingKind kind;
        QString group;
        QStringList expected;
    } cases[] = {
        {NonMovingKind::All, {}, {u"HIC"_s, u"ONCE"_s}},
        {NonMovingKind::Sales, {}, {u"ALIS"_s, u"BASKA"_s, u"HIC"_s, u"ONCE"_s}},
        {NonMovingKind::Purchases, {}, {u"HIC"_s, u"ILKGUN"_s, u"ONCE"_s, u"ONGUN"_s}},
        {NonMovingKind::Sales, u"G1"_s, {u"ALIS"_s, u"HIC"_s, u"ONCE"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(listed(c.kind, c.group), c.expected) << nonMovingKindName(c.kind).toStdString() << c.group.toStdString();
}

// The menu's window: the design's columns, the warnings that keep the
// conditions, more days than the list takes set back, the count shown.
TEST_P(NonMovingStock, WindowChecksItsConditionsAndCounts)
{
    auto *form = open<Tfstok_hareketsiz_rap>(u"stok_hareketsiz_rapAc"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Hareket Görmeyen Stoklar Listesi"_s);
    framework::ConditionPage &page = form->conditionPage();
    EXPECT_EQ(page.date(u"aDateEdit1"_s), session().Bugun);
    EXPECT_EQ(page.number(u"aCalcEdit1"_s), 90);
    EXPECT_EQ(page.text(u"aCalcEdit1"_s), u"90"_s) << "days are whole";

    page.setDate(u"aDateEdit1"_s, QDate());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.lastText(), messages::NonMovingReferenceMissing);
    EXPECT_TRUE(form->showsQuery());

    page.setDate(u"aDateEdit1"_s, QDate(2024, 3, 31));
    page.setNumber(u"aCalcEdit1"_s, 0);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.lastText(), messages::NonMovingDaysMissing);
    EXPECT_TRUE(form->showsQuery());

    page.setNumber(u"aCalcEdit1"_s, 90001);
    form->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form->showsQuery());
    EXPECT_EQ(page.number(u"aCalcEdit1"_s), 90000);
    EXPECT_EQ(page.text(u"aCalcEdit1"_s), u"90.000"_s);
    EXPECT_EQ(form->query().recordCount(), 1); // only the card never moved
    EXPECT_EQ(form->query().fieldByName(u"STOKKOD"_s).asString(), u"HIC"_s);
    EXPECT_EQ(form->lblKayitsay().text(), u"Kayıt sayısı : 1"_s);
    EXPECT_TRUE(form->button(u"tbdizayn"_s)->isEnabled());
}

/// Depot MERKEZ: card A (group G1) to account 120 in and out to zero, in
/// fractions that cancel out, and 3 in without an account; 2 in of a code
/// without a card; card B (group G2) 4 in at 130 in depot YAN.
class CustomerDepots : public DepotLists
{
protected:
    void SetUp() override
    {
        DepotLists::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1) VALUES ('A', 'Vida', 'M', 'G1'), "
                  "('B', 'Somun', 'M', 'G2')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Alıcı'), ('130', 'Satıcı')"_s);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez Depo'), ('YAN', 'Yan Depo')"_s);
        lines.add("A", "G", 0.1, 1, at(1)).KODU = u"120"_s;
        lines.add("A", "G", 0.2, 1, at(2)).KODU = u"120"_s;
        lines.add("A", "C", 0.3, 1, at(3)).KODU = u"120"_s;
        lines.add("A", "G", 3, 1, at(4));
        lines.add("YOK", "G", 2, 1, at(5));
        stock::StockMovement &b = lines.add("B", "G", 4, 1, at(6));
        b.KODU = u"130"_s;
        b.DEPOKOD = u"YAN"_s;
        lines.write(db());
    }

    QStringList listed(const CustomerDepotOptions &o)
    {
        return rowsOf(customerDepotStatement(o), {u"DEPOKOD"_s, u"DEPOADI"_s, u"STOKKOD"_s, u"CINSI"_s, u"KODU"_s,
                                                  u"FIRMA"_s, u"GMIKTAR"_s, u"CMIKTAR"_s, u"BAKIYE"_s});
    }
};

// Balances that cancel out are left out; lines without an account group
// under an empty code; the group filter drops codes without a card; a
// range with one side filled bounds that side.
TEST_P(CustomerDepots, ListsTheNonZeroBalancesPerDepotStockAndAccount)
{
    const QString a = u"MERKEZ|Merkez Depo|A|Vida|||3|0|3"_s;
    const QString missing = u"MERKEZ|Merkez Depo|YOK||||2|0|2"_s;
    const QString b = u"YAN|Yan Depo|B|Somun|130|Satıcı|4|0|4"_s;
    const struct
    {
        QString CustomerDepotOptions::*condition;
        QString value;
        QStringList expected;
    } cases[] = {
        {nullptr, {}, {a, missing, b}},
        {&CustomerDepotOptions::group, u"G1"_s, {a}},
        {&CustomerDepotOptions::depotFrom, u"YAN"_s, {b}},
        {&CustomerDepotOptions::depotTo, u"MERKEZ"_s, {a, missing}},
        {&CustomerDepotOptions::accountFrom, u"125"_s, {b}},
        {&CustomerDepotOptions::stock, u"B"_s, {b}},
    };
    for (const auto &c : cases) {
        CustomerDepotOptions o;
        if (c.condition)
            o.*c.condition = c.value;
        EXPECT_EQ(listed(o), c.expected) << c.value.toStdString();
    }
}

TEST_P(CustomerDepots, WindowListsInItsDesign)
{
    auto *form = open<TfSorDepoDurum2>(u"SorDepoDurum2Ac"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Depo Bakiye Listesi (Müşteri)"_s);
    EXPECT_FALSE(form->button(u"tbRapor2"_s)->isEnabled());
    form->conditionPage().setText(u"edit5"_s, u"YAN"_s);
    form->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form->showsQuery());
    EXPECT_EQ(form->query().recordCount(), 1);
    EXPECT_EQ(form->query().fieldByName(u"BAKIYE"_s).asFloat(), 4);
    EXPECT_TRUE(form->button(u"tbRapor2"_s)->isEnabled());
}

// A column's title dropped on the group-by box groups the grid by it and
// takes it out of the rows; "✕" ends the grouping. "Rapor" prints a band
// and a sum per depot whatever the grid is grouped by.
TEST_P(CustomerDepots, GroupByBoxAndReportPerDepot)
{
    session().slot<core::Formats>().CarDec = 2;
    auto *form = open<TfSorDepoDurum2>(u"SorDepoDurum2Ac"_s);
    ASSERT_NE(form, nullptr);
    form->button(u"tbListe"_s)->trigger();
    ASSERT_EQ(form->query().recordCount(), 3);
    framework::GridLevel &shown = form->level();
    const int account = shown.findColumn(u"KODU"_s);
    ASSERT_GE(account, 0);
    ASSERT_NE(form->groupByBox(), nullptr);
    framework::GroupByBox &box = *form->groupByBox();
    ASSERT_TRUE(box.isVisible());
    std::unique_ptr<QMimeData> title(framework::GroupByBox::columnData(account));
    ASSERT_TRUE(box.drop(*title));
    QApplication::processEvents();
    EXPECT_EQ(shown.groupColumn(), account);
    EXPECT_FALSE(shown.column(account).visible);
    ASSERT_EQ(shown.groups().size(), 2u) << "the lines without an account, and 130";
    EXPECT_EQ(shown.groups().back().text, u"130"_s);
    EXPECT_NE(box.findChild<QLabel *>()->text().indexOf(u"Müşteri Kodu"_s), -1);

    form->button(u"tbRapor1"_s)->trigger();
    const platform::report::PageModel pages = takePreview();
    const QStringList report = pageTexts(pages);
    const qsizetype merkez = report.indexOf(u"Depo Kodu : MERKEZ / Merkez Depo"_s);
    const qsizetype yan = report.indexOf(u"Depo Kodu : YAN / Yan Depo"_s);
    ASSERT_GE(merkez, 0);
    ASSERT_GT(yan, merkez);
    // Each depot's band carries the column titles under it; every other
    // row is shaded, from the first of each depot: one of MERKEZ's two
    // rows, YAN's one.
    const QStringList titles{u"Stok Kod"_s, u"Stok Adı"_s, u"Gir. Miktar"_s, u"Çık. Miktar"_s,
                             u"Bakiye"_s,   u"Müşteri Kodu"_s, u"Firma Adı"_s};
    EXPECT_EQ(report.mid(merkez + 1, titles.size()), titles);
    EXPECT_EQ(report.mid(yan + 1, titles.size()), titles);
    EXPECT_EQ(report.count(u"Stok Kod"_s), 2) << "under the depots only, not at the page's head";
    ASSERT_EQ(pages.pages.size(), 1u);
    ASSERT_EQ(pages.pages[0].fills.size(), 2u);
    for (const platform::report::PlacedFill &fill : pages.pages[0].fills)
        EXPECT_EQ(fill.color, platform::report::LightRowShade);
    EXPECT_TRUE(report.contains(u"Müşteri-Depo Bakiye Listesi"_s));
    const qsizetype merkezSum = report.indexOf(u"5,00"_s);
    EXPECT_GT(merkezSum, merkez) << "MERKEZ's 3 and 2";
    EXPECT_LT(merkezSum, yan);
    EXPECT_GT(report.lastIndexOf(u"4,00"_s), yan);
    EXPECT_EQ(report.last(), u"Listelenen Kayıt : 3"_s);

    box.findChild<QToolButton *>()->click();
    EXPECT_EQ(shown.groupColumn(), -1);
    EXPECT_TRUE(shown.column(account).visible);
}

VEXA_INSTANTIATE_BACKENDS(NonMovingStock);
VEXA_INSTANTIATE_BACKENDS(CustomerDepots);

} // namespace
