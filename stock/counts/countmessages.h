#pragma once

#include <QString>

/// The messages of the stock count. Those that name a code follow it, the
/// code in double quotes.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString CountDepotMissing = u"Depo kodu giriniz."_s;
/// After the quoted code.
inline const QString CountStockNotFound = u" stok kodu bulunamadı"_s;
/// Between the quoted stock code and the quoted shelf, then after it.
inline const QString CountShelfOfStock = u" Belirtilen stok kodunun "_s;
inline const QString CountAlreadyEntered = u" rafında sayım girişi yapılmış"_s;
/// After the quoted code.
inline const QString CountNegative = u" Sayılan adet \"0\" (Sıfır)'dan küçük girilemez"_s;
inline const QString CountOfDepotExists = u"Bir depo için aynı anda birden fazla sayım kaydı olamaz."_s;
inline const QString CountMissingInformation = u"Eksik bilgi girdiniz"_s;
/// Between the quoted stock code and the quoted serial, then after it.
inline const QString CountSerialOfProduct = u" kodlu ürün için "_s;
inline const QString CountSerialRepeated = u" seri numarası tekrarlanmış"_s;
inline const QString CountNoLines = u"Sayim hareket bilgileri girilmemiş"_s;
inline const QString CountLineIncomplete = u"Sayim hareket bilgilerinde eksik var"_s;
inline const QString CountSaveFirst = u"Önce kaydetmelisiniz"_s;
/// After an acceptance, with the key of the slip that holds the differences.
inline const QString CountAccepted = u"Sayım kabul edildi. Sayım farkları %1 numaralı stok fişine yazıldı."_s;

} // namespace vexa::stock::messages
