/*
 * Tests the further phone numbers of an account: which saves are refused, what a new row starts
 * with, who may delete, and which card is refreshed when a form closes. The fixture stores two
 * accounts, A1 and A2, and most tests put phone rows straight into KARTTELEFON before opening a
 * form on them. The refresh tests keep two cards open at once, because a form must report to the
 * card that opened it and not to the latest one. That link is the form's SenderForm, which is also
 * how a test finds the form belonging to a given card.
 */
#include "accounts/card/accountcards.h"
#include "accounts/accountsmessages.h"
#include "accounts/card/carddetaillists.h"
#include "accounts/card/tfcarikart2.h"
#include "accounts/cardlinks/tfcarikartrl.h"
#include "accounts/cardlinks/tfgorusmekisit.h"
#include "accounts/cardlinks/tfkarttelefon.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "platform/data/querydataset.h"
#include "tests/accounts/cardlinkstest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <functional>

using namespace vexa;
using accounts::Tfkarttelefon;

namespace {

constexpr int Evet = core::mesajSonucu::Evet;
constexpr int Hayir = core::mesajSonucu::Hayir;

// Adds the two accounts and the phone helpers to the shared card links fixture.
class FurtherPhones : public vexa::testing::CardLinksTest
{
protected:
    void SetUp() override
    {
        CardLinksTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // the database is used.
        if (IsSkipped())
            return;
        insertCard(QStringLiteral("A1"));
        insertCard(QStringLiteral("A2"));
    }

    // Writes the row directly, past the form and its checks, so a test can choose the REFNO and
    // prepare any state.
    void insertPhone(double refno, const QString &kodu, const QString &telefon)
    {
        db().exec(QStringLiteral("INSERT INTO KARTTELEFON (REFNO, KODU, TELEFON) VALUES (:R, :K, :T)"),
                  {{QStringLiteral("R"), refno}, {QStringLiteral("K"), kodu}, {QStringLiteral("T"), telefon}});
    }

    // Counts instead of testing for existence, so that a number listed twice shows up as 2.
    int phones(const QString &kodu, const QString &telefon)
    {
        return session()
            .DBConn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM KARTTELEFON WHERE KODU = :K AND TELEFON = :T"),
                    {{QStringLiteral("K"), kodu}, {QStringLiteral("T"), telefon}})
            .toInt();
    }

    /// The form as the card opens it: a new number of `kodu`, or the row `refno`.
    Tfkarttelefon *open(const QString &kodu, double refno = 0)
    {
        // A refno above 0 opens that row; 0 or less leaves the condition empty and asks for a new
        // row instead.
        const platform::SqlCondition row =
            refno > 0 ? platform::SqlCondition::equals(QStringLiteral("REFNO"), refno) : platform::SqlCondition();
        return accounts::karttelefonAc(session(), {.lyeni = refno <= 0,
                                                   .csorgu = row,
                                                   .cKodu = kodu,
                                                   .cModul = QLatin1String(CardModule),
                                                   .nActivePage = 1});
    }
};

TEST_P(FurtherPhones, ANumberIsListedOnceForItsAccountWhateverTheSaveThatBringsIt)
{
    struct Case
    {
        const char *name;
        double refno;
        const char *kodu;
        const char *telefon;
        // Empty when the save must succeed; otherwise the exact message expected.
        QString refusal;
    };
    // Row 2 starts with 5554445566, so giving it row 1's number would list that number twice on
    // A1. Saving row 1 with its own number must pass, which means the duplicate check may not
    // count the row being saved. The last case fills in only brackets and spaces, which must be
    // treated as no number at all.
    const Case cases[] = {
        {"a new row with a number the account holds", 0, "A1", "5551112233", accounts::messages::RecordExists},
        {"an existing row changed to another of the account's numbers", 2, "A1", "5551112233", accounts::messages::RecordExists},
        {"the same number on another account", 0, "A2", "5551112233", {}},
        {"an existing row saved with its own number", 1, "A1", "5551112233", {}},
        {"a new number", 0, "A1", "5559990000", {}},
        {"the mask's literals alone", 2, "A1", "(   )    ", accounts::messages::MissingInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted cases leave changed or added rows behind, so each case starts again from the
        // same two numbers.
        db().exec(QStringLiteral("DELETE FROM KARTTELEFON"));
        insertPhone(1, QStringLiteral("A1"), QStringLiteral("5551112233"));
        insertPhone(2, QStringLiteral("A1"), QStringLiteral("5554445566"));
        messages.clear();
        QPointer<Tfkarttelefon> form = open(QLatin1String(c.kodu), c.refno);
        ASSERT_NE(form, nullptr);
        set(*form, QStringLiteral("TELEFON"), QLatin1String(c.telefon));
        set(*form, QStringLiteral("ACIKLAMA"), QStringLiteral("Santral"));
        const bool saved = c.refusal.isEmpty();
        EXPECT_EQ(save(*form), saved) << messages.lastText().toStdString();
        EXPECT_EQ(messages.lastText(), c.refusal);
        // The seeded rows have no ACIKLAMA, so this text marks the row the form wrote. It shows
        // whether the save reached the table even where the number alone could not, as when row 1
        // keeps its own number.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KARTTELEFON WHERE ACIKLAMA = 'Santral'")), saved ? 1 : 0);
        // Whatever the outcome, A1 must still hold both seeded numbers exactly once; a refused
        // change of row 2, for example, must leave its 5554445566 in place.
        EXPECT_EQ(phones(QStringLiteral("A1"), QStringLiteral("5551112233")), 1);
        EXPECT_EQ(phones(QStringLiteral("A1"), QStringLiteral("5554445566")), 1);
        closeWindow(form);
    }
}

TEST_P(FurtherPhones, ANewNumberBelongsToTheCardsAccountAndTheFormAddsOrDeletesNothingItself)
{
    // Set before the forms open, so that their number field can pick up the mask checked below.
    session().slot<core::Formats>().TelFormat = QStringLiteral("(999) 999 99 99");
    QPointer<Tfkarttelefon> first = open(QStringLiteral("A1"));
    // A second unsaved form is open at the same time: the two new rows must already have different
    // keys, although neither has been stored.
    QPointer<Tfkarttelefon> second = open(QStringLiteral("A1"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->dSet.state(), platform::Dataset::State::Insert);
    EXPECT_EQ(first->dSet.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("A1"));
    const double key = first->dSet.fieldByName(QStringLiteral("REFNO")).asFloat();
    EXPECT_GT(key, 0);
    EXPECT_NE(second->dSet.fieldByName(QStringLiteral("REFNO")).asFloat(), key);
    EXPECT_FALSE(first->btnyeni->isVisible());
    EXPECT_FALSE(first->btniptal->isVisible());
    EXPECT_TRUE(first->btnpost->isVisible());
    // The mask may sit on any line edit of the form, so the test does not depend on how the editor
    // is named.
    bool masked = false;
    for (QLineEdit *edit : first->findChildren<QLineEdit *>())
        masked = masked || !edit->inputMask().isEmpty();
    EXPECT_TRUE(masked);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*first, QStringLiteral("karttelefon"));

    set(*first, QStringLiteral("TELEFON"), QStringLiteral("(555) 111 22 33"));
    ASSERT_TRUE(save(*first)) << messages.lastText().toStdString();
    // The number is stored as typed, with the brackets and spaces of the mask, not as bare digits.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KARTTELEFON WHERE KODU = 'A1' AND TELEFON = '(555) 111 22 33'")),
              1);
    closeWindow(first);
    closeWindow(second);
}

// The right is checked before the question is asked, and both must pass before the row goes.
TEST_P(FurtherPhones, DeletingFromTheCardNeedsTheCardsDeleteRightAndAYes)
{
    struct Case
    {
        const char *name;
        QStringList rights;
        QList<int> answers;
        // The complete list of messages in order: without the right only the refusal appears, and
        // the delete question is never asked.
        QStringList shown;
        bool deleted;
    };
    const QString question = accounts::messages::RecordWillBeDeleted;
    const Case cases[] = {
        {"without the right", {QStringLiteral("INS"), QStringLiteral("UPD")}, {},
         {QStringLiteral("Bu bölüm için yetkiniz yok")}, false},
        {"with the right, answered no", {QStringLiteral("DEL")}, {Hayir}, {question}, false},
        {"with the right, answered yes", {QStringLiteral("DEL")}, {Evet}, {question}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM KARTTELEFON"));
        insertPhone(1, QStringLiteral("A1"), QStringLiteral("5551112233"));
        insertPhone(2, QStringLiteral("A1"), QStringLiteral("5554445566"));
        grant(QLatin1String(CardModule), c.rights);
        messages.clear();
        // Answers are queued beforehand because the question comes up inside the delete call,
        // which returns only after it has been answered.
        for (int answer : c.answers)
            messages.answer(answer);
        EXPECT_EQ(accounts::deleteFurtherPhone(session(), QLatin1String(CardModule), 2), c.deleted);
        EXPECT_EQ(messages.takeTexts(), c.shown);
        // Only row 2 was named in the call, so the account's other number must survive even when
        // the answer is yes.
        EXPECT_EQ(phones(QStringLiteral("A1"), QStringLiteral("5554445566")), c.deleted ? 0 : 1);
        EXPECT_EQ(phones(QStringLiteral("A1"), QStringLiteral("5551112233")), 1);
    }
}

/// The form of `Form` that `card` opened, among the open windows.
template<typename Form>
Form *formOpenedBy(const QObject *card)
{
    // Two forms of one type can be open here, so the type alone is not enough; the sender decides
    // which one is meant.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *form = dynamic_cast<Form *>(window); form && form->SenderForm == card)
            return form;
    }
    return nullptr;
}

TEST_P(FurtherPhones, ClosingAFormRefreshesTheCardThatOpenedItOnly)
{
    insertPhone(1, QStringLiteral("A1"), QStringLiteral("5551112233"));
    insertPhone(2, QStringLiteral("A2"), QStringLiteral("5554445566"));
    // Both accounts get the same activity, so that column alone does not tell their rows apart;
    // the phone and KARTRL rows differ by REFNO.
    db().exec(QStringLiteral("INSERT INTO GORUSMEKISIT (KODU, AKTIVITE) VALUES ('A1', 'ZIYARET'), ('A2', 'ZIYARET')"));
    db().exec(QStringLiteral("INSERT INTO KARTRL (REFNO, KODU, KODURL) VALUES (1, 'A1', 'A2'), (2, 'A2', 'A1')"));

    const core::FormOpeners &openers = session().registry().part<core::FormOpeners>();
    struct Case
    {
        const char *opener;
        const char *column;
        QVariant rowOfA;
        QVariant rowOfB;
        // The name the card must be given when the form closes, telling it which of its lists to
        // refresh.
        const char *refreshed;
        std::function<QWidget *(const QObject *card)> find;
        /// Whether the card passes its account and the phone form's page, as its lists do.
        bool withAccount;
        bool withPage;
    };
    const QVariant visit(QStringLiteral("ZIYARET"));
    const Case cases[] = {
        {"karttelefonAc", "REFNO", 1, 2, "digertelefon", formOpenedBy<Tfkarttelefon>, true, true},
        {"gorusmekisitAc", "AKTIVITE", visit, visit, "Kisit", formOpenedBy<accounts::Tfgorusmekisit>, true, false},
        {"carikartRLAc", "REFNO", 1, 2, "CarikartRL", formOpenedBy<accounts::TfcarikartRL>, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opener);
        // Fresh cards for each case start with empty refresh records, and they outlive the forms,
        // which are closed before the loop body ends.
        vexa::testing::OpeningCard a;
        vexa::testing::OpeningCard b;
        // Opens the form the way a card does, by opener name with the card as sender, and returns
        // the window that carries this card as its SenderForm.
        const auto openFrom = [&](vexa::testing::OpeningCard &card, const QString &kodu, const QVariant &key) {
            core::OpenerCall call{session(), false, false, {}, QStringLiteral("1"), &card,
                                  {{QStringLiteral("cModul"), QLatin1String(CardModule)}}};
            if (c.withAccount)
                call.extras.insert(QStringLiteral("cKodu"), kodu);
            if (c.withPage)
                call.extras.insert(QStringLiteral("nActivePage"), 1);
            call.csorgu = platform::SqlCondition::equals(QLatin1String(c.column), key);
            openers.open(QLatin1String(c.opener), call);
            return c.find(&card);
        };
        QWidget *fromA = openFrom(a, QStringLiteral("A1"), c.rowOfA);
        QWidget *fromB = openFrom(b, QStringLiteral("A2"), c.rowOfB);
        ASSERT_NE(fromA, nullptr);
        ASSERT_NE(fromB, nullptr);

        // B was opened last; closing A's form still refreshes A alone.
        closeWindow(fromA);
        // The whole list is compared, so a second refresh of the same card would fail as well as a
        // missing one.
        EXPECT_EQ(a.refreshed, QStringList{QLatin1String(c.refreshed)});
        EXPECT_EQ(b.refreshed, QStringList());
        closeWindow(fromB);
        EXPECT_EQ(b.refreshed, QStringList{QLatin1String(c.refreshed)});
    }

    // A card closed before the form: nothing is refreshed, the form closes.
    auto card = std::make_unique<vexa::testing::OpeningCard>();
    core::OpenerCall call{session(), false, false, platform::SqlCondition::equals(QStringLiteral("REFNO"), 1),
                          QStringLiteral("1"), card.get(),
                          {{QStringLiteral("cModul"), QLatin1String(CardModule)}, {QStringLiteral("nActivePage"), 1}}};
    openers.open(QStringLiteral("karttelefonAc"), call);
    // Looked up while the card still exists, since the match is made on the card's address.
    QPointer<Tfkarttelefon> orphan = formOpenedBy<Tfkarttelefon>(card.get());
    ASSERT_NE(orphan, nullptr);
    // From here on the form's sender is gone, so closing must work without reaching the card.
    card.reset();
    orphan->close();
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand; the QPointer then turning null shows that the form was really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(orphan, nullptr);
}

// Repeats the refresh check with real account cards, reading the phone list each card holds
// instead of a record of calls.
TEST_P(FurtherPhones, ANumberAddedFromOneOfTwoOpenCardsIsListedOnThatCard)
{
    accounts::registerAccountCards(session().registry());
    const auto openCard = [&](const QString &kodu) {
        return accounts::carikart2Ac(session(), {.cCKP = QStringLiteral("K"),
                                                 .csorgu = platform::SqlCondition::equals(QStringLiteral("KODU"), kodu),
                                                 .cActivePage = QStringLiteral("1")});
    };
    QPointer<accounts::Tfcarikart2> a = openCard(QStringLiteral("A1"));
    QPointer<accounts::Tfcarikart2> b = openCard(QStringLiteral("A2"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A list that has not been opened counts as 0, the same as an open but empty one.
    const auto listed = [](accounts::Tfcarikart2 &card) {
        const platform::QueryDataset &phones = card.detailLists().dataset(accounts::DetailList::DigerTelefon);
        return phones.isActive() ? phones.recordCount() : 0;
    };
    EXPECT_EQ(listed(*a), 0);
    EXPECT_EQ(listed(*b), 0);
    // B's list is not read again: a number stored for it meanwhile stays unlisted.
    insertPhone(9, QStringLiteral("A2"), QStringLiteral("5557778899"));

    // Passing card A as the sender is what ties the new number to that card's list, although B was
    // opened later.
    QPointer<Tfkarttelefon> form =
        accounts::karttelefonAc(session(), {.lyeni = true,
                                            .cKodu = QStringLiteral("A1"),
                                            .cModul = QLatin1String(CardModule),
                                            .nActivePage = 1,
                                            .SenderForm = a});
    ASSERT_NE(form, nullptr);
    set(*form, QStringLiteral("TELEFON"), QStringLiteral("5551112233"));
    ASSERT_TRUE(save(*form)) << messages.lastText().toStdString();
    // Saving alone does not change the card's list; it is read again when the form closes, which
    // is why the count goes from 0 to 1 only after the next line.
    EXPECT_EQ(listed(*a), 0);
    closeWindow(form);
    EXPECT_EQ(listed(*a), 1);
    // A2 now has number 9 stored, so reading B's list again would show 1; the 0 proves it was left
    // alone.
    EXPECT_EQ(listed(*b), 0);
    closeWindow(a);
    closeWindow(b);
}

// Without this the TEST_P cases above would be compiled but not run.
VEXA_INSTANTIATE_BACKENDS(FurtherPhones);

} // namespace
