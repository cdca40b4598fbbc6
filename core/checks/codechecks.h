#pragma once

#include <QString>

namespace vexa::core {

class Session;
enum class Notify;

// Checks that document, voucher and card forms run before they save, delete
// or leave a field. Each shows its own warning (UyariGoster) on a refusal
// and returns its result; the caller aborts or goes on.

/// Whether the project exists in TEKPROJE; 0 passes. Else "Proje no
/// bulunamadı".
bool ProjeNoKontrol(Session &session, double prjNo);

/// Whether the expense code is of the lowest level (no KASAMASRAF row has
/// it as USTMASKOD); an empty code passes. Else "Alt seviye masraf kodu
/// giriniz".
bool MasrafKoduKontrol(Session &session, const QString &masKod);

/// Whether the ledger account exists and is of the lowest level (ALT "X" in
/// MHHESAPPLANVIEW); a blank code passes. Else, with Notify::Show, "Alt
/// seviye hesap kodu giriniz", a line break and the code.
bool HesapKoduKontrol(Session &session, const QString &hesapKodu, Notify notify);

/// Whether the bank card is kept in the currency. A blank code or currency,
/// or a card in another currency: "Banka kartı para birimi farklı".
bool BankaDovizKontrol(Session &session, const QString &bankCode, const QString &currency);

/// Whether the serial number is on the black list TEKNIKT_KLST; a blank one
/// is not. A listed one is told with the entry's ACIKLAMA; the caller
/// decides whether that stops it.
bool KaraListeKontrol(Session &session, const QString &serialNo);

/// Whether a record key is good for a delete (1 or more). Else "Referans
/// numarası problemi var.Kayıt iptali yapılamaz.".
bool RefnoKontrol(double refNo);

/// Whether a document may still change though posted to the ledger: with
/// MUH_ENT_KONT "Kullanıcıyı uyar" or "İşlemi durdur" a voucher MHFISM of
/// `fisNo` shows "Muhasebe fiş kaydı vardır", and only the stop mode
/// refuses. Any other value passes unread.
bool MuhasebeFisKontrol(Session &session, double fisNo);

/// Whether an e-mail address is blank or well formed: one character or more
/// before the first "@", and after it a "." with a character after that
/// dot. Shows nothing.
bool EmailKontrol(const QString &address);

} // namespace vexa::core
