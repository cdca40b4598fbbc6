/*
 * Checks the net sales ranking at two levels: the SQL statement built from options and column
 * names, and the window that runs it and passes its rows to the pivot. SetUp books one set of
 * movements through line, and the tests read March 2024 out of it. listed turns options into a
 * statement, runs it and gives text rows in the order received, so a comparison checks the ranking
 * along with the values.
 */
#include "stock/analysis/tfstok_toplamsatisrakam.h"
#include "stock/analysis/totalsales.h"
#include "stock/cards/tfstok.h"

#include "core/openers/formopeners.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "printing/pivot/pivotmodel.h"
#include "printing/pivot/tfcubeanaliz2.h"
#include "tests/stock/stockwindowtest.h"

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using printing::pivot::PivotArea;
using printing::pivot::TfcubeAnaliz2;
using vexa::testing::windowsOf;

namespace {

/// March 2024 with the dollar at 3 TL. VIDA (group G1): sales of 5 to 120
/// and of 3 to 130 at 10 TL each, 2 to nobody at 6, a return of 1 from 120
/// at 10. SOMUN: 2 sold and 2 returned. CIVATA: 20 sold to 130. PUL: a
/// waybill's sale, a purchase and an invoiced sale in April, none counted.
class TotalSales : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1, MARKA) VALUES ('VIDA', 'Vida', 'M', 'G1', 'M1'), "
                  "('SOMUN', 'Somun', 'M', 'G1', 'M1'), ('CIVATA', 'Cıvata', 'M', 'G2', 'M2'), ('PUL', 'Pul', 'M', 'G1', 'M1')"_s);
        // This is the only rate, so movements in March are converted at a rate dated two months
        // earlier: 26 TL / 3 is 8.67.
        db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('D', :T, 3)"_s,
                  {{u"T"_s, platform::civilDateTime(QDate(2024, 1, 1))}});
        line("VIDA", "F", "Satış", 5, 10, "120", 3);
        line("VIDA", "F", "Satış", 3, 10, "130", 4);
        line("VIDA", "F", "Satış", 2, 6, nullptr, 5);
        line("VIDA", "F", "İade alınan", 1, 10, "120", 6);
        line("SOMUN", "F", "Satış", 2, 8, "120", 7);
        line("SOMUN", "F", "İade alınan", 2, 8, "120", 8);
        line("CIVATA", "F", "Satış", 20, 30, "130", 9);
        line("PUL", "I", "Satış", 4, 4, "120", 10);
        line("PUL", "F", "Alış", 4, 4, "120", 11);
        // Day 40 is 1 March plus 39 days, 9 April, which lies outside the period of march().
        line("PUL", "F", "Satış", 4, 4, "120", 40);
    }

    void TearDown() override
    {
        // The base does not delete these two window types, so they are removed here before its
        // TearDown ends the session.
        vexa::testing::deleteWindows<TfcubeAnaliz2, Tfstok>();
        StockWindowTest::TearDown();
    }

    // Books one movement under a new key that serves as REFNO and FISNO, so each is a slip of its
    // own. Only "Satış" is written with GC C; returns and purchases get G. A null account is
    // stored as NULL. BCARPAN is 12 on every line so that a quantity multiplied by it would show:
    // VIDA must list 10 sold, not 120.
    void line(const char *code, const char *source, const char *kind, double quantity, double amount, const char *account,
              int day)
    {
        ++m_key;
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, KAYNAK, STOKKOD, FISTURU, GC, MIKTAR, BCARPAN, TARIH, DOVKOD, "
                  "NETTUTAR, KODU) VALUES (:R, :R, :KAYNAK, :S, :K, :GC, :M, 12, :T, 'TL', :N, :KODU)"_s,
                  {{u"R"_s, m_key},
                   {u"KAYNAK"_s, QLatin1String(source)},
                   {u"S"_s, QLatin1String(code)},
                   {u"K"_s, QString::fromUtf8(kind)},
                   {u"GC"_s, QString::fromUtf8(kind) == u"Satış"_s ? u"C"_s : u"G"_s},
                   {u"M"_s, quantity},
                   {u"T"_s, platform::civilDateTime(QDate(2024, 3, 1).addDays(day - 1))},
                   {u"N"_s, amount},
                   {u"KODU"_s, account ? QVariant(QLatin1String(account)) : QVariant()}});
    }

    static TotalSalesOptions march(TotalSalesBasis basis)
    {
        TotalSalesOptions o;
        o.from = QDate(2024, 3, 1);
        o.to = QDate(2024, 3, 31);
        o.basis = basis;
        o.localCurrency = u"TL"_s;
        return o;
    }

    /// The listed rows, one text a row of `fields` joined by blanks.
    QStringList listed(const TotalSalesOptions &o, const QStringList &columns, const QStringList &fields)
    {
        const framework::SqlStatement s = totalSalesStatement(db(), o, columns);
        platform::QueryDataset rows(session().DBConn);
        rows.setSql(s.sql, s.params);
        rows.open();
        QStringList list;
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList values;
            for (const QString &f : fields)
                values << rows.fieldByName(f).asString();
            list << values.join(u' ');
        }
        return list;
    }

    double m_key = 0;
};

// Invoiced sales less customer returns, quantities as entered, the largest
// first; an item whose returns match its sales is gone; per customer an
// item once per account, lines without one left out; the card conditions.
TEST_P(TotalSales, RanksItemsByNetSales)
{
    const QStringList keys{u"STOKKOD"_s, u"XMIKTAR"_s, u"SMIKTAR"_s, u"IAMIKTAR"_s, u"XTUTAR"_s};
    // VIDA sells 5 + 3 + 2 = 10 and gets 1 back, net 9; its money is 10 + 10 + 6 - 10 = 16.
    // NETTUTAR is the total of a line, so it is not multiplied by the quantity. CIVATA leads with
    // 20.
    EXPECT_EQ(listed(march(TotalSalesBasis::Stock), keys, keys),
              (QStringList{u"CIVATA 20 20 0 30"_s, u"VIDA 9 10 1 16"_s}));
    // Account 120 has 5 - 1 = 4 of VIDA and 130 has 3. The 2 sold without an account are missing,
    // so the customers add up to 7 and not 9.
    EXPECT_EQ(listed(march(TotalSalesBasis::Customer), keys + QStringList{u"KODU"_s}, {u"STOKKOD"_s, u"KODU"_s, u"XMIKTAR"_s}),
              (QStringList{u"CIVATA 130 20"_s, u"VIDA 120 4"_s, u"VIDA 130 3"_s}));

    TotalSalesOptions o = march(TotalSalesBasis::Stock);
    // SOMUN and PUL are in G1 too, but one nets to zero and the other has no counted movement.
    o.group = u"G1"_s;
    EXPECT_EQ(listed(o, keys, {u"STOKKOD"_s}), QStringList{u"VIDA"_s});
    o.group.clear();
    o.brand = u"M2"_s;
    EXPECT_EQ(listed(o, keys, {u"STOKKOD"_s}), QStringList{u"CIVATA"_s});
    o.brand.clear();
    o.stock = u"VIDA"_s;
    // The last day belongs to the period: the sale of 5 March is in, giving 5 + 3 + 2 = 10.
    o.to = QDate(2024, 3, 5);
    EXPECT_EQ(listed(o, keys, {u"STOKKOD"_s, u"XMIKTAR"_s}), QStringList{u"VIDA 10"_s}) << "the return is after the period";
}

// The dollar sums are rounded before their difference: 26 TL is 8.67 $,
// the return 3.33 $, so 5.34 $ where the unrounded difference gives 5.33.
// The computed columns come once wherever a design puts them, a design's
// stock-card column is read from the card, anything else is refused by name.
TEST_P(TotalSales, TakesTheDesignsColumnsFromTheSumsAndTheCard)
{
    const QStringList design{u"XTUTARD"_s, u"XMIKTAR"_s, u"CINSI"_s, u"stutard"_s, u"XTUTAR"_s, u"STOKKOD"_s, u"IATUTARD"_s};
    const framework::SqlStatement s = totalSalesStatement(db(), march(TotalSalesBasis::Stock), design);
    platform::QueryDataset rows(session().DBConn);
    rows.setSql(s.sql, s.params);
    rows.open();
    QStringList names;
    // Names are compared in upper case, since the design spells one in lower case and PostgreSQL
    // folds unquoted names.
    for (int i = 0; i < rows.fieldCount(); ++i)
        names << rows.field(i).name().toUpper();
    // The three computed columns lead in a fixed order, whatever their place in the design; the
    // others follow in the design's order.
    EXPECT_EQ(names, (QStringList{u"XMIKTAR"_s, u"XTUTAR"_s, u"XTUTARD"_s, u"CINSI"_s, u"STUTARD"_s, u"STOKKOD"_s, u"IATUTARD"_s}));
    ASSERT_TRUE(rows.locate(u"STOKKOD"_s, u"VIDA"_s));
    EXPECT_EQ(rows.fieldByName(u"CINSI"_s).asString(), u"Vida"_s);
    EXPECT_NEAR(rows.fieldByName(u"STUTARD"_s).asFloat(), 8.67, 1e-9);
    EXPECT_NEAR(rows.fieldByName(u"IATUTARD"_s).asFloat(), 3.33, 1e-9);
    // The tolerance absorbs floating-point noise but still tells 5.34 from 5.33.
    EXPECT_NEAR(rows.fieldByName(u"XTUTARD"_s).asFloat(), 5.34, 1e-9);

    // KODU is accepted for the customer basis, as the ranking test shows, and refused here, so the
    // columns allowed depend on the basis.
    for (const QString &bad : {u"FIRMA"_s, u"(SELECT 1) AS BIR"_s, u"KODU"_s}) {
        try {
            // The refusal must come while the statement is built, as it is never run here.
            totalSalesStatement(db(), march(TotalSalesBasis::Stock), {u"STOKKOD"_s, bad});
            ADD_FAILURE() << bad.toStdString() << " was not refused";
        } catch (const platform::UserError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(bad)) << e.what();
        }
    }
}

// The menu's window: the working date's month, the design of the report
// type, the list, the pivot over its columns and the card of a row.
TEST_P(TotalSales, WindowListsByReportTypeAndHandsTheRowsToThePivot)
{
    session().registry().part<core::FormOpeners>().open(u"stok_toplamsatisrakamAc"_s, core::OpenerCall{.session = session()});
    auto *form = vexa::testing::shownWindow<Tfstok_toplamsatisrakam>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Toplam Satış Rakamları"_s);
    framework::ConditionPage &page = form->conditionPage();
    const QDate today = session().Bugun;
    // The expected month comes from the session's Bugun and not from the system clock.
    EXPECT_EQ(page.date(u"aDateEdit1"_s), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(page.date(u"aDateEdit2"_s), QDate(today.year(), today.month(), today.daysInMonth()));
    auto &type = page.control<QComboBox>(u"ComboBox1"_s);
    EXPECT_EQ(type.currentText(), u"Stok Bazlı"_s);
    // The pivot needs listed rows. Triggering a disabled QAction does nothing, so the pivot window
    // found later also shows that listing enabled the button.
    EXPECT_FALSE(form->button(u"tbRapor2"_s)->isEnabled());

    // Without a start date the list is refused with a message and the window stays on its
    // conditions.
    page.setDate(u"aDateEdit1"_s, QDate());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.lastText(), u"Rapor tarihi giriniz"_s);
    EXPECT_TRUE(form->showsQuery());

    page.setDate(u"aDateEdit1"_s, QDate(2024, 3, 1));
    page.setDate(u"aDateEdit2"_s, QDate(2024, 3, 31));
    // The report type is changed before listing because it decides the design, and so the columns,
    // that the statement is built from.
    type.setCurrentText(u"Müşteri Bazlı"_s);
    EXPECT_EQ(form->cRkodu(), u"L_STOK_TOPLAMSATRAKAMCARI"_s);
    const framework::GridLevel &level = form->level();
    EXPECT_GE(level.findColumn(u"KODU"_s), 0) << "the customer design's columns";
    form->button(u"tbListe"_s)->trigger();
    ASSERT_FALSE(form->showsQuery());
    EXPECT_EQ(form->query().recordCount(), 3);
    // Row 1 is the first row here, CIVATA with 30 TL. VIDA of account 120 comes next, with 10 - 10
    // = 0.
    EXPECT_EQ(level.displayText(level.findColumn(u"XTUTAR"_s), 1), u"30,00"_s) << "the amounts' format";

    form->button(u"tbRapor2"_s)->trigger();
    ASSERT_EQ(windowsOf<TfcubeAnaliz2>().size(), 1);
    const printing::pivot::PivotModel &m = windowsOf<TfcubeAnaliz2>().first()->model();
    ASSERT_EQ(m.fieldCount(), level.columnCount());
    EXPECT_EQ(m.field(0).caption, u"Stok Kodu"_s);
    // Only the first column starts out as a row field; the rest wait in the filter area, so every
    // listed column is placed.
    EXPECT_EQ(m.fieldsIn(PivotArea::Row), QList<int>{0});
    EXPECT_EQ(m.fieldsIn(PivotArea::Filter).size(), m.fieldCount() - 1);

    grant(u"M_STOK_KARTLARI"_s, {u"INS"_s, u"UPD"_s});
    // The grid still stands on its first row after listing, so the card that opens is the top
    // seller's.
    form->cxGrid_NView1DblClick();
    const QList<Tfstok *> cards = windowsOf<Tfstok>();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first()->stok().fieldByName(u"STOKKOD"_s).asString(), u"CIVATA"_s);
}

VEXA_INSTANTIATE_BACKENDS(TotalSales);

} // namespace
