#pragma once

#include <QString>

/// The message texts of the orders that are shown in more than one place or
/// that tests compare (docs/conventions.md, "Messages").
namespace vexa::orders::messages {

using namespace Qt::StringLiterals;

/// The approval state that lets an order be shipped, and the refusal of a
/// shipping action on one not in it.
inline const QString Shippable = u"Sevkedilebilir"_s;
inline const QString NotApproved = u"Sipariş onaylanmamış"_s;
inline const QString Cancelled = u"Sipariş iptal olarak işaretlenmiş"_s;
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;

// The save's checks (orders/save/orderchecks.h).
inline const QString WrongKind = u"Hatalı evrak türü"_s;
inline const QString WrongState = u"Sipariş durumunu\r\n\r\nlütfen \"E\" , \"H\" , \"K\" (Kısmi Sevkiyat) giriniz"_s;
inline const QString NumberTaken = u"Aynı evrak no mevcut"_s;
inline const QString NoSuchSystem = u"Belirtilen sistem mevcut değil"_s;
inline const QString NoLines = u"Hareket girilmemiş"_s;
/// After a foreign line's currency: the line has no rate.
inline const QString NoRate = u" için kur bilgisi yok"_s;

// The line checks before a line's post.
inline const QString NoStockCode = u"Stok kodu alanı boş geçilemez"_s;
inline const QString NoQuantity = u"Miktar alanı boş geçilemez"_s;
inline const QString WrongLogisticsState = u"Durum bilgisini yanlış girdiniz!"_s;
inline const QString WrongLineState =
    u"Kapalı alanında hatalı bilgi girişi.\r\n\r\nLütfen \"E\" , \"H\" , \"K\" (Kısmi Sevkiyat) giriniz"_s;
inline const QString WrongReservation = u"Rezerve alanında hatalı bilgi girişi.\r\n\r\nLütfen \"E\" veya \"H\" giriniz."_s;
inline const QString YesOrNo = u"Lütfen E(Evet) veya H(Hayır) giriniz"_s;

/// A line with a delivered quantity keeps its stock and stays.
inline const QString Delivered = u"Teslim edilen ürünler var"_s;
inline const QString DeleteDocumentLinks = u"Döküman/Belge linkleri silinsin mi?"_s;

// An order built from a list of needs (orders/autoorder/).
inline const QString NoDate = u"Tarih giriniz"_s;
inline const QString NoAccount = u"C.H. Kodu giriniz"_s;
inline const QString NoQuantityToOrder = u"Miktar giriniz"_s;

} // namespace vexa::orders::messages
