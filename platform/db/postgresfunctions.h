#pragma once

#include <QStringList>

namespace vexa::platform {

/// The statements that create the T-SQL functions of the portable SQL in a
/// PostgreSQL database (CREATE OR REPLACE, so they can run again).
QStringList postgresFunctionStatements();

} // namespace vexa::platform
