#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::invoicing {

/// Keeps a bank card that a slip names (STKFIS.BKODU) from deletion
/// ("Banka kartı hareket kayıtları var!").
void registerBankCardGuard(core::Registry &registry);

} // namespace vexa::invoicing
