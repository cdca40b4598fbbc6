#pragma once

namespace vexa::core {

class Session;

/// Loads the firm's settings the session works with from PARL: the
/// decimals, currencies and telephone mask (Formats), the depot and shelf
/// switches of the rights (StockRightSwitches) and the account kind of new
/// cards (CardSettings). A missing or non-numeric CAR_DEC,
/// BFIYAT_DEC, CAR_DOVDEC or STK_MIKDEC throws UserError naming the key; the
/// values read before it are kept.
void AyarlariYukle(Session &session);

/// Refills DOVIZ with one row per distinct session currency code (cut to
/// three characters), in one transaction.
void DovizTablosuYaz(Session &session);

} // namespace vexa::core
