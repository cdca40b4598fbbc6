#pragma once

#include <QString>

class QDate;

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// Whether an outgoing line's net price may stand against the stock's floor
/// price DIPFIYAT (STK_DIPFIYAT_KO "Kullanıcıyı uyar" warns, "İşlemi
/// durdur" refuses; any other value, and an incoming line, `direction` "G",
/// pass unread). A floor kept in the line's currency is compared with
/// `netPriceInLineCurrency`; any other is brought to the local currency
/// (DovKod1) at the rates of `day` and compared with `netPriceLocal`. A
/// floor of 0 never refuses. A price below the floor: "Stok Kod: " + code,
/// a line break and " İlgili fiyat dip fiyatın altındadır".
bool DipFiyatKontrol(core::Session &session, const QString &stockCode, const QString &lineCurrency,
                     const QString &direction, double netPriceLocal, double netPriceInLineCurrency, const QDate &day);

} // namespace vexa::stock
