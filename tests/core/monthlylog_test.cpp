// The monthly log of the batch work: a file a month under the data folder's
// "Log", lines appended in order to what the file holds.
#include "core/files/monthlylog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MonthlyLog, EventsOfOneMonthAppendToItsFileInOrderAndANewMonthStartsANewFile)
{
    QTemporaryDir data;
    const core::MonthlyLog log(data.path(), u"IdeaSoftLog"_s);
    const QString december = data.filePath(u"Log/IdeaSoftLog202412.txt"_s);
    const QString january = data.filePath(u"Log/IdeaSoftLog202501.txt"_s);
    EXPECT_EQ(log.filePath(QDate(2024, 12, 31)), december);
    EXPECT_EQ(log.filePath(QDate(2025, 1, 1)), january);

    log.write(u"-SB aktarım"_s, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    log.write(u"Hata:(skAktar) "_s, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
    log.write(u"-SI aktarım"_s, QDateTime(QDate(2025, 1, 1), QTime(0, 0, 1)));

    EXPECT_EQ(contentOf(december), "31.12.2024 23:59:58 : -SB aktar\xc4\xb1m\n"
                                   "31.12.2024 23:59:59 : Hata:(skAktar) \n");
    EXPECT_EQ(contentOf(january), "01.01.2025 00:00:01 : -SI aktar\xc4\xb1m\n");
    EXPECT_EQ(QDir(data.filePath(u"Log"_s)).entryList(QDir::Files).size(), 2);
}

TEST(MonthlyLog, ALineGoesAfterWhatTheFileHoldsWhichStaysByteForByte)
{
    QTemporaryDir data;
    const core::MonthlyLog log(data.path(), u"BackupLog"_s);
    const QString path = log.filePath(QDate(2024, 3, 5));
    ASSERT_TRUE(QDir().mkpath(data.filePath(u"Log"_s)));
    // Another program's lines, one of them in another code page and one
    // without its line end: neither is read back and rewritten.
    const QByteArray earlier = "05.03.2024 08:00:00 : Yedek al\xfdnd\xfd\r\nyar\xc4\xb1m";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    log.write(u"Yedek alındı"_s, QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    EXPECT_EQ(contentOf(path), earlier + "05.03.2024 09:30:00 : Yedek al\xc4\xb1nd\xc4\xb1\n");
}

TEST(MonthlyLog, ALineThatCannotBeWrittenGoesToTheStandardErrorAndNothingFails)
{
    QTemporaryDir data;
    // A file where the folder "Log" would be.
    QFile blocker(data.filePath(u"Log"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ::testing::internal::CaptureStderr();
    core::MonthlyLog(data.path(), u"IdeaSoftLog"_s).write(u"-SK aktarım"_s, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "05.03.2024 09:00:00 : -SK aktar\xc4\xb1m\n");
}

} // namespace
