#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

// The treasury's checks of the codes a movement or voucher line names. Each
// shows its own warning (UyariGoster) on a refusal and returns its result;
// the caller aborts or goes on.

/// Whether the expense code is of the lowest level (no KASAMASRAF row has
/// it as USTMASKOD); an empty code passes. Else "Alt seviye masraf kodu
/// giriniz".
bool MasrafKoduKontrol(core::Session &session, const QString &masKod);

/// Whether the bank card is kept in the currency. A blank code or currency,
/// or a card in another currency: "Banka kartı para birimi farklı".
bool BankaDovizKontrol(core::Session &session, const QString &bankCode, const QString &currency);

} // namespace vexa::treasury
