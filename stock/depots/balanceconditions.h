#pragma once

namespace vexa::framework {
class ConditionPage;
}

namespace vexa::stock {

struct BalanceCardConditions;

/// The card conditions the depot and the shelf balances' pages share:
/// "Stok Gr.Kodu" (Edit7), "Stok Özel Kod 1" … "4" (Edit8 … Edit11) and
/// "Kart Tipi" (edit12, its first letter), each trimmed.
BalanceCardConditions readBalanceCardConditions(const framework::ConditionPage &page);

} // namespace vexa::stock
