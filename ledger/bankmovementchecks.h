#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::ledger {

/// Gives the treasury's bank movements the ledger's checks: a posted
/// movement (MuhasebeFisKontrol) and a movement's ledger account
/// (HesapKoduKontrol).
void registerBankMovementChecks(core::Registry &registry);

} // namespace vexa::ledger
