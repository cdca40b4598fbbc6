#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

/// Holds counter `counter` (its NOLAR row, made at 0 when missing) for the
/// open transaction: another workstation that takes it waits until that
/// transaction ends. A step that reads what it is about to write (the
/// largest document number, whether a design was copied) takes it first, so
/// that the read and the write are one step for the other workstations. On
/// PostgreSQL the row lock does it; on SQLite the transaction's write lock
/// already does. Call inside a transaction scope.
void lockCounter(platform::Database &db, const QString &counter);

} // namespace vexa::core
