/*
 * Checks how sendRaw delivers a page's bytes, through the lp command to a print queue or straight
 * into a device file. For the queue, a fixture puts a shell script named lp first on PATH, and the
 * tests read back the arguments and input it saved. For devices, the tests pass paths in a
 * temporary folder or under /dev. A failed delivery raises a question, so answers are queued in
 * ScriptedMessages before the call: Evet sends the job again, Hayir ends in Abort.
 */
#include "printing/page/rawpage.h"
#include "printing/page/tformyazici.h"
#include "printing/routes/rawprinter.h"
#include "core/messages/scriptedmessages.h"
#include "platform/abort.h"
#include "printing/printingmessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vexa::core::ScriptedMessages;
using vexa::printing::sendRaw;
namespace answer = vexa::core::mesajSonucu;

namespace {

// A file that is missing or cannot be opened reads as empty, so a job that never arrived fails the
// comparison with the page's bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray samplePageBytes()
{
    vexa::printing::TFormYazici page;
    page.FSayfaBoyu = 66;
    page.Yaz(2, 10, QStringLiteral("ŞİŞLİ"));
    return vexa::printing::rawPageBytes(page);
}

/// A fake `lp` first on PATH: it records its arguments and input in the
/// folder and fails as many times as the file "failures" says.
class FakeLp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile script(m_dir.filePath(QStringLiteral("lp")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script lowers its own counter: after failTimes(1) the first call finds 1, writes 0
        // and exits with 1, and the second finds 0 and records. The failing branch still drains
        // its input, so the sender meets a bad exit code and not a broken pipe.
        script.write("#!/bin/sh\n"
                     "d=$(dirname \"$0\")\n"
                     "n=$(cat \"$d/failures\" 2>/dev/null || echo 0)\n"
                     "if [ \"$n\" -gt 0 ]; then echo $((n - 1)) > \"$d/failures\"; cat > /dev/null; exit 1; fi\n"
                     "printf '%s\\n' \"$@\" > \"$d/args\"\n"
                     "cat > \"$d/input\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        m_path = qgetenv("PATH");
        // The old PATH stays behind the folder because the script itself needs dirname and cat.
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_path);
    }

    void TearDown() override { qputenv("PATH", m_path); }

    void failTimes(int n)
    {
        QFile f(m_dir.filePath(QStringLiteral("failures")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(n));
    }

    QString recorded(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
    QByteArray m_path;
    ScriptedMessages messages;
};

} // namespace

TEST_F(FakeLp, QueueGetsTheBytesOnTheInputOfARawJob)
{
    const QByteArray bytes = samplePageBytes();
    sendRaw(bytes, QStringLiteral("nokta"));
    // printf repeats its format for each argument, so these four lines stand for the command lp -d
    // nokta -o raw.
    EXPECT_EQ(readAll(recorded("args")), QByteArray("-d\nnokta\n-o\nraw\n"));
    EXPECT_EQ(readAll(recorded("input")), bytes);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FakeLp, FailedJobAsksAndRetriesOrAbandons)
{
    failTimes(1);
    messages.answer(answer::Evet);
    sendRaw(samplePageBytes(), QStringLiteral("nokta"));
    EXPECT_EQ(messages.takeTexts(), QStringList{vexa::printing::messages::PrinterErrorRetry});
    EXPECT_EQ(readAll(recorded("input")), samplePageBytes());

    // The successful retry left this file behind; without the removal the last check would find it
    // even though the second job was abandoned.
    QFile::remove(recorded("input"));
    failTimes(1);
    messages.answer(answer::Hayir);
    EXPECT_THROW(sendRaw(samplePageBytes(), QStringLiteral("nokta")), vexa::platform::Abort);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(recorded("input")));
}

TEST(RawDevice, DeviceFileReceivesTheBytes)
{
    ScriptedMessages messages;
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("lp0"));
    const QByteArray bytes = samplePageBytes();
    sendRaw(bytes, device);
    EXPECT_EQ(readAll(device), bytes);
    // A plain file holds the latest job only.
    sendRaw("\x12ikinci\r\n", device);
    // The second job has 9 bytes and the first far more, so a file that was not truncated would
    // show the first one's tail here.
    EXPECT_EQ(readAll(device), QByteArray("\x12ikinci\r\n"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(RawDevice, DeviceThatCannotBeOpenedIsNeverTakenAsPrinted)
{
    ScriptedMessages messages;
    QTemporaryDir dir;
    // A printer missing under /dev must not turn into a plain file there;
    // the name is this run's own, so that parallel runs never meet.
    const QString devices[] = {dir.filePath(QStringLiteral("missing/lp0")),
                               QStringLiteral("/dev/vexa-missing-lp-%1").arg(QCoreApplication::applicationPid())};
    for (const QString &device : devices) {
        // Evet leads to a second attempt, which fails too, and Hayir then gives up: two questions
        // for each device.
        messages.answer(answer::Evet);
        messages.answer(answer::Hayir);
        EXPECT_THROW(sendRaw(samplePageBytes(), device), vexa::platform::Abort) << qPrintable(device);
        EXPECT_EQ(messages.takeTexts(), QStringList(2, vexa::printing::messages::PrinterErrorRetry));
        EXPECT_FALSE(QFile::exists(device));
    }
}

TEST(RawDevice, PlainFileWhereAPrinterShouldBeIsNoPrinter)
{
    ScriptedMessages messages;
    const QString stray = QStringLiteral("/dev/vexa-stray-lp-%1").arg(QCoreApplication::applicationPid());
    QFile file(stray);
    if (!file.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no permission to write under /dev";
    file.close();
    messages.answer(answer::Hayir);
    EXPECT_THROW(sendRaw(samplePageBytes(), stray), vexa::platform::Abort);
    // The file was created empty, so a size of 0 shows that no byte of the job went into it.
    EXPECT_EQ(QFile(stray).size(), 0);
    QFile::remove(stray);
}
