#pragma once

#include "orders/ordersmessages.h"

#include <QString>

/// The texts of the order tracking list, its transfers and counter orders.
namespace vexa::orders::messages {

using namespace Qt::StringLiterals;

/// The rejected state; the approved is Shippable.
inline const QString NotShippable = u"Sevkedilemez"_s;

inline const QString NotAwaitingApproval = u"Sipariş onay bekliyor konumunda değil"_s;
/// Followed by two line breaks and the database's text.
inline const QString ApprovalNotSaved = u"Sipariş onay bilgisi kaydedilemedi"_s;
/// A line of an order not approved chosen for a transfer.
inline const QString NotApprovedToChoose = u"Sipariş onaylı değil"_s;
inline const QString AddSipnoColumn = u"Liste dizaynından SIPNO alanını ekleyiniz"_s;
inline const QString AddSiphnoColumn = u"Liste dizaynından SIPHNO alanını ekleyiniz"_s;
inline const QString AddKoduColumn = u"Liste dizaynından KODU alanını ekleyiniz"_s;
inline const QString AddFisnoColumn = u"Liste dizaynından FISNO alanını ekleyiniz"_s;
inline const QString NoInvoiceOrWaybill = u"Fatura veya irsaliye oluşturulmamış"_s;
inline const QString RecordCount = u"Kayıt sayısı : "_s;
/// Followed by the database's name and, after two line breaks, its text.
inline const QString SecondStockUnreachable = u"İkinci stok veritabanına bağlanılamadı: "_s;

inline const QString DateMissing = u"Tarih giriniz"_s;
inline const QString AccountMissing = u"C.H. Kodu giriniz"_s;
inline const QString QuantityMissing = u"Miktar giriniz"_s;
/// Followed by the order line's key and its stock code: the line a target
/// refused, which ends the transfer.
inline const QString TransferStoppedAtLine = u"Aktarım durduruldu. Sipariş satır no: "_s;
/// Followed by two line breaks and the error's text.
inline const QString TransferFailed = u"Aktarım tamamlanamadı"_s;

} // namespace vexa::orders::messages
