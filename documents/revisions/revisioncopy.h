#pragma once

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// After the question "Kopyasını oluşturmak istediğinize emin misiniz?",
/// copies quotation revision `logRefNo` into a new quotation (EvrakAktar
/// kind 1), says "İşlem tamamlanmıştır" and opens the new quotation on its
/// entry page through the opener "teklifAc", `sender` asking. Returns the
/// new quotation's key; 0 when nothing was copied.
double KopyaOlustur(core::Session &session, double logRefNo, QObject *sender);

} // namespace vexa::documents
