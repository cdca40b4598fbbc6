#pragma once

#include "platform/db/sqlparam.h"

#include <QString>
#include <QVariant>
#include <chrono>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

/// How long one statement that carries a design's text (a list's
/// expressions, a lookup's filter) may run: one that reads far too much
/// must not hold the workstation (nor the server) for good. Statements
/// that take longer are mistakes of their design, and the user hears of
/// them.
inline constexpr std::chrono::seconds DesignStatementTimeLimit{30};

/// The one value of a statement that carries a design's text, read in a
/// read-only transaction of its own whose statement stops after
/// DesignStatementTimeLimit, rolled back once the value is read: nothing
/// the statement runs writes, nor outlives it on the connection. Throws
/// DbError (of kind TimeLimit past the limit).
QVariant designScalar(platform::Database &db, const QString &sql, const platform::SqlParams &params);

} // namespace vexa::core
