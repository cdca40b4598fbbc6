/*
 * Checks the list of one account's movements and the step from a listed movement to the document
 * it came from. Two plain tests call the mapping functions directly, without a window. The
 * MovementList fixture fills the database, fixes the session date and registers the accounts
 * module; its tests then open the form, set conditions, trigger tbListe and read the form's
 * dataset. Listing comes before reading or double-clicking, because both work on that dataset and
 * its current row. Openers are either replaced by recorders, which keep a call as text, or left
 * real so that the opened window can be inspected.
 */
#include "accounts/accountsmodule.h"
#include "accounts/movementlist/movementlistcondition.h"
#include "accounts/movementlist/movementsource.h"
#include "accounts/movementlist/tfcarikart2_carihar2.h"
#include "accounts/movements/tfcariharekr.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>

#include <gtest/gtest.h>
#include <tuple>

using namespace vexa;
using accounts::InvoiceKind;
using accounts::MovementSourceRow;

namespace {

using namespace Qt::Literals::StringLiterals;

// Flattens the extras to "key=value" pairs so that a whole hash can be compared with one literal.
// A QVariantHash has no fixed order, so the pairs are sorted. The sort is case-sensitive, which
// puts cObjKod=0050 before cno=03 in the expected texts. An empty hash gives an empty string.
QString extrasText(const QVariantHash &extras)
{
    QStringList parts;
    for (auto it = extras.cbegin(); it != extras.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value().toString();
    parts.sort();
    return parts.join(QLatin1Char(' '));
}

// Runs the mapping without a database: a row and, for invoices, the kind of its slip go in, an
// opener name with its condition comes out. Where a row has two numbers, the voucher's wins:
// CREFNO 5 with CFISNO 7 opens voucher 7, and BREFNO 11 with BFISNO 13 opens bank voucher 13. An
// invoice movement opens nothing if its slip has no kind, a kind outside the known ones, or no
// FISNO.
TEST(MovementSourceTarget, EachSourceOpensItsDocument)
{
    // Numbers left out stay 0, which stands for no link. So row("F", 5, 0, 0, 0, 9) is movement 5
    // belonging to slip 9.
    const auto row = [](const char *ka, double crefno, double cfisno = 0, double brefno = 0, double krefno = 0,
                        double fisno = 0, double bfisno = 0) {
        return MovementSourceRow{QLatin1String(ka), crefno, cfisno, brefno, krefno, fisno, bfisno};
    };
    // Used twice: once with slip 9, and once with FISNO 0 to show that a valid kind does not help
    // when the row names no slip.
    const InvoiceKind importPurchase{QStringLiteral("Alış"), QStringLiteral("T")};
    const struct
    {
        const char *name;
        MovementSourceRow row;
        // Kind of the slip behind the row. Empty covers both a source that has no such slip and an
        // invoice whose slip is gone.
        std::optional<InvoiceKind> invoice;
        const char *opener;
        const char *condition;
        double key;
        const char *extras;
        const char *page;
    } cases[] = {
        {"a voucher line", row("C", 5, 7), {}, "caritopluhareketAc", "CFISNO = :CFISNO", 7, "", ""},
        {"a single movement", row("C", 5), {}, "cariharAc", "CREFNO = :CREFNO", 5, "cModul=M_CARI_HAREKET cObjKod=0061", ""},
        {"an import purchase", row("F", 5, 0, 0, 0, 9), importPurchase, "furetimharAc", "FISNO = :FISNO", 9,
         "cFisturu2=T cObjKod=0050 cno=03", "1"},
        {"a purchase", row("F", 5, 0, 0, 0, 9), InvoiceKind{QStringLiteral("Alış"), QString()}, "furetimharAc",
         "FISNO = :FISNO", 9, "cObjKod=0050 cno=03", "1"},
        {"a sale", row("F", 5, 0, 0, 0, 9), InvoiceKind{QStringLiteral("Satış"), QStringLiteral("T")}, "furetimharAc",
         "FISNO = :FISNO", 9, "cObjKod=0050 cno=04", "1"},
        {"a consignment issue", row("F", 5, 0, 0, 0, 9), InvoiceKind{QStringLiteral("Konsinye çıkış"), QString()},
         "furetimharAc", "FISNO = :FISNO", 9, "cObjKod=0050 cno=10", "1"},
        {"an expense invoice", row("F", 5, 0, 0, 0, 9), InvoiceKind{QStringLiteral("Gider Faturası"), QString()},
         "furetimharAc", "FISNO = :FISNO", 9, "cObjKod=0053 cno=16", "1"},
        {"an income invoice", row("F", 5, 0, 0, 0, 9), InvoiceKind{QStringLiteral("Gelir Faturası"), QString()},
         "furetimharAc", "FISNO = :FISNO", 9, "cObjKod=0053 cno=17", "1"},
        {"a vanished slip", row("F", 5, 0, 0, 0, 9), std::nullopt, "", "", 0, "", ""},
        {"a slip of another kind", row("F", 5, 0, 0, 0, 9), InvoiceKind{QStringLiteral("Sayım"), QString()}, "", "", 0, "", ""},
        {"an invoice movement without slip", row("F", 5), importPurchase, "", "", 0, "", ""},
        {"a cheque", row("E", 5), {}, "cekAc", "CREFNO = :CREFNO", 5, "", ""},
        {"a note", row("S", 5), {}, "senAc", "CREFNO = :CREFNO", 5, "", ""},
        {"a bank movement", row("B", 5, 0, 11), {}, "bnkh01Ac", "BREFNO = :BREFNO", 11, "lKK=false", ""},
        {"a bank voucher's line", row("B", 5, 0, 11, 0, 0, 13), {}, "banka_haraketfisiAc", "BFISNO = :BFISNO", 13, "", ""},
        {"a credit-card slip", row("K", 5, 0, 0, 12), {}, "kredikAc", "REFNO = :REFNO", 12, "", ""},
        {"an unknown source", row("X", 5), {}, "", "", 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const accounts::MovementSourceTarget t = accounts::movementSourceTarget(c.row, c.invoice);
        EXPECT_EQ(t.opener, QLatin1String(c.opener));
        // The cases without an opener expect no condition, key or page, so the remaining checks
        // apply just to rows that open something.
        if (t.opensNothing())
            continue;
        EXPECT_EQ(t.csorgu.sql(), QLatin1String(c.condition));
        // The parameter carries the column's name, so the first word of the condition finds it:
        // "CFISNO = :CFISNO" gives CFISNO.
        const QString column = QString::fromLatin1(c.condition).section(QLatin1Char(' '), 0, 0);
        // A missing parameter turns into 0 here. The opening cases all have a nonzero key, so it
        // fails the comparison instead of slipping through.
        EXPECT_EQ(t.csorgu.boundValue(column).value_or(QVariant()).toDouble(), c.key);
        EXPECT_EQ(extrasText(t.extras), QLatin1String(c.extras));
        EXPECT_EQ(t.cActivePage, QLatin1String(c.page));
        EXPECT_FALSE(t.lyeni);
        EXPECT_FALSE(t.lsorgu);
    }
}

TEST(MovementListSource, TheItemsGiveTheirLetters)
{
    const QStringList items = accounts::movementSourceItems();
    ASSERT_EQ(items.size(), 7);
    QStringList letters;
    // Starts at -1, the index of a combo box without a selection. Both ends give an empty letter,
    // so choosing nothing and choosing the last item mean the same; between them index 0 gives F
    // and index 5 gives C.
    for (int i = -1; i < items.size(); ++i)
        letters << accounts::movementSourceLetter(i);
    EXPECT_EQ(letters, QStringList({"", "F", "B", "E", "S", "K", "C", ""}));
    EXPECT_EQ(items.last(), QStringLiteral("Tamamı"));
}

/// Account M1's movements of 2024 and one of 2025; M2's; and one of
/// authorisation code Y9 that user "7" (holding Y1) does not see. The slip
/// 9 is an import purchase.
class MovementList : public vexa::testing::SessionTest
{
protected:
    // A window opened through the registry has no owner in the test. Such windows were built on
    // the fixture's session, so they are deleted before the base class's teardown runs.
    void TearDown() override
    {
        vexa::testing::deleteWindows<accounts::Tfcarikart2_carihar2>();
        SessionTest::TearDown();
    }

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp leaves just that function, so without this check the inserts
        // below would still run.
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"));
        // Row 3 below points to this slip and row 4 to a slip 10 that is not inserted, which makes
        // 4 the invoice movement whose document cannot be found.
        db().exec(QString::fromUtf8("INSERT INTO STKFIS (FISNO, FISTURU, FISTURU2, KODU) VALUES (9, 'Alış', 'T', 'M1')"));
        // The rows sit on the edges of the query. 1 and 2 lie on the last evening and the first
        // midnight of 2024, so both ends of the range have to be inclusive. 3 and 4 share a day,
        // with 4 an hour earlier. 5 is the one cheque, and 7 is the first moment after the year.
        const struct
        {
            double crefno;
            QDateTime htarih;
            const char *kodu, *ka, *dovkod, *yetkikodu;
            double cfisno, fisno;
        } rows[] = {
            {1, at(2024, 12, 31, 18), "M1", "C", "TL", "", 0, 0},
            {2, at(2024, 1, 1, 0), "M1", "C", "USD", "Y1", 7, 0},
            {3, at(2024, 6, 1, 9), "M1", "F", "TL", "", 0, 9},
            {4, at(2024, 6, 1, 8), "M1", "F", "TL", "", 0, 10},
            {5, at(2024, 7, 1, 0), "M1", "E", "TL", "", 0, 0},
            {6, at(2024, 8, 1, 0), "M1", "C", "TL", "Y9", 0, 0},
            {7, at(2025, 1, 1, 0), "M1", "C", "TL", "", 0, 0},
            {8, at(2024, 3, 1, 0), "M2", "C", "TL", "", 0, 0},
        };
        // Side and amount are the same for all rows because no test here looks at them.
        for (const auto &r : rows)
            db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, KA, DOVKOD, YETKIKODU, CFISNO, FISNO, BA, "
                                     "TUTAR, TUTARTL) VALUES (:C, :H, :K, :KA, :D, :Y, :CF, :F, 'B', 10, 10)"),
                      {{QStringLiteral("C"), r.crefno},
                       {QStringLiteral("H"), r.htarih},
                       {QStringLiteral("K"), QLatin1String(r.kodu)},
                       {QStringLiteral("KA"), QLatin1String(r.ka)},
                       {QStringLiteral("D"), QLatin1String(r.dovkod)},
                       {QStringLiteral("Y"), QLatin1String(r.yetkikodu)},
                       {QStringLiteral("CF"), r.cfisno},
                       {QStringLiteral("F"), r.fisno}});
        // The form fills its range from the year of this date, 1 January to 31 December 2024, so
        // the results do not depend on the day the tests run. It has to be set before a form is
        // shown.
        session().Bugun = QDate(2024, 3, 5);
        // Brings in the real openers. This happens before the test body, so record() can later
        // replace single ones.
        accounts::AccountsModule().registerInto(session().registry());
    }

    static QDateTime at(int y, int m, int d, int h) { return platform::civilDateTime(QDate(y, m, d), QTime(h, 0)); }

    // Opens the form as its user would find it, on the query page with nothing listed yet. The
    // account code is set before the window is shown. The caller owns the form, so it is gone
    // before TearDown.
    std::unique_ptr<accounts::Tfcarikart2_carihar2> shown(const QString &code)
    {
        auto form = std::make_unique<accounts::Tfcarikart2_carihar2>(session());
        form->ckodu = code;
        form->show();
        form->FormShow();
        return form;
    }

    // Gives the keys in the order of the dataset. The walk ends at eof, so it moves the current
    // row; call locate() before a double-click that follows.
    static QList<double> listed(accounts::Tfcarikart2_carihar2 &form)
    {
        QList<double> keys;
        platform::QueryDataset &rows = form.query();
        for (rows.first(); !rows.eof(); rows.next())
            keys << rows.fieldByName(QStringLiteral("CREFNO")).value().toDouble();
        return keys;
    }

    /// Makes the listed row of `crefno` current.
    static void locate(accounts::Tfcarikart2_carihar2 &form, double crefno)
    {
        // The early return leaves the dataset on the matching row, and that position is what the
        // double-click handler reads.
        platform::QueryDataset &rows = form.query();
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.fieldByName(QStringLiteral("CREFNO")).value().toDouble() == crefno)
                return;
        // FAIL() returns from this function alone; the calling test carries on, with the failure
        // recorded.
        FAIL() << "no listed row " << crefno;
    }

    /// Replaces the opener `name` by one that records its call.
    void record(const QString &name)
    {
        // The text is name, condition, first parameter and extras, joined by blanks. Without
        // extras a trailing blank remains, which is why some expected calls end in one:
        // "caritopluhareketAc CFISNO = :CFISNO 7 ". The lambda keeps its own copy of the name but
        // writes into the fixture's lists.
        session().registry().part<core::FormOpeners>().registerOpener(name, [this, name](const core::OpenerCall &c) {
            calls << name + QLatin1Char(' ') + c.csorgu.sql() + QLatin1Char(' ')
                    + c.csorgu.params().value(0).value.toString() + QLatin1Char(' ') + extrasText(c.extras);
            senders << c.sender;
        });
    }

    QStringList calls;
    QList<QObject *> senders;
};

// Follows the form through its two pages and back. tbListe switches from query to list, and
// tbCikis depends on the page: from the list it returns to the query, from the query it closes the
// window.
TEST_P(MovementList, ListsTheAccountsMovementsOfTheYearInDateOrder)
{
    auto form = shown(QStringLiteral("M1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cari Hareketler"));
    EXPECT_EQ(form->conditionPage().date(u"aDateEdit1"_s), QDate(2024, 1, 1));
    EXPECT_EQ(form->conditionPage().date(u"aDateEdit2"_s), QDate(2024, 12, 31));
    EXPECT_EQ(form->conditionPage().index(u"ComboBox1"_s), -1);
    EXPECT_TRUE(form->pageControl()->isTabVisible(0));
    EXPECT_FALSE(form->pageControl()->isTabVisible(1));
    vexa::testing::saveScreenshot(*form, QStringLiteral("carikart2_carihar2-sorgu"));

    form->button(u"tbListe"_s)->trigger();
    // Five of eight rows remain, as 8 belongs to account M2. Row 4 of 8:00 stands before row 3 of
    // 9:00 on the same day.
    EXPECT_EQ(listed(*form), QList<double>({2, 4, 3, 5, 1}))
        << "31 December at 18:00 is in, 2025 and Y9 are out, equal days by key";
    EXPECT_FALSE(form->pageControl()->isTabVisible(0));
    EXPECT_TRUE(form->pageControl()->isTabVisible(1));
    // Disabled while the list is up, so a new query first needs the step back.
    EXPECT_FALSE(form->button(u"tbListe"_s)->isEnabled());
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), QStringLiteral("Geri"));
    vexa::testing::saveScreenshot(*form, QStringLiteral("carikart2_carihar2-liste"));

    form->button(u"tbCikis"_s)->trigger();
    EXPECT_TRUE(form->isVisible()) << "Geri goes back to the query";
    EXPECT_TRUE(form->pageControl()->isTabVisible(0));
    EXPECT_TRUE(form->button(u"tbListe"_s)->isEnabled());
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), QStringLiteral("Çıkış  "));
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_FALSE(form->isVisible()) << "Çıkış on the query page closes";
}

TEST_P(MovementList, SourceAndCurrencyNarrowTheList)
{
    auto form = shown(QStringLiteral("M1"));
    // Source is the combo box index, not the letter. Index 0 is F and finds 4 and 3; index 5 is C
    // and finds 2 and 1, since 6 and 7 stay out for their code and year. Index 2 is E, whose
    // single row 5 is in TL, so with USD nothing is left.
    const struct
    {
        int source;
        const char *currency;
        QList<double> expected;
    } cases[] = {
        {0, "", {4, 3}},
        {5, "", {2, 1}},
        {6, "", {2, 4, 3, 5, 1}},
        {-1, "USD", {2}},
        {2, "USD", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        // Source and currency are both written in each round, so no condition survives from the
        // case before on the shared form.
        form->conditionPage().setIndex(u"ComboBox1"_s, c.source);
        form->conditionPage().setText(u"Edit4"_s, QLatin1String(c.currency));
        form->button(u"tbListe"_s)->trigger();
        EXPECT_EQ(listed(*form), c.expected);
        EXPECT_EQ(form->cdovkod, QLatin1String(c.currency));
        // Back to the query page, because tbListe is disabled on the list and a disabled action
        // ignores trigger().
        form->button(u"tbCikis"_s)->trigger();
    }
}

// Replaces five openers by recorders and double-clicks one row of each sort. The cheque's opener
// is not among them; that row expects no call but a message. Row 4, whose slip is missing, expects
// neither.
TEST_P(MovementList, ADoubleClickOpensTheSourceDocument)
{
    record(QStringLiteral("caritopluhareketAc"));
    record(QStringLiteral("cariharAc"));
    record(QStringLiteral("furetimharAc"));
    record(QStringLiteral("banka_haraketfisiAc"));
    record(QStringLiteral("bnkh01Ac"));
    // Two bank movements' rows: a line of bank voucher 13 and one of the bank movement card.
    for (const auto &[crefno, brefno, bfisno] : {std::tuple{21, 31, 13}, std::tuple{22, 32, 0}}) {
        // DOVKOD and YETKIKODU are left out, and the rows must be listed all the same, or locate()
        // fails.
        db().exec(u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, KA, BREFNO, BA, TUTAR, TUTARTL) "
                  "VALUES (:C, :H, 'M1', 'B', :B, 'B', 10, 10)"_s,
                  {{u"C"_s, crefno}, {u"H"_s, at(2024, 9, 1, 0)}, {u"B"_s, brefno}});
        // The voucher number is stored with the bank movement, not in CARIHAR, so the list has to
        // fetch it through BREFNO. 31 leads to voucher 13; 32 has 0 there and falls back to the
        // movement itself.
        db().exec(u"INSERT INTO BANKAH (BREFNO, BFISNO, KA) VALUES (:B, :F, 'B')"_s, {{u"B"_s, brefno}, {u"F"_s, bfisno}});
    }
    auto form = shown(QStringLiteral("M1"));
    form->button(u"tbListe"_s)->trigger();
    const struct
    {
        double crefno;
        const char *call;
        const char *message;
    } cases[] = {
        {2, "caritopluhareketAc CFISNO = :CFISNO 7 ", ""},
        {1, "cariharAc CREFNO = :CREFNO 1 cModul=M_CARI_HAREKET cObjKod=0061", ""},
        {3, "furetimharAc FISNO = :FISNO 9 cFisturu2=T cObjKod=0050 cno=03", ""},
        {4, "", ""},
        {5, "", "Bu bölüm henüz kullanılamıyor"},
        {21, "banka_haraketfisiAc BFISNO = :BFISNO 13 ", ""},
        {22, "bnkh01Ac BREFNO = :BREFNO 32 lKK=false", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.crefno);
        locate(*form, c.crefno);
        form->cxGrid1DBTableView1DblClick();
        // Joining covers the count too: no call gives an empty text, and a second call would make
        // it too long.
        EXPECT_EQ(calls.join(QString()), QString::fromUtf8(c.call));
        EXPECT_EQ(messages.takeTexts().join(QString()), QString::fromUtf8(c.message));
        for (QObject *sender : std::as_const(senders))
            EXPECT_EQ(sender, form.get());
        // The lists belong to the fixture and would otherwise carry this call into the next case.
        calls.clear();
        senders.clear();
    }
}

// Leaves cariharAc as the module registered it, so the double-click opens the real form.
TEST_P(MovementList, ASingleMovementOpensInTheMovementFormOnExactlyThatMovement)
{
    auto form = shown(QStringLiteral("M1"));
    form->button(u"tbListe"_s)->trigger();
    locate(*form, 1);
    form->cxGrid1DBTableView1DblClick();
    std::unique_ptr<accounts::Tfcariharekr> opened;
    // The opener hands back no window, so it is looked up among the top-level widgets. Taking
    // ownership matters: TearDown deletes windows of the list's type alone. Declared after form,
    // opened is also destroyed first, while its FSenderForm still points to a living window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<accounts::Tfcariharekr *>(w))
            opened.reset(f);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objkod, QStringLiteral("0061"));
    EXPECT_EQ(opened->cmodul, QStringLiteral("M_CARI_HAREKET"));
    EXPECT_EQ(opened->FSenderForm, form.get());
    ASSERT_EQ(opened->qry().recordCount(), 1);
    EXPECT_EQ(opened->qry().fieldByName(QStringLiteral("CREFNO")).value().toDouble(), 1);
}

// The same open form is clicked twice with the right inserted in between, so the right must be
// looked up after the form was opened. With it, the message changes from no permission to not yet
// available.
TEST_P(MovementList, TheListDesignNeedsItsMenuRight)
{
    auto form = shown(QStringLiteral("M1"));
    form->button(u"ToolButton2"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList({"Bu bölüm için yetkiniz yok"}));
    db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_TNM_LISTDIZ', 'E')"));
    form->button(u"ToolButton2"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList({"Bu bölüm henüz kullanılamıyor"}));
}

TEST_P(MovementList, TheCardsItemOpensTheListOfItsAccount)
{
    const core::OpenerCall call{.session = session(),
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = {},
                                .cActivePage = {},
                                .sender = nullptr,
                                .extras = {{QStringLiteral("cKodu"), QStringLiteral("M2")}}};
    // Goes through the registered opener instead of shown(), so the account has to reach ckodu by
    // way of the cKodu extra.
    session().registry().part<core::FormOpeners>().open(QStringLiteral("carikart2_carihar2Ac"), call);
    accounts::Tfcarikart2_carihar2 *form = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<accounts::Tfcarikart2_carihar2 *>(w); f && f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ckodu, QStringLiteral("M2"));
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(listed(*form), QList<double>({8}));
    // Closing merely hides the window from view here; TearDown removes it if it still exists.
    form->close();
}

// The TEST_P cases run only through this instantiation; the two plain tests at the top do not need
// it.
VEXA_INSTANTIATE_BACKENDS(MovementList);

} // namespace
