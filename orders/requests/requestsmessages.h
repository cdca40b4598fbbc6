#pragma once

#include <QString>

/// The texts of the material requests: their states and the messages of the
/// entry, the list and the conversions.
namespace vexa::orders::requests::messages {

using namespace Qt::StringLiterals;

inline const QString Proposal = u"Öneri"_s;
inline const QString Approved = u"Onaylandı"_s;
inline const QString Rejected = u"Onaylanmadı"_s;

inline const QString NoLines = u"Hareket girilmemiş"_s;
inline const QString StockCodeMissing = u"Stok kodu giriniz"_s;
inline const QString WarrantyEorH = u"Garanti için \"E\" veya \"H\"  giriniz"_s;
inline const QString DeviceNotOfAccount = u"Sistem no carinin cihazı değil"_s;
inline const QString DepotsRequired = u"Depo Kodu ve Karşılanan Depo Kodu alanlarını doldurunuz."_s;
inline const QString MetAndCancelledAboveQuantity = u"Karşılanan ve iptal edilen miktarların toplamı sipariş miktarından fazladır"_s;
inline const QString SelectFirst = u"Önce kayıt seçmelisiniz"_s;
inline const QString MixedFulfilment = u"Farklı karşılama türlerini birlikte kullanamazsınız"_s;
inline const QString NotApproved = u"Talep onaylanmamıştır"_s;
inline const QString AboveZero = u"Lütfen \"0\"dan büyük değer giriniz"_s;
inline const QString Cancelled = u"İşlem iptal edildi"_s;
inline const QString ResetCancelledQuestion = u"İptal edilen miktarı sıfırlamak istediğinize emin misiniz?"_s;
inline const QString ApprovedOnly = u"\"Onaylanmış Talepler\" seçilmeli"_s;
/// A conditional write that met a row another user changed since it was read.
inline const QString ChangedMeanwhile = u"Talep başka bir kullanıcı tarafından değiştirilmiş; liste yenilendi."_s;
inline const QString NotSaved = u"İşlem tamamlanamadı"_s;
/// Asked before an order is made of requests some open order line already names.
inline const QString AlreadyOrdered = u"Aşağıdaki talepler açık sipariş satırlarında bulunuyor:"_s;
inline const QString OrderAnyway = u"Yine de sipariş oluşturulsun mu?"_s;

inline const QString Warning = u"Uyarı"_s;
inline const QString ReceiverCaption = u"Teslim Alan"_s;
inline const QString ReceiverPrompt = u"Teslim alan personel kodunu giriniz"_s;
inline const QString QuantityCaption = u"Miktar"_s;
inline const QString QuantityPrompt = u"İptal edilen miktar"_s;
inline const QString SlipSubject = u" Talep Fişi"_s;

} // namespace vexa::orders::requests::messages
