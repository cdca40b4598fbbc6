/*
 * Drives the card that edits backup jobs and keeps the schedule on this machine in step with its
 * rows. A save passes dSetBeforePostCheck, which validates the row, asks about a foreign scheduler
 * and enters this workstation as the new one; recordSaved then writes the schedule and starts a
 * run. A delete takes the schedule entry away before the row goes. job() is the one place where a
 * row becomes a ScheduledBackup, and previousName carries the old name from the check to
 * recordSaved.
 */
#include "shell/backup/tfbackupdb.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "shell/backup/backupnames.h"
#include "shell/backup/backupschedule.h"
#include "shell/backup/backupscheduler.h"
#include "shell/backup/scheduledbackup.h"
#include "shell/shellmessages.h"
#include "shell/shellparameters.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace vexa::shell {

using platform::Dataset;
using State = platform::Dataset::State;

namespace {

const QString Name = QStringLiteral("BCKNAME");
const QString Machine = QStringLiteral("BCKMAKINE");
const QString Account = QStringLiteral("BCKHESAP");
const QString NotFound = QStringLiteral("İş bulunamadı veya işlem şu an devam ediyor");

/// Before a change here of a job that another workstation or account
/// schedules, whose line there cannot be changed from here: says so, with
/// what the change means (`consequence`, "%1" the workstation), and asks;
/// anything but yes aborts.
void askWhenScheduledElsewhere(const BackupScheduler &scheduler, const QString &consequence, const QString &question)
{
    // A row without a known scheduler, or one of this workstation and account, needs no question.
    if (!scheduler.isKnown() || scheduler == BackupScheduler::thisWorkstation())
        return;
    const QString text = QStringLiteral("Bu iş %1 makinesinde %2 hesabının zamanlanmış işlerindedir.\r\n\r\n")
                             .arg(scheduler.machine, scheduler.account)
        + consequence.arg(scheduler.machine) + QStringLiteral("\r\n\r\n") + question;
    if (core::MesajGoster(text, QStringLiteral("Dikkat"), core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        throw platform::Abort();
}

// AsRead takes the values from before the edit, Current those in the row now.
enum class RowValues { AsRead, Current };

/// The scheduler the row names.
BackupScheduler schedulerOf(const Dataset &row, RowValues values)
{
    const auto value = [&row, values](const QString &column) {
        const platform::Field &field = row.fieldByName(column);
        return values == RowValues::AsRead ? field.oldValue().toString() : field.asString();
    };
    return {value(Machine), value(Account)};
}

// Ends the caller as well: Abort is thrown once the warning has been shown.
void refuse(const QString &message)
{
    core::UyariGoster(message);
    throw platform::Abort();
}

/// A whole number of the row in [low, high]; none when blank.
bool within(const platform::Field &field, int low, int high)
{
    bool ok = false;
    const int value = field.value().toInt(&ok);
    return !field.isNull() && ok && value >= low && value <= high;
}

} // namespace

struct Tfbackupdb::Private
{
    explicit Private(core::Session &session)
        : backupjob(session.DBConn)
    {
    }

    platform::QueryDataset backupjob;
    /// The saved name of the row being saved, whose line a rename replaces.
    QString previousName;
};

Tfbackupdb::Tfbackupdb(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , programFile(QCoreApplication::applicationFilePath())
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fbackupdb"));
    setWindowTitle(QStringLiteral("Veritabanı Yedekleme"));
    iBalat1 = ppMenu->addAction(QStringLiteral("İşi Başlat"));
    iBalat1->setObjectName(QStringLiteral("iBalat1"));
    iBalat1->setShortcut(QKeySequence(Qt::Key_F7));
    iBalat1->setShortcutContext(Qt::WindowShortcut);
    // Registered on the form too, so that F7 works while the menu is closed.
    addAction(iBalat1);
    connect(iBalat1, &QAction::triggered, this, [this] { framework::runControlEvent([this] { iBalat1Click(); }); });
    setTable(d->backupjob, QStringLiteral("backupjob"), QStringLiteral("dbo.BACKUPJOB"));
    d->backupjob.events().onNewRecord = [this](Dataset &) { backupjobNewRecord(); };
}

Tfbackupdb::~Tfbackupdb()
{
    // The pages go while d still exists: members are destroyed after this body, and the dataset
    // given to setTable lives in d.
    destroyPages();
}

platform::QueryDataset &Tfbackupdb::backupjob() const
{
    return d->backupjob;
}

void Tfbackupdb::MasterShow()
{
    objkod = QStringLiteral("0980");
    cmodul = QStringLiteral("M_GENEL_BACKUP");
    TForm1::MasterShow();
    // Two digits are enough for the ranges checked before a save: periods up to 99, hours to 23,
    // minutes to 59.
    for (const char *column : {"BCKSAAT", "BCKDAKIKA", "BCKPERIOD"})
        if (auto *edit = qobject_cast<QLineEdit *>(framework::EkranItemBul(*TabGiris1, QLatin1String(column))))
            edit->setMaxLength(2);
    driverDBName = session().DBConn.settings().database;
}

void Tfbackupdb::backupjobNewRecord()
{
    const auto set = [this](const char *column, const QVariant &value) {
        d->backupjob.fieldByName(QLatin1String(column)).setValue(value);
    };
    set("BCKNAME", ScheduledBackup::defaultName(session().DBConn.settings()));
    set("BCKPATH", parameters::ScheduledBackupFolder.read(session()));
    set("BCKPERIOD", 1);
    set("BCKSAAT", 17);
    set("BCKDAKIKA", 30);
}

// Runs before the row is written; refuse and a declined question abort the save by throwing. The
// order counts: the scheduler is read for the question before this workstation overwrites it, so a
// declined question leaves those two fields alone.
void Tfbackupdb::dSetBeforePostCheck()
{
    TForm1::dSetBeforePostCheck();
    const Dataset &row = d->backupjob;
    const auto field = [&row](const char *column) -> const platform::Field & { return row.fieldByName(QLatin1String(column)); };
    // A period of 0 or 100 is refused, hour 0 and minute 0 pass; a blank number fails in within().
    if (!isPlainBackupName(field("BCKNAME").asString()) || !within(field("BCKPERIOD"), 1, 99)
        || !within(field("BCKSAAT"), 0, 23) || !within(field("BCKDAKIKA"), 0, 59))
        refuse(messages::WrongInformation);
    const QString folder = field("BCKPATH").asString().trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        refuse(messages::BackupFolderMissing);
    // Empty for a new row, which has no earlier line to remove.
    d->previousName = row.state() == State::Edit ? field("BCKNAME").oldValue().toString() : QString();

    if (row.state() == State::Edit)
        askWhenScheduledElsewhere(schedulerOf(row, RowValues::AsRead),
                                  QStringLiteral("Kaydedilirse iş bu makinede zamanlanır; %1 makinesindeki zamanlaması "
                                                 "orada kaldırılmalıdır."),
                                  QStringLiteral("Devam edilsin mi?"));
    // From here on the job belongs to this workstation, whoever scheduled it before; recordSaved
    // writes the matching line.
    const BackupScheduler here = BackupScheduler::thisWorkstation();
    d->backupjob.fieldByName(Machine).setValue(here.machine);
    d->backupjob.fieldByName(Account).setValue(here.account);
}

// Reads the row's current values, edited or not, so a caller that means the saved ones has to rule
// out an edit first, as iBalat1Click does.
ScheduledBackup Tfbackupdb::job() const
{
    const Dataset &row = d->backupjob;
    ScheduledBackup job = ScheduledBackup::ofFirm(session(), session().DBConn.settings());
    job.name = row.fieldByName(Name).asString();
    job.folder = row.fieldByName(QStringLiteral("BCKPATH")).asString().trimmed();
    job.period = row.fieldByName(QStringLiteral("BCKPERIOD")).value().toInt();
    job.hour = row.fieldByName(QStringLiteral("BCKSAAT")).value().toInt();
    job.minute = row.fieldByName(QStringLiteral("BCKDAKIKA")).value().toInt();
    return job;
}

void Tfbackupdb::recordSaved()
{
    TForm1::recordSaved();
    const ScheduledBackup saved = job();
    const BackupSchedule schedule(programFile);
    try {
        // On a rename from A to B the entry for A is removed before B is saved; otherwise A would
        // go on running beside B.
        if (!d->previousName.isEmpty() && d->previousName != saved.name)
            schedule.remove(saved.server, saved.database, d->previousName);
        schedule.save(saved);
    } catch (const platform::UserError &e) {
        // The row is already saved at this point, so a schedule that fails is reported and no
        // first run is started.
        core::UyariGoster(e.text());
        return;
    }
    if (!schedule.start(saved))
        core::UyariGoster(NotFound);
}

void Tfbackupdb::iBalat1Click()
{
    const Dataset &row = d->backupjob;
    // job() would read the unsaved values of an edit in progress.
    if (row.isEditing())
        refuse(messages::SaveScheduleFirst);
    if (!row.isActive() || row.isEmpty())
        return;
    if (!BackupSchedule(programFile).start(job()))
        core::UyariGoster(NotFound);
}

// Answering no to the question aborts the delete; after that, a UserError from the schedule is
// shown but does not stop it.
void Tfbackupdb::dSetBeforeDeleteCheck()
{
    TForm1::dSetBeforeDeleteCheck();
    const BackupScheduler scheduler = schedulerOf(d->backupjob, RowValues::Current);
    askWhenScheduledElsewhere(scheduler,
                              QStringLiteral("Zamanlaması bu makineden kaldırılamaz; %1 makinesinde kaldırılmalıdır."),
                              QStringLiteral("Kayıt yine de silinsin mi?"));
    const ScheduledBackup deleted = job();
    // The row goes whatever became of its line. A line left here from
    // before the job moved goes too.
    bool removed = false;
    try {
        removed = BackupSchedule(programFile).remove(deleted.server, deleted.database, deleted.name);
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
        return;
    }
    // Silent when the row names a scheduler: for a foreign one the question has already said where
    // the line has to be removed.
    if (!removed && !scheduler.isKnown())
        core::UyariGoster(QStringLiteral("İşin zamanlaması bu makinede bulunamadı; başka bir makinede zamanlandıysa "
                                         "orada kaldırılmalıdır."));
}

Tfbackupdb *backupdbAc(core::Session &session)
{
    return framework::openCard<Tfbackupdb>(session, QStringLiteral("BACKUPJOB"), QStringLiteral("Veritabanı Yedekleme"), false,
                                           false, {}, [](Tfbackupdb &) {});
}

} // namespace vexa::shell
