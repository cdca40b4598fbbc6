#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

/// The next internal key of counter `counter` (a NOLAR row, created at 1 on
/// first use) for `column` of `table`: one more than the larger of the
/// counter and the column's largest value, so keys written without the
/// counter never collide with later ones. The increment is one atomic
/// statement: workstations asking at the same moment get different keys.
/// Inside a transaction it is part of it, and the counter row stays locked
/// until that transaction ends. Database errors (a missing table or column)
/// pass to the caller; names must be plain identifiers. With `count` above
/// 1 the first of that many consecutive keys, all taken by the one
/// statement: the keys `count` calls in a row would have given.
double NoAlConn(platform::Database &db, const QString &counter, const QString &table, const QString &column,
                int count = 1);
/// NoAlConn on the session's connection.
double NoAl(Session &session, const QString &counter, const QString &table, const QString &column, int count = 1);

} // namespace vexa::core
