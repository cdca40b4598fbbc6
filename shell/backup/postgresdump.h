#pragma once

#include <QString>

namespace vexa::platform {
struct ConnectionSettings;
}

namespace vexa::shell {

/// Dumps the PostgreSQL firm that `settings` name into `file` with pg_dump
/// (custom format). The connection travels as one quoted conninfo value,
/// so no name reaches pg_dump as an option or a URI; the password goes in a
/// passfile only this user can read, removed when the dump ends, and never
/// on a command line. Throws UserError with pg_dump's own reason.
void dumpPostgres(const platform::ConnectionSettings &settings, const QString &file);

/// Reads the archive's table of contents (pg_restore --list); throws
/// UserError when pg_restore cannot read it.
void checkPostgresArchive(const QString &file);

/// `value` as a conninfo value: in single quotes, "\" and "'" escaped.
QString conninfoValue(const QString &value);

} // namespace vexa::shell
