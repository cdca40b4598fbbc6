/*
 * Runs the windows for a card's relations and its activity restrictions against a real database,
 * once per backend. The fixture seeds three cards; a test then opens a window through its opener
 * function, fills fields, saves, and checks three things together: the result of the save, the
 * message shown and the rows left in KARTRL or GORUSMEKISIT. Windows are held by QPointer and
 * closed before the next case opens, so no case sees the fields of the one before.
 */
#include "accounts/cardlinks/tfcarikartrl.h"
#include "accounts/accountsmessages.h"
#include "accounts/cardlinks/tfgorusmekisit.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "platform/data/querydataset.h"
#include "tests/accounts/cardlinkstest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <optional>

using namespace vexa;
using accounts::TfcarikartRL;
using accounts::Tfgorusmekisit;

namespace {

class RelatedAccounts : public vexa::testing::CardLinksTest
{
protected:
    void SetUp() override
    {
        CardLinksTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // inserts below would still run for a skipped test.
        if (IsSkipped())
            return;
        insertCard(QStringLiteral("A1"));
        insertCard(QStringLiteral("A2"));
        insertCard(QStringLiteral("T1"), QStringLiteral("T"));
    }

    /// A new relation of `kodu`, as the card's "Kart Ekle" opens it.
    TfcarikartRL *openNew(const QString &kodu)
    {
        return accounts::carikartRLAc(session(), {.lyeni = true, .DefDeger = kodu, .cModul = QLatin1String(CardModule)});
    }
};

TEST_P(RelatedAccounts, ARelationNeedsAnotherAccount)
{
    struct Case
    {
        const char *related;
        bool saved;
    };
    // A1 related to itself is refused; A2 and T1, a card of another kind, are accepted.
    for (const Case &c : {Case{"A1", false}, Case{"A2", true}, Case{"T1", true}}) {
        SCOPED_TRACE(c.related);
        QPointer<TfcarikartRL> form = openNew(QStringLiteral("A1"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->dSet.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("A1"));
        set(*form, QStringLiteral("KODURL"), QLatin1String(c.related));
        EXPECT_EQ(save(*form), c.saved);
        EXPECT_EQ(messages.lastText(), c.saved ? QString() : accounts::messages::OtherAccountCode);
        // REFNO > 0 also proves that saving gave the row a key, not merely that a row exists.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KARTRL WHERE KODU = 'A1' AND KODURL = '%1' AND REFNO > 0")
                            .arg(QLatin1String(c.related))),
                  c.saved ? 1 : 0);
        closeWindow(form);
    }
    // Each relation took its own key.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT REFNO) FROM KARTRL")), 2);
}

TEST_P(RelatedAccounts, TheRelatedCardOpensInItsOwnKind)
{
    db().exec(QStringLiteral("INSERT INTO KARTRL (REFNO, KODU, KODURL) VALUES (4, 'A1', 'T1')"));
    std::optional<core::OpenerCall> opened;
    // A recorder stands in for the card's opener, so no second window opens and the call's
    // arguments can be examined. The optional stays empty until F5 reaches it.
    session().registry().part<core::FormOpeners>().registerOpener(QStringLiteral("carikart2Ac"),
                                                                  [&](const core::OpenerCall &c) { opened.emplace(c); });
    const platform::SqlCondition relation = platform::SqlCondition::equals(QStringLiteral("REFNO"), 4);
    QPointer<TfcarikartRL> form =
        accounts::carikartRLAc(
            session(), {.csorgu = relation, .cActivePage = QStringLiteral("1"), .cModul = QLatin1String(CardModule)});
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("carikartrl"));

    QWidget *focused = form->focusWidget() ? form->focusWidget() : form.data();
    // sendEvent delivers the key before it returns, so the recorded call can be checked at once.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(focused, &f5);
    ASSERT_TRUE(opened.has_value());
    // The kind comes from the related card T1, not from A1, whose relation is open; the condition
    // below likewise carries T1.
    EXPECT_EQ(opened->extras.value(QStringLiteral("cCKP")).toString(), QStringLiteral("T"));
    EXPECT_FALSE(opened->lsorgu);
    EXPECT_FALSE(opened->lyeni);
    EXPECT_EQ(opened->cActivePage, QStringLiteral("1"));
    EXPECT_EQ(opened->sender, form.data());
    ASSERT_EQ(opened->csorgu.params().size(), 1);
    EXPECT_EQ(opened->csorgu.params().first().value.toString(), QStringLiteral("T1"));
    closeWindow(form);
}

TEST_P(RelatedAccounts, ARestrictionBelongsToTheCardsAccountAndItsListToThatAccount)
{
    db().exec(QStringLiteral("INSERT INTO GORUSMEKISIT (KODU, AKTIVITE) VALUES ('A1', 'TELEFON'), ('A2', 'TELEFON'), "
                             "('A2', 'ZIYARET')"));
    QPointer<Tfgorusmekisit> list =
        accounts::gorusmekisitAc(session(), {.cKodu = QStringLiteral("A2"), .cModul = QLatin1String(CardModule)});
    ASSERT_NE(list, nullptr);
    // Three rows are seeded, two of them for A2, so a list that ignored cKodu would show 3.
    EXPECT_EQ(list->qry().recordCount(), 2);
    closeWindow(list);

    struct Case
    {
        const char *aktivite;
        const char *shown;
    };
    // ZIYARET is taken by A2 only, so A1 may still have it; TELEFON is already A1's own and is
    // refused. The code has to be unique within an account, not across accounts.
    for (const Case &c : {Case{"ZIYARET", ""}, Case{"TELEFON", "Kod Mevcut"}}) {
        SCOPED_TRACE(c.aktivite);
        QPointer<Tfgorusmekisit> form =
            accounts::gorusmekisitAc(session(),
                                     {.lyeni = true, .cKodu = QStringLiteral("A1"), .cModul = QLatin1String(CardModule)});
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->dSet.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("A1"));
        set(*form, QStringLiteral("AKTIVITE"), QLatin1String(c.aktivite));
        const bool expectSaved = QLatin1String(c.shown).isEmpty();
        EXPECT_EQ(save(*form), expectSaved);
        EXPECT_EQ(messages.lastText(), QLatin1String(c.shown));
        closeWindow(form);
    }
    // The seeded TELEFON plus the saved ZIYARET; the refused duplicate added nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GORUSMEKISIT WHERE KODU = 'A1'")), 2);
}

VEXA_INSTANTIATE_BACKENDS(RelatedAccounts);

} // namespace
