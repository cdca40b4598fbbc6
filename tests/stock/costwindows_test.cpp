/*
 * Drives the cost calculator and the cost list by code as a user would by hand, and checks the
 * figures, captions and buttons they show. The fixture seeds one stock whose two purchases cost
 * 100 and 300 a unit, so the date a sale is costed at decides its cost. The calculator is fed
 * first with sale lines built in memory, then with the rows of a listed cost list, which it is
 * opened from. The last test reaches the list through the opener registry by name and has to
 * search for its window.
 */
#include "stock/costcalculator/tfstokmaliyet.h"
#include "stock/costlist/tfstokmaliyetlst.h"

#include "core/openers/formopeners.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/stock/stockwindowtest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

// The year is fixed at 2025, so every date made here falls inside the range the cost list is
// queried with; month and day alone place a sale before or after the March purchase.
QDateTime costDay(int month, int d)
{
    return platform::civilDateTime(QDate(2025, month, d));
}

/// VIDA bought 10 for 1,000 TL in January and 10 for 3,000 TL in March
/// 2025, and sold on three invoices (one of another account, one of
/// representative P1), besides a sale without a slip and a purchase.
class CostWindows : public vexa::testing::StockWindowTest
{
protected:
    // The base sets up first because db() is used right after it.
    void SetUp() override
    {
        StockWindowTest::SetUp();
        // A skip raised in the base's SetUp only leaves that function, so without this test the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // The card's own price of 7 differs from both purchase prices, 100 and 300, so a cost
        // taken from the card would not pass for one taken from the movements.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS, SGRUP1) VALUES ('VIDA', 'Vida', 7, 'TL', 'G1')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, TEMSILCI) VALUES ('120', 'Müşteri', 'T1'), ('121', 'Öteki', 'T2')"_s);
        // Only slips 11 and 12 get a header. Sale 5 below names slip 13, which has none, and is
        // still expected in the list: what keeps a sale out is a slip number of 0, as on sale 6,
        // not a missing header.
        db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, PKODU, TARIH) VALUES "
                  "(11, 'Satış', '120', 'F-11', 'P1', :T1), (12, 'Satış', '121', 'F-12', 'P2', :T2)"_s,
                  {{u"T1"_s, costDay(2, 1)}, {u"T2"_s, costDay(4, 1)}});
        const struct
        {
            int refno, fisno, month;
            const char *gc, *kind, *account;
            double quantity, amount;
        } lines[] = {
            {1, 1, 1, "G", "Alış", "", 10, 1000},   {2, 2, 3, "G", "Alış", "", 10, 3000},
            {3, 11, 2, "C", "Satış", "120", 2, 500}, {4, 12, 4, "C", "Satış", "121", 1, 400},
            {5, 13, 5, "C", "Satış", "120", 1, 300}, {6, 0, 5, "C", "Satış", "120", 9, 900},
        };
        // Net price and floor amount are derived from each line: sale 3, 2 for 500, gets a price
        // of 500 / 2 = 250 and a floor amount of 250. TUTAR and TUTARTL take the same bound value,
        // as the lines are in TL.
        for (const auto &l : lines)
            db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, FISTURU, KODU, TARIH, MIKTAR, BCARPAN, TUTAR, "
                      "TUTARTL, DOVKOD, INDIRIM, NETFIYAT, DIPFIYAT, DIPTUTAR) "
                      "VALUES (:R, :F, 'VIDA', :GC, :K, :KODU, :T, :M, 1, :A, :A, 'TL', 0, :P, 0, :D)"_s,
                      {{u"R"_s, l.refno},
                       {u"F"_s, l.fisno},
                       {u"GC"_s, QLatin1String(l.gc)},
                       {u"K"_s, QString::fromUtf8(l.kind)},
                       {u"KODU"_s, QLatin1String(l.account)},
                       {u"T"_s, costDay(l.month, 5)},
                       {u"M"_s, l.quantity},
                       {u"A"_s, l.amount},
                       {u"P"_s, l.amount / l.quantity},
                       {u"D"_s, l.amount / 2}});
    }

    // Gives the last of the open calculators, or nullptr when there is none; the test of the
    // missing right relies on that nullptr to show that no window came up.
    static Tfstokmaliyet *calculatorShown()
    {
        const QList<Tfstokmaliyet *> calculators = vexa::testing::windowsOf<Tfstokmaliyet>();
        return calculators.isEmpty() ? nullptr : calculators.last();
    }

    // A field without a column gives a text no footer can equal, so the comparison fails with a
    // readable reason instead of asking the grid for column -1.
    static QString footer(framework::ListReportWindow &window, const char *field)
    {
        const int column = window.level().findColumn(QLatin1String(field));
        return column < 0 ? u"(no column)"_s : window.grid().footerText(window.level(), column);
    }
};

TEST_P(CostWindows, TheCalculatorOpensOnTheParametersMethodAndListsWithItsFooters)
{
    platform::MemoryDataset lines;
    for (const char *name : {"STOKKOD"})
        lines.addField(QLatin1String(name), platform::FieldType::Text, 30);
    // All six fields have to exist, but the rows below fill only MIKTAR, TUTARTL and DIPTUTAR; the
    // discount and the two prices stay unset.
    for (const char *name : {"MIKTAR", "TUTARTL", "INDIRIM", "NETFIYAT", "DIPFIYAT", "DIPTUTAR"})
        lines.addField(QLatin1String(name), platform::FieldType::Float);
    lines.open();
    // The second sale has no floor amount, which is what tells the SAT_DIP footer apart from a
    // plain ratio of the totals.
    const struct
    {
        double quantity, amount, floor;
    } sold[] = {{2, 500, 400}, {1, 150, 0}};
    for (const auto &l : sold) {
        lines.append();
        lines.fieldByName(u"STOKKOD"_s).setValue(u"VIDA"_s);
        lines.fieldByName(u"MIKTAR"_s).setValue(l.quantity);
        lines.fieldByName(u"TUTARTL"_s).setValue(l.amount);
        lines.fieldByName(u"DIPTUTAR"_s).setValue(l.floor);
        lines.post();
    }
    // The parameter selects a method by its whole text, whatever its case: the lower-case name
    // gives index 1, while the beginning of the name and an empty text select nothing, -1.
    const struct
    {
        const char *parameter;
        int index;
    } openings[] = {{"ortalama (tarih kontrol)", 1}, {"Ortalama (Tarih", -1}, {"", -1}};
    for (const auto &o : openings) {
        // The parameter is set before the window opens, since the choice is checked straight after
        // opening.
        setParameter(u"STK_MALIYET"_s, QString::fromUtf8(o.parameter));
        Tfstokmaliyet *form = stokmaliyetAc(session(), lines, {.cBaslik = u"Stok Maliyet"_s, .dTarih = QDate(2025, 2, 15)});
        EXPECT_EQ(form->conditionPage().index(u"cmbMaliyet"_s), o.index) << o.parameter;
        EXPECT_EQ(form->conditionPage().control<QComboBox>(u"cmbMaliyet"_s).count(), 4);
        EXPECT_EQ(form->conditionPage().text(u"cbDoviz"_s), u"TL"_s);
        EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());
        // The opener hands back a plain pointer, so the loop deletes each window itself before the
        // next one opens with another parameter.
        delete form;
    }

    setParameter(u"STK_MALIYET"_s, u"Ortalama (Tarih Kontrol)"_s);
    // 15 February lies between the two purchases, so only January's 10 for 1,000 count. A date
    // after March would give (1,000 + 3,000) / 20 = 200 a unit and other footers.
    Tfstokmaliyet *form = stokmaliyetAc(session(), lines, {.cBaslik = u"Stok Maliyet"_s, .dTarih = QDate(2025, 2, 15)});
    // The currency is emptied on purpose: the title after listing still has to name TL.
    form->conditionPage().setText(u"cbDoviz"_s, QString());
    form->tbListeClick();
    ASSERT_FALSE(form->showsQuery());
    EXPECT_EQ(form->windowTitle(), u"Stok Maliyet - Maliyet hesabı: Ortalama (Tarih Kontrol)  - Rapor Döviz Cinsi: TL"_s);
    EXPECT_TRUE(form->button(u"tbRapor2"_s)->isEnabled());
    // January's 100 a unit: 200 and 100 against 500 and 150 net.
    EXPECT_EQ(footer(*form, "ALISNET"), u"300,00"_s);
    // Net sales of 500 + 150 less the cost of 300.
    EXPECT_EQ(footer(*form, "KAR"), u"350,00"_s);
    // 350 / 300 gives 116,67. The rows alone give (500 - 200) / 200 = 150 and (150 - 100) / 100 =
    // 50, whose average would be 100.
    EXPECT_EQ(footer(*form, "KARY"), u"116,67"_s) << "the overall percentage, not the rows' average (150 and 50)";
    // 500 / 400 gives 1,25; counting the sale without a floor amount would give 650 / 400, about
    // 1,63.
    EXPECT_EQ(footer(*form, "SAT_DIP"), u"1,25"_s) << "only the line with a floor amount";
    vexa::testing::saveScreenshot(*form, u"cost-calculator"_s);

    // Leaving the listing goes back to the conditions and restores the plain title; the second
    // press is made from there.
    form->tbCikisClick();
    EXPECT_TRUE(form->showsQuery());
    EXPECT_EQ(form->windowTitle(), u"Stok Maliyet"_s);
    form->tbCikisClick();
}

// Lists under one condition at a time, then opens the calculator from the unfiltered list, first
// without its right and then with it, and compares the cost of each sale.
TEST_P(CostWindows, TheCostListListsSalesWithASlipAndCostsEachAtItsOwnDate)
{
    TfStokMaliyetLst *list = StokMaliyetLstAc(session());
    framework::ConditionPage &page = list->conditionPage();
    // The representatives' captions keep the blank they end in.
    QStringList captions;
    for (const QLabel *label : list->queryPage().findChildren<QLabel *>())
        captions << label->text();
    EXPECT_TRUE(captions.contains(u"Cari Müşteri Temsilcisi "_s)) << qPrintable(captions.join(u'|'));
    EXPECT_TRUE(captions.contains(u"Fat. Müşteri Temsilcisi "_s));
    page.setDate(u"aDateEdit3"_s, QDate(2025, 1, 1));
    page.setDate(u"aDateEdit4"_s, QDate(2025, 12, 31));
    // Each condition reads another source: 120 is the account on the sale, T2 the representative
    // on account 121's card, P1 the one on the header of slip 11. P1 therefore finds sale 3 alone,
    // though sale 5 is of the same account. No stock has the group G2, which covers the empty
    // list.
    const struct
    {
        const char *condition, *value;
        QList<double> refnos;
    } cases[] = {
        {"", "", {3, 4, 5}},
        {"edCari1", "120", {3, 5}},
        {"edCTemsilci", "T2", {4}},
        {"edFTemsilci", "P1", {3}},
        {"Edit7", "G2", {}},
    };
    for (const auto &c : cases) {
        if (*c.condition)
            page.setText(QLatin1String(c.condition), QLatin1String(c.value));
        list->listClick();
        platform::QueryDataset &rows = list->query();
        QList<double> refnos;
        for (rows.first(); !rows.eof(); rows.next())
            refnos << rows.fieldByName(u"REFNO"_s).asFloat();
        EXPECT_EQ(refnos, c.refnos) << c.condition;
        EXPECT_EQ(list->countLabel().text(), u"Kayıt Sayısı: "_s + QString::number(c.refnos.size())) << c.condition;
        // The condition is emptied again so that the next case filters by its own condition alone.
        if (*c.condition)
            page.setText(QLatin1String(c.condition), QString());
        list->exitClick();
    }
    // With every condition empty the list holds sales 3, 4 and 5 again and stands on the first, so
    // the values read next are those of sale 3.
    list->listClick();
    EXPECT_EQ(list->query().fieldByName(u"FATEVRAKNO"_s).asString(), u"F-11"_s);
    EXPECT_EQ(list->query().fieldByName(u"STOKADI"_s).asString(), u"Vida"_s);

    // An empty set of rights stands for a user without the report; the second grant below adds the
    // one it needs.
    grant(u"M_FATURA_MALIYET"_s, {});
    list->tbRapor1Click();
    EXPECT_EQ(calculatorShown(), nullptr) << "without the right";
    EXPECT_FALSE(messages.takeTexts().isEmpty());
    grant(u"M_FATURA_MALIYET"_s, {u"STOK_MALIYETLST"_s});
    list->tbRapor1Click();
    Tfstokmaliyet *calculator = calculatorShown();
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->terms.cGelYer, u"StokMaliyetLst"_s);
    // This test sets no method parameter, so it picks the date-controlled average by its index,
    // the one the calculator's own test finds it at.
    calculator->conditionPage().setIndex(u"cmbMaliyet"_s, 1);
    calculator->tbListeClick();
    const platform::MemoryDataset &costs = calculator->calculation().rows();
    ASSERT_EQ(costs.recordCount(), 3);
    // February: January's 100 a unit; April and May: 200 a unit.
    const double expected[] = {2 * 100, 1 * 200, 1 * 200};
    // Records count from 1 and the array from 0. The 200 a unit is 4,000 / 20 over the purchases
    // alone; taking February's sale out first would give 3,800 / 18, about 211.
    for (int recNo = 1; recNo <= 3; ++recNo)
        EXPECT_DOUBLE_EQ(costs.floatAt(recNo, costs.fieldByName(u"ALISTUTAR"_s).index()), expected[recNo - 1]) << recNo;
}

TEST_P(CostWindows, TheMenuOpensTheCostList)
{
    // The registry call hands back no window here, so the list is looked for among the
    // application's top-level windows.
    session().registry().part<core::FormOpeners>().open(u"StokMaliyetLstAc"_s, core::OpenerCall{.session = session()});
    bool found = false;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *list = dynamic_cast<TfStokMaliyetLst *>(window)) {
            found = true;
            EXPECT_EQ(list->windowTitle(), u"Fatura Maliyet Listesi"_s);
            EXPECT_FALSE(list->button(u"tbRapor1"_s)->isEnabled());
        }
    // Without this flag the test would pass when no window opened at all, as the checks in the
    // loop would never run.
    EXPECT_TRUE(found);
}

VEXA_INSTANTIATE_BACKENDS(CostWindows);

} // namespace
