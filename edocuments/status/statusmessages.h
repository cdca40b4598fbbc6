#pragma once

#include <QString>

/// The texts of the outgoing documents' status lists.
namespace vexa::edocuments::messages {

using namespace Qt::StringLiterals;

inline const QString InvoiceListCaption = u"E-Fatura Giden Fatura İşlemleri (Satış Faturaları)"_s;
inline const QString WaybillListCaption = u"E-İrsaliye Giden İrsaliye İşlemleri (Satış İrsaliyeleri)"_s;
inline const QString StatusesUpdated = u"Güncelleme işlemi tamamlandı"_s;

/// The verdicts (`ACIKLAMA4`) of the receiver's response.
inline const QString InvoiceAccepted = u"Fatura kabul edildi"_s;
inline const QString InvoiceRejected = u"Fatura reddedildi"_s;
inline const QString WaybillAccepted = u"İrsaliye kabul edildi"_s;
inline const QString WaybillRejected = u"İrsaliye reddedildi"_s;
inline const QString WaybillAcceptedWithComplaint = u"İrsaliye şikayet ile kabul edildi"_s;
inline const QString WaybillPartiallyAccepted = u"İrsaliye kısmen kabul edildi"_s;

/// An e-waybill's status 2006 whose description holds this after other
/// text is logged as 2060.
inline const QString WaybillNotDelivered = u"ZARF:DOKUMAN BULUNAN ADRESE GONDERILEMEDI"_s;

} // namespace vexa::edocuments::messages
