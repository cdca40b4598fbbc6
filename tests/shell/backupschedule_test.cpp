/*
 * Drives the scheduled-backup window and checks that the BACKUPJOB table, the user's crontab and
 * the started program agree after saves, edits, renames and deletions. Shell scripts stand in for
 * the crontab command and the backup program; each works on a file in one temporary directory, and
 * the tests read those files back. A test calls open() first, then changes fields and presses
 * buttons by calling their handlers. Answers to questions are queued in messages before the click
 * that asks them. The last test needs no window and checks the text of a crontab line directly.
 */
#include "shell/backup/backupschedule.h"
#include "shell/backup/backupscheduler.h"
#include "shell/backup/scheduledbackup.h"
#include "shell/backup/tfbackupdb.h"
#include "shell/shellmessages.h"

#include "framework/grid/datagrid.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/support/fakeprograms.h"
#include "tests/support/screenshot.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTableView>
#include <QThread>
#include <tuple>

using namespace vexa;
using shell::Tfbackupdb;

namespace {

// A file that cannot be opened reads as an empty string, so a crontab that was never written looks
// the same as an empty one. Where that difference matters, the test asks QFile::exists instead.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// The window of the scheduled backups over a firm, with a crontab command
/// that keeps the user's crontab in a file and a program that records the
/// runs it is started for.
class BackupJobs : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to leave by
        // itself before it uses the session.
        if (IsSkipped())
            return;
        grant(QStringLiteral("M_GENEL_BACKUP"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        // The folder has to exist before a job is saved, because the card refuses a missing one.
        // As the BCKPATH parameter it also becomes the folder a new job starts with.
        ASSERT_TRUE(QDir().mkpath(folder()));
        setParameter(QStringLiteral("BCKPATH"), folder());
        m_fake = std::make_unique<vexa::testing::FakePrograms>();
        // With -l the script prints the file, or fails with exit code 1 and a message when there
        // is none. With - it replaces the whole file by its input, so lines of the user's that are
        // not handed back are lost. Other arguments fail with 2.
        m_fake->add(QStringLiteral("crontab"), QStringLiteral(R"(f='%1'
case "$1" in
  -l) [ -f "$f" ] || { echo "no crontab for tester" >&2; exit 1; }; cat "$f";;
  -) cat > "$f";;
  *) exit 2;;
esac
)").arg(crontabFile()));
        // Each run appends one line with its arguments joined by blanks, so the number of lines is
        // the number of runs.
        m_recorder = m_fake->add(QStringLiteral("vexa"), QStringLiteral("echo \"$@\" >> '%1'\n").arg(runsFile()));
    }

    void TearDown() override
    {
        // The window goes before the programs and the session it works with. The QPointer is null
        // if the window is already gone, and deleting null does nothing.
        delete m_form.data();
        m_fake.reset();
        SessionTest::TearDown();
    }

    QString folder() const { return m_dir.filePath(QStringLiteral("yedek")); }
    QString crontabFile() const { return m_dir.filePath(QStringLiteral("crontab")); }
    QString runsFile() const { return m_dir.filePath(QStringLiteral("runs")); }

    // Makes the window that field() and save() work on, so it must come before either. It does not
    // delete an earlier window: a test that opens a second one deletes the first itself. The
    // recorder is set as the program before anything is saved, so that the saved jobs start it.
    Tfbackupdb &open()
    {
        m_form = shell::backupdbAc(session());
        m_form->programFile = m_recorder;
        return *m_form;
    }

    platform::Field &field(const char *name) { return m_form->backupjob().fieldByName(QLatin1String(name)); }
    bool save() { return run([&] { m_form->btnpostClick(); }); }

    /// The runs recorded so far, once `count` have come (they are started
    /// detached).
    QStringList runs(int count)
    {
        // Looks every 20 ms for at most ten seconds. When the time runs out, the lines found so
        // far are returned, so callers compare the result themselves and a missing run fails the
        // test instead of hanging it.
        QDeadlineTimer deadline(10000);
        QStringList lines;
        do {
            lines = readFile(runsFile()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.size() >= count)
                break;
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        return lines;
    }

    // Gives the server and database as the firm's settings name them, so that a test can work out
    // the marker of a job saved in the window. The hour and minute here are not those of the saved
    // row.
    shell::ScheduledBackup firmJob(const QString &name)
    {
        shell::ScheduledBackup job = shell::ScheduledBackup::ofFirm(session(), firm().settings());
        job.name = name;
        return job;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<vexa::testing::FakePrograms> m_fake;
    QString m_recorder;
    QPointer<Tfbackupdb> m_form;
};

TEST_P(BackupJobs, ASavedJobRunsAndHasOneCrontabLineUntilItIsDeleted)
{
    // A setting, an empty line and a command that are not the window's. The whole text is compared
    // later, so a lost empty line would fail too.
    const QString others = QStringLiteral("MAILTO=ben\n\n0 1 * * * /usr/bin/true\n");
    {
        QFile file(crontabFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(others.toUtf8());
    }
    Tfbackupdb &form = open();
    form.btnyeniClick();
    const QString name = shell::ScheduledBackup::defaultName(firm().settings());
    // A new card is already complete: the firm's default name, the folder from the parameter,
    // period 1 and 17:30. It can be saved without typing anything.
    EXPECT_EQ(field("BCKNAME").asString(), name);
    EXPECT_EQ(field("BCKPATH").asString(), folder());
    EXPECT_EQ(field("BCKPERIOD").value().toInt(), 1);
    EXPECT_EQ(field("BCKSAAT").value().toInt(), 17);
    EXPECT_EQ(field("BCKDAKIKA").value().toInt(), 30);
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());
    vexa::testing::saveScreenshot(form, QStringLiteral("backupdb"));

    const shell::ScheduledBackup job = firmJob(name);
    const QString mark = shell::BackupSchedule::marker(job.server, job.database, name);
    // Cron wants the minute before the hour, so 17:30 becomes "30 17". Each argument is a slash
    // and its value in single quotes, and the marker closes the line.
    const QString line = QStringLiteral("30 17 * * * QT_QPA_PLATFORM=offscreen '%1' '/BACKUP' '/%2' '/%3' '/%4.ydk' '/%5' '/1' %6")
                             .arg(m_recorder, job.server, job.database, name, folder(), mark);
    EXPECT_EQ(readFile(crontabFile()), others + line + QLatin1Char('\n'));
    // The run started by the save gets four arguments and no period, while the crontab line also
    // carries '/1'. The quotes are missing here because the shell script prints the words it
    // received.
    EXPECT_EQ(runs(1), QStringList{QStringLiteral("/BACKUP /%1 /%2 /%3.ydk /%4").arg(job.server, job.database, name, folder())})
        << "the first backup starts at once";

    // Saved again at another time: the line is replaced, never doubled.
    form.btneditClick();
    field("BCKSAAT").setValue(23);
    field("BCKDAKIKA").setValue(59);
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());
    QString crontab = readFile(crontabFile());
    EXPECT_TRUE(crontab.startsWith(others)) << qPrintable(crontab);
    // The marker is made from server, database and name, not from the time, so it still finds the
    // line after the change from 17:30 to 23:59.
    EXPECT_EQ(crontab.count(mark), 1) << qPrintable(crontab);
    EXPECT_TRUE(crontab.contains(QStringLiteral("\n59 23 * * * "))) << qPrintable(crontab);

    // Renamed: the old name's line goes with it.
    form.btneditClick();
    // A new name means a new marker, so the old line can only be found by the name the job had
    // before the edit.
    field("BCKNAME").setValue(QStringLiteral("gece"));
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());
    crontab = readFile(crontabFile());
    EXPECT_FALSE(crontab.contains(mark)) << qPrintable(crontab);
    EXPECT_EQ(crontab.count(shell::BackupSchedule::marker(job.server, job.database, QStringLiteral("gece"))), 1);
    // Three saves have been made, the new job, the new time and the new name, and each started one
    // backup.
    EXPECT_EQ(runs(3).size(), 3);

    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form.btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BACKUPJOB")), 0);
    EXPECT_EQ(readFile(crontabFile()), others) << "the user's own lines stay as they were";
}

TEST_P(BackupJobs, TheCardRefusesAJobThatCouldNotRun)
{
    Tfbackupdb &form = open();
    // Each case starts from a new card that would save as it is and spoils one field, so the
    // refusal comes from that field. 24 and 60 are the first values past the range. An empty hour
    // must not pass as midnight, which is a valid hour. The name also becomes the .ydk file's
    // name, where "../" would lead out of the folder.
    const struct
    {
        const char *what;
        const char *column;
        QVariant value;
        QString message;
    } cases[] = {
        {"hour 24", "BCKSAAT", 24, shell::messages::WrongInformation},
        {"minute 60", "BCKDAKIKA", 60, shell::messages::WrongInformation},
        {"no hour", "BCKSAAT", QVariant(), shell::messages::WrongInformation},
        {"period 0", "BCKPERIOD", 0, shell::messages::WrongInformation},
        {"a name with a folder", "BCKNAME", QStringLiteral("../yedek"), shell::messages::WrongInformation},
        {"a name with a percent", "BCKNAME", QStringLiteral("yedek%"), shell::messages::WrongInformation},
        {"a missing folder", "BCKPATH", m_dir.filePath(QStringLiteral("yok")), shell::messages::BackupFolderMissing},
    };
    for (const auto &c : cases) {
        form.btnyeniClick();
        field(c.column).setValue(c.value);
        // Cleared so that the text compared below comes from this save and not from the case
        // before.
        messages.clear();
        EXPECT_FALSE(save()) << c.what;
        EXPECT_EQ(messages.lastText(), c.message) << c.what;
        messages.answer(core::mesajSonucu::Evet);
        run([&] { form.btncancelClick(); });
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BACKUPJOB")), 0);
    // The crontab script creates this file only when it is given a new crontab, so its absence
    // shows that no refused save got as far as writing one.
    EXPECT_FALSE(QFile::exists(crontabFile()));

    // The two ends of the valid range, 23:59 and 0:00. The different names give two lines, in the
    // order of the saves.
    for (const auto &[name, hour, minute] : {std::tuple{"gece", 23, 59}, std::tuple{"yarim", 0, 0}}) {
        form.btnyeniClick();
        field("BCKNAME").setValue(QLatin1String(name));
        field("BCKSAAT").setValue(hour);
        field("BCKDAKIKA").setValue(minute);
        messages.clear();
        EXPECT_TRUE(save()) << name << ": " << qPrintable(messages.lastText());
    }
    const QStringList lines = readFile(crontabFile()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("59 23 * * * "))) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0 0 * * * "))) << qPrintable(lines[1]);
}

TEST_P(BackupJobs, StartingAJobAsksForItsSaveFirst)
{
    Tfbackupdb &form = open();
    form.btnyeniClick();
    EXPECT_FALSE(run([&] { form.iBalat1Click(); }));
    EXPECT_EQ(messages.lastText(), shell::messages::SaveScheduleFirst);
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());
    // The save itself starts the first run, so the click below has to bring the count to two.
    ASSERT_EQ(runs(1).size(), 1);
    EXPECT_TRUE(run([&] { form.iBalat1Click(); }));
    EXPECT_EQ(runs(2).size(), 2);
}

TEST_P(BackupJobs, AJobScheduledOnAnotherWorkstationIsShownWithItAndChangedHereOnlyAfterSayingSo)
{
    const QString others = QStringLiteral("0 1 * * * /usr/bin/true\n");
    {
        QFile file(crontabFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(others.toUtf8());
    }
    // The row names another machine and account, and the crontab here has no line for it. It is
    // inserted before the window opens so that the list shows it.
    db().exec(QStringLiteral("INSERT INTO BACKUPJOB (BCKNAME, BCKPATH, BCKPERIOD, BCKSAAT, BCKDAKIKA, BCKMAKINE, BCKHESAP) "
                             "VALUES ('gece', :P, 1, 23, 0, 'MUHASEBE-PC', 'ayse')"),
              {{QStringLiteral("P"), folder()}});
    Tfbackupdb &form = open();
    // Joins each column's title with the first row's value, so the checks do not depend on the
    // order of the columns.
    const QAbstractItemModel *list = form.DBGrid1->view(*form.DBGrid1->level())->model();
    QStringList shown;
    for (int c = 0; c < list->columnCount(); ++c)
        shown << list->headerData(c, Qt::Horizontal).toString() + QLatin1Char('=') + list->index(0, c).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Makine=MUHASEBE-PC"))) << qPrintable(shown.join(QLatin1Char(' ')));
    EXPECT_TRUE(shown.contains(QStringLiteral("Hesap=ayse"))) << qPrintable(shown.join(QLatin1Char(' ')));

    const QString elsewhere = QStringLiteral("Bu iş MUHASEBE-PC makinesinde ayse hesabının zamanlanmış işlerindedir.\r\n\r\n");
    // "Kayıt silinecek?" yes, then told where the job is scheduled: no.
    messages.answer(core::mesajSonucu::Evet);
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(run([&] { form.btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), elsewhere + QStringLiteral("Zamanlaması bu makineden kaldırılamaz; MUHASEBE-PC "
                                                              "makinesinde kaldırılmalıdır.\r\n\r\nKayıt yine de silinsin mi?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BACKUPJOB")), 1);

    // A save here would schedule it here: asked first, and no keeps all.
    form.btneditClick();
    field("BCKSAAT").setValue(22);
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(save());
    EXPECT_EQ(messages.lastText(), elsewhere + QStringLiteral("Kaydedilirse iş bu makinede zamanlanır; MUHASEBE-PC "
                                                              "makinesindeki zamanlaması orada kaldırılmalıdır."
                                                              "\r\n\r\nDevam edilsin mi?"));
    EXPECT_EQ(readFile(crontabFile()), others);
    EXPECT_EQ(text(QStringLiteral("SELECT BCKMAKINE FROM BACKUPJOB")), QStringLiteral("MUHASEBE-PC"));

    // The refused save left the card in edit with 22 still typed, so the same save is repeated
    // without pressing edit again.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(save()) << qPrintable(messages.lastText());
    const shell::BackupScheduler here = shell::BackupScheduler::thisWorkstation();
    EXPECT_FALSE(here.machine.isEmpty());
    EXPECT_FALSE(here.account.isEmpty());
    // Saving moves the job here: the row now names this machine and account in place of
    // MUHASEBE-PC and ayse.
    EXPECT_EQ(text(QStringLiteral("SELECT BCKMAKINE FROM BACKUPJOB")), here.machine);
    EXPECT_EQ(text(QStringLiteral("SELECT BCKHESAP FROM BACKUPJOB")), here.account);
    const shell::ScheduledBackup job = firmJob(QStringLiteral("gece"));
    const QString mark = shell::BackupSchedule::marker(job.server, job.database, job.name);
    EXPECT_EQ(readFile(crontabFile()).count(mark), 1);

    // Scheduled here now: deleted with its line, and nothing more to say.
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form.btniptalClick(); })) << qPrintable(messages.lastText());
    // Only the deletion question is shown. A second message would mean that the job still counted
    // as scheduled elsewhere.
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(readFile(crontabFile()), others);
    // open() below replaces the pointer, and TearDown deletes only the window it holds then.
    delete m_form.data();

    // A job saved before the scheduler was recorded, with no line here.
    db().exec(QStringLiteral("INSERT INTO BACKUPJOB (BCKNAME, BCKPATH, BCKPERIOD, BCKSAAT, BCKDAKIKA) "
                             "VALUES ('eski', :P, 1, 23, 0)"),
              {{QStringLiteral("P"), folder()}});
    Tfbackupdb &again = open();
    messages.clear();
    // One answer is enough: the message about the schedule that was not found only informs, and
    // the row is deleted all the same.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { again.btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("İşin zamanlaması bu makinede bulunamadı; başka bir makinede "
                                                  "zamanlandıysa orada kaldırılmalıdır."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BACKUPJOB")), 0);
}

VEXA_INSTANTIATE_BACKENDS(BackupJobs);

TEST(BackupScheduleLine, ValuesReachTheShellAsOneWordEachAndCronKeepsTheirPercentSigns)
{
    const shell::BackupSchedule schedule(QStringLiteral("/opt/vexa dağıtım/vexa"));
    shell::ScheduledBackup job;
    job.server = QStringLiteral("sqlite");
    job.database = QStringLiteral("/home/o'neil/%firma.vexa");
    job.name = QStringLiteral("gün sonu");
    job.folder = QStringLiteral("/srv/yedek $(rm)");
    job.period = 3;
    job.hour = 9;
    job.minute = 5;
    // Inside single quotes $(rm) stays plain text. A quote in a value closes the word, adds \' and
    // opens it again, so o'neil becomes o'\''neil. Cron reads a bare percent sign as a line break,
    // hence the backslash, in the marker as well. The period does not change the time fields: 3 is
    // only passed on as '/3'.
    EXPECT_EQ(schedule.line(job),
              QStringLiteral("5 9 * * * QT_QPA_PLATFORM=offscreen '/opt/vexa dağıtım/vexa' '/BACKUP' '/sqlite' "
                             "'//home/o'\\''neil/\\%firma.vexa' '/gün sonu.ydk' '//srv/yedek $(rm)' '/3' "
                             "# vexa-backup 'sqlite' '/home/o'\\''neil/\\%firma.vexa' 'gün sonu'"));
    // A line break would split the entry into two crontab lines, and quoting cannot prevent that,
    // so the job is refused with an exception.
    job.folder = QStringLiteral("/srv/a\nb");
    EXPECT_THROW(schedule.line(job), platform::UserError);
}

} // namespace
