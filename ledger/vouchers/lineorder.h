#pragma once

#include "ledger/ledgerparameters.h"
#include "ledger/vouchers/journalvoucher.h"

namespace vexa::ledger {

/// Whether line `a` is stored before line `b` under the order MUH_FISSIRA
/// names: by side (debits first), then account, amounts and text as the
/// order says, texts without letter case; Entry keeps them as made (every
/// pair is equal, so a stable sort leaves them).
bool lineBefore(parameters::VoucherLineOrder order, const VoucherLine &a, const VoucherLine &b);

} // namespace vexa::ledger
