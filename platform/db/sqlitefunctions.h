#pragma once

#include <QString>

class QSqlDatabase;

namespace vexa::platform {

/// Registers, on one open SQLite connection, the Turkish collation, the
/// Turkish `upper`, `lower` and `like`, and the T-SQL functions of the
/// portable SQL.
void registerSqliteFunctions(QSqlDatabase &db);

/// The portable statement in the form SQLite's parser takes. SQLite reserves
/// three names the portable SQL calls as functions: `ISNULL(a, b)` becomes
/// `COALESCE(a, b) COLLATE TURKCE` (so a text column keeps its Turkish
/// comparison, as PostgreSQL's ISNULL keeps CITEXT), `LEFT(` and `RIGHT(`
/// are quoted to reach the registered functions. String literals, quoted
/// names and comments are left alone.
QString sqliteNativeSql(const QString &sql);

} // namespace vexa::platform
