/*
 * Tests running a program to its end and pausing for some seconds, both while the application's
 * events go on. The programs are real ones from the system, so the exit codes, the arguments and
 * the timing are those of actual processes. Timings are checked with wide margins, as a loaded
 * machine may run late.
 */
#include "core/processes/waiting.h"

#include "core/messages/scriptedmessages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa::core;

namespace {

const QString Done = QStringLiteral("İşlem tamam");
const QString Failed = QStringLiteral("İşlem gerçekleştirilemedi");

TEST(KomutCalistirBekle, ReturnsTheExitCodeAndReportsWhenAsked)
{
    struct Case
    {
        QString program;
        QStringList arguments;
        std::optional<int> result;
        QString message;
    };
    // No result means there is no exit code to give: the program could not start, or a signal
    // ended it, as when the shell kills itself through its own process id ($$). A non-zero code
    // still counts as having ended.
    const Case cases[] = {
        {QStringLiteral("/bin/true"), {}, 0, Done},
        // The message says only that the program ended; the code is the caller's.
        {QStringLiteral("/bin/false"), {}, 1, Done},
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")}, 7, Done},
        {QStringLiteral("/nonexistent/program"), {}, std::nullopt, Failed},
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, std::nullopt, Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program.toStdString() + " " + c.arguments.join(QLatin1Char(' ')).toStdString());
        ScriptedMessages messages;
        EXPECT_EQ(KomutCalistirBekle(c.program, c.arguments, Reporting::Messages), c.result);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.lastText(), c.message);

        ScriptedMessages silent;
        EXPECT_EQ(KomutCalistirBekle(c.program, c.arguments, Reporting::Silent), c.result);
        EXPECT_TRUE(silent.shown().isEmpty());
    }
}

TEST(KomutCalistirBekle, ArgumentsReachTheProgramUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // Holds quotes, a variable, backquotes, a pipe and a redirection, which a shell would act on
    // if the arguments were joined into one command line.
    const QString argument = QStringLiteral("a b  \"c\" 'd' $HOME `id` ; | & > x * \\ ğüşİı");
    // The script writes its first argument as it received it.
    ASSERT_EQ(KomutCalistirBekle(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\""),
                                  QStringLiteral("sh"), argument, out},
                                 Reporting::Silent),
              0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), argument);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
}

TEST(KomutCalistirBekle, TheInterfaceRunsWhileWaiting)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    EXPECT_EQ(KomutCalistirBekle(QStringLiteral("/bin/sleep"), {QStringLiteral("0.5")}, Reporting::Silent), 0);
    // Half a second has room for about 25 ticks of 20 ms; five leave slack for a slow machine, yet
    // a blocked event loop would give none.
    EXPECT_GE(ticks, 5);
}

TEST(Bekle, ProcessesPendingEventsOnceAndWaitsTheSeconds)
{
    // Zero and negative seconds do not wait, but an event already due still runs.
    for (int seconds : {0, -3}) {
        SCOPED_TRACE(seconds);
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        QElapsedTimer clock;
        clock.start();
        Bekle(seconds);
        EXPECT_TRUE(ran);
        EXPECT_LT(clock.elapsed(), 500);
    }

    bool fired = false;
    // Not yet due when Bekle starts, so it fires only if events are also handled later in the
    // call.
    QTimer::singleShot(100, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    Bekle(1);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_TRUE(fired);
}

} // namespace
