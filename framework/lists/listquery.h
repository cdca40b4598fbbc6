#pragma once

#include <chrono>

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

/// How long one statement of a list may run: a list's statement carries
/// design expressions, and one that reads far too much must not hold the
/// workstation (nor the server) for good. Lists that take longer are
/// mistakes of their design, and the user hears of them.
inline constexpr std::chrono::seconds ListQueryTimeLimit{30};

/// Opens a list's dataset without letting its statement change anything:
/// the statement must be one SELECT (no statement separator or comment
/// outside quoted text, else platform::UserError), and the dataset reads it,
/// at this open and at every refresh, in a read-only transaction of its own
/// whose statements stop after ListQueryTimeLimit. On SQLite such a
/// transaction takes no write lock, so a list opens while another
/// workstation writes.
void openListQuery(platform::QueryDataset &dataset);

} // namespace vexa::framework
