/*
 * Exercises the card index windows: the list of owners (KULL), the password prompt in front of an
 * owner's cards (KARTX), and the editor that saves or deletes an owner. Tests put owners in place
 * by SQL or through the editor, call the button handlers, and read the stored password text back
 * from the database. Windows opened by a handler are looked up among the application's top-level
 * widgets. The fixture registers windows in m_windows, which both finds new ones and deletes them
 * before the session ends.
 */
#include "shell/cardindex/ownerpassword.h"
#include "shell/cardindex/tfkartogir.h"
#include "shell/cardindex/tfkartomast.h"
#include "shell/cardindex/tfkartosifre.h"
#include "shell/cardindex/tfkartoteks.h"
#include "shell/shellmessages.h"

#include "core/security/tsecurity.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace vexa;

namespace {

// The test of older passwords sets these on the installation and also encrypts with them, so what
// it stores can be read back by the windows.
constexpr core::ScramblerKeys OlderKeys{52845, 22719, 1234};

/// The card index over a firm, as a user holding the card index's rights.
class CardIndex : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        grant(QStringLiteral("M_GNL_KARTOTEKS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    }

    void TearDown() override
    {
        // A window that has already been deleted is null here, and deleting null does nothing. The
        // rest must go before the base class takes down the session they were given.
        for (const QPointer<QWidget> &window : m_windows)
            delete window.data();
        SessionTest::TearDown();
    }

    // Registers a window for deletion in TearDown and hands it back. Registered windows are also
    // the ones opened() passes over.
    template<typename Window>
    Window *keep(Window *window)
    {
        m_windows << window;
        return window;
    }

    shell::Tfkartoteks &list()
    {
        auto *form = keep(new shell::Tfkartoteks(session()));
        form->show();
        return *form;
    }

    // Writes the password column exactly as given, without hashing, so a test can store an older
    // form or an empty text for no password.
    void addOwner(const QString &kul, const QString &stored)
    {
        db().exec(QStringLiteral("INSERT INTO KULL (KUL, SIFRE) VALUES (:KUL, :SIFRE)"),
                  {{QStringLiteral("KUL"), kul}, {QStringLiteral("SIFRE"), stored}});
    }

    void addCard(int refno, const QString &kul)
    {
        db().exec(QStringLiteral("INSERT INTO KARTX (REFNO, KUL, ADSOYAD) VALUES (:REFNO, :KUL, 'Ayşe Işık')"),
                  {{QStringLiteral("REFNO"), refno}, {QStringLiteral("KUL"), kul}});
    }

    // Reads the table and not a window's dataset, so it shows what was really saved. An empty
    // result can mean an empty password or no such owner.
    QString stored(const QString &kul)
    {
        return session().DBConn.scalar(QStringLiteral("SELECT SIFRE FROM KULL WHERE KUL = :KUL"), {{QStringLiteral("KUL"), kul}})
            .toString();
    }

    /// Types `password` into the prompt that `action` opens and presses Tamam.
    template<typename Action>
    bool answeringPrompt(const QString &password, Action action)
    {
        bool asked = false;
        // Gone with the call: a prompt that never came leaves no answer behind.
        QTimer answer;
        // The prompt is modal and holds up the action until it is closed, so the answer must be
        // armed beforehand. The timer then fires inside the prompt's own event loop.
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, qApp, [&] {
            // If the active modal widget is another window or there is none, the cast gives null,
            // nothing is typed and the result stays false.
            if (auto *prompt = dynamic_cast<shell::Tfkartosifre *>(QApplication::activeModalWidget())) {
                asked = true;
                prompt->edtPassWord->setText(password);
                prompt->btnTamam->click();
            }
        });
        answer.start(0);
        action();
        return asked;
    }

    /// The owner editor for a new owner, saved with the code and password typed.
    bool saveNewOwner(const QString &kul, const QString &password)
    {
        // An empty code asks the editor for a new owner.
        shell::Tfkartogir *editor = keep(shell::kartogirAc(session(), QString(), nullptr));
        // The lowest hashing cost keeps the tests quick. It has to be set before the save, which
        // makes the hash.
        editor->passwordCost = core::HashCost::Minimum;
        editor->kull().fieldByName(QStringLiteral("KUL")).setText(kul);
        editor->edtSifre->setText(password);
        const bool saved = run([&] { editor->btnpostClick(); });
        editor->close();
        return saved;
    }

    // Finds a window of this type that is not registered yet and registers it, so a second call
    // does not return the same one. Null means that no new one was opened, which some tests
    // expect.
    template<typename Window>
    Window *opened()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = dynamic_cast<Window *>(w); found && !m_windows.contains(found))
                return keep(found);
        return nullptr;
    }

    QList<QPointer<QWidget>> m_windows;
};

TEST_P(CardIndex, AnOwnersPasswordIsAHashOfItsTrimmedTextAndGuardsItsCards)
{
    // The password is saved with blanks around it but given as "gizli" at the prompt below, which
    // works only if the blanks are dropped before hashing.
    ASSERT_TRUE(saveNewOwner(QStringLiteral("ALI"), QStringLiteral(" gizli "))) << qPrintable(messages.lastText());
    EXPECT_TRUE(stored(QStringLiteral("ALI")).startsWith(QStringLiteral("$argon2id$"))) << qPrintable(stored("ALI"));

    shell::Tfkartoteks &owners = list();
    ASSERT_TRUE(owners.kull().locate(QStringLiteral("KUL"), QStringLiteral("ALI")));
    EXPECT_TRUE(answeringPrompt(QStringLiteral("yanlış"), [&] { owners.DBGrid1DblClick(); }));
    EXPECT_EQ(messages.lastText(), shell::messages::PasswordRefused);
    EXPECT_EQ(opened<shell::Tfkartomast>(), nullptr) << "a wrong password opens nothing";

    EXPECT_TRUE(answeringPrompt(QStringLiteral("gizli"), [&] { owners.DBGrid1DblClick(); }));
    shell::Tfkartomast *cards = opened<shell::Tfkartomast>();
    ASSERT_NE(cards, nullptr);
    EXPECT_FALSE(owners.isEnabled()) << "the list waits for the cards";
    cards->btnyeniClick();
    // The new card already carries the code of the owner whose cards were opened; the test types
    // only the name.
    EXPECT_EQ(cards->kartx().fieldByName(QStringLiteral("KUL")).asString(), QStringLiteral("ALI"));
    cards->kartx().fieldByName(QStringLiteral("ADSOYAD")).setText(QStringLiteral("Öykü Çelik"));
    ASSERT_TRUE(run([&] { cards->btnpostClick(); })) << qPrintable(messages.lastText());
    cards->close();
    EXPECT_TRUE(owners.isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KARTX WHERE KUL = 'ALI'")), 1);

    // Without a password nothing is asked.
    addOwner(QStringLiteral("BOS"), QString());
    // The row was inserted behind the list's back, so the list must read again before it can
    // locate BOS.
    owners.kullRefresh();
    ASSERT_TRUE(owners.kull().locate(QStringLiteral("KUL"), QStringLiteral("BOS")));
    EXPECT_FALSE(answeringPrompt(QStringLiteral("x"), [&] { owners.DBGrid1DblClick(); }));
    // The first cards window is registered already, so this one can only come from the second
    // double click.
    EXPECT_NE(opened<shell::Tfkartomast>(), nullptr);
}

TEST_P(CardIndex, TheEditorKeepsRemovesOrReplacesThePassword)
{
    ASSERT_TRUE(saveNewOwner(QStringLiteral("ALI"), QStringLiteral("gizli")));
    const QString first = stored(QStringLiteral("ALI"));
    // The cases run in order on one owner. The first compares with the original hash, so it must
    // come before the one that replaces it.
    const struct
    {
        const char *what;
        QString typed;
        std::function<void(const QString &)> check;
    } cases[] = {
        {"untouched keeps it", QString(), [&](const QString &now) { EXPECT_EQ(now, first); }},
        {"a new one replaces it", QStringLiteral("yeni"),
         [&](const QString &now) {
             EXPECT_NE(now, first);
             // The stored text is checked by accepting the password, because a salted hash has no
             // fixed text to compare with.
             EXPECT_TRUE(shell::OwnerPassword(session().installation()).accepts(now, QStringLiteral("yeni")));
         }},
        {"blanks remove it", QStringLiteral("   "), [&](const QString &now) { EXPECT_EQ(now, QString()); }},
    };
    for (const auto &c : cases) {
        shell::Tfkartogir *editor = keep(shell::kartogirAc(session(), QStringLiteral("ALI"), nullptr));
        editor->passwordCost = core::HashCost::Minimum;
        // The stored password is not shown, so an edit left empty can mean "keep it", while blanks
        // typed into it mean "remove it".
        EXPECT_TRUE(editor->edtSifre->text().isEmpty()) << c.what << ": the edit starts empty";
        EXPECT_FALSE(framework::EkranItemBul(*editor->TabGiris1, QStringLiteral("KUL"))->isEnabled()) << c.what;
        editor->btneditClick();
        editor->edtSifre->setText(c.typed);
        // The code is set to the value it already has, so the password is the only thing a case
        // can change.
        editor->kull().fieldByName(QStringLiteral("KUL")).setText(QStringLiteral("ALI"));
        ASSERT_TRUE(run([&] { editor->btnpostClick(); })) << c.what << ": " << qPrintable(messages.lastText());
        c.check(stored(QStringLiteral("ALI")));
        editor->close();
    }
}

TEST_P(CardIndex, AnOlderScrambledPasswordOpensAndIsHashedAtTheNextSuccess)
{
    // The keys must be on the installation before an older password is checked, as it can only be
    // read with the keys it was made with.
    session().installation().setScramblerKeys(OlderKeys);
    // The older text was scrambled with a trailing blank, yet "eski" is accepted below: blanks are
    // dropped when comparing with this form too.
    const QString older = core::TSecurity(OlderKeys.constant1, OlderKeys.constant2).Encrypt(QStringLiteral("eski "), OlderKeys.startKey);
    addOwner(QStringLiteral("VELI"), older);
    addOwner(QStringLiteral("BOSLUK"), core::TSecurity(OlderKeys.constant1, OlderKeys.constant2).Encrypt(QStringLiteral("  "), OlderKeys.startKey));
    const shell::OwnerPassword password(session().installation());
    // The scrambled text itself is not empty. It counts as no password only because what it
    // decodes to is blank.
    EXPECT_FALSE(password.isSet(stored(QStringLiteral("BOSLUK")))) << "blanks are no password";

    shell::Tfkartoteks &owners = list();
    ASSERT_TRUE(owners.kull().locate(QStringLiteral("KUL"), QStringLiteral("VELI")));
    // Makes sure the scrambled characters came through the database unchanged, as otherwise the
    // right password would be refused for the wrong reason.
    ASSERT_EQ(owners.kull().fieldByName(QStringLiteral("SIFRE")).asString(), older);
    ASSERT_TRUE(password.isSet(older)) << qPrintable(older);
    EXPECT_TRUE(answeringPrompt(QStringLiteral("yanlış"), [&] { owners.btnDuzeltClick(); }));
    EXPECT_EQ(stored(QStringLiteral("VELI")), older) << "a refusal changes nothing";
    EXPECT_TRUE(answeringPrompt(QStringLiteral("eski"), [&] { owners.btnDuzeltClick(); }));
    EXPECT_NE(opened<shell::Tfkartogir>(), nullptr);
    // The successful answer alone has replaced the scrambled text by a hash; nothing was saved in
    // the editor.
    const QString now = stored(QStringLiteral("VELI"));
    EXPECT_TRUE(now.startsWith(QStringLiteral("$argon2id$"))) << qPrintable(now);
    EXPECT_TRUE(password.accepts(now, QStringLiteral(" eski")));
}

TEST_P(CardIndex, DeletingAnOwnerTakesItsCardsOnlyWhenAsked)
{
    // With Hayir both cards stay, with Evet none does, and the owner goes either way. The cards
    // left by the first round are cleared at the start of the second.
    for (const auto &[answer, cardsLeft] : {std::pair{core::mesajSonucu::Hayir, 2}, std::pair{core::mesajSonucu::Evet, 0}}) {
        db().exec(QStringLiteral("DELETE FROM KARTX"));
        addOwner(QStringLiteral("ALI"), QString());
        addCard(1, QStringLiteral("ALI"));
        addCard(2, QStringLiteral("ALI"));
        shell::Tfkartogir *editor = keep(shell::kartogirAc(session(), QStringLiteral("ALI"), nullptr));
        messages.clear();
        // The first answer confirms deleting the owner, the second answers whether the cards go
        // too. They are used in the order they are queued.
        messages.answer(core::mesajSonucu::Evet);
        messages.answer(answer);
        ASSERT_TRUE(run([&] { editor->btniptalClick(); })) << qPrintable(messages.lastText());
        EXPECT_EQ(messages.lastText(), shell::messages::DeleteCardIndexToo);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULL")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KARTX")), cardsLeft);
    }
}

TEST_P(CardIndex, TheOwnerEditorAsksForTheCardIndexRights)
{
    // An empty list takes away the rights given in SetUp. The editor still opens, but its dataset
    // does not start a new row.
    grant(QStringLiteral("M_GNL_KARTOTEKS"), {});
    shell::Tfkartogir *editor = keep(shell::kartogirAc(session(), QString(), nullptr));
    EXPECT_FALSE(editor->kull().isEditing()) << "no new owner without INS";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULL")), 0);
}

TEST_P(CardIndex, EditingAnEmptyListOpensANewOwner)
{
    shell::Tfkartoteks &owners = list();
    // With no owner in the list there is no password to ask for, so edit goes straight to an
    // editor in insert state.
    owners.btnDuzeltClick();
    shell::Tfkartogir *editor = opened<shell::Tfkartogir>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->kull().state(), platform::Dataset::State::Insert);
    EXPECT_FALSE(owners.isEnabled());
    editor->kull().fieldByName(QStringLiteral("KUL")).setText(QStringLiteral("AYŞE"));
    editor->edtSifre->setText(QStringLiteral("gizli"));
    // Lets pending layout and paint events run before the pictures are taken. The values typed
    // above are only for the picture and are not saved.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*editor, QStringLiteral("kartogir"));
    vexa::testing::saveScreenshot(owners, QStringLiteral("kartoteks"));
}

VEXA_INSTANTIATE_BACKENDS(CardIndex);

} // namespace
