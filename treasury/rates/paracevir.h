#pragma once

#include "core/connection/sqlfunctions.h"

namespace vexa::treasury {

/// The SQL function paracevir(source, target, day, amount), which the
/// treasury registers (the design's ParacevirOlustur): the amount converted
/// with the rates of KUR as KurAlYakin finds them (the latest usable rate on
/// or before the day, else the earliest after it, else 1; the rows without
/// one are passed over), the amount itself when source and target are one
/// currency, NULL for a NULL amount. Queries convert row by row with it. On
/// PostgreSQL it calls a helper of its own, paracevir_kur; on SQLite it keeps
/// one prepared statement per connection.
core::SqlFunction paracevirFunction();

} // namespace vexa::treasury
