/*
 * Checks the bulk replacement of one representative code by another on the cards, first through
 * changeRepresentative() and then through the window that calls for it. The fixture seeds eight
 * cards, A to H, that differ in kind, representative, city or authorisation code, so each expected
 * list shows which rule kept a card out. Tests compare the representatives of all cards, and often
 * the history rows, rather than just the returned count. Window tests queue the answer to the
 * question before they trigger the button, because question and outcome both happen inside that
 * trigger.
 */
#include "accounts/accountsmodule.h"
#include "accounts/accountsmessages.h"
#include "accounts/repchange/representativechange.h"
#include "accounts/repchange/tfcarikart_temdeg.h"
#include "tests/accounts/accountcardtest.h"
#include "tests/support/screenshot.h"

#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/conditionpage.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace vexa;
using accounts::RepresentativeChange;

namespace {

using namespace Qt::Literals::StringLiterals;

/// Cards of several kinds, cities and authorisation codes under the
/// representatives T1 and T2; user "7" may change customers, prospects and
/// contacts but not suppliers, and holds the authorisation code "Y1".
class RepresentativeChangeTest : public vexa::testing::AccountCardTest
{
protected:
    void SetUp() override
    {
        AccountCardTest::SetUp();
        if (IsSkipped())
            return;
        // This row gives user 7 the code Y1, which is why C can be changed while E, under Y2,
        // cannot.
        db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"));
        const struct
        {
            const char *kodu;
            const char *ckp;
            // A QVariant rather than text, so that G can hold a blank representative and H a NULL
            // one; the change treats the two differently.
            QVariant temsilci;
            const char *sehir;
            const char *yetkikodu;
        } cards[] = {
            {"A", "K", QStringLiteral("T1"), "ANKARA", ""},  {"B", "K", QStringLiteral("T1"), "İZMİR", ""},
            {"C", "P", QStringLiteral("T1"), "ANKARA", "Y1"}, {"D", "T", QStringLiteral("T1"), "ANKARA", ""},
            {"E", "K", QStringLiteral("T1"), "ANKARA", "Y2"}, {"F", "K", QStringLiteral("T2"), "ANKARA", ""},
            {"G", "K", QString(""), "ANKARA", ""},            {"H", "K", QVariant(), "ANKARA", ""},
        };
        // The city is decoded as UTF-8 because İZMİR has letters outside Latin-1; the other
        // columns hold plain ASCII.
        for (const auto &c : cards)
            insertCard(QLatin1String(c.kodu), QStringLiteral("Firma ") + QLatin1String(c.kodu),
                       {{QStringLiteral("CKP"), QLatin1String(c.ckp)},
                        {QStringLiteral("TEMSILCI"), c.temsilci},
                        {QStringLiteral("SEHIR"), QString::fromUtf8(c.sehir)},
                        {QStringLiteral("YETKIKODU"), QLatin1String(c.yetkikodu)}});
    }

    /// Each card's representative, "-" for NULL, in code order.
    QStringList representatives()
    {
        // NULL is tested before the text is read, so a blank representative gives "G=" and a
        // missing one "H=-". The fixed order lets tests compare the whole list at once.
        QStringList found;
        platform::Query q(db(), QStringLiteral("SELECT KODU, TEMSILCI FROM KART ORDER BY KODU"));
        q.exec();
        while (q.next())
            found << q.text(QStringLiteral("KODU")) + QLatin1Char('=')
                         + (q.value(QStringLiteral("TEMSILCI")).isNull() ? QStringLiteral("-") : q.text(QStringLiteral("TEMSILCI")));
        return found;
    }

    /// The cards with a history row of the change, and the representative each row kept.
    QStringList historyRows()
    {
        QStringList found;
        // The row holds the representative from before the change: after T1 becomes T9 on card A,
        // the list has "A=T1".
        platform::Query q(db(), QStringLiteral("SELECT KODU, TEMSILCI FROM KART_LOG WHERE LOGTIP = 'U' ORDER BY KODU"));
        q.exec();
        while (q.next())
            found << q.text(QStringLiteral("KODU")) + QLatin1Char('=') + q.text(QStringLiteral("TEMSILCI"));
        return found;
    }

    // Builds a change with two narrowing columns. A blank value does not narrow: with no city
    // given, cards in ANKARA are still changed.
    static RepresentativeChange change(const QString &oldCode, const QString &newCode, const QString &sehir = QString())
    {
        return {oldCode, newCode, {{QStringLiteral("SEMT"), QString()}, {QStringLiteral("SEHIR"), sehir}}};
    }

    // Makes the window by its class name, as registered by the module, so registration has to come
    // before create(). Returns null when the registry gives no widget of the expected type, which
    // callers check with ASSERT_NE.
    std::unique_ptr<accounts::Tfcarikart_temdeg> openWindow()
    {
        accounts::AccountsModule().registerInto(session().registry());
        std::unique_ptr<QWidget> made(
            session().registry().part<framework::FormClasses>().create(QStringLiteral("Tfcarikart_temdeg"), session()));
        auto *form = dynamic_cast<accounts::Tfcarikart_temdeg *>(made.get());
        // Ownership moves to the returned pointer only when the cast succeeded; otherwise made
        // keeps the widget and deletes it.
        if (form)
            made.release();
        return std::unique_ptr<accounts::Tfcarikart_temdeg>(form);
    }
};

TEST_P(RepresentativeChangeTest, OnlyMatchingCardsOfTheKindsAndCodesTheUserMayChangeChangeWithTheirHistory)
{
    EXPECT_EQ(accounts::changeRepresentative(session(), change(QStringLiteral("T1"), QStringLiteral("T9"), QStringLiteral("ANKARA"))), 2);
    // B is in another city, D a supplier, E of a code the user lacks, F of another representative.
    EXPECT_EQ(representatives(), (QStringList{"A=T9", "B=T1", "C=T9", "D=T1", "E=T1", "F=T2", "G=", "H=-"}));
    // One history row for each changed card and none for those passed over.
    EXPECT_EQ(historyRows(), (QStringList{"A=T1", "C=T1"}));

    // Without a narrowing every kind the user may change goes; a blank new code clears.
    EXPECT_EQ(accounts::changeRepresentative(session(), change(QStringLiteral("T9"), QString())), 2);
    // Only A and C held T9 by now. They end as "A=" and "C=", so clearing writes a blank, not
    // NULL.
    EXPECT_EQ(representatives(), (QStringList{"A=", "B=T1", "C=", "D=T1", "E=T1", "F=T2", "G=", "H=-"}));
}

TEST_P(RepresentativeChangeTest, ABlankOldCodeMatchesABlankRepresentativeButNotAMissingOne)
{
    // G is the one card with a blank representative; H, with NULL, stays as it was.
    EXPECT_EQ(accounts::changeRepresentative(session(), change(QString(), QStringLiteral("T5"))), 1);
    EXPECT_EQ(representatives(), (QStringList{"A=T1", "B=T1", "C=T1", "D=T1", "E=T1", "F=T2", "G=T5", "H=-"}));
    // Both codes are compared without their outer spaces, so " T1" equals "T1 " and a code of
    // spaces equals a blank one.
    EXPECT_TRUE(accounts::sameRepresentative(change(QStringLiteral(" T1"), QStringLiteral("T1 "))));
    EXPECT_TRUE(accounts::sameRepresentative(change(QString(), QStringLiteral("  "))));
    EXPECT_FALSE(accounts::sameRepresentative(change(QString(), QStringLiteral("T1"))));
}

TEST_P(RepresentativeChangeTest, TheAdministratorChangesEveryKind)
{
    // User 99 is bound by neither the kind nor the authorisation code, so D and E join A and C,
    // which makes 4. The city still narrows: B stays at T1.
    const auto admin = newSession(QStringLiteral("99"));
    EXPECT_EQ(accounts::changeRepresentative(*admin, change(QStringLiteral("T1"), QStringLiteral("T9"), QStringLiteral("ANKARA"))), 4);
    EXPECT_EQ(representatives(), (QStringList{"A=T9", "B=T1", "C=T9", "D=T9", "E=T9", "F=T2", "G=", "H=-"}));
}

TEST_P(RepresentativeChangeTest, AFailingChangeLeavesEveryCardAndNoHistory)
{
    // A server rule refusing one card's change, after another's went.
    if (isPostgres()) {
        // PostgreSQL needs a function for the trigger to call. RETURN NEW lets the other cards'
        // updates pass; a BEFORE trigger that returned NULL would silently skip them.
        db().exec(QStringLiteral("CREATE FUNCTION KART_ARIZA() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN IF NEW.KODU = 'C' THEN RAISE EXCEPTION 'ariza'; END IF; RETURN NEW; END $$"));
        db().exec(QStringLiteral("CREATE TRIGGER KART_ARIZA BEFORE UPDATE ON KART FOR EACH ROW EXECUTE FUNCTION KART_ARIZA()"));
    } else {
        // Here the trigger carries the condition and the error itself. Both variants fire on
        // updates only and refuse C alone, so a change of A or B would go through if it were not
        // undone.
        db().exec(QStringLiteral("CREATE TRIGGER KART_ARIZA BEFORE UPDATE ON KART WHEN NEW.KODU = 'C' "
                                 "BEGIN SELECT RAISE(ABORT, 'ariza'); END"));
    }
    const auto form = openWindow();
    ASSERT_NE(form, nullptr);
    form->conditionPage().setText(u"Edit1"_s, QStringLiteral("T1"));
    form->conditionPage().setText(u"Edit2"_s, QStringLiteral("T9"));
    // The answer has to be waiting before the trigger, which asks the question and runs the change
    // before it returns.
    messages.answer(Evet);
    form->button(u"ToolButton3"_s)->trigger();
    // Text 0 is the question and text 1 the outcome. value() yields an empty string when there is
    // no second text, so the check fails instead of reading past the end.
    EXPECT_EQ(messages.takeTexts().value(1), accounts::messages::RepresentativesNotChanged);
    EXPECT_EQ(representatives(), (QStringList{"A=T1", "B=T1", "C=T1", "D=T1", "E=T1", "F=T2", "G=", "H=-"}));
    EXPECT_TRUE(historyRows().isEmpty());
    EXPECT_EQ(form->conditionPage().text(u"Edit1"_s), QStringLiteral("T1")) << "the codes stay for another try";
}

TEST_P(RepresentativeChangeTest, TheWindowAsksWithTheCodesAsTypedAndEmptiesThemOnceDone)
{
    const auto form = openWindow();
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Müşteri Temsilci Değişimi"));
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"Edit1"_s).XlTable(), QStringLiteral("PERS"));
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"Edit2"_s).XlFilter(), QStringLiteral("SATELEMAN='E'"));
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"edtBolgeKod"_s).XlFilter(), QStringLiteral("falan='CAR_BOLKOD'"));
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"edtPgrKod3"_s).XlFilter(), QStringLiteral("falan='POKOD5'"));
    EXPECT_EQ(form->conditionPage().control<framework::TaComboEdit>(u"edSehir"_s).XlTable(), QStringLiteral("SEHIR"));

    // One code twice, blank or not, is refused before anything is asked.
    for (const char *code : {"", "T1"}) {
        form->conditionPage().setText(u"Edit1"_s, QLatin1String(code));
        // The added space makes the two texts differ, "T1" against "T1 ", so the refusal has to
        // come from the trimmed comparison. Exactly one message means that no question followed.
        form->conditionPage().setText(u"Edit2"_s, QLatin1String(code) + QStringLiteral(" "));
        form->button(u"ToolButton3"_s)->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList{accounts::messages::OtherRepresentative});
    }

    form->conditionPage().setText(u"Edit1"_s, QStringLiteral("T1"));
    form->conditionPage().setText(u"Edit2"_s, QStringLiteral("T9"));
    form->conditionPage().setText(u"edSehir"_s, QStringLiteral("ANKARA"));
    vexa::testing::saveScreenshot(*form, QStringLiteral("representative-change"));
    messages.answer(Hayir);
    // Return in the city field starts the same run as ToolButton3; the question text below proves
    // it got that far.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form->conditionPage().control<QWidget>(u"edSehir"_s), &enter);
    // The question is the only text: after Hayır no outcome is reported.
    EXPECT_EQ(messages.takeTexts(),
              QStringList{QStringLiteral("Temsilci kodu  T1  olan müşteri kartlarının temsilci kodu  T9  olarak değiştirilecektir. Devam?")});
    EXPECT_EQ(historyRows(), QStringList{}) << "Hayır changes nothing";

    messages.answer(Evet);
    form->button(u"ToolButton3"_s)->trigger();
    EXPECT_EQ(messages.takeTexts().value(1), accounts::messages::RepresentativesChanged);
    // With the city set to ANKARA, A and C change and B in İZMİR keeps T1.
    EXPECT_EQ(representatives(), (QStringList{"A=T9", "B=T1", "C=T9", "D=T1", "E=T1", "F=T2", "G=", "H=-"}));
    // Only the two codes are emptied; the city stays, so the next change starts with the same
    // narrowing.
    EXPECT_TRUE(form->conditionPage().text(u"Edit1"_s).isEmpty());
    EXPECT_TRUE(form->conditionPage().text(u"Edit2"_s).isEmpty());
    EXPECT_EQ(form->conditionPage().text(u"edSehir"_s), QStringLiteral("ANKARA"));

    // Without the right to change any kind, nothing is asked.
    for (const char *module : {"M_CARI_KART", "M_CARI_KISILER", "M_PZR_KART"})
        grant(QLatin1String(module), {QStringLiteral("INS")});
    // The codes differ and F holds T2 in ANKARA, so neither the equal-code check nor a lack of
    // matching cards can explain the refusal; only the missing right can.
    form->conditionPage().setText(u"Edit1"_s, QStringLiteral("T2"));
    form->conditionPage().setText(u"Edit2"_s, QStringLiteral("T3"));
    form->button(u"ToolButton3"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Bu bölüm için yetkiniz yok")});

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The window may hide on Esc but must not delete itself: the unique_ptr still owns it and the
    // next line reads it.
    QApplication::sendEvent(form.get(), &esc);
    EXPECT_FALSE(form->isVisible()) << "Esc leaves";
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(RepresentativeChangeTest);
