/*
 * Checks the movement report from its selection to its preview. The fixture stores eight
 * movements, and most tests pass MovementReportOptions to runMovementReport and compare rows,
 * running balances and currency totals with figures worked out by hand. One test turns the result
 * into page text, another drives the window, which gathers the same options from its edits and
 * shows the preview on Enter. The session currencies in core::Formats steer both balances and
 * totals, so they must be set in a session before it runs a report.
 */
#include "accounts/accountsmodule.h"
#include "accounts/movementreport/movementreport.h"
#include "accounts/movementreport/movementreportpages.h"
#include "accounts/movementreport/tfsorchareket.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/forms/formclasses.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tadateedit.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::MovementReportOptions;

namespace {

using namespace Qt::Literals::StringLiterals;

/// Two accounts' movements in the session currencies TL, USD and EUR (GBP,
/// the third, has none) and one in CHF, outside them; A3's movement is of
/// the authorisation code Y9, which user "7" lacks (he holds Y1).
///
/// | CREFNO | HTARIH      | KODU | BA | TUTAR | DOVKOD | TUTARTL | ICINSI | OZELKOD | YETKIKODU |
/// |--------|-------------|------|----|-------|--------|---------|--------|---------|-----------|
/// | 10     | 10.01.2024  | A2   | A  | 100   | USD    | 3000    | F      | K1      |           |
/// | 20     | 10.01.2024  | A1   | B  | 1000  | TL     | 1000    | F      | K2      |           |
/// | 30     | 01.02.2024  | A1   | A  | 400   | TL     | 400     | F      | K1      | Y1        |
/// | 40     | 15.02.2024  | A2   | B  | 50    | EUR    | 1750    | F      | K2      |           |
/// | 50     | 01.03.2024 15:00 | A1 | X | 200 | TL     | 200     | F      | K2      |           |
/// | 60     | 02.03.2024  | A2   | A  | 10    | CHF    | 300     | N      | K2      |           |
/// | 70     | 05.03.2024  | A1   | B  | 30    | USD    | 960     | F      | K1      |           |
/// | 80     | 06.03.2024  | A3   | B  | 5000  | TL     | 5000    | F      | K1      | Y9        |
///
/// A1's card has the special code O1 and group G1, A2's O2 and G2.
class MovementReportTest : public vexa::testing::SessionTest
{
protected:
    void TearDown() override
    {
        // The test merely closes the preview and does not own it, so it is deleted here, ahead of
        // the base class's teardown.
        vexa::testing::deleteWindows<framework::ReportPreview>();
        SessionTest::TearDown();
    }

    void SetUp() override
    {
        SessionTest::SetUp();
        // Without this return a skipped base setup would still be followed by the settings and
        // inserts below.
        if (IsSkipped())
            return;
        // The slots are filled so that their order shows: the totals come out as first, second,
        // fourth, third, which puts EUR before GBP. GBP has no movement and so tests a total of
        // zero.
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("USD");
        f.DovKod3 = QStringLiteral("GBP");
        f.DovKod4 = QStringLiteral("EUR");
        f.CarDec = 2;
        for (const char *sql :
             {"INSERT INTO KART (KODU, FIRMA, CKP, OZELKOD1, GRKOD) VALUES ('A1', 'Akın Ticaret', 'K', 'O1', 'G1'), "
              "('A2', 'Bora Yapı', 'K', 'O2', 'G2'), ('A3', 'Gizli Cari', 'K', 'O1', 'G1')",
              "INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"})
            db().exec(QString::fromUtf8(sql));
        const struct
        {
            double crefno;
            QDateTime htarih;
            const char *kodu, *ba;
            double tutar;
            const char *dovkod;
            double tutartl;
            const char *icinsi, *ozelkod, *yetkikodu;
        } rows[] = {
            {10, day(2024, 1, 10), "A2", "A", 100, "USD", 3000, "F", "K1", ""},
            {20, day(2024, 1, 10), "A1", "B", 1000, "TL", 1000, "F", "K2", ""},
            {30, day(2024, 2, 1), "A1", "A", 400, "TL", 400, "F", "K1", "Y1"},
            {40, day(2024, 2, 15), "A2", "B", 50, "EUR", 1750, "F", "K2", ""},
            {50, platform::civilDateTime(QDate(2024, 3, 1), QTime(15, 0)), "A1", "X", 200, "TL", 200, "F", "K2", ""},
            {60, day(2024, 3, 2), "A2", "A", 10, "CHF", 300, "N", "K2", ""},
            {70, day(2024, 3, 5), "A1", "B", 30, "USD", 960, "F", "K1", ""},
            {80, day(2024, 3, 6), "A3", "B", 5000, "TL", 5000, "F", "K1", "Y9"},
        };
        // Inserted out of key order: the report orders them itself.
        for (int i = int(std::size(rows)) - 1; i >= 0; --i) {
            const auto &r = rows[i];
            // CEVRAK and CACIKLAMA are built from the key, so a printed row can be recognised:
            // movement 70 reads "Hareket 70".
            db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, DOVKOD, TUTARTL, ICINSI, KA, "
                                     "OZELKOD, YETKIKODU, CEVRAK, CACIKLAMA) VALUES (:C, :H, :K, :BA, :T, :D, :TL, :I, "
                                     "'C', :O, :Y, :E, :A)"),
                      {{QStringLiteral("C"), r.crefno},
                       {QStringLiteral("H"), r.htarih},
                       {QStringLiteral("K"), QLatin1String(r.kodu)},
                       {QStringLiteral("BA"), QLatin1String(r.ba)},
                       {QStringLiteral("T"), r.tutar},
                       {QStringLiteral("D"), QLatin1String(r.dovkod)},
                       {QStringLiteral("TL"), r.tutartl},
                       {QStringLiteral("I"), QLatin1String(r.icinsi)},
                       {QStringLiteral("O"), QLatin1String(r.ozelkod)},
                       {QStringLiteral("Y"), QLatin1String(r.yetkikodu)},
                       {QStringLiteral("E"), QStringLiteral("EV-%1").arg(r.crefno)},
                       {QStringLiteral("A"), QStringLiteral("Hareket %1").arg(r.crefno)}});
        }
    }

    // Midnight of the day. Movement 50 alone has a later time, to test the end of a date range.
    static QDateTime day(int y, int m, int d) { return platform::civilDateTime(QDate(y, m, d)); }

    // Keeps the report's own order, so comparing the keys checks selection and sorting together.
    static QList<double> keys(const accounts::MovementReport &report)
    {
        QList<double> keys;
        for (const accounts::MovementReportRow &row : report.rows())
            keys << row.CREFNO;
        return keys;
    }
};

// Keeps one running balance for each session currency, shared by both accounts. Side A adds to the
// balance and shows as credit, B subtracts and shows as debit. In TL that gives -1000, then -1000
// + 400 = -600, then -600 - 200 = -800. USD starts at 100 with account A2 and ends at 70 after
// A1's 30.
TEST_P(MovementReportTest, RunsOneSetOfBalancesOverBothAccountsInDateOrder)
{
    const accounts::MovementReport report = accounts::runMovementReport(session(), MovementReportOptions{});
    // CREFNO, debit, credit, balance of the row's currency.
    const struct
    {
        double crefno, debit, credit, balance;
    } golden[] = {
        {10, 0, 100, 100},   // USD
        {20, 1000, 0, -1000}, // TL
        {30, 0, 400, -600},   // TL
        {40, 50, 0, -50},     // EUR
        {50, 0, 0, -800},     // TL, BA "X": lowers the balance, shows in neither column
        {60, 0, 10, 0},       // CHF is no session currency: shown, but no balance
        {70, 30, 0, 70},      // USD
    };
    // Has to be an ASSERT: with more rows than expected the loop would read past the end of
    // golden.
    ASSERT_EQ(report.count(), int(std::size(golden))) << "A3's movement of Y9 stays hidden";
    for (int i = 0; i < report.count(); ++i) {
        const accounts::MovementReportRow &row = report.rows().at(i);
        SCOPED_TRACE(row.CREFNO);
        EXPECT_EQ(row.CREFNO, golden[i].crefno);
        EXPECT_EQ(row.debit, golden[i].debit);
        EXPECT_EQ(row.credit, golden[i].credit);
        EXPECT_EQ(row.balance, golden[i].balance);
    }
    // 3000 - 1000 + 400 - 1750 - 200 + 300 - 960
    EXPECT_EQ(report.localBalance(), -210);

    // The TL debit is 1200, not 1000: movement 50 with side X counts in the debit total although
    // its row shows 0 in both columns. That keeps the totals consistent, 400 - 1200 = -800. CHF
    // gets no line of its own.
    QStringList totals;
    for (const accounts::MovementCurrencyTotal &t : report.totals())
        totals << QStringLiteral("%1 %2 %3 %4").arg(t.currency).arg(t.debit).arg(t.credit).arg(t.balance);
    EXPECT_EQ(totals, QStringList({"TL 1200 400 -800", "USD 30 100 70", "EUR 50 0 -50", "GBP 0 0 0"}))
        << "DovKod1, DovKod2, DovKod4, DovKod3";
}

// Shows how half-filled ranges behave. A missing lower end is open, so a to date alone lists from
// the start; a missing upper end is not, so a from date or a first account alone lists nothing.
// The end date covers its whole day, which brings in movement 50 of 15:00 on 1 March. A kind of
// blanks counts as no kind.
TEST_P(MovementReportTest, TheRangesSelectTheMovements)
{
    using Set = void (*)(MovementReportOptions &);
    // The lambdas capture nothing and so convert to the plain function pointer. Each sets just the
    // fields its case is about.
    const struct
    {
        const char *name;
        Set set;
        QList<double> expected;
    } cases[] = {
        {"from and to as whole days", [](MovementReportOptions &o) { o.from = QDate(2024, 2, 1), o.to = QDate(2024, 3, 1); },
         {30, 40, 50}},
        {"a from date alone lists nothing", [](MovementReportOptions &o) { o.from = QDate(2024, 2, 1); }, {}},
        {"a to date alone lists up to its end", [](MovementReportOptions &o) { o.to = QDate(2024, 2, 1); }, {10, 20, 30}},
        {"one account", [](MovementReportOptions &o) { o.codeFrom = o.codeTo = QStringLiteral("A2"); }, {10, 40, 60}},
        {"an account range open at one end", [](MovementReportOptions &o) { o.codeFrom = QStringLiteral("A2"); }, {}},
        {"the card's special code", [](MovementReportOptions &o) { o.cardSpecialFrom = o.cardSpecialTo = QStringLiteral("O1"); },
         {20, 30, 50, 70}},
        {"the movement's special code", [](MovementReportOptions &o) { o.specialFrom = o.specialTo = QStringLiteral("K1"); },
         {10, 30, 70}},
        {"the card's group", [](MovementReportOptions &o) { o.groupFrom = o.groupTo = QStringLiteral("G2"); }, {10, 40, 60}},
        {"the kind", [](MovementReportOptions &o) { o.kind = QStringLiteral("N"); }, {60}},
        {"a blank kind", [](MovementReportOptions &o) { o.kind = QStringLiteral("  "); }, {10, 20, 30, 40, 50, 60, 70}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh options for each case, so no range is carried over from the one before.
        MovementReportOptions o;
        c.set(o);
        EXPECT_EQ(keys(accounts::runMovementReport(session(), o)), c.expected);
    }
}

// The report has no opening balance. Counting A1's debit of 1000 from January would give 400 -
// 1000 = -600 in the first row; the expected 400 shows that rows before the range are left out.
// The TL balance then goes to 400 - 200 = 200, while the USD row starts its own at -30.
TEST_P(MovementReportTest, BalancesStartAtTheFirstListedMovement)
{
    MovementReportOptions o;
    // Account A3 has the card code O1 as well, but its movement stays hidden from this user.
    o.cardSpecialFrom = QStringLiteral("O1");
    o.cardSpecialTo = QStringLiteral("O1");
    o.from = QDate(2024, 2, 1);
    o.to = QDate(2024, 12, 31);
    const accounts::MovementReport report = accounts::runMovementReport(session(), o);
    // Stops the test on a wrong selection, because the lines below index three rows.
    ASSERT_EQ(keys(report), QList<double>({30, 50, 70}));
    EXPECT_EQ(report.rows().at(0).balance, 400) << "the debit of 10 January lies before the range";
    EXPECT_EQ(report.rows().at(1).balance, 200);
    EXPECT_EQ(report.rows().at(2).balance, -30);
    EXPECT_EQ(report.localBalance(), 400 - 200 - 960);
}

TEST_P(MovementReportTest, TheAdministratorSeesEveryCode)
{
    const auto admin = newSession(QStringLiteral("99"));
    // SetUp filled the currencies of the fixture's session alone. Without this copy the second
    // session would lack them, and the totals are built from them.
    admin->slot<core::Formats>() = session().slot<core::Formats>();
    const accounts::MovementReport report = accounts::runMovementReport(*admin, MovementReportOptions{});
    EXPECT_EQ(keys(report), QList<double>({10, 20, 30, 40, 50, 60, 70, 80}));
    // The 1200 of the other accounts plus the 5000 of the movement with code Y9.
    EXPECT_EQ(report.totals().at(0).debit, 6200);
}

// Reads the page model as text, so neither a printer nor a window is involved. The numbers are
// those of the first test in print form: TL debit 1.200,00, TL balance -800,00 and local balance
// -210,00, with seven rows counted.
TEST_P(MovementReportTest, ThePagesCarryTheRowsAndTheTotalsInTheirOrder)
{
    const QString text = platform::report::pageModelText(
        accounts::movementReportPages(accounts::runMovementReport(session(), MovementReportOptions{})));
    for (const char *expected : {"Cari Hareket Listesi", "Sayfa No : 1", "Müş. Kodu", "Tl. Tutar", "Listelenen Kayıt :7",
                                 "1.200,00", "-800,00", "-210,00", "10.01.2024", "Hareket 70"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The summary's currency lines in the order DovKod1, DovKod2, DovKod4, DovKod3.
    const qsizetype summary = text.indexOf(QStringLiteral("Listelenen Kayıt"));
    // Starting at the summary is needed because the rows above it print currency codes too.
    qsizetype at = summary;
    for (const char *code : {"\"TL\"", "\"USD\"", "\"EUR\"", "\"GBP\""}) {
        // Each search continues from the previous hit, so a code standing earlier than its turn is
        // not found. The result is then -1 and fails the comparison.
        const qsizetype next = text.indexOf(QLatin1String(code), at);
        EXPECT_GT(next, at) << code;
        at = next;
    }
}

// Creates the window by its class name, as a menu entry would, and follows it from the empty query
// to the preview and out. The options are read back first, which separates a wrong edit from a
// wrong report.
TEST_P(MovementReportTest, TheWindowGathersTheRangesAndPreviewsFromTheMenuClass)
{
    accounts::AccountsModule().registerInto(session().registry());
    // Owns the window for the whole test; form below is just a typed view of it, null if the
    // registry made another class.
    std::unique_ptr<QWidget> made(
        session().registry().part<framework::FormClasses>().create(QStringLiteral("Tfsorchareket"), session()));
    auto *form = dynamic_cast<accounts::Tfsorchareket *>(made.get());
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cari Hareket"));
    EXPECT_FALSE(form->conditionPage().date(u"aDateEdit1"_s).isValid()) << "the dates start empty";
    // The three code edits look similar, and the filter decides which list of codes each one
    // offers: Edit3 the cards' special codes, Edit8 the movements' and Edit5 the card groups.
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"Edit3"_s).XlFilter(), QStringLiteral("falan='MOZELKOD1'"));
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"Edit8"_s).XlFilter(), QStringLiteral("falan='CARIHAR'"));
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"Edit5"_s).XlFilter(), QStringLiteral("falan='CKARTGRUP'"));
    form->conditionPage().setText(u"Edit1"_s, QStringLiteral("A1"));
    form->conditionPage().setText(u"Edit2"_s, QStringLiteral("A2"));
    form->conditionPage().setText(u"Edit7"_s, QStringLiteral("F"));
    const MovementReportOptions o = form->options();
    EXPECT_EQ(o.codeFrom, QStringLiteral("A1"));
    EXPECT_EQ(o.codeTo, QStringLiteral("A2"));
    EXPECT_EQ(o.kind, QStringLiteral("F"));
    // Account codes and kind are columns of the movement itself, so this selection needs no join
    // with the card.
    EXPECT_FALSE(o.joinsCard());
    vexa::testing::saveScreenshot(*form, QStringLiteral("sorchareket"));

    // Enter in an edit reaches the window.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the edit and not to the window, because that is where the focus is in use. sendEvent
    // delivers at once, so the preview already exists when the search below begins.
    QApplication::sendEvent(&form->conditionPage().control<QWidget>(u"Edit7"_s), &enter);
    framework::ReportPreview *preview = nullptr;
    // Nothing returns the preview to the test, so it is found among the visible top-level windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = dynamic_cast<framework::ReportPreview *>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr) << "Enter previews the report";
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Cari Hareket Listesi"));
    vexa::testing::saveScreenshot(*preview, QStringLiteral("sorchareket-preview"));
    preview->close();
    // A message here would mean that the report was refused or found something to complain about.
    EXPECT_TRUE(messages.takeTexts().isEmpty());

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &esc);
    EXPECT_FALSE(form->isVisible()) << "Esc leaves";
}

// Runs the cases above once for each backend the macro provides; a TEST_P without an instantiation
// does not run.
VEXA_INSTANTIATE_BACKENDS(MovementReportTest);

} // namespace
