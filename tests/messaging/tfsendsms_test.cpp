/*
 * Drives the SMS sending window from its opener to the request that leaves, with a loopback HTTP
 * server in the gateway's place and scripted answers for message boxes, lookups and file dialogs.
 * A test queues its answers first, opens the window by name with a set of extras, then triggers
 * its buttons and compares the widgets, the message texts, the captured requests and the database
 * rows. The order matters: an answer or lookup has to be in place before the click that asks for
 * it, and taking the message texts between steps keeps one step's texts out of the next
 * comparison.
 */
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/lookups/lookuptables.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/editbutton.h"
#include "messaging/messagingmessages.h"
#include "messaging/sms/personnelcontacts.h"
#include "messaging/sms/smsregistration.h"
#include "messaging/sms/tfsendsms.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/messaging/smssessiontest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vexa;
using messaging::Tfsendsms;
using vexa::testing::LoopbackHttp;
using core::mesajSonucu::Evet;
using core::mesajSonucu::Hayir;

namespace {

// Registers the SMS part on top of the shared SMS session fixture and adds the helpers that open
// the window, read its recipient list and answer its lookups. The tests use the window through raw
// pointers, and TearDown deletes whatever is still open.
class SmsWindow : public vexa::testing::SmsSessionTest
{
protected:
    void SetUp() override
    {
        SmsSessionTest::SetUp();
        // GTEST_SKIP in the base SetUp returns only from that function, so the flag is asked here
        // before the session is used.
        if (IsSkipped())
            return;
        messaging::registerSms(session().registry());
    }

    void TearDown() override
    {
        // A window's own dialogs are top-level widgets too: they go with it.
        QList<Tfsendsms *> open;
        // The forms are gathered first and deleted after the loop. Deleting one inside it would
        // also free its dialogs, which may stand later in the same list and would then be cast
        // through dangling pointers.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfsendsms *>(window))
                open << form;
        // Goes before the base TearDown, so that the windows are destroyed while the fixture they
        // were opened with is still up.
        qDeleteAll(open);
        SmsSessionTest::TearDown();
    }

    /// The window as a form of the program opens it by name.
    Tfsendsms *open(const QStringList &codes, const QStringList &names, const QStringList &numbers,
                    const QVariantHash &more = {})
    {
        // Defaults shared by the tests. The message text carries a CR LF on purpose: the tests
        // follow it as one line break in the editor and as one space in the request.
        QVariantHash extras{{QStringLiteral("aKodlar"), codes},
                            {QStringLiteral("aAdlar"), names},
                            {QStringLiteral("aTelefonlar"), numbers},
                            {QStringLiteral("cKartTipi"), QStringLiteral("K")},
                            {QStringLiteral("cAktivite"), QStringLiteral("TEL")},
                            {QStringLiteral("cMesaj"), QStringLiteral("Merhaba\r\ndünya")},
                            {QStringLiteral("nTeklifNo"), 5.0}};
        // QHash::insert replaces the value of an existing key, so a test can override a default,
        // such as an empty cAktivite, as well as add a key like lKapat.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            extras.insert(it.key(), it.value());
        session().registry().part<core::FormOpeners>().open(QStringLiteral("sendsmsAc"),
                                                            core::OpenerCall{.session = session(),
                                                                             .lsorgu = false,
                                                                             .lyeni = false,
                                                                             .csorgu = {},
                                                                             .cActivePage = {},
                                                                             .sender = nullptr,
                                                                             .extras = extras});
        // The call's own result is not used; the window is looked for among the top-level widgets.
        // Null therefore means that the opener left no window behind, which the lKapat test
        // expects.
        return window();
    }

    // Returns the first match in a list without a promised order, so it is meant for at most one
    // open window at a time. Null when there is none.
    static Tfsendsms *window()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfsendsms *>(w))
                return form;
        return nullptr;
    }

    // Turns each recipient into one string with its fields joined by a bar, for example "C1|Ak
    // Ltd|5321112233|K", so that a whole list is compared at once.
    static QStringList rows(const Tfsendsms &form)
    {
        QStringList texts;
        platform::MemoryDataset &list = form.tmpRecipient();
        // Record numbers run from 1 to recordCount() inclusive, while field indexes start at 0.
        for (int recNo = 1; recNo <= list.recordCount(); ++recNo) {
            QStringList fields;
            for (int f = 0; f < list.fieldCount(); ++f)
                fields << list.valueAt(recNo, f).toString();
            texts << fields.join(QLatin1Char('|'));
        }
        return texts;
    }

    // Replaces the selection list of a table with one that answers at once with the given value. A
    // test may call it again for the same table to change the answer. An empty value still gives a
    // list of one, empty, entry, which the tests use for nothing chosen.
    void chooseFrom(const QString &table, const QString &value)
    {
        session().registry().part<framework::LookupTables>().registerLookup(
            table, [value](core::Session &, const framework::LookupRequest &, platform::Database &) {
                return framework::LookupResult(QStringList{value});
            });
    }

    // A member, so that it is in place for the whole test body; the template test queues its file
    // path here.
    framework::ScriptedDialogs dialogs;
};

// Four recipients go in and two rows come out. Both C1 numbers reduce to 5321112233 and make one
// row, and C3's "533 444 55 6" has only nine digits and gets none.
TEST_P(SmsWindow, OpensWithTheCallersRecipientsAndTheCreditAndSends)
{
    // The first argument is the reply to a send, the second the reply to the credit query: the
    // credit on its first line and the originator on its second, as the checks on edtKredi and
    // lblOriginator show.
    LoopbackHttp server(mobilus("ID:55", "1500\r\nVEXA BİLGİ\r\n"));
    useMobilus(server);
    Tfsendsms *form = open({QStringLiteral("C1"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")},
                           {QStringLiteral("Ak Ltd"), QStringLiteral("Ak Ltd"), QStringLiteral("Bey ve Oğul"),
                            QStringLiteral("Kısa")},
                           {QStringLiteral("0532 111 22 33"), QStringLiteral("5321112233"), QStringLiteral("0544 222 33 44"),
                            QStringLiteral("533 444 55 6")});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SMS Gönder"));
    EXPECT_EQ(rows(*form), (QStringList{QStringLiteral("C1|Ak Ltd|5321112233|K"), QStringLiteral("C2|Bey ve Oğul|5442223344|K")}));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("VEXA"));
    EXPECT_EQ(form->edtKredi->text(), QStringLiteral("1500"));
    EXPECT_EQ(form->lblOriginator->text(), QStringLiteral("VEXA BİLGİ"));
    EXPECT_EQ(form->edtAktivite->text(), QStringLiteral("TEL"));
    // 7 letters, one line break and 5 letters make 13, so CR LF counts as a single character.
    EXPECT_EQ(form->lblAdet->text(), QStringLiteral("13 / 155 (1 mesaj)"));
    EXPECT_EQ(form->lblToplam->text(), QStringLiteral("2"));
    EXPECT_TRUE(form->tbGonder->isEnabled());

    // One character over the 155 of a single message: the text now needs two, and two recipients
    // with two messages each give a total of 4.
    form->edtMsg->setPlainText(QString(156, QLatin1Char('a')));
    EXPECT_EQ(form->lblAdet->text(), QStringLiteral("156 / 292 (2 mesaj)"));
    EXPECT_EQ(form->lblToplam->text(), QStringLiteral("4"));
    form->edtMsg->setPlainText(QString(470, QLatin1Char('b')));
    EXPECT_EQ(form->edtMsg->toPlainText().size(), 459) << "the text field takes at most 459 characters";
    form->edtMsg->setPlainText(QStringLiteral("Sayın müşterimiz, kampanya başladı."));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("sendsms"));

    form->tbGonder->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messaging::messages::AllSent});
    // Both log rows carry the id 55, because the recipients travel in one request and share its
    // reply.
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("5321112233 55 "), QStringLiteral("5442223344 55 ")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER WHERE AKTIVITE = 'TEL' AND TEKLIFNO = 5")), 2);
    ASSERT_EQ(sends(server).size(), 1);
    EXPECT_TRUE(sends(server)[0].contains("<Mesgbody>Sayın müşterimiz, kampanya başladı.</Mesgbody>"));
    // The window is freed by this action, so form must not be used afterwards; window() is asked
    // instead.
    form->ToolButton4->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window(), nullptr) << "Çıkış closes and frees the window";
}

// With lKapat set the opener sends by itself: the number loses its leading 0, the message is
// logged, and neither a window nor a message box appears.
TEST_P(SmsWindow, SendsAtOnceWithoutAWindowWhenAsked)
{
    LoopbackHttp server(mobilus("ID:56"));
    useMobilus(server);
    EXPECT_EQ(open({QStringLiteral("C1")}, {QStringLiteral("Ak Ltd")}, {QStringLiteral("05321112233")},
                   {{QStringLiteral("lKapat"), true}}),
              nullptr);
    EXPECT_EQ(logged(), QStringList{QStringLiteral("5321112233 56 ")});
    // The CR LF of the default text arrives as one space.
    EXPECT_TRUE(sends(server)[0].contains("<Mesgbody>Merhaba dünya</Mesgbody>"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
}

// Walks through the checks that stop a send, one cause at a time. The same window is kept
// throughout, so each step starts from the state the previous one left.
TEST_P(SmsWindow, MissingAccountTextOrActivityStopTheSendWithTheirMessage)
{
    LoopbackHttp server(mobilus("ID:57"));
    useMobilus(server);
    Tfsendsms *form = open({QStringLiteral("C1")}, {QStringLiteral("Ak Ltd")}, {QStringLiteral("5321112233")},
                           {{QStringLiteral("cAktivite"), QString()}});
    ASSERT_NE(form, nullptr);
    // No activity chosen from the list, and no to the question: nothing leaves.
    chooseFrom(QStringLiteral("OKOD"), QString());
    // Hayir gives up the send at the question about the missing activity; Evet below lets the same
    // send through, which logs the message but writes no GORUSMELER row.
    messages.answer(Hayir);
    form->tbGonder->trigger();
    EXPECT_EQ(messages.takeTexts(),
              QStringList{messaging::messages::NoActivity});
    EXPECT_TRUE(sends(server).isEmpty());
    messages.answer(Evet);
    form->tbGonder->trigger();
    EXPECT_EQ(logged().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER")), 0) << "no activity without its code";

    form->edtMsg->clear();
    // The texts of the send answered with Evet were not taken, so they are dropped here.
    messages.clear();
    form->tbGonder->trigger();
    EXPECT_EQ(messages.takeTexts().last(), messaging::messages::MessageMissing);

    // Changes the stored account behind the open window. A QLineEdit that is given the text it
    // already holds emits no textChanged, so Edit1Change is called directly to have the account
    // read again.
    db().exec(QStringLiteral("UPDATE SMS SET SMSUSER = ''"));
    form->Edit1->setText(QStringLiteral("VEXA"));
    form->Edit1Change();
    EXPECT_EQ(messages.takeTexts(), QStringList{messaging::messages::LoginMissing});
    // The editor was emptied above and needs text again, or the missing text could be what stops
    // the send. The activity is still missing, yet only AccountIncomplete appears, so the account
    // is checked before that question is asked.
    form->edtMsg->setPlainText(QStringLiteral("x"));
    form->tbGonder->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messaging::messages::AccountIncomplete});
}

// Rows added from the lists keep the number as stored, spaces and leading 0 included, and end in K
// for an account or P for a person.
TEST_P(SmsWindow, AddsAccountsAndPeopleFromTheirListsAndDeletesARow)
{
    LoopbackHttp server(mobilus("ID:58"));
    useMobilus(server);
    addAccount(QStringLiteral("C9"), QStringLiteral("Deniz Ltd"), QStringLiteral("0532 999 88 77"));
    Tfsendsms *form = open({}, {}, {});
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(rows(*form).isEmpty());

    form->sbPersEkle->click();
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Bu bölüm henüz kullanılamıyor")})
        << "no personnel register to read";
    // The finder is what makes the personnel button usable; the click before it only gave a
    // message. It knows the code P5 and returns nullopt for others.
    session().registry().part<messaging::PersonnelContacts>().setFinder(
        [](core::Session &, const QString &code) -> std::optional<messaging::PersonnelContact> {
            if (code != QLatin1String("P5"))
                return std::nullopt;
            return messaging::PersonnelContact{QStringLiteral("Ece Tan"), QStringLiteral("0555 444 33 22")};
        });
    chooseFrom(QStringLiteral("KART"), QStringLiteral("C9"));
    chooseFrom(QStringLiteral("PERS"), QStringLiteral("P5"));
    form->sbKartEkle->click();
    form->sbPersEkle->click();
    EXPECT_EQ(rows(*form), (QStringList{QStringLiteral("C9|Deniz Ltd|0532 999 88 77|K"),
                                        QStringLiteral("P5|Ece Tan|0555 444 33 22|P")}));
    EXPECT_EQ(form->lblToplam->text(), QStringLiteral("2"));

    // The activity code TEL from the defaults is set, so no question comes up. Of the two
    // recipients only the K row gets an activity.
    form->tbGonder->trigger();
    ASSERT_EQ(sends(server).size(), 1);
    EXPECT_TRUE(sends(server)[0].contains("<Numbers>5329998877,5554443322  </Numbers>"))
        << "numbers added from the lists are normalised when they leave";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER")), 1) << "the person gets no activity";

    form->sbSilClick();
    EXPECT_EQ(rows(*form).size(), 1);
    EXPECT_EQ(form->lblToplam->text(), QStringLiteral("1"));
}

// Follows the message text through the ready-message list and then through a template file. The
// editor shows plain line feeds, while the SMST row holds CR LF.
TEST_P(SmsWindow, ReadyTextsAndATemplateMergedForTheCurrentAccount)
{
    LoopbackHttp server(mobilus("ID:59"));
    useMobilus(server);
    addAccount(QStringLiteral("C1"), QStringLiteral("Ak Ltd"));
    Tfsendsms *form = open({QStringLiteral("C1")}, {QStringLiteral("Ak Ltd")}, {QStringLiteral("5321112233")});
    ASSERT_NE(form, nullptr);

    messages.answer(Evet);
    form->SpeedButton3->click();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messaging::messages::AddToReadyMessages,
                                                 messaging::messages::AddedToReadyMessages}));
    EXPECT_EQ(text(QStringLiteral("SELECT SMSTEXT FROM SMST")), QStringLiteral("Merhaba\r\ndünya"));
    // Read while the row still exists, since the deletion further down picks it by this key.
    const QString key = text(QStringLiteral("SELECT SMSTNO FROM SMST"));

    form->edtMsg->clear();
    form->SpeedButton3->click();
    EXPECT_EQ(messages.takeTexts(), QStringList{messaging::messages::ReadyMessageEmpty});
    // The same list serves two buttons with different values: SpeedButton2 puts the chosen text
    // into the editor, SpeedButton4 deletes the row of the chosen key. The answer is therefore
    // registered again before the second click.
    chooseFrom(QStringLiteral("SMST"), QStringLiteral("Merhaba\r\ndünya"));
    form->SpeedButton2->click();
    EXPECT_EQ(form->edtMsg->toPlainText(), QStringLiteral("Merhaba\ndünya"));
    chooseFrom(QStringLiteral("SMST"), key);
    messages.answer(Evet);
    form->SpeedButton4->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMST")), 0);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("kampanya.txt"));
    {
        // The inner scope closes the file, which flushes it to disk before the window reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("Sayın <FIRMA>,\r\n<KODU> kodlu hesabınıza indirim").toUtf8());
    }
    // Must be set before the click, because the file dialog is expected to start in this folder.
    setParameter(QStringLiteral("SABLONPATH"), folder.path());
    dialogs.answerPath(file);
    form->edtSablon->button()->click();
    ASSERT_EQ(dialogs.files().size(), 1);
    EXPECT_EQ(dialogs.files()[0].directory, folder.path());
    EXPECT_EQ(form->edtMsg->toPlainText(), QStringLiteral("Sayın <FIRMA>,\n<KODU> kodlu hesabınıza indirim"));
    EXPECT_TRUE(form->edtMsg->isReadOnly());
    // Merges the fields for the current recipient: <FIRMA> becomes "Ak Ltd" and <KODU> becomes
    // "C1". The send that follows carries this merged text.
    form->Button1->click();
    EXPECT_EQ(form->edtMsg->toPlainText(), QStringLiteral("Sayın Ak Ltd,\nC1 kodlu hesabınıza indirim"));

    form->tbGonder->trigger();
    ASSERT_EQ(sends(server).size(), 1);
    EXPECT_TRUE(sends(server)[0].contains("<Mesgbody>Sayın Ak Ltd, C1 kodlu hesabınıza indirim</Mesgbody>"));

    // Without a template the merged text goes too, and the editor, locked since the file was
    // loaded, can be typed in again.
    form->edtSablon->clear();
    form->edtSablonChange();
    EXPECT_TRUE(form->edtMsg->toPlainText().isEmpty());
    EXPECT_FALSE(form->edtMsg->isReadOnly());
}

// TEST_P bodies run only through an instantiation like this one.
VEXA_INSTANTIATE_BACKENDS(SmsWindow);

} // namespace
