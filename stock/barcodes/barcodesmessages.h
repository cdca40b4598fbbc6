#pragma once

#include <QString>

/// The messages of the barcodes and the barcode labels.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString BarcodeUnitUndefined = u"Belirtilen birim stok kartında tanımlı değil"_s;
inline const QString BarcodeInUse = u"Barkod kullanılmış silemezsiniz"_s;
inline const QString ChooseStockCode = u"Stok kodu seçiniz"_s;
/// After the code that has no card.
inline const QString StockCodeNotFound = u" stok kodu bulunamadı"_s;
inline const QString CopiesNotANumber = u"Kopya Adedi alanına sayı giriniz"_s;
inline const QString QuantityNotPositive = u"Miktar sıfırdan büyük olmalı"_s;
/// The barcode entry's status line: after the barcode, after the stock code.
inline const QString BarcodeNotFound = u" barkodlu stok bulunamadı."_s;
inline const QString AddedToDocument = u" belgeye eklendi."_s;
/// The note of the barcode label window, three lines.
inline const QString BarcodeLabelNote =
    u"Not: Bar kodu alanı boş ise ilgili stok kartının kayıtlı bar kod bilgisi basılır. Dolu \n"
    u"ise girilen bar kodu bilgisi basılır\n"
    u"Düzeltme yaptığınız etiket dizaynlarınızı farklı isimlerle saklayınız"_s;

} // namespace vexa::stock::messages
