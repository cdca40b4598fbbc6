#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// Writes a backup of the firm that `firm` is connected to into `target`
/// (a file in an existing folder). The copy goes to a temporary file in the
/// same folder, is checked, and only then takes the target's place in one
/// rename, so that a copy cut short or found damaged leaves the previous
/// backup as it was, and no reader ever sees half a file under the
/// target's name. PostgreSQL: pg_dump's custom format, checked by
/// pg_restore --list; SQLite: the online backup of the open connection,
/// checked by PRAGMA integrity_check. Throws UserError saying why it failed.
void backUpFirm(platform::Database &firm, const QString &target);

} // namespace vexa::shell
