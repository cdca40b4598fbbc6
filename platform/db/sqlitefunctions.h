#pragma once

class QSqlDatabase;

namespace vexa::platform {

/// Registers, on one open SQLite connection, the Turkish collation, the
/// Turkish `upper`, `lower` and `like`, and the T-SQL functions of the
/// portable SQL.
void registerSqliteFunctions(QSqlDatabase &db);

} // namespace vexa::platform
