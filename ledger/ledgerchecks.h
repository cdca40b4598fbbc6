#pragma once

#include <QString>

namespace vexa::core {
class Session;
enum class Notify;
} // namespace vexa::core

namespace vexa::ledger {

// The ledger's checks that the account movements, vouchers and cards run
// before they save or delete. Each shows its own warning (UyariGoster) on a
// refusal and returns its result; the caller aborts or goes on.

/// Whether the ledger account exists and is of the lowest level (ALT "X" in
/// MHHESAPPLANVIEW); a blank code passes. Else, with Notify::Show, "Alt
/// seviye hesap kodu giriniz", a line break and the code.
bool HesapKoduKontrol(core::Session &session, const QString &hesapKodu, core::Notify notify);

/// Whether a document may still change though posted to the ledger: with
/// MUH_ENT_KONT "Kullanıcıyı uyar" or "İşlemi durdur" a voucher MHFISM of
/// `fisNo` shows "Muhasebe fiş kaydı vardır", and only the stop mode
/// refuses. Any other value passes unread.
bool MuhasebeFisKontrol(core::Session &session, double fisNo);

} // namespace vexa::ledger
