#pragma once

#include "core/files/monthlylog.h"

namespace vexa::shell {

/// The backups' own log, Log/BackupLog<yyyymm>.txt under the data folder,
/// so that a run nobody watched (a crontab line) leaves its trace.
class BackupLog : public core::MonthlyLog
{
public:
    explicit BackupLog(const QString &dataFolder)
        : MonthlyLog(dataFolder, QStringLiteral("BackupLog"))
    {
    }
};

} // namespace vexa::shell
