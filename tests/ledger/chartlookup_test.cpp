/*
 * Picks accounts from a chart of accounts and checks which picks are refused, first with the bare
 * rule on a code and then with the dialog that applies it. The rule needs no database, while the
 * fixture's tests run on each backend over a table and two views set up anew for each test. A test
 * stores its rows and parameters first, then builds the form directly or has the launcher open it.
 * An account is focused through the search box, and the outcome is read from the form's result,
 * the launcher's return value or the last recorded message.
 */
#include "ledger/chartlookup.h"
#include "ledger/ledgermodule.h"

#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/datatree.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/recordtree.h"
#include "framework/lookups/listedensec.h"
#include "platform/data/querydataset.h"
#include "tests/framework/lookuptest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using ledger::AccountSelection;
using ledger::TfmhHesapList;

namespace {

TEST(AccountSelection, EachModeRefusesWhatItMust)
{
    // An empty code is refused even where the mode accepts everything, and a code of blanks counts
    // as empty. Cash is told by the start of the code: with "100" as the cash account, "100.01"
    // and "1000" are cash, while "10" is too short to match and "102.01" differs.
    const struct Case {
        const char *mode;
        const char *code;
        // Handed to the rule as a fact. The rule cannot derive it from the code, which is why the
        // same "10" appears both as a parent and as a leaf.
        bool leaf;
        // Empty when the account is accepted.
        const char *refusal;
    } cases[] = {
        {"", "", true, "Lütfen bir hesap seçiniz"},
        {"2", "  ", true, "Lütfen bir hesap seçiniz"},
        {"", "10", false, ""},
        {"9", "10", false, ""},
        {"2", "10", false, "Lütfen alt hesap seçiniz"},
        {"2", "102.01", true, ""},
        {"0", "100", false, "Lütfen alt hesap seçiniz"},
        {"0", "100.01", true, ""},
        {"0", "1000", true, ""},
        {"0", "102.01", true, "Lütfen kasa hesabı seçiniz"},
        {"0", "10", true, "Lütfen kasa hesabı seçiniz"},
        {"1", "100.01", true, "Lütfen kasa hesabı seçmeyiniz"},
        {"1", "101.01", false, "Lütfen alt hesap seçiniz"},
        {"1", "102.01", true, ""},
    };
    for (const Case &c : cases) {
        // A mode outside the known ones, such as "9", has to act like the empty mode and let the
        // parent account "10" through.
        const AccountSelection selection = ledger::accountSelection(QString::fromUtf8(c.mode));
        EXPECT_EQ(ledger::accountRefusal(selection, QString::fromUtf8(c.code), c.leaf, QStringLiteral("100")),
                  QString::fromUtf8(c.refusal))
            << "mode '" << c.mode << "', account '" << c.code << "'";
    }
}

/// The chart of accounts MHHESAPPLAN with its two views, fixtures of the
/// ledger's own: MHHESAPPLANVIEW with the stored leaf mark ALT, and
/// MHHESAPPLAN2VW with the amounts.
class ChartLookup : public vexa::testing::LookupTest
{
protected:
    // The text columns of one chart row. The amounts are passed to add() separately, so tests that
    // ignore balances need not give them.
    struct Account
    {
        const char *code;
        // Empty for an account at the top of the tree.
        const char *parent;
        const char *name;
        // "X" marks a leaf and blank a parent. The mark is stored and not worked out from the
        // children, so a row can contradict the tree, as "130" in chart() does.
        const char *alt;
        // Defaults to active, so just the inactive account has to spell out its "H".
        const char *aktif = "E";
    };

    void SetUp() override
    {
        LookupTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        defineTable(QStringLiteral("MHHESAPPLAN"),
                    {{QStringLiteral("HESAPKODU"), QLatin1Char('V'), 30, QStringLiteral("Hesap Kodu")},
                     {QStringLiteral("HESAPADI"), QLatin1Char('V'), 100, QStringLiteral("Hesap Adı")},
                     {QStringLiteral("USTHESAPKODU"), QLatin1Char('V'), 30},
                     {QStringLiteral("AKTIF"), QLatin1Char('V'), 1},
                     {QStringLiteral("ALT"), QLatin1Char('V'), 1},
                     {QStringLiteral("BORCTL"), QLatin1Char('F')},
                     {QStringLiteral("ALACAKTL"), QLatin1Char('F')}},
                    {QStringLiteral("HESAPKODU")});
        // Views left by an earlier test would make the CREATE statements below fail, and IF EXISTS
        // lets the first run pass without them.
        db().exec(QStringLiteral("DROP VIEW IF EXISTS MHHESAPPLANVIEW"));
        db().exec(QStringLiteral("DROP VIEW IF EXISTS MHHESAPPLAN2VW"));
        // Leaves the amounts out on purpose: a test can tell which view the form has read by
        // looking for BORCTL among its fields.
        db().exec(QStringLiteral("CREATE VIEW MHHESAPPLANVIEW AS SELECT HESAPKODU, HESAPADI, USTHESAPKODU, AKTIF, ALT "
                                 "FROM MHHESAPPLAN"));
        // At most one of the two balances is above zero. Debit 1234.5 against credit 200 gives
        // BBAKIYE 1034.5 and ABAKIYE 0, and equal sides give 0 in both.
        db().exec(QStringLiteral(
            "CREATE VIEW MHHESAPPLAN2VW AS SELECT HESAPKODU, HESAPADI, USTHESAPKODU, AKTIF, ALT, BORCTL, ALACAKTL, "
            "CASE WHEN BORCTL > ALACAKTL THEN BORCTL - ALACAKTL ELSE 0.0 END AS BBAKIYE, "
            "CASE WHEN ALACAKTL > BORCTL THEN ALACAKTL - BORCTL ELSE 0.0 END AS ABAKIYE FROM MHHESAPPLAN"));
        // The starting point for each test: "100" is the cash account and the tree hides its
        // amounts. A test that wants them sets MUH_F6B to "Evet" before it builds its form.
        setParameter(QStringLiteral("MUH_KASAKODU"), QStringLiteral("100"));
        setParameter(QStringLiteral("MUH_F6B"), QStringLiteral("Hayır"));
    }

    void add(const Account &a, double borc = 0, double alacak = 0)
    {
        db().exec(QStringLiteral("INSERT INTO MHHESAPPLAN (HESAPKODU, USTHESAPKODU, HESAPADI, ALT, AKTIF, BORCTL, "
                                 "ALACAKTL) VALUES (:K, :U, :A, :ALT, :AKTIF, :B, :AL)"),
                  {{QStringLiteral("K"), QString::fromUtf8(a.code)},
                   {QStringLiteral("U"), QString::fromUtf8(a.parent)},
                   {QStringLiteral("A"), QString::fromUtf8(a.name)},
                   {QStringLiteral("ALT"), QString::fromUtf8(a.alt)},
                   {QStringLiteral("AKTIF"), QString::fromUtf8(a.aktif)},
                   {QStringLiteral("B"), borc},
                   {QStringLiteral("AL"), alacak}});
    }

    /// A chart with cash and bank accounts under "10", a leaf "120", an
    /// account "130" without sub-accounts but not marked a leaf, and an
    /// inactive leaf "999".
    void chart()
    {
        // Nine accounts, eight of them active, which are the counts expected of the list and of
        // the tree. Each gets the same amounts, so a parent's figures are not the sum of its
        // children's.
        for (const Account &a : {Account{"1", "", "Dönen Varlıklar", ""},
                                 Account{"10", "1", "Hazır Değerler", ""},
                                 Account{"100", "10", "Kasa", ""},
                                 Account{"100.01", "100", "Merkez Kasa", "X"},
                                 Account{"102", "10", "Bankalar", ""},
                                 Account{"102.01", "102", "Ziraat Bankası", "X"},
                                 Account{"120", "1", "Alıcılar", "X"},
                                 Account{"130", "1", "Diğer Alacaklar", ""},
                                 Account{"999", "", "Eski Hesap", "X", "H"}})
            add(a, 1234.5, 200);
    }

    /// Focuses an account: by its code in the tree, by its name in the list.
    static void choose(TfmhHesapList &form, const char *code)
    {
        // This is the dataset behind the search in use, so the search field has to be chosen
        // before this helper is called.
        const platform::QueryDataset &rows = form.qry();
        const bool byName = form.indfields->currentIndex() == 1;
        QString typed;
        // Record numbers start at 1. The text to type is looked up by code, so callers name an
        // account by its code whichever search is active, and an unlisted code leaves `typed`
        // empty.
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
            if (rows.valueAt(recNo, rows.fieldByName(QStringLiteral("HESAPKODU")).index()).toString()
                == QLatin1String(code))
                typed = rows.valueAt(recNo, rows.fieldByName(byName ? QStringLiteral("HESAPADI")
                                                                     : QStringLiteral("HESAPKODU"))
                                                .index())
                            .toString();
        }
        // A failed ASSERT leaves this helper only; the calling test goes on with its next
        // statement.
        ASSERT_FALSE(typed.isEmpty()) << code << " is not listed";
        // Setting the text sends no key events, and the account is read right after without
        // running the event loop, so the form has to move its row while the text changes.
        form.aramatext->setText(typed);
        ASSERT_EQ(form.currentAccount(), QLatin1String(code));
    }

    /// Runs the chart's lookup through the launcher and `whileOpen` on its
    /// window once it is up; a window still open after five seconds is
    /// closed, failing the test.
    framework::LookupResult launch(const QString &mode, const QString &searchText,
                                   const std::function<void(TfmhHesapList &)> &whileOpen)
    {
        // Lives on this function's stack, so it is stopped when the lookup returns and cannot fire
        // into a later test.
        QTimer guard;
        guard.setSingleShot(true);
        // Rejecting the dialog ends its modal loop. Without that the launcher would not return and
        // the whole run would hang.
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the chart was still open";
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        });
        guard.start(5000);
        // The lookup below blocks while its dialog is open, so the steps are queued beforehand and
        // run from the dialog's own event loop.
        QTimer::singleShot(0, qApp, [&] {
            auto *form = dynamic_cast<TfmhHesapList *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr) << "no chart open";
            whileOpen(*form);
        });
        framework::LookupRequest request;
        request.table = QStringLiteral("MHHESAPPLAN");
        request.keyField = QStringLiteral("HESAPKODU");
        request.listCode = mode;
        request.searchText = searchText;
        // Returns once the dialog has closed, with the chosen keys after a confirmation and
        // without a value after a cancel.
        return framework::ListedenSecConn(session(), request, db());
    }
};

// The two searches learn in different ways whether an account is a leaf: the tree looks for
// children, the list by name reads the ALT mark. Account "130" has neither, so mode 2 accepts it
// in the tree and refuses it in the list.
TEST_P(ChartLookup, TheModesRefuseWithTheTreeAndWithTheNameSearch)
{
    chart();
    const struct Case {
        const char *search;
        const char *mode;
        const char *account;
        const char *refusal;
    } cases[] = {
        {"Hesap Kodu", "0", "102.01", "Lütfen kasa hesabı seçiniz"},
        {"Hesap Kodu", "0", "100.01", ""},
        {"Hesap Kodu", "1", "100.01", "Lütfen kasa hesabı seçmeyiniz"},
        {"Hesap Kodu", "1", "102.01", ""},
        {"Hesap Kodu", "2", "10", "Lütfen alt hesap seçiniz"},
        {"Hesap Kodu", "0", "100", "Lütfen alt hesap seçiniz"},
        {"Hesap Kodu", "2", "130", ""}, // no sub-accounts in the tree
        {"Hesap Kodu", "", "10", ""},
        {"Hesap Kodu", "5", "1", ""},
        {"Hesap Adı", "0", "102.01", "Lütfen kasa hesabı seçiniz"},
        {"Hesap Adı", "1", "100.01", "Lütfen kasa hesabı seçmeyiniz"},
        {"Hesap Adı", "2", "120", ""},
        {"Hesap Adı", "2", "130", "Lütfen alt hesap seçiniz"}, // ALT is blank
        {"Hesap Adı", "2", "999", ""},                        // inactive accounts are listed by name
        {"Hesap Adı", "", "102", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.search) + " mode '" + c.mode + "' " + c.account);
        // A new form for each case, because a dialog's result starts out as Rejected. A refusal is
        // seen as a result that has not changed.
        TfmhHesapList form(session(), db(), ledger::accountSelection(QString::fromUtf8(c.mode)), QString());
        // Has to come before choose(), which types a code or a name depending on this index.
        form.indfields->setCurrentIndex(form.indfields->findText(QString::fromUtf8(c.search)));
        choose(form, c.account);
        // Drops what earlier steps recorded, so an accepted case has to show an empty last
        // message.
        messages.clear();
        form.Button_OKClick();
        const QString refusal = QString::fromUtf8(c.refusal);
        EXPECT_EQ(messages.lastText(), refusal);
        EXPECT_EQ(form.result(), refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
    }

    // With no rows there is no current account, and even the mode that accepts any account has to
    // refuse.
    db().exec(QStringLiteral("DELETE FROM MHHESAPPLAN"));
    TfmhHesapList empty(session(), db(), AccountSelection::Any, QString());
    empty.Button_OKClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Lütfen bir hesap seçiniz"));
    EXPECT_EQ(empty.result(), QDialog::Rejected);
}

TEST_P(ChartLookup, TheTreeShowsTheActiveAccountsAndTheirAmountsOnlyWhenAsked)
{
    chart();
    // The design names the code first and the name second, so the check that HESAPADI is column 0
    // shows that the form reorders it.
    design(QStringLiteral("L_MHHESAPPLAN"), QString(),
           {{QStringLiteral("HESAPKODU"), QStringLiteral("Kod")}, {QStringLiteral("HESAPADI"), QStringLiteral("Ad")}});
    {
        TfmhHesapList form(session(), db(), AccountSelection::Any, QStringLiteral("102"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Hesap Planı Listesi"));
        EXPECT_EQ(form.pages->currentWidget(), form.cxHesapList);
        EXPECT_EQ(form.currentAccount(), QStringLiteral("102")) << "the search text given";
        // The amounts are not just hidden: the tree reads the view that does not have them.
        EXPECT_EQ(form.qry().findField(QStringLiteral("BORCTL")), nullptr);
        // Columns 2 to 5 are the amounts, after the code and the name.
        for (int c = 2; c < 6; ++c)
            EXPECT_TRUE(form.cxHesapList->isColumnHidden(c)) << c;
        EXPECT_EQ(form.cxHesapList->shape().recordCount(), 8) << "the inactive account is left out";
        // Account "102" sits two levels down, so its parent has to be opened for the focused row
        // to be seen.
        EXPECT_TRUE(form.cxHesapList->isExpanded(form.cxHesapList->currentIndex().parent()));

        // The name search shows the design's columns, the name first, every account by name.
        form.indfields->setCurrentIndex(1);
        EXPECT_EQ(form.pages->currentWidget(), form.cxGrid1);
        const framework::GridLevel &level = form.gridLevel();
        ASSERT_EQ(level.columnCount(), 2);
        EXPECT_EQ(level.column(0).fieldName, QStringLiteral("HESAPADI"));
        EXPECT_EQ(level.column(1).caption, QStringLiteral("Kod"));
        EXPECT_FALSE(level.options().allowEdit);
        // Switching the search changes the rows behind qry(): the list also holds the inactive
        // "999", which makes nine.
        EXPECT_EQ(form.qry().recordCount(), 9);
        EXPECT_EQ(form.qry().fieldByName(QStringLiteral("HESAPADI")).asString(), QStringLiteral("Alıcılar"));
    }

    // Set before a new form is built, since the checks below expect the amount columns from the
    // moment it opens.
    setParameter(QStringLiteral("MUH_F6B"), QStringLiteral("Evet"));
    session().slot<core::Formats>().CarDec = 2;
    TfmhHesapList form(session(), db(), AccountSelection::Any, QStringLiteral("120"));
    for (int c = 2; c < 6; ++c)
        EXPECT_FALSE(form.cxHesapList->isColumnHidden(c)) << c;
    const QModelIndex row = form.cxHesapList->currentIndex();
    EXPECT_EQ(row.siblingAtColumn(2).data().toString(), QStringLiteral("1.234,50")) << "amounts in their format";
    // The debit balance from the view: 1234.5 - 200 = 1034.5.
    EXPECT_EQ(row.siblingAtColumn(4).data().toString(), QStringLiteral("1.034,50"));
    // Going to the list and back changes the dataset twice, and the tree has to return to the view
    // with the amounts.
    form.indfields->setCurrentIndex(1);
    form.indfields->setCurrentIndex(0);
    EXPECT_NE(form.qry().findField(QStringLiteral("BBAKIYE")), nullptr) << "the tree keeps its amounts";
}

TEST_P(ChartLookup, KeysOfTheSearchBoxMoveTheTreeAndConfirm)
{
    chart();
    // The launcher is given a table name and no form class, so the ledger's registrations have to
    // be in the session's registry before the first launch.
    ledger::LedgerModule module;
    module.registerInto(session().registry());

    // Starts on the parent "102", which mode 2 would refuse, and steps down to its child "102.01",
    // which it accepts.
    EXPECT_EQ(launch(QStringLiteral("2"), QStringLiteral("102"), [](TfmhHesapList &form) {
                  QTest::keyClick(form.aramatext, Qt::Key_Down);
                  EXPECT_EQ(form.currentAccount(), QStringLiteral("102.01")) << "Down moves the tree";
                  // The keyboard stays with the search box, so the Return that follows reaches it
                  // as well.
                  EXPECT_EQ(form.focusWidget(), form.aramatext);
                  QTest::keyClick(form.aramatext, Qt::Key_Return);
              }),
              QStringList({"102.01"}));

    // A refusal has to leave the dialog open. Escape then closes it, since otherwise the guard in
    // launch() would fail the test after five seconds.
    EXPECT_EQ(launch(QStringLiteral("2"), QStringLiteral("10"), [&](TfmhHesapList &form) {
                  QTest::keyClick(form.aramatext, Qt::Key_Return);
                  EXPECT_TRUE(form.isVisible()) << "a parent account is refused";
                  EXPECT_EQ(messages.lastText(), QStringLiteral("Lütfen alt hesap seçiniz"));
                  QTest::keyClick(form.aramatext, Qt::Key_Escape);
              }),
              std::nullopt);

    EXPECT_EQ(launch(QString(), QString(), [](TfmhHesapList &form) {
                  form.indfields->setCurrentIndex(1);
                  // Three lower-case letters are enough to reach "Ziraat Bankası", so the search
                  // by name matches a beginning and ignores case.
                  QTest::keyClicks(form.aramatext, QStringLiteral("zir"));
                  // Lets pending layout and scrolling finish before the cell's rectangle is
                  // measured.
                  QApplication::processEvents();
                  QTableView *view = form.cxGrid1->view(form.gridLevel());
                  const QRect cell = view->visualRect(view->currentIndex());
                  // An item view takes a double click only on the item that was pressed before it,
                  // hence the single click first. The rectangle is in viewport coordinates, so the
                  // events go to the viewport.
                  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
              }),
              QStringList({"102.01"}))
        << "a double click in the list by name confirms";
}

TEST_P(ChartLookup, AccountsWhoseParentsRunInALoopStillShow)
{
    // "A" and "B" name each other as parent and "C" names itself, so none of the three can be
    // reached from a top account.
    for (const Account &a : {Account{"A", "B", "Bir", "X"}, Account{"B", "A", "İki", "X"}, Account{"C", "C", "Üç", "X"}})
        add(a);
    TfmhHesapList form(session(), db(), AccountSelection::Leaf, QStringLiteral("B"));
    // Each record appears exactly once and in record order: the loop neither drops a row nor
    // repeats it.
    EXPECT_EQ(form.cxHesapList->shape().inOrder(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(form.currentAccount(), QStringLiteral("B"));
    // "B" has to pass as a leaf although "A" names it as its parent.
    form.Button_OKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Gives the TEST_P cases above their backends; without an instantiation they would not run.
VEXA_INSTANTIATE_BACKENDS(ChartLookup);

} // namespace
