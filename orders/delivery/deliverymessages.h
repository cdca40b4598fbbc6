#pragma once

#include <QString>

/// The texts of an order's conversion into a waybill or an invoice.
namespace vexa::orders::delivery::messages {

using namespace Qt::StringLiterals;

inline const QString NoShippingDate = u"Sevk tarihi giriniz"_s;
inline const QString NothingToDeliver = u"Teslim edilecek sipariş bulunamadı"_s;
inline const QString Attention = u"Dikkat"_s;
inline const QString FixedDiscount =
    u"Dikkat, sabit iskonto var, parsiyel teslimat yapmayınız\r\n\r\nDevam etmek istediğinize emin misiniz?"_s;
inline const QString SaveTheWaybill = u"Dikkat\r\n\r\nOluşan irsaliyeyi kaydetmeden çıkmayınız"_s;
inline const QString SaveTheInvoice = u"Dikkat\r\n\r\nOluşan faturayı kaydetmeden çıkmayınız"_s;

} // namespace vexa::orders::delivery::messages
