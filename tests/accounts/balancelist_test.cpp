/*
 * Checks the account balance list at two levels, against the seven cards of the balances fixture.
 * The first group drives the list object directly: which accounts it selects and in what order,
 * how notes and categories are marked and saved, and what its reports print. The second group
 * works the window over the same list, with scripted answers to messages and dialogs and with
 * recorders in place of the window openers. Expected values follow from the fixture's movements,
 * so changing one of those shifts the results here. Both groups run once for each database
 * backend.
 */
#include "accounts/balances/balanceconditions.h"
#include "accounts/accountsmessages.h"
#include "accounts/balances/balancelist.h"
#include "accounts/balances/balancelistreport.h"
#include "accounts/balances/tfsorcbakiyelst.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "tests/accounts/balancestest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::BalanceConditions;
using accounts::BalanceList;
using accounts::BalanceOrder;

namespace {

using namespace Qt::Literals::StringLiterals;

// A QVariantHash has no defined order, so the parts are sorted to give a text that can be
// compared, such as "cKodu=B7 cLisTur=T".
QString extrasText(const QVariantHash &extras)
{
    QStringList parts;
    for (auto it = extras.cbegin(); it != extras.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value().toString();
    parts.sort();
    return parts.join(QLatin1Char(' '));
}

class AccountBalanceList : public vexa::testing::BalancesTest
{
protected:
    // Reads by row number, from 1 to the record count, and leaves the current row where it was;
    // tests can therefore call it between locating a row and changing it.
    static QStringList listed(const BalanceList &list, const char *field = "KODU")
    {
        QStringList values;
        platform::MemoryDataset &rows = list.rows();
        for (int r = 1; r <= rows.recordCount(); ++r)
            values << rows.valueAt(r, rows.fieldByName(QLatin1String(field)).index()).toString();
        return values;
    }

    // Makes the account the current row, which is the one that setNote and setCategory change. A
    // failed ASSERT leaves just this helper: the test counts as failed but runs on with the row
    // that was current before.
    static void locate(BalanceList &list, const QString &code)
    {
        ASSERT_TRUE(list.rows().locate(QStringLiteral("KODU"), code)) << code.toStdString();
    }

    static BalanceConditions withoutBalance(const char *side = "")
    {
        BalanceConditions c;
        c.withoutBalance = QStringLiteral("E");
        c.side = QString::fromUtf8(side);
        return c;
    }

    /// Lists B1 and B2 and notes B1 and categorises B2, with UPD of the
    /// customer cards.
    void noteTwo(BalanceList &list)
    {
        // B1 and B2 are both customers (kind K), so this one right covers saving either of them.
        grant(QStringLiteral("M_CARI_KART"), {QStringLiteral("UPD")});
        BalanceConditions c;
        // The upper bound leaves two rows, B1 with its debit of 400 and B2 with its credit of 200.
        c.codeTo = QStringLiteral("B2");
        list.load(c, BalanceOrder::Code);
        locate(list, QStringLiteral("B1"));
        list.setNote(QStringLiteral("15'inde arayacak"));
        locate(list, QStringLiteral("B2"));
        list.setCategory(QStringLiteral("2"));
    }

    // Reads the card from the database, not from the list, as "note|category". NULL and an empty
    // text look the same, so "|" means that neither has been written.
    QString card(const char *code)
    {
        return text(QStringLiteral("SELECT COALESCE(TAHACIKLAMA, '') || '|' || COALESCE(TAHRENK, '') FROM KART WHERE KODU = '%1'")
                        .arg(QLatin1String(code)));
    }

    // Counts the logged card updates, to tell whether a save wrote its history along with the
    // cards.
    int history() { return count(QStringLiteral("SELECT COUNT(*) FROM KART_LOG WHERE LOGTIP = 'U'")); }

    /// Makes every update of card `code` fail on the server.
    void failUpdatesOf(const char *code)
    {
        // The two databases need different trigger syntax: PostgreSQL calls a function that raises
        // the error, SQLite raises it in the trigger body. Both test the card's code, so updates
        // of other cards still succeed and a save can fail halfway.
        if (isPostgres()) {
            db().exec(QStringLiteral("CREATE FUNCTION FAILKART() RETURNS trigger AS $$ BEGIN IF NEW.KODU = '%1' THEN "
                                     "RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                          .arg(QLatin1String(code)));
            db().exec(QStringLiteral("CREATE TRIGGER FAILKART BEFORE UPDATE ON KART FOR EACH ROW EXECUTE FUNCTION FAILKART()"));
        } else {
            db().exec(QStringLiteral("CREATE TRIGGER FAILKART BEFORE UPDATE ON KART WHEN NEW.KODU = '%1' BEGIN "
                                     "SELECT RAISE(ABORT, 'injected'); END")
                          .arg(QLatin1String(code)));
        }
    }
};

TEST_P(AccountBalanceList, ListsTheBalancesByDebitBalanceOrByCode)
{
    BalanceList list(session());
    // B3 and B4 balance to zero, B5 holds less than a kuruş and B6 carries an authorisation code
    // the user lacks, which leaves three of the seven cards.
    list.load(BalanceConditions(), BalanceOrder::DebitBalance);
    EXPECT_EQ(listed(list), QStringList({"B7", "B1", "B2"}))
        << "every date, a balance of at least a kuruş, the largest debit first, credit balances after";
    EXPECT_EQ(listed(list, "BTUTARTL"), QStringList({"1300", "500", "0"}));
    EXPECT_EQ(listed(list, "ATUTARTL"), QStringList({"0", "100", "200"}));
    // The balance is split over two columns: B1's 500 less 100 gives 400 under debit, while B2's
    // 200 stands under credit with 0 under debit.
    EXPECT_EQ(listed(list, "BBAKIYE"), QStringList({"1300", "400", "0"}));
    EXPECT_EQ(listed(list, "ABAKIYE"), QStringList({"0", "0", "200"}));
    // A blank marks an unchanged row and E a changed one; a fresh listing has no marks.
    EXPECT_EQ(listed(list, "DEGISTI"), QStringList({" ", " ", " "}));
    EXPECT_EQ(list.rows().recNo(), 1);

    // B6 stays out of every case, since asking for accounts without a balance does not lift the
    // authorisation check. B5 is the delicate one: 0.1 + 0.2 - 0.3 in doubles leaves about 5.6e-17
    // on the debit side, so it appears among the credit and zero balances just because the amount
    // is rounded before its sign is judged.
    const struct
    {
        const char *name;
        BalanceConditions conditions;
        QStringList codes;
    } cases[] = {
        {"Bakiyesiz E alone: no group condition", withoutBalance(), {"B1", "B2", "B3", "B4", "B5", "B7"}},
        {"B with E: debit and zero balances", withoutBalance("B"), {"B1", "B3", "B4", "B5", "B7"}},
        {"A with E: credit and zero balances, a residue rounding to 0,00 among them", withoutBalance("A"),
         {"B2", "B3", "B4", "B5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list.load(c.conditions, BalanceOrder::Code);
        EXPECT_EQ(listed(list), c.codes);
    }
}

TEST_P(AccountBalanceList, TiesOfTheDebitBalanceGoByCode)
{
    movement(QStringLiteral("B2"), QStringLiteral("B"), QStringLiteral("TL"), 1600, 1600, QDate(2024, 3, 1));
    BalanceList list(session());
    list.load(BalanceConditions(), BalanceOrder::DebitBalance);
    EXPECT_EQ(listed(list), QStringList({"B2", "B7", "B1"})) << "B2 and B7 both owe 1300";
}

TEST_P(AccountBalanceList, TheDueDateRangeBoundsTheMovements)
{
    // The one movement with a due date; those of the fixture have none and so fall outside the
    // range. B1 therefore shows 70 and not 470. The due date equals the lower bound, which shows
    // that the bound itself is included.
    movement(QStringLiteral("B1"), QStringLiteral("B"), QStringLiteral("TL"), 70, 70, QDate(2024, 3, 1), QDate(2024, 4, 30));
    BalanceConditions c;
    c.dueFrom = QDate(2024, 4, 30);
    BalanceList list(session());
    list.load(c, BalanceOrder::Code);
    EXPECT_EQ(listed(list), QStringList({"B1"}));
    EXPECT_EQ(listed(list, "BBAKIYE"), QStringList({"70"}));
}

TEST_P(AccountBalanceList, SavingWritesTheMarkedRowsThatNobodyChangedMeanwhile)
{
    BalanceList list(session());
    noteTwo(list);
    EXPECT_TRUE(list.isChanged());
    EXPECT_EQ(listed(list, "DEGISTI"), QStringList({"E", "E"}));

    // Another workstation changes B2's note after the listing.
    std::unique_ptr<core::Session> other = newSession(QStringLiteral("8"));
    // Written past the list, which still holds B2's note as it was loaded; that difference is what
    // the save has to notice. This direct update adds no history row either, so the count below is
    // the list's own.
    other->DBConn.exec(QStringLiteral("UPDATE KART SET TAHACIKLAMA = 'ödeme sözü' WHERE KODU = 'B2'"));

    // The result names the accounts that were refused. A refusal is no error: B1 is saved in the
    // same call.
    EXPECT_EQ(list.save(), QStringList({"B2"}));
    EXPECT_EQ(card("B1"), QStringLiteral("15'inde arayacak|"));
    // The refusal covers the whole row, so the category 2 set here is not written beside the other
    // user's note.
    EXPECT_EQ(card("B2"), QStringLiteral("ödeme sözü|")) << "the other user's note stays";
    EXPECT_EQ(history(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART_LOG WHERE KODU = 'B1' AND LOGUSER = '7'")), 1);
    EXPECT_EQ(listed(list, "DEGISTI"), QStringList({" ", "E"})) << "the refused row stays marked";
    EXPECT_TRUE(list.isChanged());

    // B1 changes again: the save compares with what it wrote.
    locate(list, QStringLiteral("B1"));
    list.setCategory(QStringLiteral("1"));
    // B2 is still marked and its card still differs from what was loaded, so each further save
    // tries it and reports it again.
    EXPECT_EQ(list.save(), QStringList({"B2"}));
    EXPECT_EQ(card("B1"), QStringLiteral("15'inde arayacak|1"));
}

TEST_P(AccountBalanceList, AFailureSavesNoneAndKeepsTheMarks)
{
    BalanceList list(session());
    noteTwo(list);
    failUpdatesOf("B2");
    // The trigger rejects B2 alone, so B1's card and history can be unchanged afterwards only if
    // the save is one transaction. The marks must outlast the rollback, or the user's entries
    // would no longer count as unsaved.
    EXPECT_THROW(list.save(), platform::DbError);
    EXPECT_EQ(card("B1"), QStringLiteral("|"));
    EXPECT_EQ(card("B2"), QStringLiteral("|"));
    EXPECT_EQ(history(), 0);
    EXPECT_EQ(listed(list, "DEGISTI"), QStringList({"E", "E"}));
    EXPECT_TRUE(list.isChanged());
}

TEST_P(AccountBalanceList, SavingNeedsTheUpdateRightOfEachCardsKind)
{
    BalanceList list(session());
    // B3's balance is zero, so it is listed only when accounts without a balance are asked for.
    list.load(withoutBalance(), BalanceOrder::Code);
    locate(list, QStringLiteral("B3"));
    list.setCategory(QStringLiteral("3"));
    locate(list, QStringLiteral("B1"));
    list.setCategory(QStringLiteral("1"));
    // The cases build on each other: rights once granted stay, so the second runs with the
    // customers' right and lacks the suppliers' right for B3.
    const struct
    {
        const char *name;
        const char *module;
    } cases[] = {{"no right at all", nullptr}, {"the customers' right, but B3 is a supplier", "M_CARI_KART"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.module)
            grant(QLatin1String(c.module), {QStringLiteral("UPD")});
        EXPECT_FALSE(run([&] { list.save(); }));
        EXPECT_EQ(messages.takeTexts(), QStringList({"Bu bölüm için yetkiniz yok"}));
        // In the second case the user may update B1, yet it is not written: one missing right
        // stops the whole save.
        EXPECT_EQ(card("B1"), QStringLiteral("|"));
        EXPECT_TRUE(list.isChanged());
    }
    // With both rights the marks kept through the two refusals are enough; nothing has to be
    // entered again.
    grant(QStringLiteral("M_TDR_KART"), {QStringLiteral("UPD")});
    EXPECT_EQ(list.save(), QStringList());
    EXPECT_EQ(card("B1"), QStringLiteral("|1"));
    EXPECT_EQ(card("B3"), QStringLiteral("|3"));
    EXPECT_FALSE(list.isChanged());
}

TEST_P(AccountBalanceList, TheReportsPrintTheListInTheirLayouts)
{
    BalanceList list(session());
    BalanceConditions c;
    c.codeTo = QStringLiteral("B2");
    list.load(c, BalanceOrder::Code);
    locate(list, QStringLiteral("B2"));
    // Neither granted nor saved: the reports are built from the list's rows in memory, so they
    // show a note that is not yet in the database.
    list.setNote(QStringLiteral("Ay sonu"));
    // The print time is passed in, which lets the heading be compared with a fixed text.
    const QDateTime at = platform::civilDateTime(QDate(2024, 3, 5), QTime(9, 30));
    const QString portrait
        = platform::report::pageModelText(accounts::balanceListPages(list.rows(), accounts::BalanceReportLayout::Portrait, at));
    const QString landscape
        = platform::report::pageModelText(accounts::balanceListPages(list.rows(), accounts::BalanceReportLayout::Landscape, at));
    for (const QString &text : {portrait, landscape}) {
        for (const char *expected : {"Cari Bakiye Listesi", "05.03.2024  09:30:00", "Sayfa: 1 / 1", "Cari Hes.Kodu",
                                     "Bakiye Alacak", "Akın Ticaret", "400,00", "200,00", "Listelenen kayıt: 2"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The phone column and the note belong to the landscape layout; the portrait one is checked
    // below for leaving the note out.
    EXPECT_TRUE(landscape.contains(QStringLiteral("Telefon / Cep. Tel.")));
    EXPECT_TRUE(landscape.contains(QStringLiteral("0212 111 11 11 / 0532 111 11 11")));
    EXPECT_TRUE(landscape.contains(QStringLiteral("Ay sonu")));
    EXPECT_FALSE(portrait.contains(QStringLiteral("Ay sonu")));
}

// Adds the window to the list fixture. Openers are replaced by recorders, so a test sees which
// window would open and with what arguments without building it.
class BalanceListForm : public AccountBalanceList
{
protected:
    std::unique_ptr<accounts::Tfsorcbakiyelst> shown()
    {
        auto form = std::make_unique<accounts::Tfsorcbakiyelst>(session());
        form->FormShow();
        form->show();
        return form;
    }

    /// Replaces the opener `name` by one that records its call.
    void record(const QString &name)
    {
        // The recorder captures the fixture, so it may be called only while the test object lives.
        // Each parameter's value is put in place of its name in the condition, which then reads
        // "KODU = B7".
        session().registry().part<core::FormOpeners>().registerOpener(name, [this, name](const core::OpenerCall &c) {
            QString condition = c.csorgu.sql();
            for (const platform::SqlParam &p : c.csorgu.params())
                condition.replace(QLatin1Char(':') + p.name, p.value.toString());
            // Joins name, condition, active page and extras. simplified() closes the gaps that
            // empty parts leave, so a call without condition and page reads "sorcekstreAc
            // cKodu=B7", and one with both reads "carikart2Ac KODU = B7 1 cCKP=B".
            calls << QStringLiteral("%1 %2 %3 %4").arg(name, condition, c.cActivePage, extrasText(c.extras)).simplified();
            senders << c.sender;
        });
    }

    QStringList calls;
    // Grows with calls but is not emptied with it, so a check of the senders covers every opener
    // call of the test.
    QList<QObject *> senders;
    framework::ScriptedDialogs dialogs;
};

TEST_P(BalanceListForm, NotesAndCategoriesAreMarkedShownAndSaved)
{
    auto form = shown();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cari Bakiye Listesi"));
    EXPECT_EQ(form->conditionPage().text(u"ComboBox1"_s), QStringLiteral("Borç Bakiye"));
    // Saving and the first report need a listing; the fourth report opens a window of its own and
    // is available from the start.
    EXPECT_FALSE(form->button(u"tbKaydet"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_TRUE(form->button(u"tbRapor4"_s)->isEnabled());
    QStringList menu;
    for (QAction *a : form->PopupMenu1->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, QStringList({"Tahsilat Görüşme Notu", "Kategori", "-", "Cari Kart", "Cari Ekstre", "Cari Hareketler",
                                 "Ayrıntılı Tahsilat Listesi", "Ayrıntılı Ödeme Listesi"}));
    QStringList categories;
    for (QAction *a : form->Kategori1->actions())
        categories << a->objectName() + QLatin1Char(' ') + a->text();
    EXPECT_EQ(categories, QStringList({"Yeil1 Yeşil", "Krmz1 Kırmızı", "Mavi2 Mavi", "turuncu1 Gri", "Sar2 Sarı", "bO1 "}));

    form->conditionPage().setText(u"Edit8"_s, QStringLiteral("E"));
    // A negative amount loses its sign when the list is made: the field itself shows 0.5
    // afterwards.
    form->conditionPage().setNumber(u"aCalcEdit1"_s, -0.5);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(form->conditionPage().number(u"aCalcEdit1"_s), 0.5);
    EXPECT_EQ(form->lblKayitSay->text(), QStringLiteral("Kayıt Sayısı : 3"));
    EXPECT_TRUE(form->button(u"tbKaydet"_s)->isEnabled());
    const QList<QAction *> items = form->Kategori1->actions();
    // The numbers are positions in the category menu, not the stored codes. Positions 0 and 1 are
    // saved as 1 and 2, but position 4 is saved as 6, so a code cannot be worked out from the
    // position.
    for (const auto &[code, item] : {std::pair{"B7", 0}, std::pair{"B1", 1}, std::pair{"B2", 4}}) {
        locate(form->list(), QLatin1String(code));
        items.at(item)->trigger();
    }
    locate(form->list(), QStringLiteral("B1"));
    // The answer has to be queued before the action is triggered, because the action asks for the
    // note while it runs. The line break in it must reach the card unchanged.
    dialogs.answerInput(QStringLiteral("Çarşamba arayacak\nEski borç"));
    form->Aklama1->trigger();
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs().first().caption, QStringLiteral("Açıklama"));
    EXPECT_EQ(dialogs.inputs().first().prompt, QStringLiteral("Tah.Açıklama"));
    vexa::testing::saveScreenshot(*form, QStringLiteral("sorcbakiyelst-kategoriler"));

    grant(QStringLiteral("M_CARI_KART"), {QStringLiteral("UPD")});
    // B7 is of kind B, so it needs this right besides the customers' right that covers B1 and B2.
    grant(QStringLiteral("M_BAYI_KART"), {QStringLiteral("UPD")});
    form->button(u"tbKaydet"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_EQ(card("B7"), QStringLiteral("|1"));
    EXPECT_EQ(card("B1"), QStringLiteral("Çarşamba arayacak\nEski borç|2"));
    EXPECT_EQ(card("B2"), QStringLiteral("|6"));

    // The search finds from the top, then onward.
    form->aramatext->setText(QStringLiteral("foo'b"));
    // The match ignores case and takes the apostrophe as plain text: "foo'b" finds "Foo'b%ar Ltd".
    EXPECT_EQ(form->list().rows().fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("B2"));
    form->aramatext->setText(QStringLiteral("b"));
    // B2 was the current row, yet the new text finds B7, the first row in debit order: a changed
    // text starts from the top. The button then goes on from there to B1.
    EXPECT_EQ(form->list().rows().fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("B7"));
    form->btnSonrakiniBul->click();
    EXPECT_EQ(form->list().rows().fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("B1"));
}

TEST_P(BalanceListForm, LeavingWithUnsavedChangesAsks)
{
    auto form = shown();
    form->button(u"tbListe"_s)->trigger();
    // Changes the current row without the menu, which is enough to make the list count as unsaved.
    form->KategoriUpd(QStringLiteral("3"));
    messages.answer(core::mesajSonucu::Hayir);
    form->button(u"tbCikis"_s)->trigger();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, accounts::messages::LeaveWithoutSaving);
    EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Dikkat"));
    EXPECT_TRUE(form->pageControl()->isTabVisible(1)) << "No keeps the list";
    messages.clear();

    // close() returns false when the window refuses the close event, so the question also guards
    // the way out that bypasses the exit button.
    EXPECT_FALSE(form->close()) << "the close box asks too";
    EXPECT_EQ(messages.takeTexts(), QStringList({accounts::messages::LeaveWithoutSaving}));

    // Leaving takes two steps: the first exit gives up the changes and goes back to the conditions
    // page, the second closes the window. The second asks nothing, since no unsaved change is
    // left.
    messages.answer(core::mesajSonucu::Evet);
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_TRUE(form->pageControl()->isTabVisible(0));
    EXPECT_FALSE(form->button(u"tbKaydet"_s)->isEnabled());
    messages.clear();
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList()) << "the changes were given up";
    EXPECT_FALSE(form->isVisible());
}

TEST_P(BalanceListForm, TheRowsOpenTheirAccountsWindows)
{
    // Put in after the fixture's set-up has registered the accounts module, so that the recorders
    // replace the openers registered there.
    for (const char *name : {"sorcekstreAc", "carikart2Ac", "carikart2_carihar2Ac", "cari_tah_sorAc", "cari_tah_sor_normAc"})
        record(QLatin1String(name));
    auto form = shown();
    form->button(u"tbRapor4"_s)->trigger();
    EXPECT_EQ(calls, QStringList({"cari_tah_sor_normAc cKodu="})) << "also before any listing";
    // Empties the texts but keeps the sender of this first call, which the loop at the end checks
    // with the others.
    calls.clear();

    form->button(u"tbListe"_s)->trigger();
    locate(form->list(), QStringLiteral("B7"));
    form->SpeedButton1->click();
    form->SpeedButton2->click();
    for (QAction *a : {form->CariEkstre1, form->CariKart1, form->CariHareketler1, form->AyrntlTahsilatListesi1,
                       form->AyrntldemeListesi1})
        a->trigger();
    // The two buttons repeat the menu's statement and card entries, hence the equal pairs. The
    // card call passes B7's kind as cCKP, and the collection and payment lists share one opener,
    // told apart by cLisTur T or O.
    EXPECT_EQ(calls, QStringList({"sorcekstreAc cKodu=B7", "carikart2Ac KODU = B7 1 cCKP=B", "sorcekstreAc cKodu=B7",
                                  "carikart2Ac KODU = B7 1 cCKP=B", "carikart2_carihar2Ac cKodu=B7",
                                  "cari_tah_sorAc cKodu=B7 cLisTur=T", "cari_tah_sorAc cKodu=B7 cLisTur=O"}));
    for (QObject *sender : std::as_const(senders))
        EXPECT_EQ(sender, form.get());
}

// Parameterised tests belong to the fixture class they name, so the derived fixture needs its own
// line and does not run the base fixture's tests again.
VEXA_INSTANTIATE_BACKENDS(AccountBalanceList);
VEXA_INSTANTIATE_BACKENDS(BalanceListForm);

} // namespace
