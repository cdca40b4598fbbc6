/*
 * Runs the command-line backup, Backupdb2Ac, against a real firm and judges it by its return
 * value, the backup file, the day's log and the UYARI reminders. The BatchBackup fixture keeps the
 * data and backup folders in one temporary directory, and countInBackup() opens or restores a
 * finished backup to query it. The tests cover replacing an older backup, refused arguments, the
 * minimum age between runs and a dump that dies midway. A last test checks the quoting of
 * PostgreSQL connection values.
 */
#include "shell/backup/backupbatch.h"
#include "shell/backup/backuplog.h"
#include "shell/backup/postgresdump.h"
#include "shell/shellmessages.h"

#include "core/session/workfolders.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/support/fakeprograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace vexa;

namespace {

/// A firm with a few accounts, its data folder and a backup folder of its
/// own, and "/BACKUP" run as the command line runs it.
class BatchBackup : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::prepareFolders(session(), m_data.path());
        ASSERT_TRUE(QDir().mkpath(folder()));
        // Runs that name no folder must write here: backUp({"firma.ydk"}) relies on it to produce
        // target().
        setParameter(QStringLiteral("DOCFOLDYED"), folder());
        // This value comes back in the KNO column of a reminder, while GRUP holds the text
        // "Backup".
        setParameter(QStringLiteral("YEDEKMSG_GRP"), QStringLiteral("42"));
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.01', 'Akın Ticaret', 'K'), "
                                 "('120.02', 'Çınar Yapı', 'K'), ('320.01', 'Işık Elektrik', 'T')"));
    }

    QString folder() const { return m_data.filePath(QStringLiteral("yedek")); }
    QString target(const QString &name = QStringLiteral("firma.ydk")) const { return QDir(folder()).filePath(name); }

    /// The server and database arguments that reach the test's firm.
    QStringList firmArguments()
    {
        const platform::ConnectionSettings s = firm().settings();
        // SQLite has no server, but an empty first argument is refused, so a fixed word takes its
        // place.
        return {isPostgres() ? s.host : QStringLiteral("sqlite"), s.database};
    }

    // `more` continues the list after server and database: the file name, then optionally the
    // folder and the period in days.
    int backUp(const QStringList &more)
    {
        return shell::Backupdb2Ac(session(), firmArguments() + more);
    }

    QString logText() const
    {
        QFile file(shell::BackupLog(m_data.path()).filePath(QDate::currentDate()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    /// The rows `sql` counts in the backup at `file`, once restored.
    int countInBackup(const QString &file, const QString &sql)
    {
        platform::Database restored;
        platform::ConnectionSettings settings;
        if (isPostgres()) {
            settings = vexa::testing::FirmDatabase::postgresAdminSettings();
            // A dump has to be loaded into a database before it can be queried. The counter gives
            // each call within a test a new name, vexa_geri_1, then vexa_geri_2.
            const QString name = QStringLiteral("vexa_geri_%1").arg(++m_restores);
            {
                platform::Database admin;
                admin.open(settings);
                // FORCE removes a database left from an earlier run even if sessions still hold
                // it, and template0 gives the restore a database without local objects that could
                // clash with those in the dump.
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
                admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name));
            }
            settings.database = name;
            QProcess restore;
            restore.start(QStringLiteral("pg_restore"),
                          {QStringLiteral("--no-owner"), QStringLiteral("--dbname=") +
                               QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(settings.host).arg(settings.port)
                                   .arg(settings.user, name),
                           file});
            EXPECT_TRUE(restore.waitForFinished(120000));
            EXPECT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
        } else {
            // The SQLite backup is itself a database file, so it is opened directly, and read-only
            // so that counting cannot alter it.
            settings.backend = platform::Backend::Sqlite;
            settings.database = file;
            settings.readOnly = true;
        }
        restored.open(settings);
        return restored.scalar(sql).toInt();
    }

    /// The reminders the firm holds, as "KNO|GRUP|OKUNDU|ACIKLAMA" lines.
    QStringList reminders()
    {
        platform::Query q(db(), QStringLiteral("SELECT KNO, GRUP, OKUNDU, ACIKLAMA FROM UYARI ORDER BY REFNO"));
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringList{q.text(QStringLiteral("KNO")), q.text(QStringLiteral("GRUP")), q.text(QStringLiteral("OKUNDU")),
                                q.text(QStringLiteral("ACIKLAMA"))}
                        .join(QLatin1Char('|'));
        return rows;
    }

    // Hidden files are listed too, so a leftover temporary file with a leading dot would also
    // show.
    QStringList filesInFolder() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_data;
    int m_restores = 0;
};

TEST_P(BatchBackup, ABackupHoldsTheWholeFirmAndReplacesTheOneBefore)
{
    const QString kart = QStringLiteral("SELECT COUNT(*) FROM KART");
    const QString dictionary = QStringLiteral("SELECT COUNT(*) FROM YSAHA");
    const int columns = count(dictionary);

    EXPECT_EQ(backUp({QStringLiteral("firma.ydk")}), 0) << qPrintable(logText());
    EXPECT_EQ(countInBackup(target(), kart), 3);
    EXPECT_EQ(countInBackup(target(), dictionary), columns);

    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.03', 'Öz Gıda', 'K')"));
    EXPECT_EQ(backUp({QStringLiteral("firma.ydk")}), 0) << qPrintable(logText());
    EXPECT_EQ(countInBackup(target(), kart), 4) << "the second run replaced the first file";
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("firma.ydk")}) << "no temporary file is left";
    EXPECT_EQ(logText().count(QStringLiteral(" : Yedek alındı: ") + target()), 2) << qPrintable(logText());
    EXPECT_TRUE(reminders().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_P(BatchBackup, AWrongRequestFailsLogsAndLeavesTheBackupReminder)
{
    // "a/b.ydk" appears twice: with the default folder its name is refused, but together with a
    // missing folder the folder error is the one reported. The last row has a valid name and
    // folder, so the period of 0 is what gets refused.
    const struct
    {
        QStringList arguments;
        QString error;
    } cases[] = {
        {{QStringLiteral("a/b.ydk")}, shell::messages::WrongBackupNames},
        {{QStringLiteral("..\\firma.ydk")}, shell::messages::WrongBackupNames},
        {{QStringLiteral("yüzde%.ydk")}, shell::messages::WrongBackupNames},
        {{QString()}, shell::messages::WrongBackupNames},
        {{QStringLiteral("firma.ydk"), m_data.filePath(QStringLiteral("olmayan"))}, shell::messages::BackupFolderMissing},
        {{QStringLiteral("a/b.ydk"), m_data.filePath(QStringLiteral("olmayan"))}, shell::messages::BackupFolderMissing},
        {{QStringLiteral("firma.ydk"), folder(), QStringLiteral("0")}, shell::messages::WrongInformation},
    };
    QStringList expected;
    // The database and the log carry over from case to case. The log is therefore checked at its
    // last line, while the seven reminders are compared in order once the loop has ended.
    for (const auto &c : cases) {
        const QString label = c.arguments.join(QLatin1Char(' '));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(backUp(c.arguments), 1) << qPrintable(label);
        const QString errors = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(errors.contains(c.error)) << qPrintable(label) << ": " << qPrintable(errors);
        EXPECT_TRUE(logText().endsWith(QLatin1String(" : ") + c.error + QLatin1Char('\n'))) << qPrintable(label);
        expected << QStringLiteral("42|Backup|H|") + c.error;
    }
    EXPECT_EQ(reminders(), expected);
    platform::Query first(db(), QStringLiteral("SELECT TARIH, SAAT, SAAT2, REFFNO FROM UYARI ORDER BY REFNO"));
    first.exec();
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.dateTime(QStringLiteral("TARIH")).date(), QDate::currentDate());
    EXPECT_EQ(first.dateTime(QStringLiteral("TARIH")).time(), QTime(0, 0));
    for (const char *time : {"SAAT", "SAAT2"})
        EXPECT_EQ(first.dateTime(QLatin1String(time)).time(), QTime(9, 0)) << time;
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty()) << "no box: " << qPrintable(messages.lastText());

    // Without a server nothing is reached: the box is all there is.
    ::testing::internal::CaptureStderr();
    // An empty server name also returns 1, but with a message box and no reminder, so the count
    // stays at seven.
    EXPECT_EQ(shell::Backupdb2Ac(session(), {QString(), QStringLiteral("firma"), QStringLiteral("firma.ydk")}), 1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Yedek için sql server adı giriniz"));
    EXPECT_EQ(reminders().size(), expected.size());
}

TEST_P(BatchBackup, ACrontabRunSkipsWhileTheLastBackupIsYoungerThanItsPeriod)
{
    ASSERT_EQ(backUp({QStringLiteral("firma.ydk")}), 0);
    // An unchanged modification time shows that the next run, with a period of 1 day, left the
    // file alone. That run still returns 0, so a skip does not look like a failure to the caller.
    const QDateTime first = QFileInfo(target()).lastModified();
    EXPECT_EQ(backUp({QStringLiteral("firma.ydk"), folder(), QStringLiteral("1")}), 0);
    EXPECT_EQ(QFileInfo(target()).lastModified(), first);
    EXPECT_TRUE(logText().contains(QStringLiteral("Son yedek 1 günden yeni, yedek alınmadı: ") + target()));

    QFile file(target());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Ages the file by the period of the next run, so it is no longer younger than that period and
    // a new backup is due. Qt can set a file time only while the file is open.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(backUp({QStringLiteral("firma.ydk"), folder(), QStringLiteral("2")}), 0);
    EXPECT_EQ(QFileInfo(target()).lastModified().date(), QDate::currentDate()) << "two days old: a new backup";
}

TEST_P(BatchBackup, ADumpKilledHalfWayKeepsThePreviousBackup)
{
    if (!isPostgres())
        GTEST_SKIP() << "the dump is pg_dump's";
    ASSERT_EQ(backUp({QStringLiteral("firma.ydk")}), 0);
    QFile kept(target());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray before = kept.readAll();
    kept.close();

    // A pg_dump that writes part of its file and dies.
    vexa::testing::FakePrograms fake;
    // The script takes the path from the --file= argument, writes a few bytes there and kills
    // itself with SIGKILL, which leaves a partial file and no normal exit. It is put in place
    // after the first backup, which needs the real pg_dump.
    fake.add(QStringLiteral("pg_dump"), QStringLiteral(R"(for a in "$@"; do case "$a" in --file=*) f="${a#--file=}";; esac; done
printf 'PGDMP yarım' > "$f"
kill -9 $$
)"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(backUp({QStringLiteral("firma.ydk")}), 1);
    ::testing::internal::GetCapturedStderr();
    // Opened anew by its path, because a handle held since the first backup could go on reading
    // the old contents even if the file had been replaced.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("firma.ydk")});
    ASSERT_EQ(reminders().size(), 1);
    EXPECT_TRUE(reminders().first().contains(QStringLiteral("Yedek alımında hata oluştu"))) << qPrintable(reminders().first());
}

VEXA_INSTANTIATE_BACKENDS(BatchBackup);

TEST(PostgresConninfo, AValueIsQuotedSoThatNothingInItIsReadAsAnotherKey)
{
    // The value goes between single quotes, with a backslash before each quote or backslash inside
    // it: o'ne becomes 'o\'ne'. Without the quotes, the space in "a b host=kötü" would end the
    // value and libpq would read host= as a further setting.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("firma"), QStringLiteral("'firma'")},
        {QStringLiteral("a b host=kötü"), QStringLiteral("'a b host=kötü'")},
        {QStringLiteral("o'ne"), QStringLiteral("'o\\'ne'")},
        {QStringLiteral("c:\\yol"), QStringLiteral("'c:\\\\yol'")},
        {QStringLiteral("postgresql://x"), QStringLiteral("'postgresql://x'")},
    };
    for (const auto &[value, quoted] : cases)
        EXPECT_EQ(shell::conninfoValue(value), quoted) << qPrintable(value);
}

} // namespace
