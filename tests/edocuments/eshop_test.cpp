// The e-shop bridge from the command line and from its window, against a
// loopback bridge: what each run asks, what the month's log and the memo
// say, and that a batch run needs neither a window nor a database.
#include "core/files/monthlylog.h"
#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "core/session/workfolders.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/eshop/eshopmessages.h"
#include "edocuments/eshop/tfideasoftent.h"
#include "shell/startup/startupsequence.h"
#include "tests/core/sessiontest.h"
#include "tests/edocuments/services/fakeeshopbridge.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::Tfideasoftent;

namespace {

using vexa::testing::FakeEShopBridge;
using Answer = FakeEShopBridge::Answer;

/// The texts of the month's bridge log under `dataFolder`, without their
/// time stamps; a line that is not "dd.MM.yyyy HH:mm:ss : text" stays whole.
QStringList logTexts(const QString &dataFolder)
{
    // The log has one file per month, found by today's date. With no file the list is empty, which
    // reads the same as nothing logged.
    QFile file(core::MonthlyLog(dataFolder, u"IdeaSoftLog"_s).filePath(QDate::currentDate()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression stamp(u"^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d : "_s);
    QStringList texts = QString::fromUtf8(file.readAll()).split(u'\n');
    // A text that ends with a line feed splits into one empty piece too many, which is taken off
    // here as it is checked. The call changes the list, so it must stay even if the check goes.
    EXPECT_EQ(texts.takeLast(), QString()) << "every line ends";
    for (QString &text : texts) {
        // The stamp with its separator is 22 characters long, as in "10.03.2025 14:35:20 : ", and
        // just the text after it is kept.
        if (const QRegularExpressionMatch m = stamp.match(text); m.hasMatch())
            text.remove(0, m.capturedLength());
    }
    return texts;
}

/// The command line's switches as the program starts with them: the
/// program's e-documents module registered, a session without a firm.
class EShopBatch : public ::testing::Test
{
protected:
    // The members below are already built when this body runs. The bridge is entered in the
    // session's installation settings before start is called, so a run finds the loopback bridge
    // there.
    EShopBatch()
    {
        edocuments::EDocumentsModule().registerInto(registry);
        bridge.serve(session.installation());
    }

    // The result is the exit code of a run that ended during startup. An empty optional equals no
    // int, so a start that goes on instead of ending fails the comparison with the expected code.
    std::optional<int> start(const QStringList &arguments)
    {
        shell::StartupServices services;
        // Takes the place of the login: it opens nothing and merely fails the test if startup ever
        // reaches it.
        services.login = [] { ADD_FAILURE() << "a batch run logs nobody in"; };
        return shell::runStartup(session, services, {dataFolder(), QString()}, arguments);
    }

    QString dataFolder() const { return folder.filePath(u"data"_s); }

    // The order of the members matters: the session uses the folder's path and the registry's
    // address, so both are built before it and destroyed after it.
    QTemporaryDir folder;
    core::Registry registry;
    core::Session session{folder.filePath(u"vexa.ini"_s), &registry};
    core::ScriptedMessages messages;
    FakeEShopBridge bridge;
};

TEST_F(EShopBatch, ASwitchRunsItsOneTransferWithoutWindowOrDatabaseAndEndsWithItsOutcome)
{
    struct Case
    {
        QStringList arguments;
        QByteArray operation;
        Answer answer;
        int exit;
        QByteArrayList calls;
        QString logged;
    };
    // The rows show that the switch may be in lower case, that the firm code is the second
    // argument without its slash, and that a missing or blank code ends with 1 and no call. A
    // refusal and a service fault both end with 1; a refusal without a message leaves the log text
    // ending in a space.
    const Case cases[] = {
        {{u"/IDEASOFTSB"_s, u"/F01"_s}, "Stok_Bakiye_Transfer", {.lRet = true}, 0, {"Stok_Bakiye_Transfer F01"},
         u"-SB aktarım"_s},
        {{u"/ideasoftsk"_s, u"/F01"_s}, "Stok_Transfer", {.lRet = false}, 1, {"Stok_Transfer F01"},
         u"Hata:(skAktar) "_s},
        {{u"/IDEASOFTSK"_s, u"/F02"_s}, "Stok_Transfer", {.lRet = false, .message = "Stok kartı yok"}, 1,
         {"Stok_Transfer F02"}, u"Hata:(skAktar) Stok kartı yok"_s},
        {{u"/IDEASOFTSI"_s, u"/F01"_s}, "Siparis_Transfer", {.kind = Answer::Kind::Fault, .message = "Servis meşgul"}, 1,
         {"Siparis_Transfer F01"}, u"Hata:(siAktar) Servis meşgul"_s},
        {{u"/IDEASOFTSI"_s, u"/F01"_s}, "Siparis_Transfer", {.lRet = true}, 0, {"Siparis_Transfer F01"},
         u"-SI aktarım"_s},
        {{u"/IDEASOFTSI"_s}, "Siparis_Transfer", {.lRet = true}, 1, {}, u"Hata: Firma kodu giriniz"_s},
        {{u"/IDEASOFTSB"_s, u"/ "_s}, "Stok_Bakiye_Transfer", {.lRet = true}, 1, {}, u"Hata: Firma kodu giriniz"_s},
    };
    for (const Case &c : cases) {
        const QString label = c.arguments.join(u' ');
        SCOPED_TRACE(qPrintable(label));
        // Removes what the case before wrote, so that the log can be compared with exactly one
        // line.
        QFile::remove(core::MonthlyLog(dataFolder(), u"IdeaSoftLog"_s).filePath(QDate::currentDate()));
        // The bridge collects calls over the whole test, so the count is noted and only later
        // calls are compared. At the third case two calls are already there.
        const qsizetype before = bridge.calls().size();
        // The rows without a code are given a successful answer too, so their exit code 1 cannot
        // come from the bridge.
        bridge.answer(c.operation, c.answer);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(start(c.arguments), c.exit);
        // Ends the capture as well as reading it. googletest allows one capture of a stream at a
        // time, so this must happen before the next round.
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(bridge.calls().mid(before), c.calls);
        EXPECT_EQ(logTexts(dataFolder()), QStringList{c.logged});
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "no window";
        EXPECT_FALSE(session.DBConn.isOpen()) << "no database";
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        EXPECT_EQ(errors, "") << "no message box, not even one on the standard error";
    }
}

/// The bridge's window on a firm whose code at the bridge is "F01".
class EShopWindow : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Without this check the steps below would run on a session whose setup was skipped.
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        // Points the session at the same folder that logTexts reads later, so the window's log is
        // found there.
        core::prepareFolders(session(), dataFolder());
        bridge.serve(session().installation());
        setParameter(u"VEXACRMFKOD"_s, u"F01"_s);
    }

    void TearDown() override
    {
        // The windows were opened on the base's session, so they are deleted before the base tears
        // down.
        vexa::testing::deleteWindows<Tfideasoftent>();
        SessionTest::TearDown();
    }

    QString dataFolder() const { return m_data.filePath(u"data"_s); }

    QTemporaryDir m_data;
    FakeEShopBridge bridge;
};

TEST_P(EShopWindow, EachButtonRunsItsTransferForTheFirmsCodeAndTheMemoShowsTheLastAnswer)
{
    Tfideasoftent *form = edocuments::ideasoftentAc(session(), {});
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    form->show();
    EXPECT_EQ(form->windowTitle(), u"İdeasoft Aktarım"_s);

    bridge.answer("Stok_Bakiye_Transfer", {.lRet = true, .message = "12 stok bakiyesi aktarıldı"});
    // With no message the memo and the log show the bare prefix, ending in a space. The first
    // answer does have a message, yet the expected text is the fixed one for a success.
    bridge.answer("Stok_Transfer", {.lRet = false});
    bridge.answer("Siparis_Transfer", {.kind = Answer::Kind::Fault, .message = "Servis meşgul"});
    // The steps build on each other: the third memo is the second's text, so the buttons must be
    // clicked in this order.
    const struct
    {
        QPushButton *button;
        QString caption;
        QString memo;
    } steps[] = {
        {form->Button1, u"Stok Bakiye aktarım"_s, u"-SB aktarım"_s},
        {form->Button2, u"Stok Kart Aktarım"_s, u"Hata:(skAktar) "_s},
        // A failed call leaves the memo with the last answer.
        {form->Button3, u"Sipariş Alım"_s, u"Hata:(skAktar) "_s},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(qPrintable(step.caption));
        EXPECT_EQ(step.button->text(), step.caption);
        step.button->click();
        EXPECT_EQ(form->Memo1->toPlainText(), step.memo);
        // Taken after the first click, while the memo shows a success.
        if (step.button == form->Button1)
            vexa::testing::saveScreenshot(*form, u"3423-ideasoft-aktarim"_s);
    }
    EXPECT_EQ(bridge.calls(), (QByteArrayList{"Stok_Bakiye_Transfer F01", "Stok_Transfer F01", "Siparis_Transfer F01"}));
    // The log holds the fault of the third transfer, which the memo does not show.
    EXPECT_EQ(logTexts(dataFolder()),
              (QStringList{u"-SB aktarım"_s, u"Hata:(skAktar) "_s, u"Hata:(siAktar) Servis meşgul"_s}));
    EXPECT_TRUE(messages.shown().isEmpty()) << "failures go to the log, not a box: " << qPrintable(messages.lastText());
}

TEST_P(EShopWindow, WithoutAFirmCodeTheWindowWarnsLogsAndClosesWithoutCallingTheBridge)
{
    // Replaces the code F01 set in SetUp; a code of blanks counts as none.
    setParameter(u"VEXACRMFKOD"_s, u"   "_s);
    EXPECT_EQ(edocuments::ideasoftentAc(session(), {}), nullptr);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Firma kodu giriniz"_s});
    EXPECT_EQ(logTexts(dataFolder()), QStringList{u"Hata: Firma kodu giriniz"_s});
    EXPECT_TRUE(bridge.calls().isEmpty());
    EXPECT_EQ(vexa::testing::shownWindow<Tfideasoftent>(), nullptr);
}

TEST_P(EShopWindow, OpenedForOneTransferItRunsItWithTheGivenCodeAndCloses)
{
    // The two letters in cfnTip choose the transfer, as the end of the switch does on the command
    // line. No answer is prepared, and the log line shows that the bridge's default one counts as
    // a success.
    EXPECT_EQ(edocuments::ideasoftentAc(session(), {.cfnTip = u"SK"_s, .cfKodu = u"F02"_s}), nullptr);
    EXPECT_EQ(bridge.calls(), QByteArrayList{"Stok_Transfer F02"}) << "the given code, not the firm's";
    EXPECT_EQ(logTexts(dataFolder()), QStringList{u"-SK aktarım"_s});
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    EXPECT_EQ(vexa::testing::shownWindow<Tfideasoftent>(), nullptr);
}

// TEST_P bodies run only through an instantiation. The EShopBatch test is a plain TEST_F and is
// not repeated for the backends.
VEXA_INSTANTIATE_BACKENDS(EShopWindow);

} // namespace
