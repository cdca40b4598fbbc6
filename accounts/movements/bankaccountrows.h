#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

/// Gives the treasury's records their account rows, written through
/// AccountMovements: a bank movement's CARIHAR row of source "B" linked by
/// BREFNO, a cheque or note voucher's of source "E" or "S" under the key the
/// voucher keeps.
void registerTreasuryAccountRows(core::Registry &registry);

} // namespace vexa::accounts
