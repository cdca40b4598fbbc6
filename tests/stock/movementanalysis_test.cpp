/*
 * Checks the movement analysis from its question window to the pivot, and the statement behind it
 * on its own. The fixture's four movements differ in direction, unit factor, discount, VAT and
 * account, so each figure or missing line points to one rule. One test ticks slip kinds in the
 * window and reads the pivot that opens, while the others build options directly, run the
 * statement and compare the rows. Those comparisons include the order of the rows, not only which
 * ones are selected.
 */
#include "stock/analysis/movementanalysis.h"
#include "stock/analysis/tfstokanalizsor.h"
#include "stock/stockmessages.h"

#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "printing/pivot/pivotmodel.h"
#include "printing/pivot/tfcubeanaliz2.h"
#include "tests/stock/stockwindowtest.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using printing::pivot::PivotArea;
using printing::pivot::TfcubeAnaliz2;

namespace {

/// Cards A (special code X) and B; account 120 (special code O1). A
/// purchase of 2 boxes of 12 A from 120, a sale of 5 A to nobody, a sale of
/// 1 B to 120 and a count line of B.
class MovementAnalysis : public vexa::testing::StockWindowTest
{
protected:
    void SetUp() override
    {
        StockWindowTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, OK1, BIRIM) VALUES ('A', 'Vida', 'M', 'X', 'ADET'), "
                  "('B', 'Somun', 'M', NULL, 'ADET')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, OZELKOD1) VALUES ('120', 'Müşteri', 'O1')"_s);
        // Two boxes of 12 make 24 in the base unit, and 20 percent VAT on 100 - 10 makes 108.
        line(1, "A", "Alış", "G", 2, 12, 100, 10, 20, "120", QDate(2024, 1, 10));
        line(2, "A", "Satış", "C", 5, 1, 60, 0, 10, nullptr, QDate(2024, 2, 10));
        line(3, "B", "Satış", "C", 1, 1, 30, 0, 20, "120", QDate(2024, 3, 10));
        line(4, "B", "Sayım", "G", 3, 1, 0, 0, 20, nullptr, QDate(2024, 3, 11));
    }

    // Pivots are windows of their own, and the tests count them, so those a test opened are
    // deleted here before the base class cleans up.
    void TearDown() override
    {
        vexa::testing::deleteWindows<TfcubeAnaliz2>();
        StockWindowTest::TearDown();
    }

    // Writes one movement whose slip number equals its key. A null account is stored as NULL,
    // which makes a line without an account and not one with an empty code.
    void line(int refNo, const char *stock, const char *kind, const char *gc, double quantity, double factor,
              double amount, double discount, double vat, const char *account, const QDate &day)
    {
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, FISTURU, GC, MIKTAR, BCARPAN, TUTARTL, INDIRIM, KDV, "
                  "KODU, TARIH) VALUES (:R, :R, :S, :F, :G, :M, :B, :T, :I, :K, :KODU, :TARIH)"_s,
                  {{u"R"_s, refNo},
                   {u"S"_s, QString::fromUtf8(stock)},
                   {u"F"_s, QString::fromUtf8(kind)},
                   {u"G"_s, QString::fromUtf8(gc)},
                   {u"M"_s, quantity},
                   {u"B"_s, factor},
                   {u"T"_s, amount},
                   {u"I"_s, discount},
                   {u"K"_s, vat},
                   {u"KODU"_s, account ? QVariant(QString::fromUtf8(account)) : QVariant()},
                   {u"TARIH"_s, platform::civilDateTime(day)}});
    }

    // The pivots now open. Their number tells whether a press of the button led to an analysis.
    static QList<TfcubeAnaliz2 *> pivots() { return vexa::testing::windowsOf<TfcubeAnaliz2>(); }

    /// The lines the statement selects, as their stock codes and kinds.
    QStringList selected(const MovementAnalysisOptions &o)
    {
        // Runs the statement as built, with its own parameters, and keeps the rows in the order
        // they arrive, so a change of its sorting shows up in the tests.
        const framework::SqlStatement s = movementAnalysisStatement(o);
        platform::QueryDataset rows(session().DBConn);
        rows.setSql(s.sql, s.params);
        rows.open();
        QStringList list;
        for (rows.first(); !rows.eof(); rows.next())
            list << rows.fieldByName(u"STOKKOD"_s).asString() + u' ' + rows.fieldByName(u"FISTURU"_s).asString();
        return list;
    }
};

TEST_P(MovementAnalysis, HandsTheTickedKindsLinesToThePivotWithTheirColumns)
{
    TfstokAnalizSor *window = stokAnalizSorAc(session());
    QListWidget &kinds = window->chklstIslah();
    // One entry for each kind found in the movements: Alış, Satış and Sayım. Purchases and sales
    // start ticked, the count does not.
    ASSERT_EQ(kinds.count(), 3);
    QStringList ticked;
    for (int i = 0; i < kinds.count(); ++i)
        if (kinds.item(i)->checkState() == Qt::Checked)
            ticked << kinds.item(i)->text();
    EXPECT_EQ(ticked, (QStringList{u"Alış"_s, u"Satış"_s}));

    window->button(u"ToolButton3"_s)->trigger();
    ASSERT_EQ(pivots().size(), 1);
    // The ticked kinds are kept as a quoted list, separated by commas.
    EXPECT_EQ(window->cFisturu, u"'Alış','Satış'"_s);
    TfcubeAnaliz2 *pivot = pivots().first();
    EXPECT_EQ(pivot->windowTitle(), u"Stok Hareket Analiz Küp Rapor"_s);
    const printing::pivot::PivotModel &m = pivot->model();
    ASSERT_EQ(m.fieldCount(), 13);
    EXPECT_EQ(m.field(9).name, u"GKDV_9"_s);
    EXPECT_EQ(m.field(9).caption, u"Kdvli Gir.Tut"_s);
    EXPECT_EQ(m.fieldsIn(PivotArea::Row), QList<int>{2});
    EXPECT_EQ(m.fieldsIn(PivotArea::Filter), (QList<int>{0, 1, 11, 12}));
    EXPECT_EQ(m.field(0).summary, printing::pivot::PivotSummary::Count);
    // The sale to nobody is analysed; the count line is not; quantities in
    // the base unit, VAT on the discounted amount.
    EXPECT_EQ(m.rowCount(), 3);
    // Totals over the three lines, incoming and outgoing in turn. Quantities: 2 * 12 = 24 and 5 +
    // 1 = 6. Amounts: 100 and 60 + 30 = 90. Discounts: 10 and 0. With VAT: 90 * 1.2 = 108 and 60 *
    // 1.1 + 30 * 1.2 = 102.
    const double expected[] = {24, 6, 100, 90, 10, 0, 108, 102};
    // The eight measures are fields 3 to 10. An absent value becomes -1, which matches none of the
    // expected figures.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(m.value(0, 0, i).value_or(-1), expected[i], 1e-9) << m.field(3 + i).name.toStdString();

    // Nothing ticked: the warning, and no query.
    for (int i = 0; i < kinds.count(); ++i)
        kinds.item(i)->setCheckState(Qt::Unchecked);
    window->button(u"ToolButton3"_s)->trigger();
    EXPECT_EQ(messages.lastText(), messages::ChooseSlipKind);
    EXPECT_EQ(pivots().size(), 1);

    // An account condition joins the accounts: the sale to nobody drops.
    kinds.item(2)->setCheckState(Qt::Checked);
    kinds.item(1)->setCheckState(Qt::Checked);
    window->conditionPage().setText(u"edcKod1"_s, u"120"_s);
    window->button(u"ToolButton3"_s)->trigger();
    ASSERT_EQ(pivots().size(), 2);
    EXPECT_EQ(window->cFisturu, u"'Satış','Sayım'"_s);
    // The new pivot is found as the one that is not the first, so the order of the windows does
    // not matter. Its single row is the sale of B, the only line of the ticked kinds with account
    // 120.
    for (TfcubeAnaliz2 *p : pivots()) {
        if (p != pivot) {
            EXPECT_EQ(p->model().rowCount(), 1);
        }
    }
}

TEST_P(MovementAnalysis, RangesWithOneSideFilledBoundThatSideOnly)
{
    // Starts each case from purchases and sales, which leaves the count line out, and lets the
    // case change just the option it is about.
    const auto with = [](auto set) {
        MovementAnalysisOptions o;
        o.kinds = QStringList{u"Alış"_s, u"Satış"_s};
        set(o);
        return o;
    };
    // The bounds are inclusive: the sale of 10 February stays in a range that ends that day. A
    // line without the value asked for drops out, as B does with no special code and the sale
    // without an account does under O1.
    struct Case
    {
        const char *what;
        MovementAnalysisOptions options;
        QStringList lines;
    } cases[] = {
        {"all", with([](auto &) {}), {u"A Alış"_s, u"A Satış"_s, u"B Satış"_s}},
        {"to stock A", with([](auto &o) { o.stockTo = u"A"_s; }), {u"A Alış"_s, u"A Satış"_s}},
        {"from stock B", with([](auto &o) { o.stockFrom = u"B"_s; }), {u"B Satış"_s}},
        {"from 1 February", with([](auto &o) { o.from = QDate(2024, 2, 1); }), {u"A Satış"_s, u"B Satış"_s}},
        {"to 10 February", with([](auto &o) { o.to = QDate(2024, 2, 10); }), {u"A Alış"_s, u"A Satış"_s}},
        {"card code from X", with([](auto &o) { o.code1From = u"X"_s; }), {u"A Alış"_s, u"A Satış"_s}},
        {"account code O1", with([](auto &o) { o.accountCode1 = u"O1"_s; }), {u"A Alış"_s, u"B Satış"_s}},
        {"sales only", with([](auto &o) { o.kinds = QStringList{u"Satış"_s}; }), {u"A Satış"_s, u"B Satış"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selected(c.options), c.lines) << c.what;
}

TEST_P(MovementAnalysis, ListsKindsInTurkishOrderAndAnalysesLinesWithoutDiscountOrVat)
{
    // Two lines without a discount or a VAT rate. The kinds come in the
    // Turkish order of the firm database's collation on both servers.
    db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, FISTURU, GC, MIKTAR, BCARPAN, TUTARTL, TARIH) "
              "VALUES (5, 5, 'A', 'Çıkış', 'C', 2, 1, 40, :T), (6, 6, 'B', 'Devir', 'G', 1, 1, 25, :T)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 4, 1))}});
    // Sorting by character code would put Çıkış last, after Sayım. Here it must follow Alış.
    EXPECT_EQ(movementKinds(session().DBConn),
              (QStringList{u"Alış"_s, u"Çıkış"_s, u"Devir"_s, u"Satış"_s, u"Sayım"_s}));

    MovementAnalysisOptions o;
    o.kinds = QStringList{u"Çıkış"_s, u"Devir"_s};
    const framework::SqlStatement s = movementAnalysisStatement(o);
    platform::QueryDataset rows(session().DBConn);
    rows.setSql(s.sql, s.params);
    rows.open();
    ASSERT_EQ(rows.recordCount(), 2);
    // Each line fills the columns of its own direction and has 0 in the others. Without discount
    // or VAT the amount with VAT equals the plain amount: 40 going out for A, 25 coming in for B.
    const struct
    {
        const char *column;
        double outgoingA, incomingB;
    } cases[] = {{"GMIKTAR", 0, 1},  {"CMIKTAR", 2, 0},  {"GTUTAR", 0, 25}, {"CTUTAR", 40, 0},
                 {"GINDIRIM", 0, 0}, {"CINDIRIM", 0, 0}, {"GKDV", 0, 25},   {"CKDV", 40, 0}};
    for (const auto &c : cases) {
        const QString column = QLatin1String(c.column);
        // Back to the line of A, since the previous column left the dataset on the line of B.
        rows.first();
        // Null is ruled out separately, so that a missing discount or rate cannot pass as the
        // expected 0.
        ASSERT_FALSE(rows.fieldByName(column).isNull()) << c.column;
        EXPECT_DOUBLE_EQ(rows.fieldByName(column).asFloat(), c.outgoingA) << c.column;
        rows.next();
        ASSERT_FALSE(rows.fieldByName(column).isNull()) << c.column;
        EXPECT_DOUBLE_EQ(rows.fieldByName(column).asFloat(), c.incomingB) << c.column;
    }
}

VEXA_INSTANTIATE_BACKENDS(MovementAnalysis);

} // namespace
