#pragma once

#include "platform/db/sqlparam.h"

#include <QString>

namespace vexa::platform {
class Query;
}

namespace vexa::accounts {

struct AccountMovement;

// The CARIHAR columns as SQL: the service reads and writes whole rows, so
// the column list lives in one place.

/// "CREFNO,HTARIH,…", every column.
QString movementColumns();
/// Every column bound by name (a null CVADE and HTARIH bound as NULL).
platform::SqlParams movementParams(const AccountMovement &m);
/// The movement of the query's current row (which selected movementColumns()).
AccountMovement movementFromQuery(const platform::Query &q);
/// Whether two movements would store the same row, MHFISNO aside.
bool sameContent(const AccountMovement &a, const AccountMovement &b);
/// Why the movement's TUTAR or TUTARTL may not be stored (core::StoredNumber::Amount);
/// empty when both may.
QString amountRefusal(const AccountMovement &m);

} // namespace vexa::accounts
