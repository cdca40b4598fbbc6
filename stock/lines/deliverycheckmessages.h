/*
 * Holds the Turkish texts of the delivery check, shared by its logic and its window.
 */
#pragma once

#include <QString>

namespace vexa::stock::messages {

inline const QString DeliveryCheckCaption = QStringLiteral("Ürün Teslim  Kontrol");
inline const QString EnterBarcodeAndQuantity = QStringLiteral("Barkod ve miktar giriniz");
inline const QString BarcodeStockNotFound = QStringLiteral("Barkod ile ilgili stok kodu bulunamadı");
inline const QString OverDelivered = QStringLiteral("Eşitlenmeyen satır var. Devam edemezsiniz.");
// Put as a yes or no question, unlike OverDelivered, which is shown as a warning and ends the
// attempt.
inline const QString IncompleteGoOn = QStringLiteral("Eşitlenmeyen satır var. Devam edecek misiniz");
inline const QString SureToLeave = QStringLiteral("Çıkmak istediğinize emin misiniz?");

} // namespace vexa::stock::messages
