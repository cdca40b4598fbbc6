#pragma once

#include <QString>

namespace vexa::platform {

/// `sql` with every ORDER BY key that does not say where NULLs go given
/// SQL Server's rule: NULLS FIRST when ascending, NULLS LAST when
/// descending (SQLite's rule too; PostgreSQL's own is the reverse). Keys of
/// window and aggregate orderings count as well; text literals, quoted names
/// and comments are left alone.
QString withNullOrderOfSqlServer(const QString &sql);

} // namespace vexa::platform
