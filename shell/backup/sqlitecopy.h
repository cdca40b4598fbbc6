#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// Copies the SQLite firm open on `firm` into `file` through SQLite's
/// online backup, a consistent copy while other workstations go on working
/// (a busy firm is retried for up to 30 seconds). The copy is a single file
/// (rollback journal, no WAL beside it). Throws UserError.
void copySqlite(platform::Database &firm, const QString &file);

/// Runs PRAGMA integrity_check on the copy in `file`, read-only and with the
/// program's collation, so that its indexes are checked too; throws
/// UserError unless the answer is "ok".
void checkSqliteCopy(const QString &file);

} // namespace vexa::shell
