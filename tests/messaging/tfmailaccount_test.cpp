/*
 * Works the mail account editor through its buttons and checks what reaches MAILACCOUNT. The
 * fixture stores an account, opens the editor on it through mailaccountAc, saves, and reads
 * POP3PASS back. The password takes a path of its own: it is typed into an item that starts empty,
 * is sealed at the save and never shown again, and an empty item means the stored password is
 * kept. The other fields are set through the form's dSet. The last test opens the editor by name
 * through the registry instead.
 */
#include "messaging/messagingmodule.h"
#include "messaging/tfmailaccount.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/security/scramblerkeys.h"
#include "core/security/tsecurity.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace vexa;
using messaging::Tfmailaccount;

namespace {

// SetUp grants its rights on this module and the editor is opened under the same one, so the two
// must stay equal.
constexpr const char *Module = "M_TNM_KULLANICI";

class MailAccountEditor : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skipped base has no session to grant rights in, so the fixture stops here too.
        if (IsSkipped())
            return;
        grant(QLatin1String(Module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    }

    // The password goes into the row exactly as given, so the caller decides whether it is sealed,
    // scrambled or empty.
    void addAccount(double refNo, const QString &storedPassword)
    {
        db().exec(QStringLiteral("INSERT INTO MAILACCOUNT (REFNO, KNO, SMTPSERVER, SMTPPORT, SMTPSSL, SMTPLOGIN, "
                                 "POP3USER, POP3PASS) VALUES (:REFNO, '7', 'smtp.example.com', 587, 2, 'E', "
                                 "'kasa@example.com', :PASS)"),
                  {{QStringLiteral("REFNO"), refNo}, {QStringLiteral("PASS"), storedPassword}});
    }

    /// The editor as the user card opens it on one account, or on a new one of user "12".
    std::unique_ptr<Tfmailaccount> open(double refNo)
    {
        // A number above 0 selects that row: 5 gives the condition REFNO = 5 and an existing
        // record. With 0 the condition is empty and lyeni is true, which opens a new account.
        const platform::SqlCondition only =
            refNo > 0 ? platform::SqlCondition::equals(QStringLiteral("REFNO"), refNo) : platform::SqlCondition();
        // The unique_ptr takes over the returned form, so it is closed with the test. FcUser is
        // "12" even for a stored account, whose row belongs to user 7.
        return std::unique_ptr<Tfmailaccount>(messaging::mailaccountAc(session(), {.lyeni = refNo <= 0,
                                                                                   .FcUser = QStringLiteral("12"),
                                                                                   .csorgu = only,
                                                                                   .cActivePage = QStringLiteral("1"),
                                                                                   .cModul = QLatin1String(Module)}));
    }

    // Finds the item by its echo mode, so no member name is needed. It returns the first match or
    // null; the form keeps ownership, so the pointer must not outlive it.
    static QLineEdit *passwordItem(Tfmailaccount &form)
    {
        for (QLineEdit *edit : form.findChildren<QLineEdit *>()) {
            if (edit->echoMode() == QLineEdit::Password)
                return edit;
        }
        return nullptr;
    }

    /// Every text the editor's controls show.
    static QStringList shownTexts(Tfmailaccount &form)
    {
        QStringList texts;
        // text() gives the real content even where the item displays dots, so a secret loaded into
        // the password item would be found too.
        for (QLineEdit *edit : form.findChildren<QLineEdit *>())
            texts << edit->text();
        for (QLabel *label : form.findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }

    // Always reads account 5, so tests that use stored or opened have to add their account under
    // that number.
    QString stored() { return text(QStringLiteral("SELECT POP3PASS FROM MAILACCOUNT WHERE REFNO = 5")); }
    QString opened() { return session().installation().decipherSecret(stored()); }

    bool save(Tfmailaccount &form) { return run([&] { form.btnpostClick(); }); }
};

TEST_P(MailAccountEditor, ThePasswordItemStartsEmptyAndEmptyKeepsTheStoredPassword)
{
    // Kept for comparing the column text itself after the save, which is stricter than comparing
    // deciphered passwords.
    const QString sealed = session().installation().encipherSecret(QStringLiteral("eski Şifre"));
    addAccount(5, sealed);
    const auto form = open(5);
    ASSERT_NE(form, nullptr);
    QLineEdit *password = passwordItem(*form);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->text(), QString());
    for (const QString &shown : shownTexts(*form)) {
        // Sealed text begins with this mark, so the loop catches both the stored form and the
        // clear password.
        EXPECT_FALSE(shown.contains(QLatin1String("v1:"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("eski"))) << shown.toStdString();
    }
    EXPECT_TRUE(form->btnpost->isVisible());
    // Lets pending layout and paint events run, so the picture shows the finished window.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("mailaccount"));

    // Saved untouched: the same sealed text; changed elsewhere, still the same.
    form->dSet.fieldByName(QStringLiteral("SMTPFROMNAME")).setText(QStringLiteral("Öz Kasa"));
    ASSERT_TRUE(save(*form)) << messages.lastText().toStdString();
    EXPECT_EQ(stored(), sealed);
    EXPECT_EQ(text(QStringLiteral("SELECT SMTPFROMNAME FROM MAILACCOUNT WHERE REFNO = 5")), QStringLiteral("Öz Kasa"));
    EXPECT_EQ(password->text(), QString());

    // Typed: stored sealed, never as typed; the item is empty again.
    form->btneditClick();
    // Sends key events instead of setting the text, so the item's own input handling takes part as
    // it would for a user.
    QTest::keyClicks(password, "yeni gizli 2");
    ASSERT_TRUE(save(*form)) << messages.lastText().toStdString();
    EXPECT_TRUE(stored().startsWith(QLatin1String("v1:")));
    EXPECT_FALSE(stored().contains(QStringLiteral("yeni")));
    EXPECT_EQ(opened(), QStringLiteral("yeni gizli 2"));
    EXPECT_EQ(password->text(), QString());
    // Searches for a part of the password just typed, in the boxes shown so far.
    for (const auto &box : messages.shown())
        EXPECT_FALSE(box.text.contains(QStringLiteral("gizli"))) << box.text.toStdString();

    // Typed and cancelled: the stored text stays.
    const QString before = stored();
    form->btneditClick();
    QTest::keyClicks(password, "vazgecilen");
    // The answer has to be waiting before the click, because cancelling a changed record asks
    // first and the test cannot reply while that question is open.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); }));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(password->text(), QString());
}

TEST_P(MailAccountEditor, AnOlderScrambledPasswordIsSealedAtTheNextSave)
{
    // The same keys go to the installation and to the scrambling below; the editor can recover the
    // old password only if they agree.
    const core::ScramblerKeys keys{52845, 22719, 1977};
    session().installation().setScramblerKeys(keys);
    addAccount(5, core::TSecurity(keys.constant1, keys.constant2).Encrypt(QStringLiteral("eski1234"), keys.startKey));
    const auto form = open(5);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(passwordItem(*form)->text(), QString());
    // Saved with the password item empty. The password is kept, but its stored form changes from
    // scrambled to sealed, unlike text already sealed, which stays the same to the letter.
    ASSERT_TRUE(save(*form)) << messages.lastText().toStdString();
    EXPECT_TRUE(stored().startsWith(QLatin1String("v1:"))) << stored().toStdString();
    EXPECT_EQ(opened(), QStringLiteral("eski1234"));
}

TEST_P(MailAccountEditor, ANewAccountBelongsToTheCardsUserWithTheDefaultPorts)
{
    const auto form = open(0);
    ASSERT_NE(form, nullptr);
    platform::MemoryDataset &record = form->dSet;
    EXPECT_EQ(record.state(), platform::Dataset::State::Insert);
    // The owner comes from the FcUser that open passes, not from the session's user.
    EXPECT_EQ(record.fieldByName(QStringLiteral("KNO")).asString(), QStringLiteral("12"));
    // The usual SMTP and POP3 ports are already in the record before anything is entered; the
    // count after the save shows that they are stored as well.
    EXPECT_EQ(record.fieldByName(QStringLiteral("SMTPPORT")).asInteger(), 25);
    EXPECT_EQ(record.fieldByName(QStringLiteral("POP3PORT")).asInteger(), 110);
    EXPECT_EQ(record.fieldByName(QStringLiteral("SMTPLOGIN")).asString(), QStringLiteral("H"));
    EXPECT_EQ(record.fieldByName(QStringLiteral("MAILCOPY")).asString(), QStringLiteral("H"));
    record.fieldByName(QStringLiteral("SMTPSERVER")).setText(QStringLiteral("smtp.example.com"));
    record.fieldByName(QStringLiteral("POP3USER")).setText(QStringLiteral("yeni@example.com"));
    ASSERT_TRUE(save(*form)) << messages.lastText().toStdString();
    // REFNO is never set by the test, so a value above 0 shows that the new row was given its
    // number on the way to the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MAILACCOUNT WHERE KNO = '12' AND SMTPPORT = 25 AND POP3PORT = 110 "
                                   "AND REFNO > 0")),
              1);
    // NULL and empty text both count as no password here. An untouched item on a new account must
    // not leave a sealed empty password behind.
    EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(POP3PASS, '') FROM MAILACCOUNT WHERE KNO = '12'")), QString());
}

TEST_P(MailAccountEditor, TheUserCardOpensItByName)
{
    // Registration has to come first, since the opener is looked up by name in the registry.
    messaging::MessagingModule().registerInto(session().registry());
    addAccount(5, QString());
    core::OpenerCall call{session(), false, false, {}, {}, nullptr, {}};
    call.csorgu = platform::SqlCondition::equals(QStringLiteral("REFNO"), 5);
    call.cActivePage = QStringLiteral("1");
    // The user and module travel as named extras here, where open passes them as struct members;
    // the names must match what the registered opener reads.
    call.extras = {{QStringLiteral("FcUser"), QStringLiteral("7")}, {QStringLiteral("cModul"), QLatin1String(Module)}};
    session().registry().part<core::FormOpeners>().open(QStringLiteral("mailaccountAc"), call);
    std::unique_ptr<Tfmailaccount> form;
    // The test gets no form from the call, so it searches the open windows for the editor and
    // takes ownership, which also closes it at the end.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *editor = dynamic_cast<Tfmailaccount *>(window))
            form.reset(editor);
    }
    ASSERT_NE(form, nullptr);
    // Reading the stored user back shows that the condition in the call reached the editor and
    // loaded account 5.
    EXPECT_EQ(form->dSet.fieldByName(QStringLiteral("POP3USER")).asString(), QStringLiteral("kasa@example.com"));
}

// A TEST_P runs only through an instantiation, so this line is what makes the tests above run on
// the backends.
VEXA_INSTANTIATE_BACKENDS(MailAccountEditor);

} // namespace
