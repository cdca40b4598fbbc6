#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

// The stock card window's bulk adds ("Alt Stok Ekle (Çoklu)", "Yedek Parça
// Ekle (Çoklu)", "İşçilik Kodu Ekle (Çoklu)", "Arıza Kod Ekle (Çoklu)"): the
// clipboard's text offered in a memo, an answer required, each non-blank
// line added in one transaction; the lines left out are told once at the
// end. The card reads its lists again afterwards. False when the user gave
// nothing.

bool stokaltTopluEkle(core::Session &session, const QString &stockCode, const QString &kind);
bool stokarzkodTopluEkle(core::Session &session, const QString &stockCode, const QString &list);

} // namespace vexa::stock
