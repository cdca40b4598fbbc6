#include <QApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <ctime>

namespace {

/// Temporary files, the SQLite firms above all, go to the memory-backed
/// folder when the machine has one with room to spare: a commit or a
/// checkpoint there waits on no disk. A TMPDIR of the caller's own stands.
void keepTemporaryFilesInMemory()
{
    if (qEnvironmentVariableIsSet("TMPDIR"))
        return;
    const QString shm = QStringLiteral("/dev/shm");
    const QStorageInfo storage(shm);
    constexpr qint64 room = qint64(1) << 30;
    if (storage.isValid() && !storage.isReadOnly() && storage.bytesAvailable() > room && QFileInfo(shm).isWritable())
        qputenv("TMPDIR", shm.toLocal8Bit());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The firm's own time zone, which kept daylight saving until 2016: a
    // date-time that passed through local time would show here.
    qputenv("TZ", "Europe/Istanbul");
    tzset();
    keepTemporaryFilesInMemory();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
