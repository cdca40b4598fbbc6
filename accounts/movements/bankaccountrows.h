#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

/// Gives the treasury's bank movements their account row: the CARIHAR row
/// of source "B" linked by BREFNO, written through AccountMovements.
void registerBankAccountRows(core::Registry &registry);

} // namespace vexa::accounts
