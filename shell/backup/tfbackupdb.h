#pragma once

#include "framework/forms/tform1.h"

#include <memory>

class QAction;

namespace vexa::shell {

struct ScheduledBackup;

/// "Veritabanı Yedekleme": the firm's scheduled backups (BACKUPJOB), edited
/// in place. Saving a row writes its line in this machine user's crontab
/// (a renamed job's old line goes), records this workstation and account as
/// the job's scheduler and starts its first backup at once in a program of
/// its own; deleting a row removes its line; "İşi Başlat" (F7) starts a
/// backup now. A job that another workstation or account schedules is
/// saved or deleted here only after a question that names them, since its
/// line there cannot be changed from here. A row needs a plain file name,
/// an existing folder, a period of at least one day and a time of day.
class Tfbackupdb final : public framework::TForm1
{
public:
    explicit Tfbackupdb(core::Session &session, QWidget *parent = nullptr);
    ~Tfbackupdb() override;

    /// The firm's database, as the connection names it.
    QString driverDBName;
    /// The program the crontab lines and the runs start ("/BACKUP").
    QString programFile;

    QAction *iBalat1;

    platform::QueryDataset &backupjob() const;

    void MasterShow() override;
    void backupjobNewRecord();
    /// "İşi Başlat": a backup of the saved row, now.
    void iBalat1Click();

    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;

protected:
    void recordSaved() override;

private:
    /// The row as the schedule runs it.
    ScheduledBackup job() const;

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the scheduled backups (menu "3415").
Tfbackupdb *backupdbAc(core::Session &session);

} // namespace vexa::shell
