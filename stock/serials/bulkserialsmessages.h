#pragma once

#include <QString>

/// The messages of the bulk serial entry.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString SerialLineTooSmall = u"Miktar veya refno 1 den küçük"_s;
inline const QString NoStartSerial = u"Başlangıç seri numarası girilmemiş"_s;
inline const QString BadStartSerial = u"Başlangıç seri numarası hatalı"_s;
inline const QString ReplaceSerials = u"Mevcut seri numaraları silinecektir emin misiniz?"_s;
inline const QString CancelSerialRow = u"Satır iptal edecek misiniz?"_s;
inline const QString EnterQuantitySerials = u"Lütfen miktar kadar seri numarası giriniz."_s;
/// After EnterQuantitySerials, before the number of rows.
inline const QString SerialsEntered = u"\r\nGirilen serino adedi: "_s;
inline const QString SerialRepeated = u"Aynı seri numara kullanılmış"_s;
/// After a serial in double quotes.
inline const QString SerialInStock = u" seri numaralı ürün elinizde zaten var"_s;
inline const QString SerialNotInStock = u" seri numaralı ürün elinizde bulunmamaktadır"_s;

} // namespace vexa::stock::messages
