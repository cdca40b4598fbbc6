#pragma once

#include "platform/db/sqlcondition.h"

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// Copies the shipped design rows (YRAPHARM) that meet `filter` into the
/// firm's designs (YRAPHAR), each under a new RAPHARNO from the counter
/// "RAPHARNO", in RAPHARNO order; an empty filter copies every row. The
/// columns are those both tables have (schema::RowCopy), but for LSIRA and
/// GETDEC, which keep their defaults; a NULL number becomes 0 and a NULL
/// text empty text. All rows are copied in one transaction (a savepoint
/// inside the caller's), so a failure leaves no half-copied design; the
/// error reaches the caller. Existing copies are not looked for. Returns the
/// number of rows copied.
int RaporSatirAktar(core::Session &session, const platform::SqlCondition &filter);

} // namespace vexa::framework
