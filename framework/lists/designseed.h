#pragma once

#include "platform/db/sqlcondition.h"

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// Copies the shipped design rows (YRAPHARM) that meet `filter` into the
/// firm's designs (YRAPHAR), each under a new RAPHARNO from the counter
/// "RAPHARNO", in RAPHARNO order; an empty filter copies every row. The
/// columns are those both tables have (schema::RowCopy), each value as
/// shipped: a NULL number becomes 0 and a NULL text empty text, but for
/// LSIRA and GETDEC, whose NULL stays NULL (a NULL GETDEC sums in the
/// grid's own format, 0 in whole numbers). All rows are copied in one
/// transaction (a savepoint inside the caller's), so a failure leaves no
/// half-copied design; the error reaches the caller. Existing copies are not
/// looked for. Returns the number of rows copied.
int RaporSatirAktar(core::Session &session, const platform::SqlCondition &filter);

/// Gives the firm the shipped designs of `code` and `kind` ("F", "R", "L")
/// when it has no header row (SECTIP "M") of them, whatever their
/// authorisation codes: once, also when several workstations ask at the
/// same moment (the count and the copy run under the lock of the counter
/// "RAPHARNO"). Returns whether it copied.
bool seedDesigns(core::Session &session, const QString &code, const QString &kind);

} // namespace vexa::framework
