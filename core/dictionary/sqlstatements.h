#pragma once

#include "platform/db/sqlparam.h"

#include <QString>

namespace vexa::core {

class Session;

/// Runs one statement on the session's connection; errors throw DbError.
void SqlCalistir(Session &session, const QString &sql, const platform::SqlParams &params = {});
/// Runs one statement and tells whether it succeeded; the error is not
/// reported. Inside a transaction it runs under a savepoint, so a failure
/// leaves the caller's transaction usable.
bool SqlCalistirDene(Session &session, const QString &sql, const platform::SqlParams &params = {});

} // namespace vexa::core
