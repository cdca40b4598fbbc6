#pragma once

#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The "/BACKUP" batch: `arguments` are the server ("sqlite" for an SQLite
/// firm file, else the PostgreSQL host), the database (the file of an
/// SQLite firm), the backup file's name and, for a crontab line, the folder
/// (else the parameter DOCFOLDYED) and the period in days (the run is
/// skipped while the file is younger). Every run writes its line in the
/// backup log (BackupLog); a failure also goes to the standard error and,
/// once the firm is reached, into the "Backup" reminder, and ends with 1.
/// A run that backed up, or rightly skipped, ends with 0.
int Backupdb2Ac(core::Session &session, const QStringList &arguments);

} // namespace vexa::shell
