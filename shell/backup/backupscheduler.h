#pragma once

#include <QString>

namespace vexa::shell {

/// The workstation and system account whose crontab holds a scheduled
/// backup's line (BACKUPJOB's BCKMAKINE and BCKHESAP): a job is scheduled
/// where it was last saved, and only there can its line be changed.
struct BackupScheduler
{
    /// The host name.
    QString machine;
    QString account;

    /// This machine and the system account the program runs under, whose
    /// crontab the schedule edits.
    static BackupScheduler thisWorkstation();

    /// A job saved before the scheduler was recorded names none.
    bool isKnown() const { return !machine.isEmpty() || !account.isEmpty(); }
    bool operator==(const BackupScheduler &) const = default;
};

} // namespace vexa::shell
