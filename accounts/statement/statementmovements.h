#pragma once

#include "platform/db/sqlcondition.h"

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

struct StatementOptions;

/// The movements a statement or a letter covers up to the period's end
/// (before the day after `to`), in the code and special-code ranges and the
/// currency; CARIHAR is C in the statement that uses it.
platform::SqlCondition movementBounds(const StatementOptions &options);

/// movementBounds of the accounts the user may see by KART.YETKIKODU, KART
/// being K.
platform::SqlCondition coveredMovements(const core::Session &session, const StatementOptions &options);

} // namespace vexa::accounts
